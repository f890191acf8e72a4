// Bitmap: the host's image object, a view on one storage that it shares through the storage's use
// count. Runs go straight to the storage; ToDib and FromDib convert to and from
// device-independent bitmaps.
//
// Stand-in choices: ToDib makes 24- or 32-bit bottom-up DIBs (32 bits carry the alpha in the
// fourth byte) in one LocalAlloc block (header, then the pixel rows), which the caller frees with
// LocalFree; 8-bit levels are the high bytes of the stored values, rounded when the option word is
// non-zero, then mapped through the 256-entry gamma table when one is given. FromDib reads
// uncompressed 8-, 24- and 32-bit DIBs of the bitmap's own size. Display keeps the title and
// shown state; the window belongs to the platform.
#pragma once

#include "bitmapinfo.h"
#include "bitmapstorage.h"
#include "bmm_color.h"
#include "hostapi.h"
#include "windows.h"

class BitmapManager;

class HOST_API Bitmap {
public:
    Bitmap(BitmapManager* manager, BitmapStorage* storage);  // takes a user of the storage
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return storage_->Width(); }
    int Height() const { return storage_->Height(); }
    float Aspect() const { return storage_->Aspect(); }
    float Gamma() const { return storage_->Gamma(); }
    uint32_t Flags() const { return storage_->Flags(); }
    bool HasAlpha() const { return (storage_->Flags() & BMM_FLAG_ALPHA) != 0; }
    BitmapStorage* Storage() const { return storage_; }
    BitmapManager* Manager() const { return manager_; }

    int GetPixels(int x, int y, int count, BMM_Color_64* pixels);        // stored values
    int GetLinearPixels(int x, int y, int count, BMM_Color_64* pixels);  // through input gamma
    int PutPixels(int x, int y, int count, const BMM_Color_64* pixels);
    int Fill(int r, int g, int b, int a);  // 16-bit values; 1 when every line took them
    BOOL CopyImage(Bitmap* from, int operation, BMM_Color_64 fill);

    int Display(const char* title, int position = 0, BOOL autonomous = FALSE, BOOL resize = TRUE,
                HWND parent = nullptr);
    void UnDisplay();
    bool IsDisplayed() const { return displayed_; }
    const char* DisplayTitle() const { return title_; }
    HWND GetWindow() const { return window_; }

    // Hands the bitmap back to its manager, which deletes it.
    void DeleteThis();

private:
    BitmapManager* manager_;
    BitmapStorage* storage_;
    bool displayed_ = false;
    char title_[MAX_PATH] = {};
    HWND window_ = nullptr;
};
