// The host bitmap into which each cube face is rendered, with the host's description of it.
#pragma once

#include "bitmapinfo.h"

class Bitmap;

class FaceBitmap {
public:
    FaceBitmap() = default;
    ~FaceBitmap() = default;
    FaceBitmap(const FaceBitmap&) = delete;
    FaceBitmap& operator=(const FaceBitmap&) = delete;

    // Releases the current bitmap, then asks the host's bitmap manager for one made from the
    // description; the result, possibly null, is kept and returned.
    Bitmap* Create();
    // Takes the bitmap off the screen and deletes it.
    void Release();

    BitmapInfo description;
    Bitmap* bitmap = nullptr;
};

extern FaceBitmap theFaceBitmap;
