/*
 * Moves runs between byte-per-pixel buffers and the host's wider colours, either through the
 * palette or as plain grey levels. Reads and writes of runs first ask RunFits and return 0 with
 * nothing changed on refusal; PixelIndex then gives one offset that serves both the pixel and the
 * alpha plane. Alpha goes through AlphaAt and SetAlpha, which cope with an absent plane, and gamma
 * is not applied to it.
 */
#include "storage8bit.h"

#include <algorithm>
#include <typeinfo>

void Storage8BitPlanes::FreeBuffers()
{
    pixels_.Free();
    alpha_.Free();
}

// Both layouts read through the input gamma table, hence the gamma range check on top of the size
// check.
bool Storage8BitPlanes::AcceptsDescription(const BitmapInfo& info) const
{
    return HasSizeAndAspect(info) && GammaInRange(info);
}

bool Storage8BitPlanes::AllocatePixels(const BitmapInfo& info)
{
    return pixels_.Allocate(PixelCount(info));
}

// AllocateStorage comes here only when the description carries BMM_FLAG_ALPHA; otherwise alpha_
// stays empty.
bool Storage8BitPlanes::AllocateAlpha(const BitmapInfo& info)
{
    return alpha_.Allocate(PixelCount(info));
}

int Storage8BitPaletted::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // A stored byte cannot exceed 255, so the index stays inside the 256 palette entries.
        const BMM_Color_48& entry = palette[pixels_[at + i]];
        out[i] = {entry.r, entry.g, entry.b, AlphaAt(at + i)};
    }
    return 1;
}

int Storage8BitPaletted::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const WORD* table = GetInputGammaTable();
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const BMM_Color_48& entry = palette[pixels_[at + i]];
        // The table is indexed by 8-bit levels, so the 16-bit palette channels give their high
        // byte: 0x80FF looks up entry 128.
        out[i] = {table[entry.r >> 8], table[entry.g >> 8], table[entry.b >> 8], AlphaAt(at + i)};
    }
    return 1;
}

int Storage8BitPaletted::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    uint8_t* out = pixels_.get() + at;
    // typeid gives the run-time class, so a derived class, which may have its own ClosestColor,
    // takes the branch that calls it.
    if (typeid(*this) == typeid(Storage8BitPaletted)) {
        // ClosestColor is the host's own here: the whole run is answered in one call.
        ClosestColorsOfRun(in, count, out);
    } else {
        const PaletteRun run(*this);
        int index = 0;
        for (int i = 0; i < count; ++i) {
            // A run of equal colours costs one search.
            const bool sameAsBefore =
                i > 0 && in[i].r == in[i - 1].r && in[i].g == in[i - 1].g && in[i].b == in[i - 1].b;
            if (!sameAsBefore) {
                // index carries over from the previous pixel; alpha takes no part in the
                // comparison.
                index = ClosestColor(in[i].r, in[i].g, in[i].b);
            }
            out[i] = static_cast<uint8_t>(index);
        }
    }
    for (int i = 0; i < count; ++i) {
        SetAlpha(at + i, in[i].a);
    }
    return 1;
}

int Storage8BitPaletted::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const BMM_Color_48& entry = palette[pixels_[at + i]];
        // Mean of the palette entry: (65535, 0, 0) reads as 21845.
        values[i] = static_cast<WORD>((entry.r + entry.g + entry.b) / 3);
    }
    return 1;
}

int Storage8BitPaletted::ReadIndices(int x, int y, int count, BYTE* indices)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    std::copy_n(pixels_.get() + PixelIndex(x, y), std::max(count, 0), indices);
    return 1;
}

// Indices are stored as given, with no palette search, and the alpha plane is left alone.
int Storage8BitPaletted::WriteIndices(int x, int y, int count, const BYTE* indices)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    std::copy_n(indices, std::max(count, 0), pixels_.get() + PixelIndex(x, y));
    return 1;
}

int Storage8BitGray::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // Level 255 reads as 65280, since the low byte stays 0.
        const uint16_t level = static_cast<uint16_t>(pixels_[at + i] << 8);
        out[i] = {level, level, level, AlphaAt(at + i)};
    }
    return 1;
}

int Storage8BitGray::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const WORD* table = GetInputGammaTable();
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        const uint16_t level = table[pixels_[at + i]];
        out[i] = {level, level, level, AlphaAt(at + i)};
    }
    return 1;
}

int Storage8BitGray::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // Dividing by 768 takes the mean and its high byte in one step: 3 * 65535 = 196605 gives
        // 255, and so does a grey of 65280 as ReadStoredPixels returns it.
        pixels_[at + i] = static_cast<uint8_t>((in[i].r + in[i].g + in[i].b) / 768);
        SetAlpha(at + i, in[i].a);
    }
    return 1;
}

int Storage8BitGray::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        values[i] = static_cast<WORD>(pixels_[at + i] << 8);
    }
    return 1;
}

int Storage8BitGray::WriteGrey16(int x, int y, int count, const WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    for (int i = 0; i < count; ++i) {
        // The low byte is dropped, so 0x12FF is stored as 0x12 and reads back as 0x1200.
        pixels_[at + i] = static_cast<uint8_t>(values[i] >> 8);
    }
    return 1;
}
