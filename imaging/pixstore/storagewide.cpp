/*
 * Stores colour as three interleaved channels per pixel, in bytes or 16-bit words, with alpha in a
 * plane of its own. A run that RunFits accepts starts at PixelIndex in the alpha plane and at
 * three times that offset in the colour buffer, so the two positions must advance together. Byte
 * channels index the gamma table directly, while 16-bit channels need Interpolate for values
 * between its entries.
 */
#include "storagewide.h"

namespace {

// The type code is written even when the buffer is null, so the returned pointer alone tells
// whether the plane exists.
void* Report(void* buffer, int* type, int code)
{
    if (type) {
        *type = code;
    }
    return buffer;
}

// A table lookup between two entries for a 16-bit value. The weight of the upper entry stays
// at most 255, so the two weights add up to 255 and the result stays inside the table's range
// also for the values just below each entry's multiple of 257 (65534 among them).
uint16_t Interpolate(const WORD* table, uint16_t v)
{
    // Entries lie 257 apart, as 255 * 257 = 65535. For v = 300, i is 1 and f is 43, so entries 1
    // and 2 weigh 212 and 43.
    const int i = v / 257;
    // Entry 255 has no successor; v = 65535 pairs it with itself.
    const int j = i + 1 > 255 ? 255 : i + 1;
    int f = v - 257 * i;
    if (f > 255) {
        f = 255;
    }
    return static_cast<uint16_t>((table[i] * (255 - f) + table[j] * f) / 255);
}

}  // namespace

void* Storage32Bit::GetStoragePtr(int* type)
{
    return Report(pixels_.get(), type, BMM_TRUE_24);
}

void* Storage32Bit::GetAlphaPtr(int* type)
{
    return Report(alpha_.get(), type, BMM_GRAY_8);
}

int Storage32Bit::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    const uint8_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        // Times 257 repeats the byte in both halves: 128 becomes 0x8080 and 255 becomes 65535.
        // WritePixels takes the high byte, which gives the same byte back.
        out[i] = {static_cast<uint16_t>(p[0] * 257), static_cast<uint16_t>(p[1] * 257),
                  static_cast<uint16_t>(p[2] * 257),
                  alpha_ ? static_cast<uint16_t>(alpha_[at + i] * 257) : uint16_t{0xFFFF}};
    }
    return 1;
}

int Storage32Bit::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const WORD* table = GetInputGammaTable();
    const size_t at = PixelIndex(x, y);
    const uint8_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        // Gamma applies to colour only; alpha is scaled as in ReadStoredPixels.
        out[i] = {table[p[0]], table[p[1]], table[p[2]],
                  alpha_ ? static_cast<uint16_t>(alpha_[at + i] * 257) : uint16_t{0xFFFF}};
    }
    return 1;
}

int Storage32Bit::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    uint8_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        p[0] = static_cast<uint8_t>(in[i].r >> 8);
        p[1] = static_cast<uint8_t>(in[i].g >> 8);
        p[2] = static_cast<uint8_t>(in[i].b >> 8);
        // Without a plane the incoming alpha is dropped.
        if (alpha_) {
            alpha_[at + i] = static_cast<uint8_t>(in[i].a >> 8);
        }
    }
    return 1;
}

int Storage32Bit::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const uint8_t* p = pixels_.get() + 3 * PixelIndex(x, y);
    for (int i = 0; i < count; ++i, p += 3) {
        // Multiplying before dividing keeps the fraction of the mean: 10, 10 and 11 give 7936 / 3
        // = 2645, where a mean cut to 10 would give 2560.
        values[i] = static_cast<WORD>(((p[0] + p[1] + p[2]) * 256) / 3);
    }
    return 1;
}

int Storage32Bit::WriteGrey16(int x, int y, int count, const WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    uint8_t* p = pixels_.get() + 3 * PixelIndex(x, y);
    for (int i = 0; i < count; ++i, p += 3) {
        // The same high byte in all three channels makes the pixel neutral; alpha stays unchanged.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(values[i] >> 8);
    }
    return 1;
}

void* Storage64Bit::GetStoragePtr(int* type)
{
    return Report(pixels_.get(), type, BMM_TRUE_48);
}

void* Storage64Bit::GetAlphaPtr(int* type)
{
    return Report(alpha_.get(), type, BMM_GRAY_16);
}

int Storage64Bit::ReadStoredPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    const uint16_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        out[i] = {p[0], p[1], p[2], alpha_ ? alpha_[at + i] : uint16_t{0xFFFF}};
    }
    return 1;
}

int Storage64Bit::ReadGammaPixels(int x, int y, int count, BMM_Color_64* out)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const WORD* table = GetInputGammaTable();
    // Entry 128 of a linear table is 128 * 257 = 0x8080. That one entry decides whether the stored
    // values are returned without interpolation.
    if (table[128] == 0x8080) {
        return ReadStoredPixels(x, y, count, out);
    }
    const size_t at = PixelIndex(x, y);
    const uint16_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        out[i] = {Interpolate(table, p[0]), Interpolate(table, p[1]), Interpolate(table, p[2]),
                  alpha_ ? alpha_[at + i] : uint16_t{0xFFFF}};
    }
    return 1;
}

int Storage64Bit::WritePixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const size_t at = PixelIndex(x, y);
    uint16_t* p = pixels_.get() + 3 * at;
    for (int i = 0; i < count; ++i, p += 3) {
        // Channels are copied at full width, so ReadStoredPixels returns exactly the colour
        // written.
        p[0] = in[i].r;
        p[1] = in[i].g;
        p[2] = in[i].b;
        if (alpha_) {
            alpha_[at + i] = in[i].a;
        }
    }
    return 1;
}

int Storage64Bit::ReadGrey16(int x, int y, int count, WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    const uint16_t* p = pixels_.get() + 3 * PixelIndex(x, y);
    for (int i = 0; i < count; ++i, p += 3) {
        // The sum is an int of at most 196605, and its third fits a WORD.
        values[i] = static_cast<WORD>((p[0] + p[1] + p[2]) / 3);
    }
    return 1;
}

int Storage64Bit::WriteGrey16(int x, int y, int count, const WORD* values)
{
    if (!RunFits(x, y, count)) {
        return 0;
    }
    uint16_t* p = pixels_.get() + 3 * PixelIndex(x, y);
    for (int i = 0; i < count; ++i, p += 3) {
        // Three equal channels have that value as their mean, so ReadGrey16 returns exactly what
        // was written.
        p[0] = p[1] = p[2] = values[i];
    }
    return 1;
}
