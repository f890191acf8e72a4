#include <gtest/gtest.h>

#include "polyshape.h"
#include "spline3d.h"

namespace {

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
    ASSERT_EQ(line.NumPts(), 9);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(line[i].aux, 0);
        EXPECT_EQ(line[i].p, shape.splines[0]->InterpBezier3D(0, float(i) / 4.0f));
    }
    EXPECT_EQ(line[6].aux, 1);
    EXPECT_EQ(line[8].p, Point3(10, 10, 0));
    EXPECT_EQ(line[8].aux, 1);
}
