/*
 * Checks the outline of a wall section, whose knots run from the start-bottom corner along the
 * bottom to the end and then back along the top. Each test begins with the same rectangle, changes
 * it and reads knots back by index. Inserting or deleting a knot shifts the ones after it, so
 * endBottomKnot, gableKnot and stepKnots have to shift along, which many of the checks are about.
 */
#include <gtest/gtest.h>

#include "expectassert.h"
#include "headless.h"
#include "wall_profile.h"

namespace {

// The rectangle of a section from the origin along x, 100 long and 96 high.
WallProfile rectangle(float length = 100.0f) {
    // The order matters: start bottom, end bottom, end top, start top become knots 0 to 3.
    const Point3 corners[4] = {{0, 0, 0}, {length, 0, 0}, {length, 0, 96}, {0, 0, 96}};
    WallProfile p;
    p.InitProfileFromCorners(corners);
    return p;
}

void expectKnot(const WallProfile& p, int i, float x, float y) {
    SCOPED_TRACE(i);
    // The tolerance is a tenth of the 0.001 gap kept between knots, so 49.999 and 50 do not pass
    // for each other.
    EXPECT_NEAR(p.Knot(i).x, x, 1e-4);
    EXPECT_NEAR(p.Knot(i).y, y, 1e-4);
}

}  // namespace

TEST(WallProfile, FitsTheCornersInTheSectionsPlane) {
    const WallProfile p = rectangle();
    ASSERT_EQ(p.KnotCount(), 4);
    EXPECT_EQ(p.endBottomKnot, 1);
    expectKnot(p, 1, 100, 0);
    expectKnot(p, 2, 100, 96);
    expectKnot(p, 3, 0, 96);
    // Local y is height, so the plane's matrix takes (50, 48, 0) to (50, 0, 48).
    const Point3 mid = Point3(50, 48, 0) * p.planeMatrix;
    EXPECT_NEAR(mid.x, 50, 1e-4);
    EXPECT_NEAR(mid.y, 0, 1e-4);
    EXPECT_NEAR(mid.z, 48, 1e-4);
    std::vector<ZrGePoint3d> points;
    ASSERT_TRUE(p.ProfileToPoints(points));
    EXPECT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[2].z, 96, 1e-9);
}

TEST(WallProfile, RefitKeepsAddedKnotsInProportionAndInsideTheEnds) {
    WallProfile p = rectangle();
    ASSERT_TRUE(p.InsertProfileKnot({25, -4, 0}, 1, true));
    ASSERT_TRUE(p.InsertProfileKnot({99.9995f, -2, 0}, 2, false));
    ASSERT_EQ(p.endBottomKnot, 3);
    const Point3 longer[4] = {{0, 0, 0}, {200, 0, 0}, {200, 0, 50}, {0, 0, 50}};
    // The length doubles, so x goes from 25 to 50 and from 99.9995 to 199.999, while the added
    // knots keep their heights of -4 and -2. The corners take the new height of 50.
    p.RefitProfile(longer);
    expectKnot(p, 1, 50, -4);
    expectKnot(p, 2, 199.999f, -2);
    expectKnot(p, 3, 200, 0);
    expectKnot(p, 4, 200, 50);
}

TEST(WallProfile, InsertRefusesKnotsTooCloseToANeighbour) {
    WallProfile p = rectangle();
    headless::ClearBeeps();
    EXPECT_FALSE(p.InsertProfileKnot({0.0005f, 0, 0}, 1, true));
    ASSERT_EQ(headless::Beeps().size(), 1u);
    EXPECT_EQ(headless::Beeps()[0].frequency, 800u);
    {
        // Index 0 would put a knot before the first corner and raises an assertion; index 9, past
        // the end, is just refused.
        ExpectAssert expect("Profile", 126);
        EXPECT_FALSE(p.InsertProfileKnot({50, 0, 0}, 0, true));
    }
    EXPECT_FALSE(p.InsertProfileKnot({50, 0, 0}, 9, false));
    EXPECT_EQ(p.KnotCount(), 4);
}

TEST(WallProfile, CornersCannotBeDeletedOrMoved) {
    WallProfile p = rectangle();
    for (int i = 0; i < 4; ++i) {
        p.DeleteProfileKnot(i);
        p.MoveProfileKnot(5, 5, i);
    }
    EXPECT_EQ(p.KnotCount(), 4);
    expectKnot(p, 0, 0, 0);
    expectKnot(p, 2, 100, 96);
    p.RemoveRedundantKnots();
    EXPECT_EQ(p.KnotCount(), 4);
}

