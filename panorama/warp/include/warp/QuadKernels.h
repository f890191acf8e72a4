// Resampling kernels: each fills one rectangle of the view from the panorama, stepping the source
// coordinates linearly between the rectangle's four corners in fixed point with 16 fraction bits.
#pragma once

#include <cstdint>

#include "warp/PixelImage.h"

namespace warp {

// Source coordinates (s = column, t = row) of a quad's corners: 0 at destination (x, y), 1 at
// (x + w, y), 2 at (x, y + h), 3 at (x + w, y + h).
struct QuadCorners {
    double s0, t0;
    double s1, t1;
    double s2, t2;
    double s3, t3;
};

// Quad kernels take the images rather than bare row tables so that they can keep every read
// inside the panorama: columns wrap at the seam of a full circle and clamp to a partial band's
// edges, rows beyond the guard rows repeat the edge row. A quad that does not lie inside the
// destination is not drawn.
template <PixelFormat F>
using QuadKernel = void (*)(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w,
                            int32_t h, const PixelImage<F>& source, const QuadCorners& corners);

void NearestQuad8(const PixelImage8&, int32_t, int32_t, int32_t, int32_t, const PixelImage8&, const QuadCorners&);
void AverageQuad8(const PixelImage8&, int32_t, int32_t, int32_t, int32_t, const PixelImage8&, const QuadCorners&);
void BilinearQuad8(const PixelImage8&, int32_t, int32_t, int32_t, int32_t, const PixelImage8&, const QuadCorners&);
void NearestQuad15(const PixelImage15&, int32_t, int32_t, int32_t, int32_t, const PixelImage15&, const QuadCorners&);
void AverageQuad15(const PixelImage15&, int32_t, int32_t, int32_t, int32_t, const PixelImage15&, const QuadCorners&);
void BilinearQuad15(const PixelImage15&, int32_t, int32_t, int32_t, int32_t, const PixelImage15&, const QuadCorners&);
void NearestQuad16(const PixelImage16&, int32_t, int32_t, int32_t, int32_t, const PixelImage16&, const QuadCorners&);
void AverageQuad16(const PixelImage16&, int32_t, int32_t, int32_t, int32_t, const PixelImage16&, const QuadCorners&);
void BilinearQuad16(const PixelImage16&, int32_t, int32_t, int32_t, int32_t, const PixelImage16&, const QuadCorners&);
void NearestQuad24(const PixelImage24&, int32_t, int32_t, int32_t, int32_t, const PixelImage24&, const QuadCorners&);
void AverageQuad24(const PixelImage24&, int32_t, int32_t, int32_t, int32_t, const PixelImage24&, const QuadCorners&);
void BilinearQuad24(const PixelImage24&, int32_t, int32_t, int32_t, int32_t, const PixelImage24&, const QuadCorners&);
void NearestQuad32(const PixelImage32&, int32_t, int32_t, int32_t, int32_t, const PixelImage32&, const QuadCorners&);
void AverageQuad32(const PixelImage32&, int32_t, int32_t, int32_t, int32_t, const PixelImage32&, const QuadCorners&);
// Built with SSE2 intrinsics where they exist; the portable form gives the same pixels.
void BilinearQuad32(const PixelImage32&, int32_t, int32_t, int32_t, int32_t, const PixelImage32&, const QuadCorners&);
void BilinearQuad32Portable(const PixelImage32&, int32_t, int32_t, int32_t, int32_t, const PixelImage32&, const QuadCorners&);

// Nearest samples four pixels per step; for quads narrower than 32, lower than 4 or of a width
// that is not a multiple of 4 it is NearestQuad16. Built with SSE2 intrinsics where they exist.
void NearestQuad16Mmx(const PixelImage15&, int32_t, int32_t, int32_t, int32_t, const PixelImage15&, const QuadCorners&);
void NearestQuad16Mmx(const PixelImage16&, int32_t, int32_t, int32_t, int32_t, const PixelImage16&, const QuadCorners&);
// The same stepping in plain C++, giving the same pixels.
void NearestQuad16MmxPortable(const PixelImage15&, int32_t, int32_t, int32_t, int32_t, const PixelImage15&, const QuadCorners&);
void NearestQuad16MmxPortable(const PixelImage16&, int32_t, int32_t, int32_t, int32_t, const PixelImage16&, const QuadCorners&);

}  // namespace warp
