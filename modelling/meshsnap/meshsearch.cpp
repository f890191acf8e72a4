/*
 * Finds what the mesh snaps hit, by geometry alone. The face search meets the plane of each face
 * that qualifies with the ray and keeps the nearest point inside its triangle. The knot search
 * walks along a line's point flags, and the screen distance is a cross product divided by a
 * length.
 */
#include "meshsearch.h"

#include <cmath>

FaceAlongRay NearestFaceAlongRay(const Ray& ray, const Mesh& mesh) {
    FaceAlongRay best;
    float bestT = 0.0f;
    const uint32_t vertCount = static_cast<uint32_t>(mesh.getNumVerts());
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.faces[f];
        if (face.Hidden() || face.v[0] >= vertCount || face.v[1] >= vertCount || face.v[2] >= vertCount) continue;
        const Point3& a = mesh.verts[face.v[0]];
        const Point3& b = mesh.verts[face.v[1]];
        const Point3& c = mesh.verts[face.v[2]];
        const Point3 n = Normalize(CrossProd(b - a, c - b));
        const float facing = DotProd(n, ray.dir);
        // Also keeps the division below away from zero.
        if (facing > -0.0001f) continue;
        // With a at the origin, n (0, 0, 1) and a ray from (0, 0, 5) along (0, 0, -1), this is -5
        // / -1 = 5.
        const float t = DotProd(n, a - ray.p) / facing;
        if (t < 0.0f || (best.found && t > bestT)) continue;
        const Point3 q = ray.p + ray.dir * t;
        const Point3 bary = mesh.BaryCoords(f, q);
        bool inside = std::fabs(bary.x + bary.y + bary.z - 1.0f) <= 0.0001f;
        for (int k = 0; k < 3; ++k) inside = inside && bary[k] >= 0.0f && bary[k] <= 1.0f;
        if (!inside) continue;
        best = {true, f, q, bary};
        bestT = t;
    }
    return best;
}

SegmentKnots FindSegmentKnots(const PolyLine& line, int i, int j) {
    const int n = line.NumPts();
    auto interpolated = [&](int k) { return (line[k].flags & POLYPT_INTERPOLATED) != 0; };
    int last = j;
    for (int steps = 0; interpolated(last); ++steps) {
        if (steps == n) {  // every point interpolated: the segment's own end
            last = j;
            break;
        }
        if (last + 1 < n)
            ++last;
        else if (line.IsClosed())
            last = 0;
        else
            break;
    }
    int first = i;
    while (first > 0 && interpolated(first)) --first;
    // With 8 points, first 6 and last 0, this is 0 + 8 - 6 + 1 = 3: points 6, 7 and 0.
    const int count = (last >= first ? last - first : last + n - first) + 1;
    return {first, last, count};
}

float PointLineDistance2D(const Point3& c, const Point3& a, const Point3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // For c (3, 4), a (0, 0) and b (10, 0): |0 - 40| / 10 = 4.
    return std::fabs((c.x - a.x) * dy - (c.y - a.y) * dx) / std::hypot(dx, dy);
}
