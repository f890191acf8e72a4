// Conversion, validity, extrusion and plane clipping through CGAL.
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>

#include <cmath>
#include <vector>

#include "cgal_surface.h"

namespace PMP = CGAL::Polygon_mesh_processing;

namespace zrge_cgal {

// Checks coordinates and indexes before CGAL sees them, since its algorithms take both on trust.
// On false, out is left empty.
bool toSurface(const ZrGePolyhedron& in, Surface& out) {
    out.clear();
    std::vector<Kernel::Point_3> points;
    points.reserve(in.points.size());
    for (const ZrGePoint3d& p : in.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        points.emplace_back(p.x, p.y, p.z);
    }
    std::vector<std::vector<std::size_t>> polygons;
    polygons.reserve(in.triangles.size());
    for (const auto& t : in.triangles) {
        for (int i : t) {
            if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return false;
        }
        polygons.push_back({std::size_t(t[0]), std::size_t(t[1]), std::size_t(t[2])});
    }
    // Triangles that carry their own copies of a corner become joined here; without that their
    // edges would stay open and no solid would count as closed. Degenerate and duplicate triangles
    // are dropped too.
    PMP::repair_polygon_soup(points, polygons);
    // polygon_soup_to_polygon_mesh requires this to hold, so the test must come first.
    if (!PMP::is_polygon_soup_a_polygon_mesh(polygons)) return false;
    PMP::polygon_soup_to_polygon_mesh(points, polygons, out);
    return true;
}

void fromSurface(const Surface& in, ZrGePolyhedron& out) {
    out.clear();
    // Removed vertices keep their slots until garbage collection: with 8 live and 2 removed, an
    // index can reach 9, so the table covers both.
    std::vector<int> index(in.number_of_vertices() + in.number_of_removed_vertices(), -1);
    for (Surface::Vertex_index v : in.vertices()) {
        index[v] = static_cast<int>(out.points.size());
        const Kernel::Point_3& p = in.point(v);
        out.points.emplace_back(p.x(), p.y(), p.z());
    }
    for (Surface::Face_index f : in.faces()) {
        std::array<int, 3> t{};
        int k = 0;
        for (Surface::Vertex_index v : vertices_around_face(in.halfedge(f), in)) {
            if (k < 3) t[k] = index[v];
            ++k;
        }
        // Faces with more than three corners are skipped, so callers must triangulate before
        // converting.
        if (k == 3) out.triangles.push_back(t);
    }
}

bool boundsVolume(const Surface& s) {
    // The order matters: the self-intersection test needs triangles, and the volume tests need a
    // closed surface that does not cross itself.
    if (s.is_empty() || !CGAL::is_closed(s) || !CGAL::is_triangle_mesh(s)) return false;
    if (PMP::does_self_intersect(s)) return false;
    // The sign of the volume settles the direction: a closed shell facing inward measures negative
    // and is refused.
    return PMP::does_bound_a_volume(s) && PMP::volume(s) > 0.0;
}

}  // namespace zrge_cgal

using namespace zrge_cgal;

bool ZrGePolyhedron::isClosedVolume() const {
    Surface s;
    return toSurface(*this, s) && boundsVolume(s);
}

