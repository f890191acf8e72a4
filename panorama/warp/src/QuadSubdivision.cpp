/*
 * Covers a rectangle of the view with quads small enough for their corner angles to be
 * interpolated linearly, then draws them from the panorama. SubdivideQuad halves a piece while an
 * edge spans too wide an angle, getting new corner angles from ViewPointAngles. Pieces that need
 * no further split go to Draw, which turns angles into source coordinates and calls the kernel for
 * the format and quality. View coordinates have their origin at the centre of the destination
 * until Draw shifts them.
 */
#include <bit>
#include <cmath>

#include "warp/QuadKernels.h"
#include "warp/ViewWarpState.h"

namespace warp {

namespace {

// Squared angle, in radians squared, above which an edge is split.
constexpr double MaxEdge = 0.02;

// The limit equals an edge of about 0.141 radians, or 8.1 degrees. Longitudes are subtracted
// without wrapping, so an edge across the seam at plus or minus pi measures almost a full circle
// and keeps being split.
bool TooLong(const CornerAngles& a, const CornerAngles& b) {
    const double dlon = a.longitude - b.longitude, dlat = a.latitude - b.latitude;
    return dlon * dlon + dlat * dlat > MaxEdge;
}

// The largest power of two below n (n >= 2).
int32_t SplitSize(int32_t n) {
    // A power of two is halved so that both pieces keep at least one pixel: 100 splits at 64, 64
    // at 32 and 2 at 1.
    const uint32_t top = std::bit_floor(static_cast<uint32_t>(n));
    return static_cast<int32_t>(top == static_cast<uint32_t>(n) ? top / 2 : top);
}

template <PixelFormat F>
struct KernelsOf;

template <>
struct KernelsOf<PixelFormat8> {
    static QuadKernel<PixelFormat8> Pick(int32_t quality, bool) {
        // Qualities other than 1 and 2 fall back to nearest.
        return quality == 1 ? &AverageQuad8 : quality == 2 ? &BilinearQuad8 : &NearestQuad8;
    }
};
template <>
struct KernelsOf<PixelFormat15> {
    static QuadKernel<PixelFormat15> Pick(int32_t quality, bool mmx) {
        QuadKernel<PixelFormat15> nearest = &NearestQuad15;
        if (mmx) {
            nearest = &NearestQuad16Mmx;
        }
        // The MMX choice affects nearest sampling only; the other two qualities ignore it.
        return quality == 1 ? &AverageQuad15 : quality == 2 ? &BilinearQuad15 : nearest;
    }
};
template <>
struct KernelsOf<PixelFormat16> {
    static QuadKernel<PixelFormat16> Pick(int32_t quality, bool mmx) {
        QuadKernel<PixelFormat16> nearest = &NearestQuad16;
        if (mmx) {
            nearest = &NearestQuad16Mmx;
        }
        return quality == 1 ? &AverageQuad16 : quality == 2 ? &BilinearQuad16 : nearest;
    }
};
template <>
struct KernelsOf<PixelFormat24> {
    static QuadKernel<PixelFormat24> Pick(int32_t quality, bool) {
        return quality == 1 ? &AverageQuad24 : quality == 2 ? &BilinearQuad24 : &NearestQuad24;
    }
};
template <>
struct KernelsOf<PixelFormat32> {
    static QuadKernel<PixelFormat32> Pick(int32_t quality, bool) {
        return quality == 1 ? &AverageQuad32 : quality == 2 ? &BilinearQuad32 : &NearestQuad32;
    }
};

template <PixelFormat F>
void Draw(const ViewWarpState<F>& state, int32_t x, int32_t y, int32_t w, int32_t h,
          const CornerAngles (&c)[4]) {
    const double pi = 2.0 * std::acos(0.0);
    const double width = state.source->Width(), height = state.source->Height();
    double u[4], v[4];
    for (int k = 0; k < 4; ++k) {
        // Longitude -pi maps to column 0 and pi to the full width; likewise latitude -pi/2 maps to
        // row 0 and pi/2 to the full height.
        u[k] = width * (c[k].longitude + pi) / (2.0 * pi);
        v[k] = height * (c[k].latitude + pi / 2.0) / pi;
        if (state.rowShift != 0) {
            // Slants the rows so that a full turn descends by one row; halfway round the shift is
            // half a row.
            v[k] += u[k] / width;
        }
    }
    if (!state.source->HasPixels() || !state.destination->HasPixels()) {
        return;
    }
    // Moves the origin from the centre of the view to its top left corner, as the kernels expect.
    x += state.destination->Width() / 2;
    y += state.destination->Height() / 2;
    const QuadKernel<F> kernel = KernelsOf<F>::Pick(state.quality, state.mmxAvailable != 0);
    kernel(*state.destination, x, y, w, h, *state.source,
           QuadCorners{u[0], v[0], u[1], v[1], u[2], v[2], u[3], v[3]});
}

}  // namespace

template <PixelFormat F>
CornerAngles ViewPointAngles(const ViewWarpState<F>& state, double px, double py) {
    const Vector3 d = state.viewMatrix.TransformPoint({px, py, state.focalLength});
    // Dividing nothing by the depth keeps this valid for points beside or behind the viewer, and
    // the latitude stays within plus or minus pi/2.
    return {std::atan2(d.x, d.z), std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))};
}

