// Bitmap: the host's image object, a view on one storage that it shares through the storage's use
// count. Runs go straight to the storage.
//
// Stand-in choices: GetPixels reads the stored values, GetLinearPixels reads through the input
// gamma table. ToDib makes a packed 24- or 32-bit bottom-up DIB (the 40-byte header, then the
// rows; 32 bits carry the alpha in the fourth byte) in one LocalAlloc block, which the caller frees
// with LocalFree; 8-bit levels are the high bytes of
// the stored values, rounded when the option word is non-zero, then mapped through the 256-entry
// gamma table when one is given. FromDib reads uncompressed 8-, 24- and 32-bit DIBs of the
// bitmap's own size, bottom-up or top-down, with the pixels right after the header and colour
// table unless they are given apart; the pixels come in opaque (a 32-bit DIB's fourth byte is not
// read, as in any BI_RGB bitmap). Display opens a window with the title, whose one child is the
// image view (nothing is painted); UnDisplay and the bitmap's end close it.
#pragma once

#include "bitmapinfo.h"
#include "bitmapstorage.h"
#include "bmm_color.h"
#include "hostapi.h"
#include "windows.h"
#include "wingdi.h"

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

    // Null for a depth other than 24 or 32, or when memory runs out.
    PBITMAPINFO ToDib(int depth = 24, const BYTE* gammaTable = nullptr, int option = 0);
    BOOL FromDib(const BITMAPINFOHEADER* header, const void* pixels = nullptr);

    int Display(const char* title, int position = 0, BOOL autonomous = FALSE, BOOL resize = TRUE,
                HWND parent = nullptr);
    void UnDisplay();
    bool IsDisplayed() const { return window_ != nullptr; }
    HWND GetWindow() const { return window_; }

    // Hands the bitmap back to its manager, which deletes it.
    void DeleteThis();

private:
    BitmapManager* manager_;
    BitmapStorage* storage_;
    HWND window_ = nullptr;
};
