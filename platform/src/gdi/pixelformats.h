// One pixel of a DIB or a surface row, read and written in each format through its colour, so that
// any source draws on any surface. Formats: 1, 4 and 8 bits through colours; 15 (16-bit 5-5-5),
// 16 (5-6-5), 24 and 32 bits; and 16 or 32 bits of any other masks.
#pragma once

#include <cstddef>
#include <vector>

#include "gdiobjects.h"

namespace headless {

struct PixelFormat {
    int bitsPerPixel = 0;  // as a Bitmap's: 15 stands for 16-bit 5-5-5
    DWORD masks[3] = {};   // red, green, blue, for any other 16- or 32-bit layout
    bool masked = false;
    std::vector<RGBQUAD> colours;

    // A DIB's format: its bit count, compression and masks or colours (DIB_RGB_COLORS), or,
    // with paletteIndices, its colours as indices into the given palette (DIB_PAL_COLORS). False
    // for what cannot be drawn (compressed, a bit count that is none of these, masks of none).
    static bool fromDib(const BITMAPINFO& info, const std::vector<RGBQUAD>* paletteIndices,
                        PixelFormat& format);
    static PixelFormat of(const Bitmap& bitmap);
    bool sameLayout(const PixelFormat& other) const;
    std::size_t storedBits() const
    {
        return bitsPerPixel == 15 ? 16 : static_cast<std::size_t>(bitsPerPixel);
    }
};

RGBQUAD readPixel(const PixelFormat& format, const BYTE* row, int x);
// An 8-bit or fewer surface takes the index of the nearest of its colours.
void writePixel(const PixelFormat& format, BYTE* row, int x, RGBQUAD colour);

}  // namespace headless
