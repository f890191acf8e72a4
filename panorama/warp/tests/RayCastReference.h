// The exact reference for views: every view pixel's ray cast on its own, through the same
// conventions as the engine front (scale by 360 / extent, negated pan, a top-down panorama's
// negated tilt and roll, rows sheared by one row per turn), giving the panorama position it hits.
#pragma once

#include <vector>

#include "warp/WarpRecords.h"
#include "wingdi.h"

namespace warp::test {

struct RayHit {
    double column;    // in the virtual full panorama
    double row;
    double latitude;  // radians
};

struct VirtualPanorama {
    int fullWidth, fullHeight;  // positive
    int offsetX, offsetY;
};

VirtualPanorama PlaceBand(const BITMAPINFOHEADER& panorama);

// Row by row from the view's top row.
std::vector<RayHit> RayCastView(const BITMAPINFOHEADER& view, const BITMAPINFOHEADER& panorama,
                                const ViewAngles& angles);

}  // namespace warp::test
