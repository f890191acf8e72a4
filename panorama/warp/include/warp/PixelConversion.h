// Conversion of 32-bit pixels (blue, green, red, a fourth byte) to 5-5-5 and 5-6-5 pixels, two at a
// time through tables; the object warp turns a picture's colour table into view pixels with it.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace warp {

// Rows of destination and source, width in pixels, height in rows. An odd width converts its last
// pixel alone, reading nothing past the source row.
void ConvertImage32To15(WORD* const* destinationRows, const DWORD* const* sourceRows, int32_t width,
                        int32_t height);
void ConvertImage32To16(WORD* const* destinationRows, const DWORD* const* sourceRows, int32_t width,
                        int32_t height);

}  // namespace warp
