#include <immintrin.h>

#include <cstring>

#include "blendrow.h"

namespace {

template <int Shift>
__m256i Byte(__m256i pixels) {
    return _mm256_and_si256(_mm256_srli_epi32(pixels, Shift), _mm256_set1_epi32(255));
}

// The bytes of the pixels of the lower (0) or upper (1) half of each 128-bit lane as 16-bit
// values; every product below stays within 16 bits or is split into its two halves.
template <int Half>
__m256i Widen(__m256i pixels) {
    return Half == 0 ? _mm256_unpacklo_epi8(pixels, _mm256_setzero_si256())
                     : _mm256_unpackhi_epi8(pixels, _mm256_setzero_si256());
}

// A per-pixel weight of at most 256 (a 32-bit lane) repeated for the four bytes of its pixel, in
// the order of Widen.
template <int Half>
__m256i Spread(__m256i weights) {
    const __m256i order = Half == 0 ? _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1,
                                                       0, 1, 4, 5, 4, 5, 4, 5, 4, 5)
                                    : _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8,
                                                       9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    return _mm256_shuffle_epi8(weights, order);
}

// gx a + fx b with gx + fx = 256: at most 256 x 255.
__m256i Across(__m256i a, __m256i b, __m256i gx, __m256i fx) {
    return _mm256_add_epi16(_mm256_mullo_epi16(gx, a), _mm256_mullo_epi16(fx, b));
}

// (gy a + fy b) >> 16 with gy + fy = 256: the two products' high halves plus the carry of their
// low halves, which is the four-corner sum of the scalar sample shifted back to a byte.
__m256i Down(__m256i a, __m256i b, __m256i gy, __m256i fy) {
    const __m256i lowA = _mm256_mullo_epi16(gy, a);
    const __m256i low = _mm256_add_epi16(lowA, _mm256_mullo_epi16(fy, b));
    // All ones (minus one) when the low halves did not carry.
    const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_max_epu16(low, lowA), low);
    const __m256i high = _mm256_add_epi16(_mm256_mulhi_epu16(gy, a), _mm256_mulhi_epu16(fy, b));
    return _mm256_add_epi16(high, _mm256_add_epi16(_mm256_set1_epi16(1), noCarry));
}

// The bilinear sample of one half, 16-bit bytes.
template <int Half>
__m256i SampleHalf(const __m256i (&corners)[4], __m256i fx, __m256i fy) {
    const __m256i whole = _mm256_set1_epi16(256);
    const __m256i spreadFx = Spread<Half>(fx);
    const __m256i spreadFy = Spread<Half>(fy);
    const __m256i gx = _mm256_sub_epi16(whole, spreadFx);
    const __m256i gy = _mm256_sub_epi16(whole, spreadFy);
    const __m256i upper = Across(Widen<Half>(corners[0]), Widen<Half>(corners[1]), gx, spreadFx);
    const __m256i lower = Across(Widen<Half>(corners[2]), Widen<Half>(corners[3]), gx, spreadFx);
    return Down(upper, lower, gy, spreadFy);
}

// alpha x sample + (256 - alpha) x old over 256 for one half: the scalar blend's sum regrouped,
// at most 256 x 255.
template <int Half>
__m256i BlendHalf(__m256i sample, __m256i old) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sample, 0xFF), 0xFF);
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(256), alpha);
    return _mm256_srli_epi16(Across(Widen<Half>(old), sample, rest, alpha), 8);
}

// The pixel pairs at four indices, each pair a 64-bit lane.
__m256i Pairs(const uint32_t* pixels, const int32_t* index, int first) {
    uint64_t pair[4];
    for (int i = 0; i < 4; ++i) std::memcpy(&pair[i], pixels + index[first + i], 8);
    return _mm256_setr_epi64x(int64_t(pair[0]), int64_t(pair[1]), int64_t(pair[2]), int64_t(pair[3]));
}

// The left (0) or right (1) pixels of eight pairs, in order.
template <int Side>
__m256i Deinterleave(__m256i firstFour, __m256i lastFour) {
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i first = _mm256_permutevar8x32_epi32(firstFour, order);
    const __m256i last = _mm256_permutevar8x32_epi32(lastFour, order);
    return _mm256_permute2x128_si256(first, last, Side == 0 ? 0x20 : 0x31);
}

// The face's bounds as the eight lanes use them, made once for many pixels.
struct FaceBounds {
    explicit FaceBounds(const FacePixels& face)
        : pixels(face.pixels), lastU(_mm256_set1_epi32((face.width - 1) << 16)),
          lastV(_mm256_set1_epi32((face.height - 1) << 16)), secondLast(_mm256_set1_epi32(face.width - 2)),
          lastRow(_mm256_set1_epi32(face.height - 1)), width(_mm256_set1_epi32(face.width)) {}

    const uint32_t* pixels;
    __m256i lastU;
    __m256i lastV;
    __m256i secondLast;
    __m256i lastRow;
    __m256i width;
};

