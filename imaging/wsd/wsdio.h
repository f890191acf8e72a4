// WsdIO: the driver of the Accom WSD networked digital disk recorder. It reads a frame from the
// recorder ("recv N") and writes rendered frames to it ("send N"), each as lines of 720 UYVY
// pixels (486 for NTSC, 576 for PAL), N being the start frame plus the host's frame. Frames
// outside 0 to the highest frame are refused before anything is sent. "wsd.ini" is read before
// every frame is described, so a change of system applies at once.
#pragma once

#include "bitmapio.h"
#include "recorderlink.h"
#include "wsdsettings.h"

class WsdIO : public BitmapIO {
public:
    // The host's frame code of a single image, recorded as frame 0.
    static constexpr int SingleFrame = -2000000;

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
    DWORD ConfigBlockSize() override { return SceneBlockSize; }
    BOOL ReadConfigBlock(void* block) override;
    BOOL WriteConfigBlock(void* block) override;
    int ReadImageInfo(BitmapInfo* info) override;
    BitmapStorage* LoadFrame(BitmapInfo* info, Bitmap* map, int* status) override;
    int BeginOutput(BitmapInfo* info, Bitmap* map) override;
    int WriteFrame(int frame) override;
    int EndOutput(BOOL flag) override;
    // Writes the start frame as a decimal number.
    void EvalMatch(char* text) override;

    WsdSettings& Settings() { return settings_; }

private:
    bool InRange(int frame) const { return frame >= 0 && frame <= settings_.highest; }
    void Describe(BitmapInfo* info) const;
    bool ReadLines(BitmapInfo* info, BitmapStorage* storage);
    bool WriteLines(int number);

    WsdSettings settings_;
    RecorderLink link_;
    HWND window_ = nullptr;
};
