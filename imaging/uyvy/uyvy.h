// UYVY 4:2:2 video lines (studio levels: Y' 16 to 235, chroma centred on 128) to and from the
// host's 16-bit pixels. One implementation for the YUV reader and the recorder driver; each module
// links its own copy, so each has its own dither generator.
#pragma once

#include <cstdint>

#include "bmm_color.h"

// The dither generator of Rgb64ToUyvy: a 32-bit linear congruential state, 1234 at load.
class DitherRandom {
public:
    explicit DitherRandom(uint32_t seed = 1234) : state_(seed) {}
    int Next();  // 0 to 32767

private:
    uint32_t state_;
};

// The module-wide generator: advanced by every call, never reset.
int NextDitherRandom();

// Converts count / 2 pairs (nothing when count < 2) of UYVY bytes into 2 x (count / 2) pixels.
// The first form takes the vector kernel where the processor has AVX2, the second the kernel asked
// for (the portable one where AVX2 is missing); both give the same bits.
enum class UyvyKernel { Portable, Avx2 };
bool UyvyAvx2Available();
void UyvyToRgb64(BMM_Color_64* pixels, const uint8_t* uyvy, int count);
void UyvyToRgb64(BMM_Color_64* pixels, const uint8_t* uyvy, int count, UyvyKernel kernel);

// Converts count / 2 pairs of pixels into UYVY bytes; chromaFilter 1 runs Cb and Cr through a
// [1 2 1] / 4 filter with its fractions carried along the line. The first form draws its dither
// from the module-wide generator.
void Rgb64ToUyvy(const BMM_Color_64* pixels, uint8_t* uyvy, int count, int chromaFilter);
void Rgb64ToUyvy(const BMM_Color_64* pixels, uint8_t* uyvy, int count, int chromaFilter,
                 DitherRandom& dither);
