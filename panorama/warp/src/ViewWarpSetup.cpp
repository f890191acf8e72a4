/*
 * Starts the drawing of one view. It gathers images, matrix, focal length and options into a
 * ViewWarpState, computes the panorama angles at the four corners of the view and hands the whole
 * rectangle to SubdivideQuad. The exported functions give the template one plain function per
 * format, whose address WarpView can pass on.
 */
#include <cmath>

#include "warp/ProcessorFeatures.h"
#include "warp/ViewWarpState.h"

namespace warp {

namespace {

template <PixelFormat F>
void SetUpViewWarp(const PixelImage<F>& destination, double focalLength, const PixelImage<F>& source,
                   const AffineMatrix& viewMatrix, int32_t quality) {
    // The initialisers follow the member order of ViewWarpState. The state holds the addresses of
    // both images, so it must not outlive them. The processor is asked about MMX here, once per
    // view.
    const ViewWarpState<F> state{&destination,
                                 &source,
                                 viewMatrix,
                                 destination.Width(),
                                 destination.Height(),
                                 focalLength,
                                 (quality & QualityNoRowShift) == 0 ? 1 : 0,
                                 MmxAvailable() ? 1 : 0,
                                 (quality & QualityBilinear) != 0 ? 2 : (quality & QualityAverage) != 0 ? 1 : 0};
    // The right and bottom corners lie where the subdivision puts them, one pixel edge past the
    // last column and row, so that an odd-sized view is not stretched by a pixel.
    const int32_t hw = state.viewWidth / 2, hh = state.viewHeight / 2;
    // A width of 5 gives hw = 2, so the view runs from -2 to 3, which is 5 wide; using hw on both
    // sides would give only 4.
    const double right = static_cast<double>(state.viewWidth) - hw;
    const double bottom = static_cast<double>(state.viewHeight) - hh;
    SubdivideQuad(state, -hw, -hh, state.viewWidth, state.viewHeight,
                  ViewPointAngles(state, -hw, -hh), ViewPointAngles(state, right, -hh),
                  ViewPointAngles(state, -hw, bottom), ViewPointAngles(state, right, bottom));
}

}  // namespace

// The format is deduced from d and s, which therefore must agree.
void SetUpViewWarp8(const PixelImage8& d, double f, const PixelImage8& s, AffineMatrix v, int32_t q) {
    SetUpViewWarp(d, f, s, v, q);
}
void SetUpViewWarp15(const PixelImage15& d, double f, const PixelImage15& s, AffineMatrix v, int32_t q) {
    SetUpViewWarp(d, f, s, v, q);
}
void SetUpViewWarp16(const PixelImage16& d, double f, const PixelImage16& s, AffineMatrix v, int32_t q) {
    SetUpViewWarp(d, f, s, v, q);
}
void SetUpViewWarp24(const PixelImage24& d, double f, const PixelImage24& s, AffineMatrix v, int32_t q) {
    SetUpViewWarp(d, f, s, v, q);
}
void SetUpViewWarp32(const PixelImage32& d, double f, const PixelImage32& s, AffineMatrix v, int32_t q) {
    SetUpViewWarp(d, f, s, v, q);
}

}  // namespace warp
