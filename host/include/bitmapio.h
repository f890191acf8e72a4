// BitmapIO: the host's base of image readers and writers (super-class 0xB30). The host asks a
// reader for an image's description (ReadImageInfo), then for a frame in a new storage
// (LoadFrame); a writer is opened with BeginOutput, gets WriteFrame per frame and EndOutput.
//
// Stand-in choices: ProcessImageIOError reports to the bitmap manager's error list (and the log of
// the host when there is one): with a code, the code's text, and it returns the code; with a text
// (or none), that text (or "Error reading or writing <name>"), and it returns
// BMMRES_ERRORTAKENCARE.
#pragma once

#include <cstdint>

#include "bitmap.h"
#include "bitmapinfo.h"
#include "bitmapstorage.h"
#include "hostapi.h"
#include "windows.h"

// Result codes of the image I/O operations.
enum : int {
    BMMRES_SUCCESS = 0,
    BMMRES_ERRORTAKENCARE = 1,
    BMMRES_FILENOTFOUND = 2,
    BMMRES_MEMORYERROR = 3,
    BMMRES_NODRIVER = 4,
    BMMRES_IOERROR = 5,
    BMMRES_CORRUPTFILE = 6,
    BMMRES_INVALIDFORMAT = 7,
    BMMRES_INTERNALERROR = 12
};

// Open states of a BitmapIO object.
enum : int {
    BMM_NOT_OPEN = 0,
    BMM_OPEN_R = 1,
    BMM_OPEN_W = 2
};

// The window message of per-line progress while a frame is read or written: wParam the line,
// lParam the line count.
constexpr UINT BMM_PROGRESS = 0x520;

class HOST_API BitmapIO {
public:
    BitmapIO() = default;
    BitmapIO(const BitmapIO&) = delete;
    BitmapIO& operator=(const BitmapIO&) = delete;

    virtual ~BitmapIO();
    virtual int ExtensionCount() = 0;
    virtual const char* ExtensionText(int index) = 0;
    virtual const char* LongDescriptionText() = 0;
    virtual const char* ShortDescriptionText() = 0;
    virtual const char* AuthorText() = 0;
    virtual const char* NoticeText() = 0;
    virtual unsigned int VersionNumber() = 0;
    virtual int CapabilityBits() = 0;
    virtual void OpenAboutBox(HWND parent) = 0;
    virtual BOOL ShowImage(HWND parent, BitmapInfo* info);
    virtual BOOL OpenControlDialog(HWND parent);
    virtual DWORD ConfigBlockSize();
    virtual BOOL ReadConfigBlock(void* block);
    virtual BOOL WriteConfigBlock(void* block);
    virtual BOOL ValidatePiData(BitmapInfo* info);
    virtual DWORD ChannelsRequired();
    virtual int GetImageInfoDlg(HWND parent, BitmapInfo* info, const char* fileName);
    virtual int ReadImageInfo(BitmapInfo* info);
    virtual BOOL GetImageName(BitmapInfo* info, char* name);
    virtual BitmapStorage* LoadFrame(BitmapInfo* info, Bitmap* map, int* status);
    virtual int BeginOutput(BitmapInfo* info, Bitmap* map);
    virtual int WriteFrame(int frame);
    virtual int EndOutput(BOOL flag);
    virtual void* GetPaviFile();
    virtual void EvalMatch(char* text);

    int OpenMode() const { return openMode; }
    const BitmapInfo& Info() const { return bi; }
    Bitmap* OutputMap() const { return map; }

    int ProcessImageIOError(BitmapInfo* info, const char* text = nullptr);
    int ProcessImageIOError(BitmapInfo* info, int code);

    // Reads a run of the output bitmap (stored values).
    int GetOutputPixels(int x, int y, int count, BMM_Color_64* pixels);

protected:
    BitmapInfo bi;
    int openMode = BMM_NOT_OPEN;
    Bitmap* map = nullptr;
};
