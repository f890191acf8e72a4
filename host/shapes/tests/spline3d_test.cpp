/*
 * Checks splines for length, interpolation, handles, reversal, transformation and saving, and
 * shapes for owning their splines. Most tests start from the Line helper's straight two-knot
 * spline, whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chunkstream.h"
#include "spline3d.h"

namespace {

Spline3D Line(const Point3& a, const Point3& b) {
    Spline3D s(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    s.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, a, a, a));
    s.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, b, b, b));
    s.ComputeBezPoints();
    return s;
}

TEST(Spline3D, LineLengthAndInterpolation) {
    Spline3D s = Line(Point3(0, 0, 0), Point3(3, 4, 0));
    // A 3-4-5 triangle: the straight segment is as long as its chord.
    EXPECT_NEAR(s.SplineLength(), 5.0f, 1e-4);
    Point3 mid = s.InterpBezier3D(0, 0.5f);
    EXPECT_NEAR(mid.x, 1.5f, 1e-5);
    EXPECT_NEAR(mid.y, 2.0f, 1e-5);
    EXPECT_EQ(s.Segments(), 1);
}

TEST(Spline3D, SmoothKnotsMakeACurve) {
    Spline3D s;
    // The handles are passed as origin points, so the values tested below have to come from
    // ComputeBezPoints.
    s.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(0, 0, 0), Point3(), Point3()));
    s.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(10, 10, 0), Point3(), Point3()));
    s.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(20, 0, 0), Point3(), Point3()));
    s.ComputeBezPoints();
    // The chord through the neighbours is horizontal, so the middle handles are too.
    EXPECT_NEAR(s.GetInVec(1).y, 10.0f, 1e-5);
    EXPECT_NEAR(s.GetOutVec(1).y, 10.0f, 1e-5);
    // The two chords add up to about 28.28, and a curve that bends away from them must be longer.
    EXPECT_GT(s.SplineLength(), Length(Point3(10, 10, 0)) * 2);
}

TEST(Spline3D, ReverseTransformAndSaveLoad) {
    Spline3D s = Line(Point3(1, 0, 0), Point3(5, 0, 0));
    s.Reverse();
    EXPECT_EQ(s.GetKnotPoint(0), Point3(5, 0, 0));
    Matrix3 tm = TransMatrix(Point3(0, 0, 2));
    s.Transform(&tm);
    // The reversal made (1, 0, 0) the second knot, and the move then raised it by 2.
    EXPECT_EQ(s.GetKnotPoint(1), Point3(1, 0, 2));

    ChunkWriter w;
    w.BeginChunk(1);
    s.Save(&w);
    w.EndChunk();
    ChunkReader r(w.Bytes(), 0);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    Spline3D back;
    ASSERT_EQ(back.Load(&r), IO_OK);
    EXPECT_TRUE(back == s);

    std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().end() - 4);
    // A single byte of the size is patched, which is enough while the cut data stays under 256
    // bytes.
    cut[2] = static_cast<uint8_t>(cut.size());  // a consistent but short chunk
    ChunkReader bad(cut, 0);
    ASSERT_EQ(bad.OpenChunk(), IO_OK);
    Spline3D untouched = Line(Point3(), Point3(1, 1, 1));
    Spline3D copy = untouched;
    EXPECT_NE(untouched.Load(&bad), IO_OK);
    // A failed load must leave the spline as it was before.
    EXPECT_TRUE(untouched == copy);
}

TEST(BezierShape, CopiesOwnTheirSplines) {
    BezierShape a;
    *a.NewSpline() = Line(Point3(), Point3(1, 0, 0));
    BezierShape b = a;
    // Emptying a must not reach b; a copy that shared the spline pointers would fail here.
    a.NewShape();
    ASSERT_EQ(b.SplineCount(), 1);
    EXPECT_NEAR(b.GetSpline(0)->SplineLength(), 1.0f, 1e-5);
}

}  // namespace

TEST(Spline3D, HandlesSetByIndexShapeOnlyTheirSegment) {
    Spline3D s = Line(Point3(0, 0, 0), Point3(6, 0, 0));
    s.AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, Point3(12, 0, 0), Point3(12, 0, 0), Point3(12, 0, 0)));
    s.SetOutVec(0, Point3(0, 3, 0));
    s.SetInVec(1, Point3(6, 3, 0));
    EXPECT_EQ(s.GetOutVec(0), Point3(0, 3, 0));
    EXPECT_EQ(s.GetInVec(1), Point3(6, 3, 0));
    // Setting the in handle of knot 1 leaves its out handle on the knot, so the second segment
    // stays flat.
    EXPECT_EQ(s.GetOutVec(1), Point3(6, 0, 0));
    // At 0.5 the handles weigh 3/8 each: 3 * 3/8 + 3 * 3/8 = 2.25.
    EXPECT_NEAR(s.InterpBezier3D(0, 0.5f).y, 2.25f, 1e-5);
    EXPECT_NEAR(s.InterpBezier3D(1, 0.5f).y, 0.0f, 1e-5);
}
