// What other calls read of the images that resources gave.
#pragma once

#include "windows.h"

namespace headless {

// The width and height of a bitmap from LoadBitmap; false for anything else.
bool bitmapSize(HBITMAP bitmap, SIZE& size);
bool isIcon(HICON icon);

}  // namespace headless
