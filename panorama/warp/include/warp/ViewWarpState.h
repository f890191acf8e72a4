// The view warp's set-up and its recursive cutting of the view into quads short enough that the
// panorama coordinates can be interpolated linearly between their corners.
#pragma once

#include <cstdint>

#include "warp/PixelImage.h"
#include "warp/VectorMath.h"

namespace warp {

template <PixelFormat F>
struct ViewWarpState {
    const PixelImage<F>* destination;
    const PixelImage<F>* source;
    AffineMatrix viewMatrix;  // a view direction to a panorama direction
    int32_t viewWidth;
    int32_t viewHeight;
    double focalLength;  // pixels
    int32_t rowShift;    // the panorama's rows are sheared by one row per turn
    int32_t mmxAvailable;
    int32_t quality;  // 0 nearest, 1 average, 2 bilinear
};

// Bits of the quality word.
constexpr int32_t QualityAverage = 1;
constexpr int32_t QualityBilinear = 2;
constexpr int32_t QualityNoRowShift = 4;

// Longitude and latitude, in radians, of a quad corner.
struct CornerAngles {
    double longitude;
    double latitude;
};

// A quad at (x, y), measured from the view's centre, of w x h pixels, with the angles of its
// corners top-left, top-right, bottom-left, bottom-right.
template <PixelFormat F>
void SubdivideQuad(const ViewWarpState<F>& state, int32_t x, int32_t y, int32_t w, int32_t h,
                   CornerAngles c0, CornerAngles c1, CornerAngles c2, CornerAngles c3);

// Angles of the view point (px, py), measured from the view's centre.
template <PixelFormat F>
CornerAngles ViewPointAngles(const ViewWarpState<F>& state, double px, double py);

void SetUpViewWarp8(const PixelImage8& destination, double focalLength, const PixelImage8& source,
                    AffineMatrix viewMatrix, int32_t quality);
void SetUpViewWarp15(const PixelImage15& destination, double focalLength, const PixelImage15& source,
                     AffineMatrix viewMatrix, int32_t quality);
void SetUpViewWarp16(const PixelImage16& destination, double focalLength, const PixelImage16& source,
                     AffineMatrix viewMatrix, int32_t quality);
void SetUpViewWarp24(const PixelImage24& destination, double focalLength, const PixelImage24& source,
                     AffineMatrix viewMatrix, int32_t quality);
void SetUpViewWarp32(const PixelImage32& destination, double focalLength, const PixelImage32& source,
                     AffineMatrix viewMatrix, int32_t quality);

}  // namespace warp
