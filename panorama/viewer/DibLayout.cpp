/*
 * Works out bitmap part sizes from header fields alone; callers must check the header first, since
 * the size functions reject nothing.
 */
#include "DibLayout.h"

bool WithinPictureLimit(uint64_t width, uint64_t height)
{
    // Dividing avoids a product that could wrap, and the zero test before it guards the division.
    // With height 4096 the widest picture is 33554432 / 4096 = 8192.
    return width > 0 && height > 0 && width <= MaxPicturePixels / height;
}

uint64_t ColourTableBytes(const BITMAPINFOHEADER& header)
{
    if (header.biBitCount == 8)
        return header.biClrUsed ? 4 * uint64_t(header.biClrUsed) : 1024;
    if (header.biBitCount == 16 && header.biCompression == BI_BITFIELDS)
        return 12;
    return 0;
}

uint64_t AbsHeight(const BITMAPINFOHEADER& header)
{
    // Widened before negating, because -2^31 has no positive 32-bit counterpart.
    return header.biHeight < 0 ? uint64_t(-int64_t(header.biHeight)) : uint64_t(header.biHeight);
}

uint64_t PackedRowBytes(const BITMAPINFOHEADER& header)
{
    return uint64_t(header.biBitCount / 8) * uint64_t(header.biWidth < 0 ? 0 : header.biWidth);
}

uint64_t PaddedRowBytes(const BITMAPINFOHEADER& header)
{
    // Five 24-bit pixels take 15 bytes, padded to 16.
    return (PackedRowBytes(header) + 3) & ~uint64_t(3);
}

uint32_t PaletteEntries(const BITMAPINFOHEADER& header)
{
    return header.biClrUsed ? header.biClrUsed : 256;
}

bool IsPlainDib(const BITMAPINFOHEADER& header)
{
    int bits = header.biBitCount;
    if (header.biSize != 40 || header.biWidth <= 0 || header.biHeight == 0)
        return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
        return false;
    return bits != 8 || header.biClrUsed <= 256;
}
