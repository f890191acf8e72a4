// WipeFilter: the wipe transition filter.
#pragma once

#include "imagefilter.h"

class WipeFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER | IMGFLT_COMPOSITOR; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // The wipe itself comes with the transition.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return 16; }
};
