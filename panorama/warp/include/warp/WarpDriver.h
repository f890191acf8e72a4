// The warp drivers: the view warp, the object warps and the point mappings between a view, the
// panorama's angles and a placed picture. Stateless; the engine front holds one.
#pragma once

#include <cstdint>

#include "warp/FrustumClipper.h"
#include "warp/VectorMath.h"
#include "warp/WarpRecords.h"

namespace warp {

// Flags of WarpView.
constexpr int32_t WarpAverage = 1;
constexpr int32_t WarpBilinear = 2;
constexpr int32_t WarpRowShift = 4;

// Flags of the object warps.
constexpr int32_t WarpKeyed = 0x20;
constexpr int32_t WarpPaletteKeyed = 0x40;

class WarpDriver {
public:
    // 1 when drawn, 0 when refused: formats that differ or are unknown, no pixels.
    int32_t WarpView(const WarpCamera& camera, const WarpSource& source, int32_t flags) const;

    int32_t WarpObjectIntoView(const WarpCamera& camera, const PlacedObject& object, int32_t flags) const;
    int32_t WarpScreenObject(const WarpCamera& camera, const ScreenObject& object, int32_t flags) const;

    // Degrees in and out. AnglesToScreenPoint gives 0, leaving x and y alone, for a direction
    // behind the viewer.
    int32_t ScreenPointToAngles(const WarpCamera& camera, const WarpSource& source, double x, double y,
                                double& pan, double& tilt) const;
    int32_t AnglesToScreenPoint(const WarpCamera& camera, const WarpSource& source, double pan,
                                double tilt, double& x, double& y) const;
    // The picture point under the screen point (x, y), or 0 when the object's plane does not lie
    // in that direction.
    int32_t MapPointBetweenViews(const WarpCamera& camera, const PlacedObject& object, double x,
                                 double y, double& u, double& v) const;
};

// Draws the trapezoids of a clipped polygon; 1 when done (also with nothing to draw), 0 refused.
int32_t WarpObject(const ImageRecord& target, const ImageRecord& source, const SpanTrapezoid* trapezoids,
                   int32_t count, int32_t flags);

// The direction (longitude, latitude in radians) seen through rotation R, projected onto the plane
// at distance f; 0 when it lies behind.
int32_t ProjectAngles(const AffineMatrix& rotation, double distance, double longitude, double latitude,
                      double& x, double& y);

}  // namespace warp
