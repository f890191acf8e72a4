// Fixed-point stepping shared by the quad kernels, and the two ways of addressing the source: the
// fast one for quads whose every read lies inside the panorama, the safe one for the rest.
#pragma once

#include <algorithm>
#include <cstdint>

#include "warp/FixedPoint.h"
#include "warp/QuadKernels.h"

namespace warp::detail {

struct QuadSteps {
    int64_t s, t;      // first pixel
    int64_t ds, dt;    // per pixel along the first row
    int64_t dsl, dtl;  // of the left edge per row
    int64_t dds, ddt;  // change of the per-pixel step per row
};

inline QuadSteps ComputeQuadSteps(int32_t w, int32_t h, const QuadCorners& c) {
    const double s0 = SaneCoordinate(c.s0), t0 = SaneCoordinate(c.t0);
    const double s1 = SaneCoordinate(c.s1), t1 = SaneCoordinate(c.t1);
    const double s2 = SaneCoordinate(c.s2), t2 = SaneCoordinate(c.t2);
    const double s3 = SaneCoordinate(c.s3), t3 = SaneCoordinate(c.t3);
    const double rw = 1.0 / w, rh = 1.0 / h;
    QuadSteps q;
    q.s = ToFixed(s0);
    q.t = ToFixed(t0);
    q.ds = static_cast<int64_t>(static_cast<double>(ToFixed(s1) - q.s) * rw);
    q.dt = static_cast<int64_t>(static_cast<double>(ToFixed(t1) - q.t) * rw);
    q.dsl = ToFixed((s2 - s0) * rh);
    q.dtl = ToFixed((t2 - t0) * rh);
    q.dds = static_cast<int64_t>(static_cast<double>(ToFixed((s3 - s1) * rh) - q.dsl) * rw);
    q.ddt = static_cast<int64_t>(static_cast<double>(ToFixed((t3 - t1) * rh) - q.dtl) * rw);
    return q;
}

// Lowest and highest whole coordinate that the stepping reaches over a w x h quad. The position
// is bilinear in the pixel's column and row, so its extremes lie at the corner pixels.
struct Reach {
    int64_t low, high;
};

inline Reach ReachOf(int64_t start, int64_t left, int64_t step, int64_t change, int64_t w, int64_t h) {
    const int64_t i = w - 1, j = h - 1;
    const int64_t a = start, b = start + i * step, c = start + j * left,
                  d = start + j * left + i * (step + j * change);
    return {std::min(std::min(a, b), std::min(c, d)) >> FixedShift,
            std::max(std::max(a, b), std::max(c, d)) >> FixedShift};
}

template <PixelFormat F>
bool ReadsInside(const PixelImage<F>& source, Reach columns, Reach rows, int extra) {
    return columns.low >= 0 && columns.high + extra < source.StoredWidth() &&
           rows.low >= -GuardRows && rows.high + extra < source.Height() + GuardRows;
}

template <PixelFormat F>
struct FastAddress {
    PixelOf<F>* const* rows;
    const PixelOf<F>* Row(int64_t r) const { return rows[r]; }
    int64_t Column(int64_t c) const { return c; }
};

// Rows beyond the guard rows read the outermost guard row, which repeats the edge row. Columns of
// a full circle wrap (column W is column 0 again); a partial band's columns clamp to its edges.
template <PixelFormat F>
struct SafeAddress {
    explicit SafeAddress(const PixelImage<F>& source)
        : rows(source.Rows()), lastRow(int64_t{source.Height()} - 1 + GuardRows),
          columns(source.StoredWidth()), wraps(source.WrapsColumns()) {}

    const PixelOf<F>* Row(int64_t r) const { return rows[std::clamp(r, int64_t{-GuardRows}, lastRow)]; }
    int64_t Column(int64_t c) const {
        if (c >= 0 && c < columns) {
            return c;
        }
        if (!wraps) {
            return std::clamp(c, int64_t{0}, columns - 1);
        }
        const int64_t m = c % columns;
        return m < 0 ? m + columns : m;
    }

    PixelOf<F>* const* rows;
    int64_t lastRow;
    int64_t columns;
    bool wraps;
};

template <PixelFormat F>
bool QuadInside(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h) {
    return w >= 1 && h >= 1 && x >= 0 && y >= 0 && w <= destination.Width() - x &&
           h <= destination.Height() - y;
}

}  // namespace warp::detail
