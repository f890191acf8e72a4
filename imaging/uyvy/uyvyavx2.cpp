// The AVX2 form of the UYVY to 64-bit conversion, eight pixels a step. Each 16.16 sum
// (Y' x 76310 + chroma terms) splits into whole multiples of 65536, which shift out exactly, and a
// remainder whose two 16-bit factors one multiply-add forms in 32 bits: the levels are the
// portable kernel's to the bit.
#include <immintrin.h>

#include "uyvykernels.h"

namespace {

// Per 32-bit lane, one pixel: Y in the low word and the pair's chroma byte at `chroma` (0 for
// Cb, 2 for Cr) in the high word; pixels 0 to 3 of the step in the low half, 4 to 7 in the high.
__m256i PixelPairs(__m256i quads, int chroma)
{
    const char z = -128;  // a zero byte
    const char c0 = static_cast<char>(chroma), c1 = static_cast<char>(chroma + 4);
    const __m256i order =
        _mm256_setr_epi8(1, z, c0, z, 3, z, c0, z, 5, z, c1, z, 7, z, c1, z,  //
                         9, z, c0 + 8, z, 11, z, c0 + 8, z, 13, z, c1 + 8, z, 15, z, c1 + 8, z);
    // Y' = Y - 16, nothing below black; chroma centred on 128 (max leaves it as it is).
    const __m256i offset = _mm256_set1_epi32((128 << 16) | 16);
    const __m256i floor = _mm256_set1_epi32(static_cast<int>(0xFF800000u));
    return _mm256_max_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(quads, order), offset), floor);
}

__m256i Terms(int16_t first, int16_t second)
{
    return _mm256_set1_epi32(static_cast<int>(static_cast<uint16_t>(first)) |
                             (static_cast<int>(second) << 16));
}

}  // namespace

int UyvyToRgb64Avx2(BMM_Color_64* pixels, const uint8_t* uyvy, int pairs)
{
    // R = Y' + 2 Cr + (10774 Y' - 26437 Cr) >> 16, G = Y' - Cr + (10774 Y' + 12242 Cr - 25690 Cb)
    // >> 16, B = Y' + 2 Cb + (10774 Y' + 1206 Cb) >> 16.
    const __m256i redFraction = Terms(10774, -26437), redWhole = Terms(1, 2);
    const __m256i greenFraction = Terms(10774, 12242), greenBlue = Terms(0, -25690);
    const __m256i greenWhole = Terms(1, -1);
    const __m256i blueFraction = Terms(10774, 1206), blueWhole = Terms(1, 2);
    const char z = -128;
    // Bytes R0-3 G0-3 B0-3 0000 of a half to pixels with the level in each channel's high byte.
    const __m256i firstTwo = _mm256_setr_epi8(z, 0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13,  //
                                              z, 0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13);
    const __m256i lastTwo = _mm256_setr_epi8(z, 2, z, 6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15,  //
                                             z, 2, z, 6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15);
    int done = 0;
    for (; done + 4 <= pairs; done += 4) {
        const __m256i quads = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(uyvy + 4 * done)));
        const __m256i yv = PixelPairs(quads, 2);
        const __m256i yu = PixelPairs(quads, 0);
        const __m256i r =
            _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(yv, redFraction), 16),
                             _mm256_madd_epi16(yv, redWhole));
        const __m256i g = _mm256_add_epi32(
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(yv, greenFraction),
                                               _mm256_madd_epi16(yu, greenBlue)),
                              16),
            _mm256_madd_epi16(yv, greenWhole));
        const __m256i b =
            _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(yu, blueFraction), 16),
                             _mm256_madd_epi16(yu, blueWhole));
        const __m256i levels = _mm256_packus_epi16(_mm256_packs_epi32(r, g),
                                                   _mm256_packs_epi32(b, _mm256_setzero_si256()));
        const __m256i front = _mm256_shuffle_epi8(levels, firstTwo);
        const __m256i back = _mm256_shuffle_epi8(levels, lastTwo);
        __m256i* out = reinterpret_cast<__m256i*>(pixels + 2 * done);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(front, back, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(front, back, 0x31));
    }
    return done;
}
