/*
 * Places a picture's longitude and latitude ranges on its pixels, and gives the whole-sphere
 * picture its ranges.
 */
#include "sphericalview.h"

#include <cmath>

void SphericalView::PixelOfAngleOrigin(int32_t& x, int32_t& y) const {
    // A whole sphere of 512 by 256 pixels gives x 256 and y 128, its middle.
    x = int32_t(-(width * lonMin / (lonMax - lonMin)));
    y = int32_t(-(height * latMin / (latMax - latMin)));
}

EquirectView::EquirectView(int32_t width, int32_t height) : SphericalView(width, height) {
    const double pi = 2 * std::acos(0.0);
    lonMin = -pi;
    lonMax = pi;
    latMin = -pi / 2;
    latMax = pi / 2;
}