namespace {

// Twice the signed area vector of the outline (Newell's method).
ZrGeVector3d outlineNormal(const ZrGePoint3d* p, int n) {
    ZrGeVector3d a;
    for (int i = 0; i < n; ++i) {
        const ZrGePoint3d& c = p[i];
        const ZrGePoint3d& d = p[(i + 1) % n];
        a.x += (c.y - d.y) * (c.z + d.z);
        a.y += (c.z - d.z) * (c.x + d.x);
        // For the unit square walked counter-clockwise the edge from (1,1) to (0,1) adds 1 * 2 and
        // the others 0, so z is 2, twice the area.
        a.z += (c.x - d.x) * (c.y + d.y);
    }
    return a;
}

double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool segmentsMeet2(const double* a, const double* b, const double* c, const double* d) {
    // d1 and d2 tell on which side of line ab the points c and d lie, and d3 and d4 do the same
    // for a and b against cd. Opposite signs in both pairs mean a proper crossing.
    const double d1 = cross2(b[0] - a[0], b[1] - a[1], c[0] - a[0], c[1] - a[1]);
    const double d2 = cross2(b[0] - a[0], b[1] - a[1], d[0] - a[0], d[1] - a[1]);
    const double d3 = cross2(d[0] - c[0], d[1] - c[1], a[0] - c[0], a[1] - c[1]);
    const double d4 = cross2(d[0] - c[0], d[1] - c[1], b[0] - c[0], b[1] - c[1]);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Used once r is known to be on the line through p and q; the box test then decides whether it
    // lies on the segment. A mere touch therefore counts as meeting.
    auto within = [](const double* p, const double* q, const double* r) {
        return std::min(p[0], q[0]) <= r[0] && r[0] <= std::max(p[0], q[0]) &&
               std::min(p[1], q[1]) <= r[1] && r[1] <= std::max(p[1], q[1]);
    };
    return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) ||
           (d3 == 0 && within(c, d, a)) || (d4 == 0 && within(c, d, b));
}

// The outline seen along its dominant normal axis: any two edges that are not neighbours must not
// meet, and neighbours meet only at their shared point.
bool outlineCrossesItself(const ZrGePoint3d* p, int n, const ZrGeVector3d& normal) {
    // Dropping the axis with the largest normal component keeps the flattened outline from
    // collapsing to a line. A normal of (0, 0, 2) drops z.
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    std::vector<std::array<double, 2>> q(n);
    for (int i = 0; i < n; ++i) {
        if (az >= ax && az >= ay) q[i] = {p[i].x, p[i].y};
        else if (ay >= ax) q[i] = {p[i].z, p[i].x};
        else q[i] = {p[i].y, p[i].z};
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // The last edge ends where the first begins, so that pair shares a point as well and
            // would otherwise be reported as meeting.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) continue;
            if (segmentsMeet2(q[i].data(), q[(i + 1) % n].data(), q[j].data(), q[(j + 1) % n].data()))
                return true;
        }
    }
    // Neighbouring edges folding back onto each other overlap along a line.
    for (int i = 0; i < n; ++i) {
        const auto& a = q[(i + n - 1) % n];
        const auto& b = q[i];
        const auto& c = q[(i + 1) % n];
        const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
        // Parallel edges with opposite directions fold back: (4, 0) followed by (-3, 0) has cross
        // product 0 and dot product -12. A straight continuation has a positive dot product and is
        // allowed.
        if (cross2(ux, uy, vx, vy) == 0.0 && ux * vx + uy * vy < 0.0) return true;
    }
    return false;
}

}  // namespace

