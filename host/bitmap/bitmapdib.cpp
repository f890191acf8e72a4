// Bitmap::ToDib and Bitmap::FromDib: the bitmap as a packed device-independent bitmap and back.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitmap.h"

namespace {

// Bytes in one DIB row, rounded up to a multiple of four as the format demands. A 24-bit row of 5
// pixels has 120 bits; (120 + 31) / 32 gives 4 words, so 16 bytes.
size_t Stride(int width, int bits)
{
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

// Brings a 16-bit channel down to 8 bits, rounding if option is set and cutting off otherwise.
// Rounding 65535 gives 65663 >> 8 = 256, which is why the result is clamped to 255 before it
// indexes the table.
BYTE Level(uint16_t value, const BYTE* gammaTable, int option)
{
    const int rounded = option ? (value + 128) >> 8 : value >> 8;
    const BYTE level = static_cast<BYTE>(rounded > 255 ? 255 : rounded);
    return gammaTable ? gammaTable[level] : level;
}

// Spreads a byte over the full 16-bit range: 255 becomes 65535 and 128 becomes 32896, whose high
// byte is 128 again.
uint16_t Wide(BYTE level)
{
    return static_cast<uint16_t>(level * 257);
}

}  // namespace

PBITMAPINFO Bitmap::ToDib(int depth, const BYTE* gammaTable, int option)
{
    if (depth != 24 && depth != 32) {
        return nullptr;
    }
    const int w = Width();
    const int h = Height();
    const size_t stride = Stride(w, depth);
    // The receiver frees the DIB with LocalFree, as the host hands it out.
    auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, sizeof(BITMAPINFOHEADER) + stride * h));
    if (!block) {
        return nullptr;
    }
    // The block was zeroed by LPTR, so header fields not set below, and the padding at the row
    // ends, are zero.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(depth);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * h);
    std::vector<BMM_Color_64> line(w);
    const int bytes = depth / 8;
    for (int y = 0; y < h; ++y) {
        if (!GetPixels(0, y, w, line.data())) {
            LocalFree(block);
            return nullptr;
        }
        // A positive biHeight means bottom-up rows, so bitmap row 0 lands in the last row of the
        // block.
        BYTE* row = block + sizeof(BITMAPINFOHEADER) + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            BYTE* p = row + bytes * x;
            p[0] = Level(line[x].b, gammaTable, option);
            p[1] = Level(line[x].g, gammaTable, option);
            p[2] = Level(line[x].r, gammaTable, option);
            if (depth == 32) {
                // Alpha takes neither the rounding nor the gamma table.
                p[3] = static_cast<BYTE>(line[x].a >> 8);
            }
        }
    }
    return reinterpret_cast<PBITMAPINFO>(block);
}

BOOL Bitmap::FromDib(const BITMAPINFOHEADER* header, const void* pixels)
{
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biPlanes != 1 ||
        header->biCompression != BI_RGB) {
        return FALSE;
    }
    const int bits = header->biBitCount;
    const bool topDown = header->biHeight < 0;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart.
    const int64_t height = topDown ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
    if ((bits != 8 && bits != 24 && bits != 32) || header->biWidth != Width() ||
        height != Height()) {
        return FALSE;
    }
    const auto* colours =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
    // Only 8-bit DIBs are read with a palette here. A biClrUsed of zero or above 256 counts as 256
    // entries.
    const DWORD colourCount =
        bits == 8 ? (header->biClrUsed && header->biClrUsed <= 256 ? header->biClrUsed : 256) : 0;
    // Without a separate pixel pointer the DIB is taken as packed, with its pixels right behind
    // the palette.
    const BYTE* first = pixels ? static_cast<const BYTE*>(pixels)
                               : reinterpret_cast<const BYTE*>(colours + colourCount);
    const int w = Width();
    const int h = Height();
    const size_t stride = Stride(w, bits);
    std::vector<BMM_Color_64> line(w);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = first + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                const BYTE index = row[x];
                // An index beyond a short palette reads as black instead of running into the pixel
                // data.
                const RGBQUAD c = index < colourCount ? colours[index] : RGBQUAD{0, 0, 0, 0};
                line[x] = {Wide(c.rgbRed), Wide(c.rgbGreen), Wide(c.rgbBlue), 0xFFFF};
            } else {
                const BYTE* p = row + (bits / 8) * x;
                line[x] = {Wide(p[2]), Wide(p[1]), Wide(p[0]), 0xFFFF};
            }
        }
        // Rows written before a failure stay changed.
        if (!PutPixels(0, y, w, line.data())) {
            return FALSE;
        }
    }
    return TRUE;
}
