// A bitmap from a packed DIB (a header, its colours and its rows, as a bitmap resource holds it);
// null when the data are not an uncompressed DIB that fits in them.
#pragma once

#include <cstddef>
#include <memory>

#include "gdiobjects.h"

namespace headless {

std::shared_ptr<Bitmap> bitmapFromPackedDib(const BYTE* data, std::size_t size);

}  // namespace headless
