/*
 * Finds the points of a polyline where a line from a reference point r meets it at a right angle
 * or runs along it. The two passes walk the segments, add the closing one for a closed line, and
 * hand each hit to the found callback. The geometry for one segment sits in PerpendicularFoot and
 * TangentAtVertex.
 */
#include "curvesearch.h"

#include <algorithm>
#include <cmath>

namespace {
// R lies on the segment's line when its distance from the line is within a few single-precision
// steps of the points' own size: the points carry no finer position, whatever the shape's size.
constexpr double kOnLine = 8 * 1.1920929e-7;

// Computed in double, where the squares of large float coordinates do not overflow.
double Size(const Point3& p) {
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}
}  // namespace

bool PerpendicularFoot(const Point3& a, const Point3& b, const Point3& r, OpenEnd open, Point3& foot) {
    const Point3 w = r - a, d = b - a;
    const double wx = w.x, wy = w.y, wz = w.z, dx = d.x, dy = d.y, dz = d.z;
    const double cx = wy * dz - wz * dy, cy = wz * dx - wx * dz, cz = wx * dy - wy * dx;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dd = dx * dx + dy * dy + dz * dz;
    const double size = std::max({Size(a), Size(b), Size(r)});
    // The cross product's length is r's distance from the line times the segment's length, so this
    // compares the distance with the tolerance. A segment of zero length gives 0 <= 0 and leaves
    // here, before the division by dd.
    if (cross <= kOnLine * size * std::sqrt(dd)) return false;
    const double t = (dx * wx + dy * wy + dz * wz) / dd;
    // A foot beyond an end counts only if that end is open. With a = (0,0,0), b = (10,0,0) and r =
    // (-5,3,0), t is -50 / 100 = -0.5, and the foot (-5,0,0) is accepted for First or Both.
    if (t < 0.0 && open != OpenEnd::First && open != OpenEnd::Both) return false;
    if (t > 1.0 && open != OpenEnd::Last && open != OpenEnd::Both) return false;
    foot = a + d * static_cast<float>(t);
    return true;
}

bool TangentAtVertex(const Point3& p, const Point3& n, const Point3& r) {
    const Point3 u = r - p, v = n - p;
    const float vv = DotProd(v, v), uu = DotProd(u, u);
    if (vv == 0.0f) return false;
    // With r on the vertex there is no direction to compare, and it counts as tangent.
    if (uu == 0.0f) return true;
    const float c = DotProd(u, v) / std::sqrt(vv * uu);
    // The absolute value accepts r on either side of the vertex; the limit allows an angle of
    // about 2.5 degrees.
    return 1.0 - std::fabs(double(c)) < 0.001;
}

void PerpendicularPass(const PolyLine& line, const Point3& r, const std::function<void(const Point3&)>& found) {
    const int n = line.NumPts();
    if (n < 2) return;
    const bool open = !line.IsClosed();
    Point3 foot;
    for (int i = 0; i + 1 < n; ++i) {
        OpenEnd end = OpenEnd::None;
        // A single open segment has both ends free, so this case must come before the test for the
        // first segment.
        if (open && n == 2)
            end = OpenEnd::Both;
        else if (open && i == 0)
            end = OpenEnd::First;
        else if (open && i == n - 2)
            end = OpenEnd::Last;
        if (PerpendicularFoot(line[i].p, line[i + 1].p, r, end, foot)) found(foot);
    }
    if (!open && PerpendicularFoot(line[0].p, line[n - 1].p, r, OpenEnd::None, foot)) found(foot);
}

void TangentPass(const PolyLine& line, const Point3& r, const std::function<void(const Point3&)>& found) {
    const int n = line.NumPts();
    if (n < 2) return;
    for (int i = 0; i + 1 < n; ++i)
        if (TangentAtVertex(line[i].p, line[i + 1].p, r)) found(line[i].p);
    // The closing segment is taken from vertex 0 towards the last one, so a hit reports vertex 0.
    if (line.IsClosed() && TangentAtVertex(line[0].p, line[n - 1].p, r)) found(line[0].p);
}
