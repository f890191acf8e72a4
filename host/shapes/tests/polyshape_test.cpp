/*
 * Checks the conversions between bezier shapes and polylines in both directions, and the handing
 * over of an editable spline's own splines. The Shape helper builds small one-spline inputs, so
 * point counts, flags and segment numbers can be worked out by hand. Targets are filled with
 * something else beforehand, which shows that a conversion replaces the old content.
 */
#include <gtest/gtest.h>

#include "polyshape.h"
#include "simplespline.h"
#include "spline3d.h"

namespace {

// The point itself is passed as both handles of its knot. ComputeBezPoints comes last, when all
// knots and the closed state are in place.
BezierShape Shape(std::initializer_list<Point3> knots, bool closed, int ltype, int steps) {
    BezierShape shape;
    shape.steps = steps;
    Spline3D* s = shape.NewSpline();
    for (const Point3& p : knots) s->AddKnot(SplineKnot(KTYPE_CORNER, ltype, p, p, p));
    s->SetClosed(closed);
    s->ComputeBezPoints();
    return shape;
}

}  // namespace

TEST(MakePolyShape, KnotsAndInterpolatedPointsPerSegment) {
    const Point3 a(0, 0, 0), b(10, 0, 0), c(10, 10, 0);
    // An open spline of k knots gives (k - 1) * (steps + 1) + 1 points and a closed one k * (steps
    // + 1): with 2 steps, three knots give 2 * 3 + 1 = 7 open and 3 * 3 = 9 closed. A negative
    // steps value takes the shape's own count. Optimising drops the points inside straight
    // segments, which leaves the 3 knots.
    const struct {
        const char* name;
        BezierShape shape;
        int steps, optimise;
        int points;
        bool closed;
        std::vector<int> knots;  // indices of the points flagged as knots
    } rows[] = {
        {"open, the shape's steps", Shape({a, b, c}, false, LTYPE_CURVE, 2), -1, 0, 7, false, {0, 3, 6}},
        {"open, steps given", Shape({a, b, c}, false, LTYPE_CURVE, 2), 1, 0, 5, false, {0, 2, 4}},
        {"closed: no repeated first point", Shape({a, b, c}, true, LTYPE_CURVE, 2), -2, 0, 9, true, {0, 3, 6}},
        {"optimised straight segments", Shape({a, b, c}, false, LTYPE_LINE, 4), -1, 1, 3, false, {0, 1, 2}},
        {"straight but not optimised", Shape({a, b, c}, false, LTYPE_LINE, 1), -1, 0, 5, false, {0, 2, 4}},
        {"one knot", Shape({a}, true, LTYPE_CURVE, 3), -1, 0, 1, true, {0}},
        {"no knots", Shape({}, false, LTYPE_CURVE, 3), -1, 0, 0, false, {}},
    };
    for (const auto& r : rows) {
        PolyShape out;
        out.NewLine();  // replaced, not added to
        MakePolyShape(r.shape, out, r.steps, r.optimise);
        ASSERT_EQ(out.NumLines(), 1) << r.name;
        const PolyLine& line = out.lines[0];
        ASSERT_EQ(line.NumPts(), r.points) << r.name;
        EXPECT_EQ(line.IsClosed(), r.closed) << r.name;
        std::vector<int> knots;
        for (int i = 0; i < line.NumPts(); ++i) {
            if (line[i].flags & POLYPT_KNOT) knots.push_back(i);
            // Comparing the two tests with NE demands that every point carries exactly one of the
            // two flags, never both or neither.
            EXPECT_NE((line[i].flags & POLYPT_KNOT) != 0, (line[i].flags & POLYPT_INTERPOLATED) != 0) << r.name;
        }
        EXPECT_EQ(knots, r.knots) << r.name;
    }
}

TEST(MakePolyShape, InterpolatedPointsLieOnTheirSegment) {
    const BezierShape shape = Shape({Point3(0, 0, 0), Point3(10, 0, 0), Point3(10, 10, 0)}, false, LTYPE_CURVE, 3);
    PolyShape out;
    MakePolyShape(shape, out, -1, 0);
    const PolyLine& line = out.lines[0];
    // Two segments with 3 steps each: 2 * 4 + 1 = 9, with the knots at 0, 4 and 8.
    ASSERT_EQ(line.NumPts(), 9);
    // Three steps cut a segment into four equal parts of the parameter, so point i lies at i / 4.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(line[i].aux, 0);
        EXPECT_EQ(line[i].p, shape.splines[0]->InterpBezier3D(0, float(i) / 4.0f));
    }
    EXPECT_EQ(line[6].aux, 1);
    EXPECT_EQ(line[8].p, Point3(10, 10, 0));
    // The end knot of an open spline starts no segment, so it carries the number of the last one,
    // 1.
    EXPECT_EQ(line[8].aux, 1);
}

// Lines taken back as splines: one corner knot with line segments per point, closed as the line
// was, every earlier spline gone; the built box is the knots' box until the next build.
TEST(BezierShapeFromPolyShape, EveryLineBecomesASplineOfItsPoints) {
    const Point3 a(0, 0, 0), b(10, 0, 0), c(10, 10, 5);
    const struct {
        const char* name;
        BezierShape shape;
    } rows[] = {{"open", Shape({a, b, c}, false, LTYPE_LINE, 0)}, {"closed", Shape({a, b, c}, true, LTYPE_LINE, 0)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PolyShape lines;
        // With 0 steps the line holds the knots alone, so three points come back as three knots.
        MakePolyShape(r.shape, lines, 0, 1);
        // The target starts with a one-knot spline and an empty one; a count of 1 afterwards shows
        // that both are gone.
        BezierShape back = Shape({a}, false, LTYPE_CURVE, 0);
        back.NewSpline();
        back = lines;
        ASSERT_EQ(back.SplineCount(), 1);
        const Spline3D* s = back.GetSpline(0);
        EXPECT_EQ(s->Closed(), r.shape.splines[0]->Closed());
        ASSERT_EQ(s->KnotCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s->GetKnotPoint(i), r.shape.splines[0]->GetKnotPoint(i));
            EXPECT_EQ(s->GetKnotType(i), KTYPE_CORNER);
            EXPECT_EQ(s->GetLineType(i), LTYPE_LINE);
        }
        back.BuildBoundingBox();
        // The knot moves after the box was built. The box must still start at a, not at x = -50.
        back.GetSpline(0)->SetKnotPoint(0, Point3(-50, 0, 0));
        EXPECT_EQ(back.GetBoundingBox().pmin, a);
        EXPECT_EQ(back.GetBoundingBox().pmax, c);
    }
}

// The editable spline gives its splines as they are, in place of what the shape held.
TEST(ShapeToBezier, TheEditableSplineGivesItsOwnSplines) {
    SplineShape spline;
    spline.shape = Shape({Point3(0, 0, 0), Point3(5, 0, 0)}, false, LTYPE_LINE, 0);
    ASSERT_EQ(spline.ShapeCanMakeBezier(), 1);
    BezierShape out = Shape({Point3(1, 1, 1)}, true, LTYPE_CURVE, 0);
    out.NewSpline();
    spline.ShapeToBezier(0, out);
    ASSERT_EQ(out.SplineCount(), 1);
    // The splines are compared by value, through the pointers.
    EXPECT_TRUE(*out.GetSpline(0) == *spline.shape.GetSpline(0));
}
