/*
 * Checks a packed DIB's header and sizes against the bytes given, then copies its colours and rows
 * into a new Bitmap, turning bottom-up rows top-down.
 */
#include "packeddib.h"

#include <cstring>

namespace headless {

std::shared_ptr<Bitmap> bitmapFromPackedDib(const BYTE* data, std::size_t size)
{
    BITMAPINFOHEADER header;
    if (size < sizeof(header))
        return nullptr;
    // Copied out because the data need not be aligned for the header.
    std::memcpy(&header, data, sizeof(header));
    const int bits = header.biBitCount;
    const bool knownBits =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // INT32_MIN is refused because its negation below would overflow.
    if (header.biSize < sizeof(header) || header.biSize > size || header.biCompression != BI_RGB ||
        !knownBits || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
        header.biPlanes != 1)
        return nullptr;
    const bool topDown = header.biHeight < 0;
    const int height = topDown ? -header.biHeight : header.biHeight;
    // A biClrUsed of 0 means a full table, 16 colours for 4 bits.
    const std::size_t colours = bits > 8           ? 0
                                : header.biClrUsed ? header.biClrUsed
                                                   : std::size_t{1} << bits;
    const std::size_t stride = Bitmap::strideOf(header.biWidth, bits);
    const std::size_t offset = header.biSize + colours * sizeof(RGBQUAD);
    // Dividing the remaining bytes by the stride avoids an overflowing product. The colour limit
    // keeps the copy inside the bitmap's table.
    if (colours > (std::size_t{1} << bits) || offset > size ||
        (size - offset) / stride < static_cast<std::size_t>(height))
        return nullptr;
    auto bitmap = std::make_shared<Bitmap>(header.biWidth, height, bits);
    std::memcpy(bitmap->colours.data(), data + header.biSize, colours * sizeof(RGBQUAD));
    for (int row = 0; row < height; ++row) {
        const int source = topDown ? row : height - 1 - row;
        std::memcpy(&bitmap->bits[row * stride], data + offset + source * stride, stride);
    }
    return bitmap;
}

}  // namespace headless
