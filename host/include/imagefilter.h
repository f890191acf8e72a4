// ImageFilter: the host's base of image filters (super-class 0xE00). The host hands a filter its
// source (changed in place), foreground and mask bitmaps and the frame information, then calls
// RenderFilter with the window that receives progress.
#pragma once

#include <cstdint>

#include "bitmap.h"
#include "hostapi.h"
#include "windows.h"

class Interface;

// Capability bits of ImageFilter::CapabilityBits.
enum : int {
    IMGFLT_NONE = 0,
    IMGFLT_MASK = 0x1,
    IMGFLT_CONTROL = 0x2,
    IMGFLT_FILTER = 0x4,
    IMGFLT_COMPOSITOR = 0x8
};

// Progress of a filter render: 0x420 with wParam the line and lParam the last line index; then
// 0x421 with lParam the address of an int that the host sets non-zero to ask for an abort.
constexpr UINT FLT_PROGRESS = 0x420;
constexpr UINT FLT_CHECKABORT = 0x421;

// What the host tells a filter about the frame being filtered.
struct ImageFilterInfo {
    int currentFrame = 0;
    int firstFrame = 0;  // of the filter's active range
    int lastFrame = 0;
};

class HOST_API ImageFilter {
public:
    ImageFilter() = default;
    ImageFilter(const ImageFilter&) = delete;
    ImageFilter& operator=(const ImageFilter&) = delete;

    virtual ~ImageFilter();
    virtual const char* DescriptionText() = 0;
    virtual const char* AuthorText() = 0;
    virtual const char* NoticeText() = 0;
    virtual unsigned int VersionNumber() = 0;
    virtual int CapabilityBits() = 0;
    virtual void OpenAboutBox(HWND parent) = 0;
    virtual BOOL OpenControlDialog(HWND parent);
    virtual void SetSource(Bitmap* map) { srcmap = map; }
    virtual void SetForeground(Bitmap* map) { frgmap = map; }
    virtual void SetMask(Bitmap* map) { mskmap = map; }
    virtual void SetFilterInfo(ImageFilterInfo* info) { ifi = info; }
    virtual BOOL RenderFilter(HWND window) = 0;
    virtual Interface* Orvex() { return ip; }
    virtual int Lerp(int a, int b, int l);      // l from 0 to 65535
    virtual int Lerp(int a, int b, float f);    // f from 0 to 1
    virtual DWORD ConfigBlockSize() { return 0; }
    virtual BOOL ReadConfigBlock(void* block);
    virtual BOOL WriteConfigBlock(void* block);
    virtual BOOL CreatePreview(HWND parent, Bitmap** preview);
    virtual DWORD ChannelsRequired() { return 0; }
    virtual HWND DlgHandle() { return dlgHandle; }
    virtual void MakeDlgInteractive(HWND dialog);
    virtual BOOL IsInteractive() { return interactive; }
    virtual void CreateNode(void* node) { this->node = node; }
    virtual void* Node() { return node; }
    virtual void FilterUpdate();

    // The host's main interface, set by the host before it calls the filter.
    void SetInterface(Interface* host) { ip = host; }
    int UpdateCount() const { return updates; }

protected:
    Bitmap* srcmap = nullptr;
    Bitmap* frgmap = nullptr;
    Bitmap* mskmap = nullptr;
    ImageFilterInfo* ifi = nullptr;
    Interface* ip = nullptr;
    HWND dlgHandle = nullptr;
    BOOL interactive = FALSE;
    void* node = nullptr;
    int updates = 0;
};
