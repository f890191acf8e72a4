/*
 * Transforms a triangle mesh in place and measures its signed volume and its bounds. The triangles
 * index into the shared points, and their winding tells outside from inside, which is why
 * mirroring must also rewind them.
 */
#include "polyhedron.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ZrGePolyhedron::clear() {
    points.clear();
    triangles.clear();
}

void ZrGePolyhedron::transformBy(const double m[4][3]) {
    for (ZrGePoint3d& p : points) {
        // The copy is needed because p.x is overwritten before the y and z sums read it.
        const ZrGePoint3d q = p;
        p.x = q.x * m[0][0] + q.y * m[1][0] + q.z * m[2][0] + m[3][0];
        p.y = q.x * m[0][1] + q.y * m[1][1] + q.z * m[2][1] + m[3][1];
        p.z = q.x * m[0][2] + q.y * m[1][2] + q.z * m[2][2] + m[3][2];
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // A negative determinant mirrors the solid and would turn its faces inward; swapping two
    // corners turns them outward again.
    if (det < 0.0) {
        for (auto& t : triangles) std::swap(t[1], t[2]);
    }
}

double ZrGePolyhedron::volume() const {
    double v = 0.0;
    for (const auto& t : triangles) {
        const ZrGePoint3d& a = points[t[0]];
        const ZrGePoint3d& b = points[t[1]];
        const ZrGePoint3d& c = points[t[2]];
        // Adds six times the signed volume of the tetrahedron from the origin to this triangle.
        // Over a closed mesh the parts outside cancel; outward winding gives a positive sum. The
        // corners (1,0,0), (0,1,0), (0,0,1) add 1, a volume of 1/6.
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
             a.z * (b.x * c.y - b.y * c.x);
    }
    return v / 6.0;
}

void ZrGePolyhedron::bounds(ZrGePoint3d& lo, ZrGePoint3d& hi) const {
    const double inf = std::numeric_limits<double>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    // Points that no triangle uses do not count. Without triangles lo stays at +infinity and hi at
    // -infinity.
    for (const auto& t : triangles) {
        for (int i : t) {
            const ZrGePoint3d& p = points[i];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
}
