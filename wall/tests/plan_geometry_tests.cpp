/*
 * Checks the plan geometry on points and boxes worked out by hand, then the cutting of box
 * openings out of a mesh. The cut tests build a closed box with boxMesh, cut it in place and judge
 * what remains by closedness and volume, so they do not depend on how the cut arranges its
 * triangles.
 */
#include <gtest/gtest.h>

#include "mesh_checks.h"
#include "plan_geometry.h"

namespace {

Mesh boxMesh(Point3 lo, Point3 hi) {
    Mesh m;
    // Each pair of rows splits one side of the box into two triangles, so the corner numbers of a
    // pair share one bit: 1, 3, 5 and 7 in the first. The winding must stay consistent, because
    // the volume and the closed check depend on it.
    static const int faces[12][3] = {{7, 5, 1}, {3, 7, 1}, {6, 7, 3}, {2, 6, 3}, {4, 6, 2}, {0, 4, 2},
                                     {5, 4, 0}, {1, 5, 0}, {3, 1, 0}, {2, 3, 0}, {6, 4, 5}, {7, 6, 5}};
    const Box3 box(lo, hi);
    m.setNumVerts(8);
    m.setNumFaces(12);
    for (int k = 0; k < 8; ++k) m.setVert(k, box[k]);
    for (int f = 0; f < 12; ++f) m.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
    return m;
}

}  // namespace

