/*
 * Packs pixels 32 to a word, with an optional alpha plane of the same shape. Allocation sizes the
 * planes from the description passed in, and DescriptionStored then fixes the row length that
 * reads and writes use to find a line. Reading expands a bit to 0 or 65535; writing compares the
 * channel mean with an ordered threshold.
 */
#include "storage1bit.h"

#include <algorithm>

// Sixteen distinct multiples of 4096, from 0 to 61440. The comparison is strict, so black sets no
// bit, and a flat grey of 32768 beats 8 of the 16 cells.
const int32_t OneBitThreshold[4][4] = {
    {0, 49152, 12288, 61440},
    {32768, 16384, 45056, 28672},
    {8192, 57344, 4096, 53248},
    {40960, 24576, 36864, 20480},
};

namespace {

constexpr uint32_t BitOf(int x)
{
    // x = 33 masks to 1 and gives 0x40000000, the second pixel of its word.
    return 0x80000000u >> (x & 31);
}

}  // namespace

Storage1Bit::~Storage1Bit() = default;

void Storage1Bit::FreeBuffers()
{
    pixels_.Free();
    alpha_.Free();
}

bool Storage1Bit::AllocatePixels(const BitmapInfo& info)
{
    return pixels_.Allocate(static_cast<size_t>(WordsPerRow(info)) * info.Height());
}

bool Storage1Bit::AllocateAlpha(const BitmapInfo& info)
{
    return alpha_.Allocate(static_cast<size_t>(WordsPerRow(info)) * info.Height());
}

void Storage1Bit::DescriptionStored()
{
    // Width 33 gives (33 + 31) >> 5 = 2 words per line.
    wordsPerRow_ = WordsPerRow(bi);
}

int Storage1Bit::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t row = static_cast<size_t>(y) * wordsPerRow_;
    for (int i = 0; i < count; ++i) {
        const int px = x + i;
        const uint32_t bit = BitOf(px);
        const uint16_t level = (pixels_[row + (px >> 5)] & bit) ? 0xFFFF : 0;
        // Without an alpha plane each pixel reads as opaque.
        uint16_t a = 0xFFFF;
        if (alpha_) {
            a = (alpha_[row + (px >> 5)] & bit) ? 0xFFFF : 0;
        }
        out[i] = {level, level, level, a};
    }
    return 1;
}

int Storage1Bit::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    return ReadStoredPixels(x, y, count, out);
}

int Storage1Bit::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t row = static_cast<size_t>(y) * wordsPerRow_;
    const int32_t* threshold = OneBitThreshold[y & 3];
    // Word by word: the bits of a word gather in registers and are stored once.
    for (int i = 0; i < count;) {
        const int px = x + i;
        // Stops at the end of the word or of the run: from px = 30 with 10 pixels to go, the first
        // pass takes 2 and the next starts a new word.
        const int end = std::min(count, i + 32 - (px & 31));
        uint32_t touched = 0;
        uint32_t set = 0;
        for (; i < end; ++i) {
            const int32_t mean = (in[i].r + in[i].g + in[i].b) / 3;
            const uint32_t bit = BitOf(x + i);
            touched |= bit;
            set |= mean > threshold[i & 3] ? bit : 0;
        }
        uint32_t& word = pixels_[row + (px >> 5)];
        // Bits outside touched belong to pixels beyond the run and must survive.
        word = (word & ~touched) | set;
        if (alpha_) {
            uint32_t& alphaWord = alpha_[row + (px >> 5)];
            alphaWord = (alphaWord & ~touched) | set;
        }
    }
    return 1;
}
