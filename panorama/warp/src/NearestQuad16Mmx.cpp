/*
 * Draws a quad of 15-bit or 16-bit pixels by nearest sampling, four pixels at a time, copying
 * pixel values without decoding them. The corners give a start and a step for each row, and the
 * reach of the row's reads then decides between guarded addressing, SSE2 lanes and plain row
 * pointers. Start and steps carry over from row to row, so rows must be drawn in order. Sizes that
 * do not suit groups of four go to the one-pixel kernel passed in by the caller.
 */
#include <cstring>

#include "QuadStepping.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace warp {

namespace {

using detail::Reach;

// One row of the four-pixel stepping: pixel 4m + k samples start + k * step + m * step4.
struct MmxRow {
    int64_t s, t;
    int64_t stepS, stepT;
    int64_t step4S, step4T;
    int32_t groups;
};

// Positions are linear in both the group and the pixel within it, so the extremes lie among the
// first and last pixels of the first and last groups. In whole pixels, start 10, step 2, step4 8
// and 8 groups give 10, 16, 66 and 72, hence a reach of 10 to 72. The shift rounds down, so a
// position just below 0 counts as pixel -1.
Reach RowReach(int64_t start, int64_t step, int64_t step4, int32_t groups) {
    const int64_t m = groups - 1;
    const int64_t a = start, b = start + 3 * step, c = start + m * step4, d = c + 3 * step;
    return {std::min(std::min(a, b), std::min(c, d)) >> FixedShift,
            std::max(std::max(a, b), std::max(c, d)) >> FixedShift};
}

template <PixelFormat F, class Address>
void FillRow(WORD* out, const Address& address, const MmxRow& row) {
    int64_t s = row.s, t = row.t;
    for (int32_t m = 0; m < row.groups; ++m) {
        WORD p[4];
        for (int k = 0; k < 4; ++k) {
            const int64_t ks = s + k * row.stepS, kt = t + k * row.stepT;
            p[k] = address.Row(kt >> FixedShift)[address.Column(ks >> FixedShift)];
        }
        // Two 32-bit stores, the lower pixel in the lower half.
        const uint32_t lo = p[0] | (uint32_t{p[1]} << 16), hi = p[2] | (uint32_t{p[3]} << 16);
        // memcpy lets the 32-bit stores go to a row that is aligned only for 16-bit pixels.
        std::memcpy(out + 4 * m, &lo, 4);
        std::memcpy(out + 4 * m + 2, &hi, 4);
        s += row.step4S;
        t += row.step4T;
    }
}

#if defined(__SSE2__)
// The coordinates of four pixels travel in 32-bit lanes; the caller has checked that every
// coordinate of the row, with rows biased past the leading guard rows, lies within 0 and 2^31.
void FillRowSse2(WORD* out, const WORD* const* rows, const MmxRow& row) {
    // Guard rows have negative numbers, which the unsigned lane shift below cannot take. Adding
    // GuardRows to the position and taking it off the table pointer cancel out: row -1 is read as
    // biased[GuardRows - 1].
    const int64_t bias = int64_t{GuardRows} << FixedShift;
    const int64_t s = row.s, t = row.t + bias;
    __m128i vs = _mm_setr_epi32(static_cast<int32_t>(s), static_cast<int32_t>(s + row.stepS),
                                static_cast<int32_t>(s + 2 * row.stepS), static_cast<int32_t>(s + 3 * row.stepS));
    __m128i vt = _mm_setr_epi32(static_cast<int32_t>(t), static_cast<int32_t>(t + row.stepT),
                                static_cast<int32_t>(t + 2 * row.stepT), static_cast<int32_t>(t + 3 * row.stepT));
    // Cutting the steps to 32 bits is harmless, even for negative ones: lanes wrap modulo 2^32, so
    // each position that itself fits comes out right.
    const __m128i d4s = _mm_set1_epi32(static_cast<int32_t>(row.step4S));
    const __m128i d4t = _mm_set1_epi32(static_cast<int32_t>(row.step4T));
    const WORD* const* biased = rows - GuardRows;
    alignas(16) uint32_t cs[4], rs[4];
    for (int32_t m = 0; m < row.groups; ++m) {
        _mm_store_si128(reinterpret_cast<__m128i*>(cs), _mm_srli_epi32(vs, FixedShift));
        _mm_store_si128(reinterpret_cast<__m128i*>(rs), _mm_srli_epi32(vt, FixedShift));
        const __m128i px = _mm_setr_epi16(static_cast<short>(biased[rs[0]][cs[0]]),
                                          static_cast<short>(biased[rs[1]][cs[1]]),
                                          static_cast<short>(biased[rs[2]][cs[2]]),
                                          static_cast<short>(biased[rs[3]][cs[3]]), 0, 0, 0, 0);
        // Stores just the low 8 bytes, the four pixels of this group, so the last group does not
        // write past the row.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * m), px);
        vs = _mm_add_epi32(vs, d4s);
        vt = _mm_add_epi32(vt, d4t);
    }
}
#endif

template <PixelFormat F, bool UseIntrinsics>
void MmxQuad(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h,
             const PixelImage<F>& source, const QuadCorners& corners,
             void (*narrow)(const PixelImage<F>&, int32_t, int32_t, int32_t, int32_t,
                            const PixelImage<F>&, const QuadCorners&)) {
    // The stepping below draws whole groups only, so a width such as 34 would lose its last two
    // pixels.
    if (w < 32 || h < 4 || w % 4 != 0) {
        narrow(destination, x, y, w, h, source, corners);
        return;
    }
    if (!detail::QuadInside(destination, x, y, w, h) || !source.HasPixels()) {
        return;
    }
    detail::QuadSteps q = detail::ComputeQuadSteps(w, h, corners);
    const double rw = 1.0 / w;
    MmxRow row;
    // A quarter of the row's pixels are group starts, hence the factor 4: a run of 64 source
    // pixels over a width of 32 gives 8 per group.
    row.step4S = static_cast<int64_t>(static_cast<double>((ToFixed(SaneCoordinate(corners.s1)) - q.s) * 4) * rw);
    row.step4T = static_cast<int64_t>(static_cast<double>((ToFixed(SaneCoordinate(corners.t1)) - q.t) * 4) * rw);
    row.groups = w / 4;
    // Row pointers begin at the first stored column, so columns are counted from there.
    row.s = q.s - (int64_t{source.ColumnOffset()} << FixedShift);
    row.t = q.t;
    const detail::SafeAddress<F> safe(source);
    for (int32_t j = 0; j < h; ++j) {
        WORD* out = destination.Row(y + j) + x;
        // Derived again for each row because step4 changes. The shift drops up to 3 units: step4 =
        // 7 gives step 1, so pixels 0 to 3 lie at 0 to 3 and pixel 4 at 7. Groups advance by
        // step4, which keeps the loss from building up along the row.
        row.stepS = row.step4S >> 2;
        row.stepT = row.step4T >> 2;
        const Reach columns = RowReach(row.s, row.stepS, row.step4S, row.groups);
        const Reach rows = RowReach(row.t, row.stepT, row.step4T, row.groups);
        // Decided row by row, so one row that reaches outside does not slow down the others.
        if (!detail::ReadsInside(source, columns, rows, 0)) {
            FillRow<F>(out, safe, row);
#if defined(__SSE2__)
        } else if (UseIntrinsics && columns.high < 32768 && rows.high + GuardRows < 32768) {
            FillRowSse2(out, source.Rows(), row);
#endif
        } else {
            FillRow<F>(out, detail::FastAddress<F>{source.Rows()}, row);
        }
        row.s += q.dsl;
        row.t += q.dtl;
        // dds and ddt are changes per pixel, so a step of four pixels changes by four times as
        // much.
        row.step4S += 4 * q.dds;
        row.step4T += 4 * q.ddt;
    }
}

// Without SSE2 the vector branch is not compiled, and both public variants run the same code.
constexpr bool HaveIntrinsics =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

}  // namespace

void NearestQuad16Mmx(const PixelImage15& d, int32_t x, int32_t y, int32_t w, int32_t h,
                      const PixelImage15& s, const QuadCorners& c) {
    MmxQuad<PixelFormat15, HaveIntrinsics>(d, x, y, w, h, s, c, &NearestQuad15);
}

void NearestQuad16Mmx(const PixelImage16& d, int32_t x, int32_t y, int32_t w, int32_t h,
                      const PixelImage16& s, const QuadCorners& c) {
    MmxQuad<PixelFormat16, HaveIntrinsics>(d, x, y, w, h, s, c, &NearestQuad16);
}

void NearestQuad16MmxPortable(const PixelImage15& d, int32_t x, int32_t y, int32_t w, int32_t h,
                              const PixelImage15& s, const QuadCorners& c) {
    MmxQuad<PixelFormat15, false>(d, x, y, w, h, s, c, &NearestQuad15);
}

void NearestQuad16MmxPortable(const PixelImage16& d, int32_t x, int32_t y, int32_t w, int32_t h,
                              const PixelImage16& s, const QuadCorners& c) {
    MmxQuad<PixelFormat16, false>(d, x, y, w, h, s, c, &NearestQuad16);
}

}  // namespace warp