// The corners run top left, top right, bottom left, bottom right, and must already hold the angles
// of the given rectangle. The recursive piece is a power of two in the split direction and halves
// from then on, which keeps the recursion shallow.
template <PixelFormat F>
void SubdivideQuad(const ViewWarpState<F>& state, int32_t x, int32_t y, int32_t w, int32_t h,
                   CornerAngles c0, CornerAngles c1, CornerAngles c2, CornerAngles c3) {
    // The first piece of each split recurses; the second is handled by this loop.
    while (w >= 1 && h >= 1) {
        // Height is split before width. A side of one pixel is not split further, so a piece may
        // be drawn with edges above the limit and the loop still ends.
        if (h > 1 && (TooLong(c0, c2) || TooLong(c1, c3))) {
            const int32_t s = SplitSize(h);
            const CornerAngles left = ViewPointAngles(state, x, static_cast<double>(y) + s);
            const CornerAngles right = ViewPointAngles(state, static_cast<double>(x) + w, static_cast<double>(y) + s);
            SubdivideQuad(state, x, y, w, s, c0, c1, left, right);
            y += s;
            h -= s;
            // The new corners serve as the bottom of the upper piece and the top of the lower one,
            // so both use identical angles along the shared edge.
            c0 = left;
            c1 = right;
            continue;
        }
        if (w >= 2 && (TooLong(c0, c1) || TooLong(c2, c3))) {
            const int32_t s = SplitSize(w);
            const CornerAngles top = ViewPointAngles(state, static_cast<double>(x) + s, y);
            const CornerAngles bottom = ViewPointAngles(state, static_cast<double>(x) + s, static_cast<double>(y) + h);
            SubdivideQuad(state, x, y, s, h, c0, top, c2, bottom);
            x += s;
            w -= s;
            c0 = top;
            c2 = bottom;
            continue;
        }
        Draw(state, x, y, w, h, {c0, c1, c2, c3});
        return;
    }
}

// The template bodies are in this source file, so the formats used elsewhere have to be
// instantiated here.
#define WARP_SUBDIVISION(format)                                                                   \
    template CornerAngles ViewPointAngles<format>(const ViewWarpState<format>&, double, double);  \
    template void SubdivideQuad<format>(const ViewWarpState<format>&, int32_t, int32_t, int32_t, \
                                        int32_t, CornerAngles, CornerAngles, CornerAngles,         \
                                        CornerAngles);

WARP_SUBDIVISION(PixelFormat8)
WARP_SUBDIVISION(PixelFormat15)
WARP_SUBDIVISION(PixelFormat16)
WARP_SUBDIVISION(PixelFormat24)
WARP_SUBDIVISION(PixelFormat32)

#undef WARP_SUBDIVISION

}  // namespace warp
