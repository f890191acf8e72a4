#include <immintrin.h>

#include <cstring>

#include "blendrow.h"

namespace {

template <int Shift>
__m256i Byte(__m256i pixels) {
    return _mm256_and_si256(_mm256_srli_epi32(pixels, Shift), _mm256_set1_epi32(255));
}

// The weighted sum of one byte of the four corners, below 2^24, shifted back to its byte.
template <int Shift>
__m256i WeighByte(const __m256i (&corners)[4], const __m256i (&weights)[4]) {
    __m256i sum = _mm256_mullo_epi32(weights[0], Byte<Shift>(corners[0]));
    for (int i = 1; i < 4; ++i) sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(weights[i], Byte<Shift>(corners[i])));
    return _mm256_slli_epi32(_mm256_srli_epi32(sum, 16), Shift);
}

// alpha x sample + (256 - alpha) x old over 256: the scalar blend's sum regrouped.
template <int Shift>
__m256i BlendByte(__m256i sample, __m256i old, __m256i alpha, __m256i rest) {
    const __m256i sum =
        _mm256_add_epi32(_mm256_mullo_epi32(alpha, Byte<Shift>(sample)), _mm256_mullo_epi32(rest, Byte<Shift>(old)));
    return _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(sum, 8), _mm256_set1_epi32(255)), Shift);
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

}  // namespace

int32_t BlendRowAvx2(uint32_t* pixel, const FacePixels& face, int32_t count, int32_t u, int32_t v, int32_t du,
                     int32_t dv) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i pointU = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i pointV = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
    const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i lastU = _mm256_set1_epi32((face.width - 1) << 16);
    const __m256i lastV = _mm256_set1_epi32((face.height - 1) << 16);
    const __m256i secondLast = _mm256_set1_epi32(face.width - 2);
    const __m256i lastRow = _mm256_set1_epi32(face.height - 1);
    const __m256i width = _mm256_set1_epi32(face.width);
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int32_t done = 0;
    // A face one pixel wide has no pairs.
    if (face.width < 2) return 0;
    for (; done + 8 <= count; done += 8) {
        const __m256i clampedU = _mm256_min_epi32(_mm256_max_epi32(pointU, zero), lastU);
        const __m256i clampedV = _mm256_min_epi32(_mm256_max_epi32(pointV, zero), lastV);
        const __m256i c0 = _mm256_srli_epi32(clampedU, 16);
        const __m256i r0 = _mm256_srli_epi32(clampedV, 16);
        // The right pixel is read beside the left: on the last column the pair starts one column
        // earlier with all the weight on its right pixel, which gives the same sums.
        const __m256i onLast = _mm256_cmpgt_epi32(c0, secondLast);
        const __m256i left = _mm256_add_epi32(c0, onLast);
        const __m256i fx = _mm256_add_epi32(Byte<8>(clampedU), _mm256_and_si256(onLast, whole));
        const __m256i r1 = _mm256_min_epi32(_mm256_add_epi32(r0, one), lastRow);
        const __m256i fy = Byte<8>(clampedV);
        const __m256i gx = _mm256_sub_epi32(whole, fx);
        const __m256i gy = _mm256_sub_epi32(whole, fy);
        const __m256i weights[4] = {_mm256_mullo_epi32(gx, gy), _mm256_mullo_epi32(fx, gy), _mm256_mullo_epi32(fy, gx),
                                    _mm256_mullo_epi32(fx, fy)};
        alignas(32) int32_t upper[8];
        alignas(32) int32_t lower[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(upper), _mm256_add_epi32(_mm256_mullo_epi32(r0, width), left));
        _mm256_store_si256(reinterpret_cast<__m256i*>(lower), _mm256_add_epi32(_mm256_mullo_epi32(r1, width), left));
        const __m256i corners[4] = {Deinterleave<0>(Pairs(face.pixels, upper, 0), Pairs(face.pixels, upper, 4)),
                                    Deinterleave<1>(Pairs(face.pixels, upper, 0), Pairs(face.pixels, upper, 4)),
                                    Deinterleave<0>(Pairs(face.pixels, lower, 0), Pairs(face.pixels, lower, 4)),
                                    Deinterleave<1>(Pairs(face.pixels, lower, 0), Pairs(face.pixels, lower, 4))};
        const __m256i sample =
            _mm256_or_si256(_mm256_or_si256(WeighByte<0>(corners, weights), WeighByte<8>(corners, weights)),
                            _mm256_or_si256(WeighByte<16>(corners, weights), WeighByte<24>(corners, weights)));

        __m256i* out = reinterpret_cast<__m256i*>(pixel + done);
        const __m256i old = _mm256_loadu_si256(out);
        const __m256i alpha = _mm256_srli_epi32(sample, 24);
        const __m256i rest = _mm256_sub_epi32(whole, alpha);
        const __m256i blended = _mm256_or_si256(
            _mm256_or_si256(opaque, BlendByte<0>(sample, old, alpha, rest)),
            _mm256_or_si256(BlendByte<8>(sample, old, alpha, rest), BlendByte<16>(sample, old, alpha, rest)));
        const __m256i fresh = _mm256_or_si256(opaque, _mm256_and_si256(sample, colour));
        const __m256i unpainted = _mm256_cmpeq_epi32(_mm256_srli_epi32(old, 24), zero);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(blended, fresh, unpainted));

        pointU = _mm256_add_epi32(pointU, stepU);
        pointV = _mm256_add_epi32(pointV, stepV);
    }
    return done;
}
