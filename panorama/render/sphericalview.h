// Pictures whose pixels cover a rectangle of longitude and latitude: the targets of the seam.
#pragma once

#include "viewimage.h"

class SphericalView : public ViewImage {
public:
    SphericalView(int32_t width, int32_t height) : ViewImage(width, height) {}

    // The pixel at longitude 0 and latitude 0, each coordinate truncated toward zero.
    void PixelOfAngleOrigin(int32_t& x, int32_t& y) const;

    double lonMin = 0;
    double lonMax = 0;
    double latMin = 0;
    double latMax = 0;
};

// The whole sphere: the panorama is assembled in one of these.
class EquirectView : public SphericalView {
public:
    EquirectView(int32_t width, int32_t height);
};
