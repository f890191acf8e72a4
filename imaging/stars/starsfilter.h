// StarsFilter: the starfield image filter.
#pragma once

#include "imagefilter.h"
#include "starsconfig.h"

class StarsFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The starfield itself is drawn by the render that comes with the star tables.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return sizeof(StarsConfig); }
    // A block of another version is refused; the values of one taken are bounded.
    BOOL ReadConfigBlock(void* block) override;
    BOOL WriteConfigBlock(void* block) override;

    const StarsConfig& Config() const { return config; }

private:
    StarsConfig config;
};
