/*
 * Tests the geometric searches on their own, without a view or a scene. Tables of rays, polylines
 * and points go through the face search, the walk to the knots around a segment and the planar
 * point-to-line distance. The meshes and lines are small enough to work out each expected result
 * by hand.
 */
#include <gtest/gtest.h>

#include "meshsearch.h"
#include "testgeometry.h"

namespace {

// Builds two coincident triangles at z 0, facing +z, each with its own three vertices. A ray meets
// both at the same distance, so the face reported shows how a tie is settled. Hiding face 1 leaves
// face 0 as the sole candidate.
Mesh TwoStackedSquares(bool hideUpper) {
    Mesh m;
    m.setNumVerts(6);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 10, 0, 0);
    m.setVert(2, 0, 10, 0);
    m.setVert(3, 0, 0, 0);  // the same triangle again: an equal distance along any ray
    m.setVert(4, 10, 0, 0);
    m.setVert(5, 0, 10, 0);
    m.faces.emplace_back().setVerts(0, 1, 2);
    m.faces.emplace_back().setVerts(3, 4, 5);
    if (hideUpper) m.faces[1].Hide();
    return m;
}

}  // namespace

TEST(NearestFaceAlongRay, FindsTheFrontFaceOfASphere) {
    const Mesh sphere = Sphere(10.0f);
    const struct {
        Ray ray;
        float frontZ;  // the sign of z at the front surface
    } rows[] = {
        {{Point3(1, 2, 50), Point3(0, 0, -1)}, 1.0f},
        {{Point3(1, 2, -50), Point3(0, 0, 3)}, -1.0f},  // a direction not of unit length
    };
    for (const auto& r : rows) {
        const FaceAlongRay hit = NearestFaceAlongRay(r.ray, sphere);
        ASSERT_TRUE(hit.found);
        // On a true sphere of radius 10 the surface at (1, 2) has |z| = sqrt(95), about 9.75. The
        // flat faces lie slightly inside that, hence the looser bound of 9.
        EXPECT_GT(hit.point.z * r.frontZ, 9.0f);
        EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.bary.x + hit.bary.y + hit.bary.z, 1.0f, 1e-4f);
    }
    EXPECT_FALSE(NearestFaceAlongRay({Point3(30, 0, 50), Point3(0, 0, -1)}, sphere).found);
    EXPECT_FALSE(NearestFaceAlongRay({Point3(0, 0, 50), Point3(0, 0, 1)}, sphere).found);  // pointing away
}

TEST(NearestFaceAlongRay, TiesTakeTheLaterFaceAndEdgesAreInside) {
    const struct {
        const char* name;
        bool hideUpper;
        Ray ray;
        bool found;
        int face;
    } rows[] = {
        {"tie", false, {Point3(2, 2, 5), Point3(0, 0, -1)}, true, 1},
        {"hidden face passed over", true, {Point3(2, 2, 5), Point3(0, 0, -1)}, true, 0},
        {"on an edge", false, {Point3(5, 0, 5), Point3(0, 0, -1)}, true, 1},
        {"on a corner", false, {Point3(0, 10, 5), Point3(0, 0, -1)}, true, 1},
        {"outside", false, {Point3(6, 6, 5), Point3(0, 0, -1)}, false, -1},
        {"seen from behind", false, {Point3(2, 2, -5), Point3(0, 0, 1)}, false, -1},
        {"edge-on", false, {Point3(-5, 2, 0), Point3(1, 0, 0)}, false, -1},
        {"behind the ray's origin", false, {Point3(2, 2, -5), Point3(0, 0, -1)}, false, -1},
    };
    for (const auto& r : rows) {
        const FaceAlongRay hit = NearestFaceAlongRay(r.ray, TwoStackedSquares(r.hideUpper));
        EXPECT_EQ(hit.found, r.found) << r.name;
        EXPECT_EQ(hit.face, r.face) << r.name;
    }
    // Vertex 9 does not exist in a mesh of six, so face 1 must be passed over. Face 0 then wins
    // where the tie would have gone to face 1.
    Mesh bad = TwoStackedSquares(false);
    bad.faces[1].setVerts(3, 4, 9);
    EXPECT_EQ(NearestFaceAlongRay({Point3(2, 2, 5), Point3(0, 0, -1)}, bad).face, 0);
}

// The index list names the flagged points, which the walk passes over on its way to a knot. The
// count takes in both ends and any wrap: from 2 to 0 on a closed line of four it passes points 2,
// 3 and 0, giving 3. With every point flagged there is no knot to stop at, yet the walk must still
// end.
TEST(FindSegmentKnots, WalksToTheKnotsAroundASegmentWithinTheLine) {
    const Point3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 0, 0), p3(3, 0, 0), p4(4, 0, 0);
    const struct {
        const char* name;
        PolyLine line;
        int i, j;
        int first, last, count;
    } rows[] = {
        {"knots already", Line({p0, p1, p2}, {}, false), 0, 1, 0, 1, 2},
        {"inside a curve", Line({p0, p1, p2, p3, p4}, {1, 2, 3}, false), 1, 2, 0, 4, 5},
        {"open line ending flagged", Line({p0, p1, p2}, {1, 2}, false), 0, 1, 0, 2, 3},
        {"closing segment", Line({p0, p1, p2, p3}, {3}, true), 3, 0, 2, 0, 3},
        {"wraps to point 0", Line({p0, p1, p2, p3}, {3}, true), 2, 3, 2, 0, 3},
        {"closed, every point flagged", Line({p0, p1, p2, p3}, {0, 1, 2, 3}, true), 1, 2, 0, 2, 3},
        {"closed, flagged, closing segment", Line({p0, p1, p2}, {0, 1, 2}, true), 2, 0, 0, 0, 1},
    };
    for (const auto& r : rows) {
        const SegmentKnots k = FindSegmentKnots(r.line, r.i, r.j);
        EXPECT_EQ(k.first, r.first) << r.name;
        EXPECT_EQ(k.last, r.last) << r.name;
        EXPECT_EQ(k.count, r.count) << r.name;
    }
}

// The distance is unsigned and the line has no ends: (20, -4) is 4 from the x axis although the
// segment stops at x = 10. In the last row (0, 2) lies 2 / sqrt(2) from the line y = x.
TEST(PointLineDistance2D, MeasuresToTheWholeLineInThePlane) {
    const struct {
        Point3 c, a, b;
        float d;
    } rows[] = {
        {Point3(5, 3, 0), Point3(0, 0, 0), Point3(10, 0, 0), 3.0f},
        {Point3(20, -4, 0), Point3(0, 0, 0), Point3(10, 0, 0), 4.0f},  // beyond an end
        {Point3(0, 0, 0), Point3(1, 1, 7), Point3(3, 3, -2), 0.0f},    // z is not used
        {Point3(0, 2, 0), Point3(0, 0, 0), Point3(2, 2, 0), 1.41421356f},
    };
    for (const auto& r : rows) EXPECT_NEAR(PointLineDistance2D(r.c, r.a, r.b), r.d, 1e-5f);
}
