// WipeFilter: the wipe transition filter. Over the filter's frame range a growing part of every
// source line is replaced by the foreground, which slides in over the source (pop) or is pushed
// out of the line, uncovering the source (push), from the left (1002) or the right (1003).
#pragma once

#include <cstdint>

#include "imagefilter.h"

// The settings, saved as a 16-byte block of four little-endian 32-bit integers.
struct WipeConfig {
    int32_t version = 100;
    int32_t direction = 1002;  // the id of the direction button: 1002 or 1003
    int32_t push = 0;          // 1 push, 0 pop
    int32_t sourceCheck = 1;   // kept for the block; the source line is never read
};

class WipeFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER | IMGFLT_COMPOSITOR; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    // Reads the foreground's stored values, so that the source keeps one space: a frame outside
    // the range [first, last] leaves the image as it is.
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return sizeof(WipeConfig); }
    BOOL ReadConfigBlock(void* block) override;
    BOOL WriteConfigBlock(void* block) override;

    const WipeConfig& Config() const { return config; }

private:
    static INT_PTR CALLBACK ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam);

    WipeConfig config;
};
