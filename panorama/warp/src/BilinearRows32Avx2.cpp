#include <immintrin.h>

#include "BilinearRows32.h"
#include "warp/FixedPoint.h"

namespace warp::detail {

namespace {

// Lane k of the result pairs a of pixel k with b of pixel k in its 16-bit halves.
__m256i Join(__m256i a, __m256i b) {
    return _mm256_or_si256(a, _mm256_slli_epi32(b, 16));
}

struct Halves {
    __m256i high, low;
};

__m128i Pair(const DWORD* at) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}

// Pixels k (low half) and k + 4 (high half) of the step, at positions (s, t) and (s4, t4), rows
// counted from the first even row: the row below is a step further, with no row table to read.
// The weights, up to 65536, are split into their high and low bytes so that each fits a signed
// 16-bit lane; one multiply-add per half gives every byte's sums, joined exactly as 256 x high + low.
template <int Lane>
__m256i Mix(const EvenRows32& rows, int64_t s, int64_t t, int64_t s4, int64_t t4, const Halves& left,
            const Halves& right) {
    const DWORD* a = rows.top + (t >> FixedShift) * rows.step + (s >> FixedShift);
    const DWORD* b = rows.top + (t4 >> FixedShift) * rows.step + (s4 >> FixedShift);
    const __m256i top = _mm256_inserti128_si256(_mm256_castsi128_si256(Pair(a)), Pair(b), 1);
    const __m256i bottom = _mm256_inserti128_si256(_mm256_castsi128_si256(Pair(a + rows.step)), Pair(b + rows.step), 1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pairs = _mm256_unpacklo_epi8(top, bottom);
    const __m256i l = _mm256_unpacklo_epi8(pairs, zero);  // (p00, p01) per byte
    const __m256i h = _mm256_unpackhi_epi8(pairs, zero);  // (p10, p11) per byte
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(l, _mm256_shuffle_epi32(left.high, Lane)),
                                          _mm256_madd_epi16(h, _mm256_shuffle_epi32(right.high, Lane)));
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(l, _mm256_shuffle_epi32(left.low, Lane)),
                                         _mm256_madd_epi16(h, _mm256_shuffle_epi32(right.low, Lane)));
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(high, 8), low), 16);
}

}  // namespace

void FillBilinearRow32Avx2(DWORD* out, const EvenRows32& rows, int64_t s, int64_t t, int64_t ds, int64_t dt, int32_t w,
                           int32_t& done) {
    const __m256i low16 = _mm256_set1_epi32(0xFFFF), low8 = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(65536);
    // Only the fractions come from these 32-bit lanes; addresses are stepped in 64 bits.
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i s8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(s)),
                                  _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(ds)), order));
    __m256i t8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(t)),
                                  _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(dt)), order));
    const __m256i ds8 = _mm256_set1_epi32(static_cast<int>(8 * ds)), dt8 = _mm256_set1_epi32(static_cast<int>(8 * dt));
    t -= rows.firstRow << FixedShift;
    int32_t i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m256i fs = _mm256_and_si256(s8, low16), ft = _mm256_and_si256(t8, low16);
        const __m256i p = _mm256_mulhi_epu16(fs, ft);
        const __m256i w00 = _mm256_add_epi32(_mm256_sub_epi32(full, _mm256_add_epi32(fs, ft)), p);
        const __m256i w10 = _mm256_sub_epi32(fs, p), w01 = _mm256_sub_epi32(ft, p);
        const Halves left{Join(_mm256_srli_epi32(w00, 8), _mm256_srli_epi32(w01, 8)),
                          Join(_mm256_and_si256(w00, low8), _mm256_and_si256(w01, low8))};
        const Halves right{Join(_mm256_srli_epi32(w10, 8), _mm256_srli_epi32(p, 8)),
                           Join(_mm256_and_si256(w10, low8), _mm256_and_si256(p, low8))};
        const int64_t s4 = s + 4 * ds, t4 = t + 4 * dt;
        const __m256i r0 = Mix<0x00>(rows, s, t, s4, t4, left, right);
        const __m256i r1 = Mix<0x55>(rows, s + ds, t + dt, s4 + ds, t4 + dt, left, right);
        const __m256i r2 = Mix<0xAA>(rows, s + 2 * ds, t + 2 * dt, s4 + 2 * ds, t4 + 2 * dt, left, right);
        const __m256i r3 = Mix<0xFF>(rows, s + 3 * ds, t + 3 * dt, s4 + 3 * ds, t4 + 3 * dt, left, right);
        // Per half: pixels k, k + 1, k + 2, k + 3 in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(r0, r1), _mm256_packs_epi32(r2, r3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
        s += 8 * ds;
        t += 8 * dt;
        s8 = _mm256_add_epi32(s8, ds8);
        t8 = _mm256_add_epi32(t8, dt8);
    }
    done = i;
}

}  // namespace warp::detail
