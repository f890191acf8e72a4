// ContrastFilter: the contrast and brightness filter. Contrast goes through a lookup table on one
// key per pixel (its brightest channel, or the mean of its channels) and the key's change is added
// to all three channels, so the hue stays; brightness adds a fixed offset.
#pragma once

#include <cstdint>
#include <vector>

#include "imagefilter.h"

// The settings, saved as a 16-byte little-endian block.
struct ContrastConfig {
    int32_t version = 100;
    int32_t absolute = 0;  // 1 keys on the brightest channel, 0 on the mean
    float contrast = 0.0f;
    float brightness = 0.0f;
};

class ContrastFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // Reads and writes the stored values, so that a render changes each pixel once.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return sizeof(ContrastConfig); }
    // Contrast and brightness outside -1 to 1 are clamped, NaN becomes 0.
    BOOL ReadConfigBlock(void* block) override;
    BOOL WriteConfigBlock(void* block) override;

    const ContrastConfig& Config() const { return config; }

private:
    static INT_PTR CALLBACK ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam);

    ContrastConfig config;
    std::vector<uint16_t> table;
};
