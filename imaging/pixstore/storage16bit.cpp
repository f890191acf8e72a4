/*
 * Converts runs of pixels between the 16-bit words of two layouts and the host's colour and grey
 * arrays. Pixel reads and writes first ask RunFits, return 0 with nothing touched if the run is
 * refused, and otherwise start at the word PixelIndex gives. Grey words keep full precision, while
 * 5-5-5 words keep the top five bits of each channel.
 */
#include "storage16bit.h"

#include <algorithm>

namespace {

// Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the mask drops the alpha bit
// above red.
int Red5(uint16_t word)
{
    return (word >> 10) & 0x1F;
}

int Green5(uint16_t word)
{
    return (word >> 5) & 0x1F;
}

int Blue5(uint16_t word)
{
    return word & 0x1F;
}

uint16_t Alpha1(uint16_t word)
{
    return (word & 0x8000) ? 0xFFFF : 0;
}

}  // namespace

void* Storage16BitGray::GetStoragePtr(int* type)
{
    if (type) {
        *type = BMM_GRAY_16;
    }
    return pixels_.get();
}

int Storage16BitGray::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const uint16_t grey = pixels_[at + i];
        out[i] = {grey, grey, grey, 0xFFFF};
    }
    return 1;
}

int Storage16BitGray::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    return ReadStoredPixels(x, y, count, out);
}

int Storage16BitGray::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // The sum is an int, so three channels of 65535 make 196605 without wrapping and divide
        // back to 65535.
        pixels_[at + i] = static_cast<uint16_t>((in[i].r + in[i].g + in[i].b) / 3);
    }
    return 1;
}

int Storage16BitGray::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    // RunFits lets a negative count through; the clamp turns it into an empty copy.
    std::copy_n(pixels_.get() + PixelIndex(x, y), std::max(count, 0), values);
    return 1;
}

int Storage16BitGray::WriteGrey16(int x, int y, int count, const WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    std::copy_n(values, std::max(count, 0), pixels_.get() + PixelIndex(x, y));
    return 1;
}

int Storage16Bit::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const uint16_t word = pixels_[at + i];
        // Five bits move to the top of sixteen and the low bits stay 0, so the full level 31 reads
        // as 63488, not 65535.
        out[i] = {static_cast<uint16_t>(Red5(word) << 11), static_cast<uint16_t>(Green5(word) << 11),
                  static_cast<uint16_t>(Blue5(word) << 11), Alpha1(word)};
    }
    return 1;
}

int Storage16Bit::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const WORD* table = GetInputGammaTable();
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const uint16_t word = pixels_[at + i];
        // Times 8 spreads levels 0 to 31 over table entries 0 to 248.
        out[i] = {table[Red5(word) * 8], table[Green5(word) * 8], table[Blue5(word) * 8],
                  Alpha1(word)};
    }
    return 1;
}

int Storage16Bit::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // Any non-zero alpha sets the top bit. White at 65535 gives 31 in each field, and with
        // alpha the word is 0xFFFF.
        pixels_[at + i] = static_cast<uint16_t>((in[i].a ? 0x8000 : 0) | ((in[i].r >> 11) << 10) |
                                                ((in[i].g >> 11) << 5) | (in[i].b >> 11));
    }
    return 1;
}

int Storage16Bit::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    // The mean of the colour channels, as every other layout reads its grey.
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const uint16_t word = pixels_[at + i];
        // Shifting before the division keeps the fraction of the mean: 31, 31 and 30 make 92, then
        // 188416, then 62805.
        values[i] = static_cast<WORD>(((Red5(word) + Green5(word) + Blue5(word)) << 11) / 3);
    }
    return 1;
}

int Storage16Bit::WriteGrey16(int x, int y, int count, const WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // 1057 is 1024 + 32 + 1, so the product copies the five-bit level into all three fields:
        // 65535 becomes 31, then 0x7FFF.
        pixels_[at + i] = static_cast<uint16_t>((values[i] >> 11) * 1057);
    }
    return 1;
}
