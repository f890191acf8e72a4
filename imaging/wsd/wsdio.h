// WsdIO: the driver of the Accom WSD networked digital disk recorder.
#pragma once

#include "bitmapio.h"

class WsdIO : public BitmapIO {
public:
    int ExtensionCount() override { return 0; }
    const char* ExtensionText(int) override { return ""; }
    const char* LongDescriptionText() override;
    const char* ShortDescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 201; }
    int CapabilityBits() override { return static_cast<int>(0xE000086Bu); }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    DWORD ConfigBlockSize() override { return 280; }
};
