/*
 * Converts pixels between bitmap layouts, with RGBQUAD as the form they pass through. A
 * PixelFormat is built once, by fromDib from a DIB header or by of from a Bitmap; a drawing loop
 * then gives it to readPixel for the source and writePixel for the target. Where sameLayout holds,
 * a caller can copy bytes instead. A bitsPerPixel of 15 means five bits a channel stored in 16.
 * The pixel functions do not check x or the row, so callers must clip first.
 */
#include "pixelformats.h"

#include <bit>
#include <cstring>

namespace headless {

namespace {

// Channels of fewer bits take the high bits of a byte, the low ones 0, as the viewer's own
// conversions do.
BYTE expand(DWORD value, int bits)
{
    // The largest 5-bit value, 31, becomes 248 and not 255, so white read from a 16-bit bitmap is
    // slightly grey.
    return static_cast<BYTE>(value << (8 - bits));
}

DWORD readMasked(DWORD pixel, DWORD mask)
{
    // An empty mask would give a shift of 32 below, which is undefined for a 32-bit value.
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // For mask 0x03E0 the shift is 5 and the width 5, so pixel 0x0200 gives 16, expanded to 128.
    // Channels wider than eight bits keep their top eight.
    const DWORD value = (pixel & mask) >> shift;
    return bits >= 8 ? value >> (bits - 8) : expand(value, bits);
}

DWORD writeMasked(BYTE value, DWORD mask)
{
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // The reverse of readMasked: 255 under mask 0x03E0 is cut to 31 and shifted to 0x03E0.
    const DWORD scaled = bits >= 8 ? static_cast<DWORD>(value) << (bits - 8)
                                   : static_cast<DWORD>(value) >> (8 - bits);
    return (scaled << shift) & mask;
}

bool contiguous(DWORD mask)
{
    // A run of ones plus one is a power of two: 0x7C00 shifts down to 31, and 32 passes; 0x5000
    // gives 5, and 6 fails. A mask of all 32 bits wraps to 0 and is refused too.
    return mask && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// Searches the whole table by squared distance. The first colour is taken while bestDistance is
// -1, and the strict comparison keeps the lowest index among equals. An empty table answers 0.
BYTE nearestIndex(const std::vector<RGBQUAD>& colours, RGBQUAD colour)
{
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const long red = colours[i].rgbRed - colour.rgbRed;
        const long green = colours[i].rgbGreen - colour.rgbGreen;
        const long blue = colours[i].rgbBlue - colour.rgbBlue;
        const long distance = red * red + green * green + blue * blue;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<BYTE>(best);
}

}  // namespace

// Answers false for a layout it does not handle; format has been reset by then and may be partly
// filled, so it is usable only after true.
bool PixelFormat::fromDib(const BITMAPINFO& info, const std::vector<RGBQUAD>* paletteIndices,
                          PixelFormat& format)
{
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const int bits = header.biBitCount;
    format = PixelFormat{};
    if (bits == 1 || bits == 4 || bits == 8) {
        if (header.biCompression != BI_RGB)
            return false;
        const std::size_t most = std::size_t{1} << bits;
        // A count of 0 or one too large means the full table. The table is sized to the full range
        // regardless, so no pixel can index past it: with 10 colours given for 4 bits, 10 to 15
        // stay black.
        const std::size_t count =
            header.biClrUsed && header.biClrUsed < most ? header.biClrUsed : most;
        format.bitsPerPixel = bits;
        format.colours.resize(most);
        for (std::size_t i = 0; i < count; ++i) {
            if (paletteIndices) {
                WORD index;
                // The table is declared as RGBQUADs but here holds packed 16-bit indices, hence
                // the byte offset. An index beyond the palette leaves its colour black.
                std::memcpy(&index,
                            reinterpret_cast<const BYTE*>(info.bmiColors) + i * sizeof(WORD),
                            sizeof(index));
                if (index < paletteIndices->size())
                    format.colours[i] = (*paletteIndices)[index];
            } else {
                format.colours[i] = info.bmiColors[i];
            }
        }
        return true;
    }
    if (bits == 24 && header.biCompression == BI_RGB) {
        format.bitsPerPixel = 24;
        return true;
    }
    if (bits != 16 && bits != 32)
        return false;
    if (header.biCompression == BI_RGB) {
        // An uncompressed 16-bit DIB has five bits for each channel, hence 15.
        format.bitsPerPixel = bits == 16 ? 15 : 32;
        return true;
    }
    if (header.biCompression != BI_BITFIELDS)
        return false;
    // The three masks, red, green and blue, stand where the colour table would be.
    std::memcpy(format.masks, info.bmiColors, sizeof(format.masks));
    for (DWORD mask : format.masks)
        if (!contiguous(mask) || (bits == 16 && mask > 0xFFFF))
            return false;
    const DWORD* m = format.masks;
    // The usual masks are turned into plain formats, so that sameLayout can match them with a
    // Bitmap's format, which carries no masks, and rows can be copied whole.
    if (bits == 16 && m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F)
        format.bitsPerPixel = 16;
    else if (bits == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F)
        format.bitsPerPixel = 15;
    else if (bits == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF)
        format.bitsPerPixel = 32;
    else {
        // The number now gives only the storage size; the masks say where the channels are.
        format.bitsPerPixel = bits == 16 ? 15 : 32;
        format.masked = true;
    }
    return true;
}

PixelFormat PixelFormat::of(const Bitmap& bitmap)
{
    PixelFormat format;
    format.bitsPerPixel = bitmap.bitsPerPixel;
    // The table is copied, so the caller should hold the bitmap's mutex here, and later palette
    // changes do not reach this format.
    format.colours = bitmap.colours;
    return format;
}

bool PixelFormat::sameLayout(const PixelFormat& other) const
{
    if (bitsPerPixel != other.bitsPerPixel || masked != other.masked)
        return false;
    if (masked && std::memcmp(masks, other.masks, sizeof(masks)) != 0)
        return false;
    if (bitsPerPixel > 8)
        return true;
    // Equal indices mean equal colours only if the tables match, so indexed formats compare them
    // too.
    return colours.size() == other.colours.size() &&
           std::memcmp(colours.data(), other.colours.data(), colours.size() * sizeof(RGBQUAD)) == 0;
}

RGBQUAD readPixel(const PixelFormat& format, const BYTE* row, int x)
{
    switch (format.storedBits()) {
    case 1:
        // The leftmost pixel is the highest bit: x 10 is in byte 1, shifted right by 5.
        return format.colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        // An even x is the high half of the byte: x 5 is the low half of byte 2.
        return format.colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8:
        return format.colours[row[x]];
    case 16: {
        const DWORD pixel = static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
        // RGBQUAD starts with blue while the masks start with red, hence the reversed order.
        if (format.masked)
            return {BYTE(readMasked(pixel, format.masks[2])),
                    BYTE(readMasked(pixel, format.masks[1])),
                    BYTE(readMasked(pixel, format.masks[0])), 0};
        if (format.bitsPerPixel == 16)
            return {expand(pixel & 31, 5), expand((pixel >> 5) & 63, 6), expand(pixel >> 11, 5), 0};
        return {expand(pixel & 31, 5), expand((pixel >> 5) & 31, 5), expand((pixel >> 10) & 31, 5),
                0};
    }
    case 24:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    default: {
        const BYTE* p = row + 4 * x;
        if (format.masked) {
            const DWORD pixel = static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                (static_cast<DWORD>(p[3]) << 24);
            return {BYTE(readMasked(pixel, format.masks[2])),
                    BYTE(readMasked(pixel, format.masks[1])),
                    BYTE(readMasked(pixel, format.masks[0])), 0};
        }
        return {p[0], p[1], p[2], 0};
    }
    }
}

void writePixel(const PixelFormat& format, BYTE* row, int x, RGBQUAD colour)
{
    switch (format.storedBits()) {
    case 1: {
        // Only this pixel's bit changes; index 0 clears it and index 1 sets it, keeping the other
        // seven pixels.
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] =
            nearestIndex(format.colours, colour) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        const BYTE index = nearestIndex(format.colours, colour);
        BYTE& pair = row[x >> 1];
        // The other half of the byte belongs to the neighbouring pixel and is kept. The index fits
        // in four bits because the table has 16 colours.
        pair = (x & 1) ? static_cast<BYTE>((pair & 0xF0) | index)
                       : static_cast<BYTE>((pair & 0x0F) | (index << 4));
        break;
    }
    case 8:
        row[x] = nearestIndex(format.colours, colour);
        break;
    case 16: {
        // White becomes 0xFFFF with six bits of green and 0x7FFF with five, where the top bit
        // stays 0.
        DWORD pixel;
        if (format.masked)
            pixel = writeMasked(colour.rgbRed, format.masks[0]) |
                    writeMasked(colour.rgbGreen, format.masks[1]) |
                    writeMasked(colour.rgbBlue, format.masks[2]);
        else if (format.bitsPerPixel == 16)
            pixel = ((colour.rgbRed >> 3) << 11) | ((colour.rgbGreen >> 2) << 5) |
                    (colour.rgbBlue >> 3);
        else
            pixel = ((colour.rgbRed >> 3) << 10) | ((colour.rgbGreen >> 3) << 5) |
                    (colour.rgbBlue >> 3);
        row[2 * x] = static_cast<BYTE>(pixel);
        row[2 * x + 1] = static_cast<BYTE>(pixel >> 8);
        break;
    }
    case 24:
        row[3 * x] = colour.rgbBlue;
        row[3 * x + 1] = colour.rgbGreen;
        row[3 * x + 2] = colour.rgbRed;
        break;
    default: {
        // Bits outside the masks, or the fourth byte of a plain pixel, are written as 0.
        DWORD pixel = format.masked ? writeMasked(colour.rgbRed, format.masks[0]) |
                                          writeMasked(colour.rgbGreen, format.masks[1]) |
                                          writeMasked(colour.rgbBlue, format.masks[2])
                                    : static_cast<DWORD>(colour.rgbBlue | (colour.rgbGreen << 8) |
                                                         (colour.rgbRed << 16));
        std::memcpy(row + 4 * x, &pixel, sizeof(pixel));
        break;
    }
    }
}

}  // namespace headless
