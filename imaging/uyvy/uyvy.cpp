/*
 * Converts lines between UYVY video bytes and 16-bit RGB pixels, two pixels at a time, in 16.16
 * fixed-point arithmetic. Reading uses an AVX2 kernel where the build and the processor have one
 * and finishes with the portable code. Writing first dithers each pixel to 8 bits, then takes
 * chroma either from single pixels or through a filter that carries its state along the line. An
 * odd last pixel is not converted.
 */
#include "uyvy.h"

#include "uyvykernels.h"

namespace {

// Shared by NextDitherRandom and the Rgb64ToUyvy overload without a generator, so a draw by one
// moves the sequence on for the other.
DitherRandom moduleDither;

// A 16.16 sum to an 8-bit level: saturates above, and anything below one level is black.
int SumToLevel(int32_t sum)
{
    if (sum > 0xFFFFFF) {
        sum = 0xFFFFFF;
    }
    if (sum < 0x10000) {
        return 0;
    }
    return sum >> 16;
}

// Video black is 16 and white 235. 219 * 76310 = 16711890 lies just above 255 << 16, so white
// reaches level 255 exactly.
int32_t LumaTerm(int y)
{
    return y > 15 ? (y - 16) * 76310 : 0;
}

void PairToPixels(const uint8_t* quad, BMM_Color_64* out)
{
    const int32_t u = quad[0] - 128;
    const int32_t v = quad[2] - 128;
    const int luma[2] = {quad[1], quad[3]};
    for (int k = 0; k < 2; ++k) {
        const int32_t y = LumaTerm(luma[k]);
        out[k].r = static_cast<uint16_t>(SumToLevel(y + 104635 * v) << 8);
        out[k].g = static_cast<uint16_t>(SumToLevel(y - 53294 * v - 25690 * u) << 8);
        out[k].b = static_cast<uint16_t>(SumToLevel(y + 132278 * u) << 8);
        out[k].a = 0;
    }
}

struct Rgb8 {
    int32_t r;
    int32_t g;
    int32_t b;
};

// Adding 0 to 255 before dropping the low byte rounds up as often as the fraction demands: 0x8040
// becomes 129 for d from 192 up, a quarter of the values.
int32_t DitherChannel(uint16_t c, int d)
{
    const int32_t level = (static_cast<int32_t>(c) + d) >> 8;
    return level > 255 ? 255 : level;
}

Rgb8 Dithered(const BMM_Color_64& p, DitherRandom& dither)
{
    // One draw serves all three channels, so a grey pixel stays grey.
    const int d = dither.Next() & 0xFF;
    return {DitherChannel(p.r, d), DitherChannel(p.g, d), DitherChannel(p.b, d)};
}

uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

int32_t Luma(const Rgb8& p)
{
    return 16840 * p.r + 33060 * p.g + 6420 * p.b;
}

void PairUnfiltered(const Rgb8& p1, const Rgb8& p2, uint8_t* quad)
{
    quad[0] = LowByte(((28654 * p1.b - 9668 * p1.r - 18987 * p1.g) >> 16) + 128);
    quad[1] = LowByte((Luma(p1) >> 16) + 16);
    quad[2] = LowByte(((28661 * p2.r - 23998 * p2.g - 4662 * p2.b) >> 16) + 128);
    quad[3] = LowByte((Luma(p2) >> 16) + 16);
}

// The per-line state of the chroma filter: the fractions carried on and the half-weight terms
// of the pair before.
struct ChromaFilterState {
    uint16_t carryU = 0;
    uint16_t carryV = 0;
    int32_t previousHalfCb = 0;
    int32_t previousHalfCr = 0;
};

// Chroma is a quarter, half, quarter filter centred on the first pixel: the previous pair's second
// pixel, this first pixel and this second one. Nothing precedes the first pair, so its quarter
// counts as zero.
void PairFiltered(const Rgb8& p1, const Rgb8& p2, uint8_t* quad, ChromaFilterState& state)
{
    const int32_t fullCb = 14383 * p1.b - 9530 * p1.g - 4853 * p1.r;
    const int32_t halfCb = 7191 * p2.b - 4765 * p2.g - 2426 * p2.r;
    const int32_t fullCr = 14386 * p1.r - 12046 * p1.g - 2340 * p1.b;
    const int32_t halfCr = 7193 * p2.r - 6023 * p2.g - 1170 * p2.b;
    const int32_t sumU = state.carryU + state.previousHalfCb + fullCb + halfCb;
    const int32_t sumV = state.carryV + state.previousHalfCr + fullCr + halfCr;
    const int32_t sumY1 = 16829 * p1.r + 33039 * p1.g + 6416 * p1.b;
    // The first pixel's lost luma fraction goes to the second, but not on to the next pair.
    const int32_t sumY2 = 16829 * p2.r + 33039 * p2.g + 6416 * p2.b + (sumY1 & 0xFFFF);

    quad[0] = LowByte((sumU >> 16) + 128);
    quad[1] = LowByte((sumY1 >> 16) + 16);
    quad[2] = LowByte((sumV >> 16) + 128);
    quad[3] = LowByte((sumY2 >> 16) + 16);

    // The shift rounds down, so the low 16 bits are the non-negative remainder even for a negative
    // sum, and nothing is lost from pair to pair.
    state.carryU = static_cast<uint16_t>(sumU & 0xFFFF);
    state.carryV = static_cast<uint16_t>(sumV & 0xFFFF);
    state.previousHalfCb = halfCb;
    state.previousHalfCr = halfCr;
}

}  // namespace