ZrGeStatus zrgeExtrude(const ZrGePoint3d* outline, int count, const ZrGeVector3d& vector,
                       ZrGePolyhedron& result) {
    // The result is written only at the very end, so each error return leaves it as it was.
    if (outline == nullptr || count < 3) return ZrGeStatus::tooFewPoints;
    std::vector<ZrGePoint3d> p;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y) || !std::isfinite(outline[i].z))
            return ZrGeStatus::failed;
        // Repeated points would make edges of zero length. The loop after this one drops a
        // repeated closing point, so a square given as five points becomes four.
        if (p.empty() || (outline[i] - p.back()).length() != 0.0) p.push_back(outline[i]);
    }
    while (p.size() > 1 && (p.front() - p.back()).length() == 0.0) p.pop_back();
    const int n = static_cast<int>(p.size());
    // The count is tested again because dropping repeats may leave fewer than three.
    if (n < 3) return ZrGeStatus::tooFewPoints;
    if (!std::isfinite(vector.length()) || vector.length() == 0.0) return ZrGeStatus::zeroVector;

    ZrGeVector3d normal = outlineNormal(p.data(), n);
    double extent = 0.0;
    for (const ZrGePoint3d& q : p) extent = std::max(extent, (q - p[0]).length());
    const double area = 0.5 * normal.length();
    // The limit grows with the outline's size, so it works at any scale: an extent of 10 needs an
    // area above 1e-10. The negated comparison also catches NaN.
    if (!(area > 1e-12 * extent * extent) || extent == 0.0) return ZrGeStatus::zeroArea;
    if (outlineCrossesItself(p.data(), n, normal)) return ZrGeStatus::selfCrossing;
    // A vector in the outline's plane sweeps no volume.
    if (std::fabs(normal.dotProduct(vector)) <= 1e-12 * normal.length() * vector.length())
        return ZrGeStatus::zeroVector;

    // Wind the outline counter-clockwise about the vector: it is then the top cap's orientation.
    if (normal.dotProduct(vector) < 0.0) std::reverse(p.begin(), p.end());

    Surface s;
    std::vector<Surface::Vertex_index> bottom(n), top(n);
    for (int i = 0; i < n; ++i) {
        // bottom[i] and top[i] come from the same outline point, which lets the side faces pair
        // them by index.
        bottom[i] = s.add_vertex({p[i].x, p[i].y, p[i].z});
        const ZrGePoint3d t = p[i] + vector;
        top[i] = s.add_vertex({t.x, t.y, t.z});
    }
    std::vector<Surface::Vertex_index> cap(top);
    if (s.add_face(cap) == Surface::null_face()) return ZrGeStatus::failed;
    // The bottom cap runs backwards so that it faces away from the top one.
    cap.assign(bottom.rbegin(), bottom.rend());
    if (s.add_face(cap) == Surface::null_face()) return ZrGeStatus::failed;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Two faces must run along a shared edge in opposite directions, or add_face refuses. The
        // side goes bottom i to j and top j to i, against both caps.
        if (s.add_face(bottom[i], bottom[j], top[j], top[i]) == Surface::null_face())
            return ZrGeStatus::failed;
    }
    try {
        // The caps may have many corners and the sides have four. An outline of four points ends
        // up as 12 triangles.
        if (!PMP::triangulate_faces(s)) return ZrGeStatus::failed;
    } catch (...) {
        return ZrGeStatus::failed;
    }
    if (!boundsVolume(s)) return ZrGeStatus::notAVolume;
    fromSurface(s, result);
    return ZrGeStatus::ok;
}

// Keeps the part on the side the normal points away from, closed along the cut. The solid changes
// only when the status is ok.
ZrGeStatus zrgeClipByPlane(ZrGePolyhedron& solid, const ZrGePlane& plane) {
    Surface s;
    if (!toSurface(solid, s) || !boundsVolume(s)) return ZrGeStatus::notAVolume;
    const ZrGePoint3d& o = plane.pointOnPlane();
    const ZrGeVector3d& n = plane.normal();
    if (n.length() == 0.0) return ZrGeStatus::zeroVector;
    try {
        // clip_volume makes CGAL cut the enclosed volume and not just its skin, so the opening is
        // capped.
        if (!PMP::clip(s, Kernel::Plane_3(Kernel::Point_3(o.x, o.y, o.z), Kernel::Vector_3(n.x, n.y, n.z)),
                       CGAL::parameters::clip_volume(true)))
            return ZrGeStatus::failed;
    } catch (...) {
        return ZrGeStatus::failed;
    }
    // The whole solid lay on the removed side; an empty solid is a valid answer, and boundsVolume
    // below would refuse it.
    if (s.is_empty() || s.number_of_faces() == 0) {
        solid.clear();
        return ZrGeStatus::ok;
    }
    // Capping can leave faces with more than three corners, which fromSurface would drop.
    if (!CGAL::is_triangle_mesh(s) && !PMP::triangulate_faces(s)) return ZrGeStatus::failed;
    if (!boundsVolume(s)) return ZrGeStatus::notAVolume;
    fromSurface(s, solid);
    return ZrGeStatus::ok;
}
