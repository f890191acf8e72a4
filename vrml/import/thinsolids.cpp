/*
 * Builds small closed solids in place of line segments and points and appends them to the caller's
 * vertex and face arrays. Input is checked before either array is touched, so a refusal leaves
 * both unchanged. Each builder notes the vertex count before adding its own, and AddFace offsets
 * the corner numbers by it, which lets many solids share one mesh. The arithmetic runs in double
 * and is narrowed to float as vertices are stored.
 */
#include "thinsolids.h"

#include <cmath>
#include <numbers>

namespace {

struct Vec {
    double x, y, z;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec Cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
};

Vec Of(const Point3& p) {
    return {p.x, p.y, p.z};
}

Point3 ToPoint(const Vec& v) {
    return Point3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

bool Finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Rodrigues' rotation of v about the unit axis a.
Vec Rotate(const Vec& v, const Vec& a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + a.Cross(v) * s + a * (a.Dot(v) * (1 - c));
}

// The vis argument controls only the third edge, from c back to a; the other two are always
// visible.
void AddFace(std::vector<Face>& faces, int base, int a, int b, int c, uint32_t vis, MtlID id) {
    Face f;
    f.setVerts(base + a, base + b, base + c);
    f.setEdgeVisFlags(1, 1, vis);
    f.setMatID(id);
    faces.push_back(f);
}

}  // namespace

bool AppendSegmentPrism(std::vector<Point3>& verts, std::vector<Face>& faces, const Point3& start, const Point3& end,
                        double r, MtlID id) {
    if (!Finite(start) || !Finite(end) || !std::isfinite(r)) return false;
    Vec o = Of(start), e = Of(end), u = e - o;
    const double length = u.Length();
    // For a positive r this also catches coincident points, whose zero length could not be divided
    // by below.
    if (length <= r) return false;
    u = u * (1 / length);
    o = o - u * r;
    e = e + u * r;
    // The cross product vanishes for parallel vectors. A direction with some y in it cannot lie
    // along Z, and one with almost none cannot lie along Y, so v always has a length to divide by.
    Vec v = std::fabs(u.y) > 1e-6 ? u.Cross({0, 0, 1}) : u.Cross({0, 1, 0});
    v = v * (r / v.Length());
    const int base = static_cast<int>(verts.size());
    verts.resize(base + kPrismVertices);
    // Corner k of the start cap and corner k + 3 of the end cap lie on the same long edge, which
    // the quads below rely on.
    for (int k = 0; k < 3; ++k) {
        verts[base + k] = ToPoint(o + v);
        verts[base + 3 + k] = ToPoint(e + v);
        v = Rotate(v, u, 2 * std::numbers::pi / 3);
    }
    // Three sides as quads split along a diagonal, then the start and end caps.
    const int quads[3][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
    // Both triangles have the diagonal as their third edge, so a vis of 0 hides it and the side
    // shows as one quad.
    for (const auto& q : quads) {
        AddFace(faces, base, q[0], q[1], q[2], 0, id);
        AddFace(faces, base, q[2], q[3], q[0], 0, id);
    }
    // The caps run in opposite senses, since they face opposite ways along the axis.
    AddFace(faces, base, 0, 2, 1, 1, id);
    AddFace(faces, base, 5, 3, 4, 1, id);
    return true;
}

bool AppendPointTetrahedron(std::vector<Point3>& verts, std::vector<Face>& faces, const Point3& p, double r, MtlID id) {
    if (!Finite(p) || !std::isfinite(r)) return false;
    // All four corners lie about 2.45 from the centre before scaling by r.
    const Vec directions[4] = {{0, 2.45, 0}, {0, -0.82, -2.31}, {-2.0, -0.82, 1.155}, {2.0, -0.82, 1.155}};
    const int base = static_cast<int>(verts.size());
    for (const Vec& d : directions) verts.push_back(ToPoint(Of(p) + d * r));
    // Each face leaves out one corner, in the order 3, 1, 2, 0, and is wound to face away from it.
    const int corners[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {3, 2, 1}};
    for (const auto& c : corners) AddFace(faces, base, c[0], c[1], c[2], 1, id);
    return true;
}
