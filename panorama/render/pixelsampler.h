// The per-pixel operation of the seam: a target pixel and the source point that it sees, the
// source point in 16.16 fixed point.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// Source points are signed 16.16: a source wider or taller than this cannot be addressed.
constexpr int32_t MaxSourceExtent = 32767;

class PerspectiveView;
class ViewImage;

// The source point of the first pixel of one row of a tile, and its step to the next pixel.
struct TileRow {
    int32_t u;
    int32_t v;
    int32_t du;
    int32_t dv;
};

class PixelSampler {
public:
    PixelSampler(ViewImage* target, PerspectiveView* source) : target(target), source(source) {}
    virtual ~PixelSampler() = default;

    // Handles the target pixel (x, y) with the source point (u, v).
    virtual void Apply() = 0;
    // Applies to count pixels from (x, y) rightward, stepping (u, v) by (du, dv) after each; x, u
    // and v are left past the last pixel.
    virtual void ApplyRow(int32_t count, int32_t du, int32_t dv);
    // Applies to the 16 x 16 pixels from (x, y), row r as given by rows[r]; x and y are left past
    // the tile, u and v past the last row.
    virtual void ApplyTile(const TileRow (&rows)[16]);
    // Applies to each pixel x + i of row y with the source point (u[i], v[i]) where seen[i]; x is
    // left as it was.
    virtual void ApplyPoints(int32_t count, const int32_t* u, const int32_t* v, const bool* seen);

    ViewImage* target;
    int32_t x = 0;
    int32_t y = 0;
    PerspectiveView* source;
    int32_t u = 0;
    int32_t v = 0;
};

// value x 65536 rounded to the nearest integer (ties to even), kept to its low 32 bits.
inline int32_t ToFixed(double value) {
#if defined(__x86_64__)
    // The conversion rounds as nearbyint does in the default mode, and answers the same bits for
    // values out of range.
    return int32_t(uint32_t(_mm_cvtsd_si64(_mm_set_sd(value * 65536.0))));
#else
    return int32_t(uint32_t(int64_t(std::nearbyint(value * 65536.0))));
#endif
}

// One source point of a tile corner.
struct CornerPoint {
    double u;
    double v;
};

// Applies the sampler to the 16 x 16 pixels of a tile whose top-left pixel the sampler's x and y
// name, stepping the source point linearly between the four corners.
void InterpolateTile(PixelSampler& sampler, CornerPoint topLeft, CornerPoint topRight, CornerPoint bottomLeft,
                     CornerPoint bottomRight);
