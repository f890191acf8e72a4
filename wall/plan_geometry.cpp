/*
 * Derives plan-view relations from the signed area of a triangle, and cuts box-shaped openings out
 * of triangle meshes. The segment tests build on the collinear and left-turn tests, which share
 * one tolerance and ignore z. For openings, CutBoxOpenings groups the boxes by whether their
 * reaches meet, AppendBox turns them into a mesh and Subtract takes that mesh away. A failed
 * Subtract leaves its target as it was, which is what lets a cut be tried again.
 */
#include "plan_geometry.h"

#include <cmath>

#include "poly_mesh.h"

namespace {

// Positive when a, b, c run counter-clockwise: (0,0), (2,0), (0,3) give 6.
float twiceSignedArea(const Point3& a, const Point3& b, const Point3& c) {
    return a.x * b.y - b.x * a.y + a.y * c.x - a.x * c.y + b.x * c.y - b.y * c.x;
}

bool between(float v, float a, float b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

}  // namespace

// The tolerance bounds an area, not a distance, so points close together pass whatever their
// shape: a right angle with legs 0.01 and 0.005 gives 0.00005.
bool IsCollinear2D(const Point3& a, const Point3& b, const Point3& c) {
    return std::fabs(twiceSignedArea(a, b, c)) < 0.0001f;
}

bool IsLeftTurn2D(const Point3& a, const Point3& b, const Point3& c) {
    return twiceSignedArea(a, b, c) > 0.0001f;
}

// An end that lies on the other segment makes one triple collinear and the answer false;
// SegmentsIntersect2D adds those touching cases.
bool SegmentsCrossProperly2D(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    if (IsCollinear2D(a, b, c) || IsCollinear2D(a, b, d) || IsCollinear2D(c, d, a) || IsCollinear2D(c, d, b))
        return false;
    return IsLeftTurn2D(a, b, c) != IsLeftTurn2D(a, b, d) && IsLeftTurn2D(c, d, b) != IsLeftTurn2D(c, d, a);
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
    // A vertical or horizontal line gives its own coordinate, free of rounding from the division.
    // Otherwise (0,0)-(4,4) and (0,4)-(4,0) have c1 0, c2 -16 and den -32, so x is 4 * -16 / -32 =
    // 2.
    out.x = p1.x == p2.x ? p1.x : p3.x == p4.x ? p3.x : (d1.x * c2 - d2.x * c1) / den;
    out.y = p1.y == p2.y ? p1.y : p3.y == p4.y ? p3.y : (d1.y * c2 - d2.y * c1) / den;
    return 1;
}

// Overlapping segments on one line pass the first test but are parallel, so only an answer of 1
// means that out was written.
int IntersectSegments2D(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, Point3& out) {
    if (!SegmentsIntersect2D(p1, p2, p3, p4)) return 0;
    return IntersectLines2D(p1, p2, p3, p4, out);
}

bool BoxesOverlap(const Box3& a, const Box3& b) {
    if (b.Contains(a.Center()) || a.Contains(b.Center())) return true;
    for (int k = 0; k < 8; ++k) {
        if (b.Contains(a[k]) || a.Contains(b[k])) return true;
    }
    // Long boxes can cross off centre with no corner or centre inside each other; their plan
    // diagonals are compared to find such a crossing.
    const Point3 a0(a.pmin.x, a.pmin.y, 0), a1(a.pmax.x, a.pmax.y, 0);
    const Point3 a2(a.pmin.x, a.pmax.y, 0), a3(a.pmax.x, a.pmin.y, 0);
    const Point3 b0(b.pmin.x, b.pmin.y, 0), b1(b.pmax.x, b.pmax.y, 0);
    const Point3 b2(b.pmin.x, b.pmax.y, 0), b3(b.pmax.x, b.pmin.y, 0);
    return SegmentsIntersect2D(a0, a1, b0, b1) || SegmentsIntersect2D(a0, a1, b2, b3) ||
           SegmentsIntersect2D(a2, a3, b0, b1) || SegmentsIntersect2D(a2, a3, b2, b3);
}

namespace {

// Corner k of the box takes the upper x for bit 0, y for bit 1, z for bit 2; every face is
// counter-clockwise seen from outside.
const int boxFaces[12][3] = {{7, 5, 1}, {3, 7, 1}, {6, 7, 3}, {2, 6, 3}, {4, 6, 2}, {0, 4, 2},
                             {5, 4, 0}, {1, 5, 0}, {3, 1, 0}, {2, 3, 0}, {6, 4, 5}, {7, 6, 5}};

// Appends the box's corners carried by tm and its twelve faces.
void AppendBox(Mesh& boxes, const BoxCut& cut) {
    // The old counts offset the new box, so several boxes can share one mesh: for the second, v0
    // is 8 and face {7, 5, 1} becomes 15, 13, 9.
    const int v0 = boxes.getNumVerts(), f0 = boxes.getNumFaces();
    boxes.setNumVerts(v0 + 8, true);
    boxes.setNumFaces(f0 + 12, true);
    for (int k = 0; k < 8; ++k) boxes.setVert(v0 + k, cut.box[k] * cut.tm);
    for (int f = 0; f < 12; ++f)
        boxes.faces[f0 + f].setVerts(v0 + boxFaces[f][0], v0 + boxFaces[f][1], v0 + boxFaces[f][2]);
}

bool Subtract(Mesh& mesh, const Mesh& boxes) {
    MNMesh a, b, c;
    a.AddTri(mesh);
    a.FillInMesh();
    b.AddTri(boxes);
    b.FillInMesh();
    a.PrepForBoolean();
    b.PrepForBoolean();
    c.SetFlag(0x20 | 0x40);
    // On failure the part keeps its uncut mesh rather than losing it.
    if (!c.MakeBoolean(a, b, MESHBOOL_DIFFERENCE, nullptr)) return false;
    c.OutToTri(mesh);
    return true;
}

bool CutOne(Mesh& mesh, const BoxCut& cut) {
    Mesh boxes;
    AppendBox(boxes, cut);
    if (Subtract(mesh, boxes)) return true;
    BoxCut grown = cut;
    const Point3 hair(0.001f, 0.001f, 0.001f);
    grown.box = Box3(cut.box.pmin - hair, cut.box.pmax + hair);
    // AppendBox adds to what is there, so without a fresh mesh the retry would hold both the
    // original and the grown box.
    boxes = Mesh();
    AppendBox(boxes, grown);
    return Subtract(mesh, boxes);
}

// The margin on both sides makes boxes less than about 0.02 apart count as touching: one ending at
// 10 and one starting at 10.015 reach 10.01 and 10.005.
Box3 Reach(const BoxCut& cut) {
    const Box3 world = cut.box * cut.tm;
    const Point3 hair(0.01f, 0.01f, 0.01f);
    return Box3(world.pmin - hair, world.pmax + hair);
}

bool Apart(const Box3& a, const Box3& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (a.pmax[axis] < b.pmin[axis] || b.pmax[axis] < a.pmin[axis]) return true;
    return false;
}

}  // namespace

bool CutBoxOpening(Mesh& mesh, const Box3& box, const Matrix3& tm) {
    Mesh boxes;
    AppendBox(boxes, {box, tm});
    return Subtract(mesh, boxes);
}

int CutBoxOpenings(Mesh& mesh, const std::vector<BoxCut>& cuts) {
    if (cuts.empty()) return 0;
    std::vector<Box3> reach;
    for (const BoxCut& cut : cuts) reach.push_back(Reach(cut));
    std::vector<std::size_t> together, alone;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        bool free = true;
        for (std::size_t j = 0; j < cuts.size() && free; ++j) free = j == i || Apart(reach[i], reach[j]);
        (free ? together : alone).push_back(i);
    }
    int failed = 0;
    // A lone free box goes through CutOne for the sake of its retry. If the joint cut fails, the
    // mesh is still whole and each box gets its own attempt.
    if (together.size() == 1) {
        alone.insert(alone.begin(), together[0]);
    } else if (!together.empty()) {
        Mesh boxes;
        for (std::size_t i : together) AppendBox(boxes, cuts[i]);
        if (!Subtract(mesh, boxes)) alone.insert(alone.begin(), together.begin(), together.end());
    }
    for (std::size_t i : alone)
        if (!CutOne(mesh, cuts[i])) ++failed;
    return failed;
}
