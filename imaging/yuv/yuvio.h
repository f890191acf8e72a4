// YuvIO: the reader of raw UYVY 4:2:2 video frames (".yuv" files): lines of 720
// pixels, 1440 bytes each, top line first, no header. A file of 700,000 bytes is an NTSC frame
// (486 lines and 160 bytes that are not read), 829,440 bytes a PAL frame (576 lines); any other
// size holds as many lines as it has whole lines. Frames load into a new 32-bit storage, opaque.
// It writes no files: an output opens, but every frame written is refused.
#pragma once

#include <cstdint>
#include <cstdio>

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
    // The geometry from the file's size; a file with no whole line or more than 65,535 lines is
    // an invalid image.
    int ReadImageInfo(BitmapInfo* info) override;
    BitmapStorage* LoadFrame(BitmapInfo* info, Bitmap* map, int* status) override;
    int BeginOutput(BitmapInfo* info, Bitmap* map) override;
    // Always refused: the class does not write files.
    int WriteFrame(int frame) override;
    // Closes the output, so that the object loads and writes again.
    int EndOutput(BOOL flag) override;

private:
    // The geometry of an open file, from its own size.
    static int Measure(FILE* file, BitmapInfo* info);
    BitmapStorage* ReadLines(FILE* file, BitmapInfo* info, Bitmap* map, int* status);
};
