#include "plan_geometry.h"

#include <cmath>

#include "poly_mesh.h"

namespace {

float twiceSignedArea(const Point3& a, const Point3& b, const Point3& c) {
    return a.x * b.y - b.x * a.y + a.y * c.x - a.x * c.y + b.x * c.y - b.y * c.x;
}

bool between(float v, float a, float b) { return (a <= v && v <= b) || (b <= v && v <= a); }

}  // namespace

bool IsCollinear2D(const Point3& a, const Point3& b, const Point3& c) {
    return std::fabs(twiceSignedArea(a, b, c)) < 0.0001f;
}

bool IsLeftTurn2D(const Point3& a, const Point3& b, const Point3& c) {
    return twiceSignedArea(a, b, c) > 0.0001f;
}

bool SegmentsCrossProperly2D(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    if (IsCollinear2D(a, b, c) || IsCollinear2D(a, b, d) || IsCollinear2D(c, d, a) ||
        IsCollinear2D(c, d, b))
        return false;
    return IsLeftTurn2D(a, b, c) != IsLeftTurn2D(a, b, d) &&
           IsLeftTurn2D(c, d, b) != IsLeftTurn2D(c, d, a);
}

bool IsOnSegment2D(const Point3& a, const Point3& b, const Point3& c) {
    if (!IsCollinear2D(a, b, c)) return false;
    if (a.x != b.x) return between(c.x, a.x, b.x);
    return between(c.y, a.y, b.y);
}

bool SegmentsIntersect2D(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    return SegmentsCrossProperly2D(a, b, c, d) || IsOnSegment2D(a, b, c) || IsOnSegment2D(a, b, d) ||
           IsOnSegment2D(c, d, a) || IsOnSegment2D(c, d, b);
}

int IntersectLines2D(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, Point3& out) {
    const Point3 d1 = p2 - p1;
    const Point3 d2 = p4 - p3;
    const float c1 = d1.y * p1.x - d1.x * p1.y;
    const float c2 = d2.y * p3.x - d2.x * p3.y;
    const float den = d1.x * d2.y - d1.y * d2.x;
    if (den == 0.0f) {
        const float s = d1.x * (p3.y - p1.y) - d1.y * (p3.x - p1.x);
        const float t = d2.x * (p1.y - p3.y) - d2.y * (p1.x - p3.x);
        return s == t ? 2 : 0;
    }
    out.x = p1.x == p2.x ? p1.x : p3.x == p4.x ? p3.x : (d1.x * c2 - d2.x * c1) / den;
    out.y = p1.y == p2.y ? p1.y : p3.y == p4.y ? p3.y : (d1.y * c2 - d2.y * c1) / den;
    return 1;
}

int IntersectSegments2D(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                        Point3& out) {
    if (!SegmentsIntersect2D(p1, p2, p3, p4)) return 0;
    return IntersectLines2D(p1, p2, p3, p4, out);
}

bool BoxesOverlap(const Box3& a, const Box3& b) {
    if (b.Contains(a.Center()) || a.Contains(b.Center())) return true;
    for (int k = 0; k < 8; ++k) {
        if (b.Contains(a[k]) || a.Contains(b[k])) return true;
    }
    const Point3 a0(a.pmin.x, a.pmin.y, 0), a1(a.pmax.x, a.pmax.y, 0);
    const Point3 a2(a.pmin.x, a.pmax.y, 0), a3(a.pmax.x, a.pmin.y, 0);
    const Point3 b0(b.pmin.x, b.pmin.y, 0), b1(b.pmax.x, b.pmax.y, 0);
    const Point3 b2(b.pmin.x, b.pmax.y, 0), b3(b.pmax.x, b.pmin.y, 0);
    return SegmentsIntersect2D(a0, a1, b0, b1) || SegmentsIntersect2D(a0, a1, b2, b3) ||
           SegmentsIntersect2D(a2, a3, b0, b1) || SegmentsIntersect2D(a2, a3, b2, b3);
}

bool CutBoxOpening(Mesh& mesh, const Box3& box, const Matrix3& tm) {
    static const int boxFaces[12][3] = {{7, 5, 1}, {3, 7, 1}, {6, 7, 3}, {2, 6, 3}, {4, 6, 2}, {0, 4, 2},
                                        {5, 4, 0}, {1, 5, 0}, {3, 1, 0}, {2, 3, 0}, {6, 4, 5}, {7, 6, 5}};
    Mesh boxMesh;
    boxMesh.setNumVerts(8);
    boxMesh.setNumFaces(12);
    for (int k = 0; k < 8; ++k) boxMesh.setVert(k, box[k]);
    for (int f = 0; f < 12; ++f) {
        boxMesh.faces[f].setVerts(boxFaces[f][0], boxFaces[f][1], boxFaces[f][2]);
    }

    MNMesh a, b, c;
    a.AddTri(mesh);
    a.FillInMesh();
    b.AddTri(boxMesh);
    b.FillInMesh();
    b.Transform(tm);
    a.PrepForBoolean();
    b.PrepForBoolean();
    c.SetFlag(0x20 | 0x40);
    // On failure the section keeps its uncut mesh rather than losing it.
    if (!c.MakeBoolean(a, b, MESHBOOL_DIFFERENCE, nullptr)) return false;
    c.OutToTri(mesh);
    return true;
}
