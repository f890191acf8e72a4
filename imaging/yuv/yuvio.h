// YuvIO: the reader of raw UYVY 4:2:2 video frames (".yuv" files).
#pragma once

#include "bitmapio.h"

class YuvIO : public BitmapIO {
public:
    int ExtensionCount() override { return 1; }
    const char* ExtensionText(int) override { return "yuv"; }
    const char* LongDescriptionText() override;
    const char* ShortDescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return 0x40000005; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    DWORD ConfigBlockSize() override { return 0; }
    BOOL ReadConfigBlock(void*) override { return TRUE; }
    BOOL WriteConfigBlock(void*) override { return TRUE; }
    int EndOutput(BOOL) override { return 1; }
};