int DitherRandom::Next()
{
    // Relies on unsigned 32-bit wraparound; the result is bits 16 to 30, from 0 to 32767.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

int NextDitherRandom()
{
    return moduleDither.Next();
}

bool UyvyAvx2Available()
{
#if defined(UYVY_AVX2)
    static const bool available = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return available;
#else
    return false;
#endif
}

void UyvyToRgb64(BMM_Color_64* pixels, const uint8_t* uyvy, int count)
{
    UyvyToRgb64(pixels, uyvy, count, UyvyAvx2Available() ? UyvyKernel::Avx2 : UyvyKernel::Portable);
}

void UyvyToRgb64(BMM_Color_64* pixels, const uint8_t* uyvy, int count, UyvyKernel kernel)
{
    const int pairs = count / 2;
    int pair = 0;
#if defined(UYVY_AVX2)
    if (kernel == UyvyKernel::Avx2 && UyvyAvx2Available()) {
        // Returns how many pairs were done, and the loop below takes over from there. A request
        // for AVX2 on a processor without it leaves this at 0.
        pair = UyvyToRgb64Avx2(pixels, uyvy, pairs);
    }
#else
    (void)kernel;
#endif
    for (; pair < pairs; ++pair) {
        PairToPixels(uyvy + 4 * pair, pixels + 2 * pair);
    }
}

void Rgb64ToUyvy(const BMM_Color_64* pixels, uint8_t* uyvy, int count, int chromaFilter)
{
    Rgb64ToUyvy(pixels, uyvy, count, chromaFilter, moduleDither);
}

void Rgb64ToUyvy(const BMM_Color_64* pixels, uint8_t* uyvy, int count, int chromaFilter,
                 DitherRandom& dither)
{
    // The filter state lives for one call, so a line must be passed whole; splitting it would
    // restart the filter midway.
    ChromaFilterState state;
    for (int pair = 0; pair < count / 2; ++pair) {
        // Separate statements fix the order of the two draws, which function arguments would leave
        // open.
        const Rgb8 p1 = Dithered(pixels[2 * pair], dither);
        const Rgb8 p2 = Dithered(pixels[2 * pair + 1], dither);
        if (chromaFilter) {
            PairFiltered(p1, p2, uyvy + 4 * pair, state);
        } else {
            PairUnfiltered(p1, p2, uyvy + 4 * pair);
        }
    }
}
