/*
 * Checks the foot and tangent searches on hand-made lines, without a window or a host. Line builds
 * a line from points, and Perpendiculars and Tangents gather what a pass reports into a vector, so
 * that count, order and position can be compared. The functions for one segment are tested with
 * tables of named rows, the passes on whole lines, ending with a circle whose touching points are
 * known from trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curvesearch.h"

namespace {

// Makes every point a knot. Close is called even for a line of no points or one, which the tests
// of short lines rely on.
PolyLine Line(std::initializer_list<Point3> points, bool closed) {
    PolyLine line;
    for (const Point3& p : points) line.Append(PolyPt(p, POLYPT_KNOT));
    if (closed) line.Close();
    return line;
}

// Keeps the order in which the pass reports, so feet can be compared segment by segment.
std::vector<Point3> Perpendiculars(const PolyLine& line, const Point3& r) {
    std::vector<Point3> found;
    PerpendicularPass(line, r, [&](const Point3& p) { found.push_back(p); });
    return found;
}

std::vector<Point3> Tangents(const PolyLine& line, const Point3& r) {
    std::vector<Point3> found;
    TangentPass(line, r, [&](const Point3& p) { found.push_back(p); });
    return found;
}

}  // namespace

TEST(PerpendicularFoot, ProlongsOnlyTheEndsItMay) {
    // The segment runs along x from 0 to 10, so the foot has the reference's own x: (15, 5, 0)
    // falls at (15, 0, 0), half a length past b, and counts only where the last end is open.
    const Point3 a(0, 0, 0), b(10, 0, 0);
    const struct {
        const char* name;
        Point3 a, b, r;
        OpenEnd open;
        bool found;
        Point3 foot;
    } rows[] = {
        {"single segment beyond its end", a, b, Point3(15, 5, 0), OpenEnd::Both, true, Point3(15, 0, 0)},
        {"last segment beyond its end", a, b, Point3(15, 5, 0), OpenEnd::Last, true, Point3(15, 0, 0)},
        {"first segment beyond its end", a, b, Point3(15, 5, 0), OpenEnd::First, false, Point3()},
        {"middle segment beyond its end", a, b, Point3(15, 5, 0), OpenEnd::None, false, Point3()},
        {"first segment before its start", a, b, Point3(-5, 5, 0), OpenEnd::First, true, Point3(-5, 0, 0)},
        {"last segment before its start", a, b, Point3(-5, 5, 0), OpenEnd::Last, false, Point3()},
        {"within the segment", a, b, Point3(4, -3, 2), OpenEnd::None, true, Point3(4, 0, 0)},
        {"at an end", a, b, Point3(10, 3, 0), OpenEnd::None, true, Point3(10, 0, 0)},
        {"reference on the segment's line", a, b, Point3(15, 0, 0), OpenEnd::Both, false, Point3()},
        {"reference on an end", a, b, Point3(0, 0, 0), OpenEnd::Both, false, Point3()},
        {"segment of no length", a, a, Point3(3, 3, 0), OpenEnd::Both, false, Point3()},
        {"a small shape", a, Point3(1e-4f, 0, 0), Point3(0.5e-4f, 1e-4f, 0), OpenEnd::None, true,
         Point3(0.5e-4f, 0, 0)},
        {"a large shape", Point3(0, 0, 0), Point3(1e5f, 1e5f, 0), Point3(0, 2e5f, 0), OpenEnd::None, true,
         Point3(1e5f, 1e5f, 0)},
        {"a small shape far out", Point3(1e4f, 1e4f, 0), Point3(1e4f + 1, 1e4f, 0), Point3(1e4f + 0.5f, 1e4f + 1, 0),
         OpenEnd::None, true, Point3(1e4f + 0.5f, 1e4f, 0)},
    };
    for (const auto& r : rows) {
        Point3 foot;
        // The assertion stops at the first wrong row and names it; the foot is compared only where
        // one is expected.
        ASSERT_EQ(PerpendicularFoot(r.a, r.b, r.r, r.open, foot), r.found) << r.name;
        // The allowance grows with the distance from the origin, as the error of single precision
        // does: 0.011 for a foot at (10, 0, 0), about 141 for one at (1e5, 1e5, 0).
        if (r.found) EXPECT_LT((foot - r.foot).Length(), 1e-3f * (1.0f + r.foot.Length())) << r.name;
    }
}

// References computed onto the lines of oblique segments, in single precision as shapes hold
// their points, are on those lines: no foot, at any distance from the origin.
TEST(PerpendicularFoot, NoFootForReferencesOnTheSegmentsLine) {
    // The offsets coarsen the rounding: just below 4000 neighbouring floats lie about 0.00024
    // apart, so r can miss the exact line by about that much and must still count as on it.
    for (float offset : {0.0f, 250.0f, -4000.0f})
        for (const Point3& d : {Point3(3, 7, 1), Point3(-0.3f, 0.01f, 0.9f), Point3(12.5f, -7.25f, 0)})
            for (float t : {-2.7f, -0.3f, 0.1f, 0.37f, 0.9f, 1.3f, 3.3f}) {
                const Point3 a = Point3(1.3f, -2.1f, 0.7f) + Point3(offset, offset, offset), b = a + d;
                // r lies anywhere from well before a (t = -2.7) to well past b (t = 3.3). Both
                // ends are open, so a missing foot can't be put down to a closed end.
                const Point3 r = a + d * t;
                Point3 foot;
                EXPECT_FALSE(PerpendicularFoot(a, b, r, OpenEnd::Both, foot)) << offset << " " << t;
            }
}

// The reference is (15, 5, 0) for every row. In the longer line that turns down at (10, 0, 0), the
// last segment's foot would be (10, 5, 0), before its start, which may not be prolonged. In the
// closed triangle the closing segment runs along (2, 1, 0), so its foot is 7 times that, (14, 7,
// 0).
TEST(PerpendicularPass, TheSegmentAloneOrInsideALongerLine) {
    const struct {
        const char* name;
        PolyLine line;
        std::vector<Point3> feet;
    } rows[] = {
        {"single segment", Line({Point3(0, 0, 0), Point3(10, 0, 0)}, false), {Point3(15, 0, 0)}},
        {"middle of a longer line",
         Line({Point3(-10, 0, 0), Point3(0, 0, 0), Point3(10, 0, 0), Point3(10, -10, 0)}, false),
         {}},
        {"last segment of a longer line",
         Line({Point3(-10, 0, 0), Point3(0, 0, 0), Point3(10, 0, 0)}, false),
         {Point3(15, 0, 0)}},
        {"closed: the closing segment too",
         Line({Point3(0, 0, 0), Point3(20, 0, 0), Point3(20, 10, 0)}, true),
         {Point3(15, 0, 0), Point3(20, 5, 0), Point3(14, 7, 0)}},
        {"no points", Line({}, true), {}},
        {"one point", Line({Point3(1, 1, 1)}, true), {}},
        {"duplicate points", Line({Point3(0, 0, 0), Point3(0, 0, 0)}, false), {}},
    };
    for (const auto& r : rows) {
        const std::vector<Point3> feet = Perpendiculars(r.line, Point3(15, 5, 0));
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(feet.size(), r.feet.size()) << r.name;
        for (size_t i = 0; i < feet.size(); ++i) EXPECT_LT((feet[i] - r.feet[i]).Length(), 1e-4f) << r.name;
    }
}

// A cosine within 0.001 of 1 allows about 2.56 degrees. At 0.035 radians it misses 1 by about
// 0.0006 and passes, at 0.052 radians by about 0.0014 and fails.
TEST(TangentAtVertex, ParallelOrOppositeWithinTheTolerance) {
    const Point3 p(0, 0, 0), n(10, 0, 0);
    const struct {
        const char* name;
        Point3 p, n, r;
        bool tangent;
    } rows[] = {
        {"along the segment", p, n, Point3(-20, 0, 0), true},
        {"along it the other way", p, n, Point3(20, 0, 0), true},
        {"two degrees off", p, n, Point3(-20, 20 * std::tan(0.035f), 0), true},
        {"three degrees off", p, n, Point3(-20, 20 * std::tan(0.052f), 0), false},
        {"across", p, n, Point3(0, 20, 0), false},
        {"reference on the vertex", p, n, p, true},
        {"duplicate point", p, p, Point3(-20, 0, 0), false},
    };
    for (const auto& r : rows) EXPECT_EQ(TangentAtVertex(r.p, r.n, r.r), r.tangent) << r.name;
}

TEST(TangentPass, LinesOfFewPointsOrDuplicatesGiveNothing) {
    const Point3 r(-20, 0, 0);
    EXPECT_TRUE(Tangents(Line({}, true), r).empty());
    EXPECT_TRUE(Tangents(Line({Point3(1, 0, 0)}, true), r).empty());
    EXPECT_TRUE(Tangents(Line({Point3(1, 0, 0), Point3(1, 0, 0), Point3(1, 0, 0)}, true), r).empty());
    // The first segment has no length, and the second runs along (3, 4, 0), far from the direction
    // (20, 5, 0) in which the reference sees its start.
    EXPECT_TRUE(Tangents(Line({Point3(0, 5, 0), Point3(0, 5, 0), Point3(3, 9, 0)}, false), r).empty());
    // Only a closed line tests point 0 towards point n - 1.
    const Point3 graze(20, -5, 0);
    EXPECT_TRUE(Tangents(Line({Point3(0, 5, 0), Point3(-10, 0, 0), Point3(10, 0, 0)}, false), graze).empty());
    // Closing adds the segment between (10, 0, 0) and (0, 5, 0), whose line passes through graze
    // at (20, -5, 0). It is reported once, at point 0, and not at the last point as well.
    const std::vector<Point3> closed =
        Tangents(Line({Point3(0, 5, 0), Point3(-10, 0, 0), Point3(10, 0, 0)}, true), graze);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], Point3(0, 5, 0));
}

// A reference point outside a circle of 64 points: the hits graze the circle where the lines
// from the reference point touch it, on both sides, and nowhere else.
TEST(TangentPass, AManyPointCircleGivesGrazingTangents) {
    constexpr int kPoints = 64;
    constexpr float kRadius = 10.0f;
    PolyLine circle;
    for (int i = 0; i < kPoints; ++i) {
        const float a = 6.2831853f * float(i) / float(kPoints);
        circle.Append(PolyPt(Point3(kRadius * std::cos(a), kRadius * std::sin(a), 0.0f), POLYPT_KNOT));
    }
    circle.Close();
    const Point3 r(30, 0, 0);
    // A tangent from distance 30 touches a circle of radius 10 where the cosine of the angle is 10
    // / 30: about 1.231 radians, or 70.5 degrees, either side of the x axis.
    const float touch = std::acos(kRadius / 30.0f);
    const std::vector<Point3> hits = Tangents(circle, r);
    ASSERT_FALSE(hits.empty());
    bool above = false, below = false;
    for (const Point3& h : hits) {
        // Taking the absolute angle folds the lower touching point onto the upper one, so a single
        // value serves for both.
        const float off = std::fabs(std::fabs(std::atan2(h.y, h.x)) - touch);
        // Two point spacings, about 0.196 radians, are allowed, since the exact touching point
        // need not be one of the 64.
        EXPECT_LT(off, 2.0f * 6.2831853f / kPoints) << h.x << ", " << h.y;
        (h.y > 0 ? above : below) = true;
    }
    // The distance check alone would pass with hits on one side only.
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
}
