// ContrastFilter: the contrast and brightness filter.
#pragma once

#include "imagefilter.h"

class ContrastFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The filtering itself comes with the lookup table.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return 16; }
};