TEST(PlanGeometry, TurnsAndCollinearityUseTheTolerance) {
    // The tolerance lies between these two rows: a point 0.00004 off the line still counts as on
    // it, one 0.001 off does not.
    EXPECT_TRUE(IsCollinear2D({0, 0, 0}, {1, 0, 0}, {2, 0.00004f, 0}));
    EXPECT_FALSE(IsCollinear2D({0, 0, 0}, {1, 0, 0}, {2, 0.001f, 0}));
    EXPECT_TRUE(IsLeftTurn2D({0, 0, 0}, {1, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(IsLeftTurn2D({0, 0, 0}, {1, 0, 0}, {1, -1, 0}));
    // This turns left by a hair, but within the tolerance it counts as straight.
    EXPECT_FALSE(IsLeftTurn2D({0, 0, 0}, {1, 0, 0}, {2, 0.00004f, 0}));
}

struct SegmentCase {
    const char* name;
    Point3 a, b, c, d;
    bool proper, intersect;
};

TEST(PlanGeometry, SegmentCrossings) {
    // A proper crossing needs the segments to pass through each other; touching or overlapping
    // only counts as intersecting. In the last row every x is 0, so only the y ranges, 0 to 1 and
    // 2 to 3, can tell the segments apart.
    const SegmentCase cases[] = {
        {"plus", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, true, true},
        {"apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, false},
        {"touching at an end", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, true},
        {"end within tolerance", {0, 0, 0}, {2, 0, 0}, {1, 0.00004f, 0}, {1, 1, 0}, false, true},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, true},
        {"vertical collinear apart", {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, false, false},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentsCrossProperly2D(c.a, c.b, c.c, c.d), c.proper);
        EXPECT_EQ(SegmentsIntersect2D(c.a, c.b, c.c, c.d), c.intersect);
    }
}

TEST(PlanGeometry, LineIntersections) {
    Point3 out(7, 7, 7);
    // The second line rises 2 over 6, so at x = 3 it is at y = 1. The z of 7 set beforehand must
    // survive, as only x and y are written.
    EXPECT_EQ(IntersectLines2D({3, -5, 0}, {3, 5, 0}, {0, 0, 0}, {6, 2, 0}, out), 1);
    EXPECT_EQ(out.x, 3.0f);  // the vertical line's x exactly
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    EXPECT_EQ(out.z, 7.0f);

    Point3 untouched(9, 9, 9);
    // Parallel lines give 0 and coincident ones 2; neither may write the output point.
    EXPECT_EQ(IntersectLines2D({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, untouched), 0);
    EXPECT_EQ(IntersectLines2D({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, untouched), 2);
    EXPECT_EQ(untouched, Point3(9, 9, 9));
    // As endless lines these would meet at (5, 0), but the first segment ends at x = 1.
    EXPECT_EQ(IntersectSegments2D({0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, untouched), 0);
    EXPECT_EQ(IntersectSegments2D({0, 0, 0}, {10, 0, 0}, {5, -1, 0}, {5, 1, 0}, out), 1);
    EXPECT_FLOAT_EQ(out.x, 5.0f);
}

TEST(PlanGeometry, BoxOverlap) {
    const Box3 a({0, 0, 0}, {10, 1, 1});
    EXPECT_TRUE(BoxesOverlap(a, Box3({2, 0.2f, 0.2f}, {3, 0.8f, 0.8f})));  // inside
    EXPECT_TRUE(BoxesOverlap(a, Box3({9, -1, -1}, {12, 2, 2})));           // a corner inside
    // Neither box has a corner inside the other here, so testing corners alone would miss this
    // overlap.
    EXPECT_TRUE(BoxesOverlap(a, Box3({4, -5, 0}, {5, 5, 1})));             // a plus sign in plan
    EXPECT_FALSE(BoxesOverlap(a, Box3({20, 0, 0}, {21, 1, 1})));
}

TEST(OpeningCut, SubtractsTheCarriedBox) {
    Mesh wall = boxMesh({0, 0, 0}, {10, 1, 8});
    Matrix3 tm;
    tm.SetTrans(Point3(2, -1, 0));
    // The box lands on x 2 to 4, y -1 to 2 and z 0 to 5. Only y 0 to 1 lies in the wall, so 2 * 1
    // * 5 = 10 is removed.
    ASSERT_TRUE(CutBoxOpening(wall, Box3({0, 0, 0}, {2, 3, 5}), tm));
    EXPECT_TRUE(IsClosedVolume(wall));
    EXPECT_NEAR(VolumeOf(wall), 80.0 - 10.0, 1e-3);
}

TEST(OpeningCut, AFailedCutKeepsTheMesh) {
    Mesh open = boxMesh({0, 0, 0}, {10, 1, 8});
    // Without its last triangle the box is no longer closed, which makes the cut fail.
    open.faces.pop_back();
    const auto before = open.faces;
    EXPECT_FALSE(CutBoxOpening(open, Box3({2, -1, 2}, {4, 2, 5}), Matrix3()));
    EXPECT_EQ(open.faces, before);
    EXPECT_EQ(open.getNumVerts(), 8);
}

// Several boxes out of one slab 100 by 2 by 50: apart, touching along a face or an edge, or
// overlapping, every box is cut and the slab loses their union.
TEST(OpeningCut, EveryBoxIsCutWhetherApartTouchingOrOverlapping) {
    struct Row {
        const char* name;
        std::vector<BoxCut> cuts;
        double removed;
    };
    const auto cut = [](Point3 lo, Point3 hi) { return BoxCut{Box3(lo, hi), Matrix3()}; };
    // The boxes reach past both faces of the slab, so each removes its x by z area times the
    // thickness of 2. The overlapping pair covers x 10 to 25 over a height of 10, which is 150 and
    // not 200.
    const Row rows[] = {
        {"apart",
         {cut({10, -1, 10}, {20, 3, 20}), cut({40, -1, 10}, {50, 3, 20}), cut({70, -1, 5}, {75, 3, 45})},
         2.0 * (100 + 100 + 200)},
        {"sharing a face", {cut({10, -1, 10}, {20, 3, 20}), cut({20, -1, 10}, {30, 3, 20})}, 2.0 * 200},
        {"sharing an edge", {cut({10, -1, 10}, {20, 3, 20}), cut({20, -1, 20}, {30, 3, 30})}, 2.0 * 200},
        {"overlapping", {cut({10, -1, 10}, {20, 3, 20}), cut({15, -1, 10}, {25, 3, 20})}, 2.0 * 150},
        {"none", {}, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Mesh slab = boxMesh({0, 0, 0}, {100, 2, 50});
        EXPECT_EQ(CutBoxOpenings(slab, r.cuts), 0);
        // With a shared edge, four faces of the slab meet along the line x = 20, z = 20, and the
        // result must still count as closed.
        EXPECT_TRUE(IsClosedVolume(slab));
        EXPECT_NEAR(VolumeOf(slab), 10000.0 - r.removed, 0.5);
    }
}
