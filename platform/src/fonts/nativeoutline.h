// Glyph contours written as the platform's native outline: per contour one polygon header with its
// start point, then line, quadratic and cubic records. A run of quadratic control points shares
// one record (the on-curve points between them implied at their midpoints), as in TrueType.
#pragma once

#include <cstdint>
#include <vector>

namespace headless::fonts {

enum class PointKind { On, Conic, Cubic };

struct ContourPoint {
    double x;
    double y;
    PointKind kind;
};

using Contour = std::vector<ContourPoint>;

// The records of all contours, points rounded to 16.16 fixed point. A contour of fewer than two
// points is left out.
std::vector<uint8_t> writeNativeOutline(const std::vector<Contour>& contours);

}  // namespace headless::fonts
