/*
 * Builds small solids by extrusion, cuts them by planes or by each other, and compares volumes and
 * bounds with values worked out by hand. The box helper supplies most of the solids, so a broken
 * extrusion shows up in the clipping and subtraction tests as well. Results that should enclose
 * space are checked for closed, outward triangles too, because a volume alone could hide a gap.
 * The refusal tests hand in a solid with known contents and check that an error status leaves it
 * unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "polyhedron.h"

namespace {

// The base square lies at z0 and is swept by z1 - z0. The check is an EXPECT because a fatal
// ASSERT would need a function that returns void.
ZrGePolyhedron box(double x0, double y0, double z0, double x1, double y1, double z1) {
    const ZrGePoint3d square[] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
    ZrGePolyhedron p;
    EXPECT_EQ(zrgeExtrude(square, 4, ZrGeVector3d(0, 0, z1 - z0), p), ZrGeStatus::ok);
    return p;
}

void expectBounds(const ZrGePolyhedron& p, ZrGePoint3d lo, ZrGePoint3d hi) {
    ZrGePoint3d a, b;
    p.bounds(a, b);
    EXPECT_NEAR(a.x, lo.x, 1e-9);
    EXPECT_NEAR(a.y, lo.y, 1e-9);
    EXPECT_NEAR(a.z, lo.z, 1e-9);
    EXPECT_NEAR(b.x, hi.x, 1e-9);
    EXPECT_NEAR(b.y, hi.y, 1e-9);
    EXPECT_NEAR(b.z, hi.z, 1e-9);
}

}  // namespace

struct ExtrusionCase {
    const char* name;
    std::vector<ZrGePoint3d> outline;
    ZrGeVector3d vector;
    double volume;
};

TEST(Extrusion, GivesClosedOutwardPrismsWhateverTheWinding) {
    // The expected volume is the outline's area times the sweep's component across its plane. The
    // L covers 4 - 1 = 3. The vertical profile is 80 plus a gable of 10 * 4 / 2 = 20, so 100 * 0.5
    // = 50. The slanted sweep moves 3 sideways, but just its height of 2 counts.
    const ExtrusionCase cases[] = {
        {"square", {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, {0, 0, 4}, 24.0},
        {"square against the vector", {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, {0, 0, -4}, 24.0},
        {"L clockwise", {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}, {0, 0, 1}, 3.0},
        {"vertical profile", {{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 12}, {0, 0, 8}}, {0, -0.5, 0}, 50.0},
        {"slanted sweep", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 2}, 2.0},
        {"collinear knots", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 0, 1}, 2.0},
    };
    for (const ExtrusionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZrGePolyhedron p;
        ASSERT_EQ(zrgeExtrude(c.outline.data(), int(c.outline.size()), c.vector, p), ZrGeStatus::ok);
        EXPECT_TRUE(p.isClosedVolume());
        EXPECT_NEAR(p.volume(), c.volume, 1e-9);
    }
}

TEST(Extrusion, RefusesOutlinesThatBoundNothing) {
    const ZrGePoint3d two[] = {{0, 0, 0}, {1, 0, 0}};
    const ZrGePoint3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The first and third edges cross at x = 2/3. The two lobes differ in size, so the net area is
    // not zero and the crossing itself has to be detected.
    const ZrGePoint3d bowtie[] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}};
    // Four points but two distinct ones, so repeats must be dropped before the points are counted.
    const ZrGePoint3d repeated[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    const ZrGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ZrGePolyhedron p = box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(zrgeExtrude(two, 2, {0, 0, 1}, p), ZrGeStatus::tooFewPoints);
    EXPECT_EQ(zrgeExtrude(nullptr, 4, {0, 0, 1}, p), ZrGeStatus::tooFewPoints);
    EXPECT_EQ(zrgeExtrude(repeated, 4, {0, 0, 1}, p), ZrGeStatus::tooFewPoints);
    EXPECT_EQ(zrgeExtrude(line, 3, {0, 0, 1}, p), ZrGeStatus::zeroArea);
    EXPECT_EQ(zrgeExtrude(bowtie, 4, {0, 0, 1}, p), ZrGeStatus::selfCrossing);
    EXPECT_EQ(zrgeExtrude(square, 4, {0, 0, 0}, p), ZrGeStatus::zeroVector);
    // This vector is not zero but lies in the square's own plane, so it would sweep out no volume
    // and gets the same status.
    EXPECT_EQ(zrgeExtrude(square, 4, {1, 0, 0}, p), ZrGeStatus::zeroVector);
    EXPECT_NEAR(p.volume(), 1.0, 1e-12);  // a refused extrusion leaves the result alone
}

TEST(ClipByPlane, RemovesTheNormalSideAndCapsTheCut) {
    ZrGePolyhedron p = box(0, 0, 0, 2, 2, 2);
    ASSERT_EQ(zrgeClipByPlane(p, ZrGePlane({0, 0, 0.5}, {0, 0, 1})), ZrGeStatus::ok);
    EXPECT_TRUE(p.isClosedVolume());
    // The part above z = 0.5 is gone, which leaves 2 * 2 * 0.5 = 2.
    EXPECT_NEAR(p.volume(), 2.0, 1e-9);
    expectBounds(p, {0, 0, 0}, {2, 2, 0.5});

    ZrGePolyhedron q = box(0, 0, 0, 2, 2, 2);
    // A diagonal plane through the middle of the box leaves half of 8, and its cut runs across the
    // top and bottom faces instead of parallel to them.
    ASSERT_EQ(zrgeClipByPlane(q, ZrGePlane({1, 1, 1}, {1, 1, 0})), ZrGeStatus::ok);
    EXPECT_TRUE(q.isClosedVolume());
    EXPECT_NEAR(q.volume(), 4.0, 1e-9);
}

TEST(ClipByPlane, KeepsOrEmptiesAWholeSolid) {
    ZrGePolyhedron p = box(0, 0, 0, 1, 1, 1);
    // The box lies wholly behind the first plane and is kept, then wholly in front of the second
    // and is emptied. Cutting everything away still counts as ok, not as an error.
    ASSERT_EQ(zrgeClipByPlane(p, ZrGePlane({0, 0, 5}, {0, 0, 1})), ZrGeStatus::ok);
    EXPECT_NEAR(p.volume(), 1.0, 1e-12);
    ASSERT_EQ(zrgeClipByPlane(p, ZrGePlane({0, 0, -5}, {0, 0, 1})), ZrGeStatus::ok);
    EXPECT_TRUE(p.isEmpty());
}

TEST(ClipByPlane, RefusesAnOpenSolid) {
    ZrGePolyhedron p = box(0, 0, 0, 1, 1, 1);
    // One missing triangle leaves three edges without a partner, so there is no closed volume to
    // cut.
    p.triangles.pop_back();
    const auto before = p.triangles;
    EXPECT_EQ(zrgeClipByPlane(p, ZrGePlane({0, 0, 0.5}, {0, 0, 1})), ZrGeStatus::notAVolume);
    EXPECT_EQ(p.triangles, before);
}

struct DifferenceCase {
    const char* name;
    ZrGePolyhedron b;
    double volume;
};

TEST(Subtract, GivesExactVolumesForHolesNotchesAndDoors) {
    const ZrGePolyhedron wall = box(0, 0, 0, 10, 1, 8);
    // The wall is 10 * 1 * 8 = 80, and just the part of the cutter inside it counts. The through
    // hole takes 2 * 1 * 3 = 6 although its box is 3 deep, the pocket 2 * 0.5 * 3 = 3, and both
    // doors 2 * 1 * 6 = 12. The face-on-face box touches the wall at x = 10 and must take nothing.
    const DifferenceCase cases[] = {
        {"through hole", box(2, -1, 2, 4, 2, 5), 80.0 - 6.0},
        {"blind pocket", box(2, 0.5, 2, 4, 2, 5), 80.0 - 3.0},
        {"door on the floor", box(6, -1, 0, 8, 2, 6), 80.0 - 12.0},
        {"door below the floor", box(6, -1, -1, 8, 2, 6), 80.0 - 12.0},
        {"no contact", box(20, 0, 0, 21, 1, 1), 80.0},
        {"face on face", box(10, 0, 0, 11, 1, 8), 80.0},
        {"everything", box(-1, -1, -1, 11, 2, 9), 0.0},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZrGePolyhedron out;
        ASSERT_EQ(zrgeSubtract(wall, c.b, out), ZrGeStatus::ok);
        EXPECT_NEAR(out.volume(), c.volume, 1e-9);
        if (c.volume > 0) {
            EXPECT_TRUE(out.isClosedVolume());
        } else {
            EXPECT_TRUE(out.isEmpty());
        }
    }
}

TEST(Subtract, OverlappingCutsOneAfterTheOther) {
    const ZrGePolyhedron wall = box(0, 0, 0, 10, 1, 8);
    ZrGePolyhedron once, twice;
    ASSERT_EQ(zrgeSubtract(wall, box(1, -1, 0, 4, 2, 6), once), ZrGeStatus::ok);
    // The first result is the input here, so a subtraction has to give a solid that passes its own
    // input checks.
    ASSERT_EQ(zrgeSubtract(once, box(3, -1, 2, 6, 2, 5), twice), ZrGeStatus::ok);
    EXPECT_TRUE(twice.isClosedVolume());
    // 18 + 9 - the 3 they share
    EXPECT_NEAR(twice.volume(), 80.0 - 18.0 - 9.0 + 3.0, 1e-9);
}

TEST(Subtract, RefusesUnsoundInputsAndLeavesTheResultAlone) {
    const ZrGePolyhedron wall = box(0, 0, 0, 10, 1, 8);
    ZrGePolyhedron open = box(2, -1, 2, 4, 2, 5);
    open.triangles.pop_back();
    ZrGePolyhedron inside_out = box(2, -1, 2, 4, 2, 5);
    // Swapping two corners reverses each triangle. The surface stays closed but faces inward, so a
    // test for gaps alone would accept it.
    for (auto& t : inside_out.triangles) std::swap(t[1], t[2]);
    ZrGePolyhedron bad_index = box(2, -1, 2, 4, 2, 5);
    // An index beyond the vertex list has to be caught before it is used to read a vertex.
    bad_index.triangles[0][0] = 999;

    ZrGePolyhedron out = box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(zrgeSubtract(wall, open, out), ZrGeStatus::notAVolume);
    EXPECT_EQ(zrgeSubtract(open, wall, out), ZrGeStatus::notAVolume);
    EXPECT_EQ(zrgeSubtract(wall, inside_out, out), ZrGeStatus::notAVolume);
    EXPECT_EQ(zrgeSubtract(wall, bad_index, out), ZrGeStatus::notAVolume);
    EXPECT_EQ(zrgeSubtract(wall, ZrGePolyhedron(), out), ZrGeStatus::notAVolume);
    EXPECT_NEAR(out.volume(), 1.0, 1e-12);
}

TEST(Polyhedron, MirroringKeepsTrianglesOutward) {
    ZrGePolyhedron p = box(0, 0, 0, 1, 2, 3);
    // The last row is the translation, so x becomes 5 - x and the range 0..1 becomes 4..5. A
    // reflection reverses the winding, so transformBy has to turn the triangles back for the
    // volume to stay at +6.
    const double mirror[4][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 0, 0}};
    p.transformBy(mirror);
    EXPECT_TRUE(p.isClosedVolume());
    EXPECT_NEAR(p.volume(), 6.0, 1e-12);
    expectBounds(p, {4, 0, 0}, {5, 2, 3});
}