TEST(WallProfile, MovedKnotsStopShortOfTheirNeighbours) {
    WallProfile p = rectangle();
    ASSERT_TRUE(p.InsertProfileKnot({50, 0, 0}, 1, true));   // bottom, index 1
    ASSERT_TRUE(p.InsertProfileKnot({50, 96, 0}, 4, true));  // top, index 4
    // The arguments are a target position, not an offset: x = 150 stops 0.001 short of the corner
    // at 100, and y = 10 is held at the bottom line.
    p.MoveProfileKnot(150, 10, 1);
    expectKnot(p, 1, 99.999f, 0);  // no higher than the start-bottom corner
    p.MoveProfileKnot(-5, 90, 4);
    expectKnot(p, 4, 0.001f, 96);  // no lower than the end-top corner
    p.DeleteProfileKnot(1);
    EXPECT_EQ(p.endBottomKnot, 1);
    EXPECT_EQ(p.KnotCount(), 5);
}

TEST(WallProfile, GableAndStepAreAddedOnceThenOnlyChangeTheirHeights) {
    WallProfile p = rectangle();
    p.ApplyGable(0.5f, 20);
    ASSERT_EQ(p.KnotCount(), 5);
    ASSERT_EQ(p.gableKnot, 3);
    expectKnot(p, 3, 50, 116);
    // The height counts from the top line, not from the present peak: 96 + 30 = 126.
    p.ApplyGable(0.5f, 30);
    EXPECT_EQ(p.KnotCount(), 5);
    expectKnot(p, 3, 50, 126);

    p.ApplyStep(0.5f, 10);
    ASSERT_EQ(p.KnotCount(), 8);
    // The three step knots go in at 1 to 3, which moves the end-bottom corner from 1 to 4 and the
    // gable from 3 to 6.
    EXPECT_EQ(p.stepKnots[0], 1);
    EXPECT_EQ(p.stepKnots[2], 3);
    EXPECT_EQ(p.endBottomKnot, 4);
    EXPECT_EQ(p.gableKnot, 6);
    expectKnot(p, 1, 50, 0);
    expectKnot(p, 2, 50.001f, -10);
    expectKnot(p, 3, 99.999f, -10);
    p.ApplyStep(0.5f, 20);
    EXPECT_EQ(p.KnotCount(), 8);
    expectKnot(p, 2, 50.001f, -20);
    // Losing one of its knots ends the step as a whole, and the gable moves down by one index.
    p.DeleteProfileKnot(2);
    EXPECT_EQ(p.stepKnots[0], -1);
    EXPECT_EQ(p.gableKnot, 5);
}

// A step made again goes down from the bottom line wherever the bottom offset put it.
TEST(WallProfile, AStepMadeAgainKeepsTheBottomOffset) {
    WallProfile p = rectangle();
    p.SetProfileBottomOffset(15);
    p.ApplyStep(0.5f, 10);
    // The bottom line is at 15, so a step of 10 reaches 5 and one of 20 reaches -5.
    expectKnot(p, 2, 50.001f, 5);
    p.ApplyStep(0.5f, 20);
    expectKnot(p, 2, 50.001f, -5);
    expectKnot(p, 3, 99.999f, -5);
}

TEST(WallProfile, SplitKeepsOneSideOfTheCut) {
    WallProfile first = rectangle();
    first.ApplyGable(0.5f, 20);
    WallProfile second = first;
    // The gable peak lies right on the cut at 50. It stays as a plain knot, moved 0.001 into the
    // kept side, and gableKnot is cleared.
    first.SplitProfile(0.5f, false);
    ASSERT_EQ(first.KnotCount(), 5);
    EXPECT_EQ(first.endBottomKnot, 1);
    EXPECT_EQ(first.gableKnot, -1);
    expectKnot(first, 1, 50, 0);
    expectKnot(first, 2, 50, 96);
    expectKnot(first, 3, 49.999f, 116);
    expectKnot(first, 4, 0, 96);

    second.SplitProfile(0.5f, true);
    ASSERT_EQ(second.KnotCount(), 5);
    // The kept half is not shifted back to zero: its x still runs from 50 to 100.
    expectKnot(second, 0, 50, 0);
    expectKnot(second, 1, 100, 0);
    expectKnot(second, 2, 100, 96);
    expectKnot(second, 3, 50.001f, 116);
    expectKnot(second, 4, 50, 96);
}

TEST(WallProfile, BottomOffsetMovesEveryKnotAndSurvivesARefit) {
    WallProfile p = rectangle();
    p.SetProfileBottomOffset(10);
    expectKnot(p, 0, 0, 10);
    expectKnot(p, 2, 100, 106);
    const Point3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 96}, {0, 0, 96}};
    // The corners passed in have no offset, so the refit has to add it again, and only once: 10,
    // not 0 or 20.
    p.RefitProfile(corners);
    expectKnot(p, 1, 100, 10);
}

TEST(WallProfile, CoincidingKnotsGiveNoPoints) {
    WallProfile p = rectangle();
    // Added straight to the outline, without InsertProfileKnot, to get a second knot on the first
    // corner. The end-bottom index is then raised by hand to stay on its corner.
    p.outline.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(0, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0)), 1);
    ++p.endBottomKnot;
    std::vector<ZrGePoint3d> points;
    EXPECT_FALSE(p.ProfileToPoints(points));
    EXPECT_FALSE(WallProfile().ProfileToPoints(points));
}
