/*
 * Projects directions onto a cube face four at a time, with lane masks where the scalar form
 * branches. Both coordinates are computed in every lane, moved onto the edge where they lie just
 * outside, and then judged together for visibility. The arithmetic keeps the scalar order, so the
 * results agree bit for bit, and fewer than four remaining directions are left to the caller.
 */
#include <immintrin.h>

#include "cubeprojection.h"

namespace {

__m256d Dot(const double axis[3], __m256d x, __m256d y, __m256d z) {
    // The x and y products are added before z, as the scalar sum groups them; another grouping or
    // a fused multiply-add could round differently.
    const __m256d xy =
        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(axis[0]), x), _mm256_mul_pd(_mm256_set1_pd(axis[1]), y));
    return _mm256_add_pd(xy, _mm256_mul_pd(_mm256_set1_pd(axis[2]), z));
}

// Where within (low, high) (each bound open or closed as the scalar test has it), value becomes to.
template <int LowCompare, int HighCompare>
__m256d Snap(__m256d value, double low, double high, double to) {
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(value, _mm256_set1_pd(low), LowCompare),
                                         _mm256_cmp_pd(value, _mm256_set1_pd(high), HighCompare));
    return _mm256_blendv_pd(value, _mm256_set1_pd(to), inside);
}

}  // namespace

int32_t ProjectOntoFaceAvx2(const CubeProjection& p, const double* dx, const double* dy, const double* dz,
                            int32_t count, double* u, double* v, bool* seen) {
    const __m256d focal = _mm256_set1_pd(p.focal), zero = _mm256_setzero_pd();
    const __m256d centreU = _mm256_set1_pd((p.width - 1) / 2.0), centreV = _mm256_set1_pd((p.height - 1) / 2.0);
    const __m256d width = _mm256_set1_pd(p.width), height = _mm256_set1_pd(p.height);
    int32_t i = 0;
    // A count of 10 handles 8 directions and returns 8.
    for (; i + 4 <= count; i += 4) {
        const __m256d x = _mm256_loadu_pd(dx + i), y = _mm256_loadu_pd(dy + i), z = _mm256_loadu_pd(dz + i);
        const __m256d viewZ = Dot(p.basis[2], x, y, z);
        // Lanes with viewZ at or below zero are divided too; their u and v mean nothing, and the
        // mask below clears their seen flag.
        __m256d fu = _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(focal, Dot(p.basis[0], x, y, z)), viewZ), centreU);
        __m256d fv = _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(focal, Dot(p.basis[1], x, y, z)), viewZ), centreV);
        // The upper bound is open for u but closed for v, as in the scalar tests, so a v of -0.0
        // becomes 0.0 and a u of -0.0 stays.
        fu = Snap<_CMP_GE_OQ, _CMP_LT_OQ>(fu, -1, 0, 0);
        fu = Snap<_CMP_GT_OQ, _CMP_LE_OQ>(fu, p.width - 1, p.width, p.width - 1);
        fv = Snap<_CMP_GE_OQ, _CMP_LE_OQ>(fv, -1, 0, 0);
        fv = Snap<_CMP_GT_OQ, _CMP_LE_OQ>(fv, p.height - 1, p.height, p.height - 1);
        __m256d in = _mm256_cmp_pd(viewZ, zero, _CMP_GT_OQ);
        in = _mm256_and_pd(in, _mm256_cmp_pd(fu, zero, _CMP_GE_OQ));
        in = _mm256_and_pd(in, _mm256_cmp_pd(fu, width, _CMP_LT_OQ));
        in = _mm256_and_pd(in, _mm256_cmp_pd(fv, zero, _CMP_GE_OQ));
        in = _mm256_and_pd(in, _mm256_cmp_pd(fv, height, _CMP_LT_OQ));
        _mm256_storeu_pd(u + i, fu);
        _mm256_storeu_pd(v + i, fv);
        const int mask = _mm256_movemask_pd(in);
        // Bit k belongs to lane k: a mask of 5 marks directions i and i + 2 as seen.
        for (int k = 0; k < 4; ++k) seen[i + k] = (mask >> k) & 1;
    }
    return i;
}