// Eight pixels old, each given the sample at its own 16.16 point: BlendOver of SampleFace lane by
// lane.
__m256i BlendEight(const FaceBounds& face, __m256i pointU, __m256i pointV, __m256i old) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i clampedU = _mm256_min_epi32(_mm256_max_epi32(pointU, zero), face.lastU);
    const __m256i clampedV = _mm256_min_epi32(_mm256_max_epi32(pointV, zero), face.lastV);
    const __m256i c0 = _mm256_srli_epi32(clampedU, 16);
    const __m256i r0 = _mm256_srli_epi32(clampedV, 16);
    // The right pixel is read beside the left: on the last column the pair starts one column
    // earlier with all the weight on its right pixel, which gives the same sums.
    const __m256i onLast = _mm256_cmpgt_epi32(c0, face.secondLast);
    const __m256i left = _mm256_add_epi32(c0, onLast);
    const __m256i fx = _mm256_add_epi32(Byte<8>(clampedU), _mm256_and_si256(onLast, _mm256_set1_epi32(256)));
    const __m256i r1 = _mm256_min_epi32(_mm256_add_epi32(r0, _mm256_set1_epi32(1)), face.lastRow);
    const __m256i fy = Byte<8>(clampedV);
    alignas(32) int32_t upper[8];
    alignas(32) int32_t lower[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(upper), _mm256_add_epi32(_mm256_mullo_epi32(r0, face.width), left));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lower), _mm256_add_epi32(_mm256_mullo_epi32(r1, face.width), left));
    const __m256i upperPairs[2] = {Pairs(face.pixels, upper, 0), Pairs(face.pixels, upper, 4)};
    const __m256i lowerPairs[2] = {Pairs(face.pixels, lower, 0), Pairs(face.pixels, lower, 4)};
    const __m256i corners[4] = {
        Deinterleave<0>(upperPairs[0], upperPairs[1]), Deinterleave<1>(upperPairs[0], upperPairs[1]),
        Deinterleave<0>(lowerPairs[0], lowerPairs[1]), Deinterleave<1>(lowerPairs[0], lowerPairs[1])};
    const __m256i sampleLow = SampleHalf<0>(corners, fx, fy);
    const __m256i sampleHigh = SampleHalf<1>(corners, fx, fy);

    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i blended =
        _mm256_or_si256(opaque, _mm256_packus_epi16(BlendHalf<0>(sampleLow, old), BlendHalf<1>(sampleHigh, old)));
    const __m256i fresh = _mm256_or_si256(opaque, _mm256_packus_epi16(sampleLow, sampleHigh));
    const __m256i unpainted = _mm256_cmpeq_epi32(_mm256_srli_epi32(old, 24), zero);
    return _mm256_blendv_epi8(blended, fresh, unpainted);
}

}  // namespace

int32_t BlendSpansAvx2(const BlendSpan* spans, int32_t spanCount, const FacePixels& face, int32_t count) {
    // A face one pixel wide has no pairs.
    if (face.width < 2) return 0;
    const FaceBounds bounds(face);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int32_t whole8 = count / 8 * 8;
    for (int32_t span = 0; span < spanCount; ++span) {
        const BlendSpan& row = spans[span];
        __m256i pointU =
            _mm256_add_epi32(_mm256_set1_epi32(row.u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.du)));
        __m256i pointV =
            _mm256_add_epi32(_mm256_set1_epi32(row.v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.dv)));
        const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(row.du) * 8u));
        const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(row.dv) * 8u));
        for (int32_t done = 0; done < whole8; done += 8) {
            __m256i* out = reinterpret_cast<__m256i*>(row.pixel + done);
            _mm256_storeu_si256(out, BlendEight(bounds, pointU, pointV, _mm256_loadu_si256(out)));
            pointU = _mm256_add_epi32(pointU, stepU);
            pointV = _mm256_add_epi32(pointV, stepV);
        }
    }
    return whole8;
}

int32_t BlendPointsAvx2(uint32_t* pixel, const FacePixels& face, int32_t count, const int32_t* u, const int32_t* v,
                        const bool* seen) {
    if (face.width < 2) return 0;
    const FaceBounds bounds(face);
    const int32_t whole8 = count / 8 * 8;
    for (int32_t done = 0; done < whole8; done += 8) {
        uint64_t flags;
        std::memcpy(&flags, seen + done, 8);
        if (flags == 0) continue;
        const __m256i keep =
            _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(flags))), _mm256_setzero_si256());
        __m256i* out = reinterpret_cast<__m256i*>(pixel + done);
        const __m256i old = _mm256_loadu_si256(out);
        const __m256i pointU = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + done));
        const __m256i pointV = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + done));
        _mm256_storeu_si256(out, _mm256_blendv_epi8(BlendEight(bounds, pointU, pointV, old), old, keep));
    }
    return whole8;
}

int32_t BlendRowAvx2(uint32_t* pixel, const FacePixels& face, int32_t count, int32_t u, int32_t v, int32_t du,
                     int32_t dv) {
    const BlendSpan span{pixel, u, v, du, dv};
    return BlendSpansAvx2(&span, 1, face, count);
}
