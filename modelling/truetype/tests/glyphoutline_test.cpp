/*
 * Checks FixedToFloat and ConvertGlyphOutline on outline buffers put together by hand, so no font
 * is needed. OutlineBytes packs a polygon header and the curve records behind it, Convert passes
 * the bytes on with their true length, and the tests read knots and handles back from the
 * resulting splines. Polygon has to come before its Curve calls, because Curve rewrites the size
 * in the latest header. A call that falsifies a size or count therefore comes last.
 */
#include "glyphoutline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds outline buffers record by record; sizes are filled in unless a test sets them.
class OutlineBytes {
public:
    // The header first counts only itself, 16 bytes; Curve raises that size later. The position is
    // kept as an offset because the vector may move its storage as it grows.
    OutlineBytes& Polygon(double x, double y, DWORD type = TT_POLYGON_TYPE) {
        polygonAt = bytes.size();
        TTPOLYGONHEADER header{sizeof header, type, POINTFX{FloatToFixed(x), FloatToFixed(y)}};
        Append(&header, sizeof header);
        return *this;
    }
    // Appends type, point count and points. Two points take 4 + 2 * 8 = 20 bytes, so a polygon
    // with this one record has size 36.
    OutlineBytes& Curve(WORD type, std::vector<std::pair<double, double>> points) {
        curveAt = bytes.size();
        WORD head[2] = {type, static_cast<WORD>(points.size())};
        Append(head, sizeof head);
        for (auto [x, y] : points) {
            POINTFX p{FloatToFixed(x), FloatToFixed(y)};
            Append(&p, sizeof p);
        }
        // Measured from the header to the end of the buffer, so the size takes in the polygon's
        // earlier curve records too.
        DWORD size = static_cast<DWORD>(bytes.size() - polygonAt);
        std::memcpy(bytes.data() + polygonAt, &size, sizeof size);
        return *this;
    }
    // A later Curve on the same polygon overwrites this size again.
    OutlineBytes& SetPolygonSize(DWORD size) {
        std::memcpy(bytes.data() + polygonAt, &size, sizeof size);
        return *this;
    }
    // The count is the record's second WORD, hence the offset of 2. Points and polygon size stay
    // as they were, so count and contents can disagree.
    OutlineBytes& SetLastCount(WORD n) {
        std::memcpy(bytes.data() + curveAt + 2, &n, sizeof n);
        return *this;
    }
    std::vector<BYTE> bytes;

private:
    void Append(const void* data, size_t size) {
        const BYTE* b = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), b, b + size);
    }
    size_t polygonAt = 0;
    size_t curveAt = 0;
};

void ExpectPoint(const Point3& p, float x, float y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-5) << what;
    EXPECT_NEAR(p.y, y, 1e-5) << what;
    EXPECT_EQ(p.z, 0.0f) << what;
}

bool Convert(const OutlineBytes& outline, BezierShape& shape, int form = 0) {
    return ConvertGlyphOutline(outline.bytes.data(), static_cast<DWORD>(outline.bytes.size()), shape, form);
}

}  // namespace

// The value is the signed whole part plus fraction / 65536: -2 with 0x8000 is -2 + 0.5 = -1.5.
TEST(FixedToFloat, SignedWholePartAndUnsignedFractionBothWays) {
    EXPECT_EQ(FixedToFloat(FIXED{0x8000, 1}), 1.5f);
    EXPECT_EQ(FixedToFloat(FIXED{0x8000, -2}), -1.5f);
    EXPECT_EQ(FixedToFloat(FIXED{0, 0}), 0.0f);
    // These are multiples of 1/65536, so the round trip can be compared exactly. -0.0001220703125
    // is -8/65536, held as whole part -1 and fraction 65528.
    for (double v : {1.0, -1.5, 0.25, -0.0001220703125, 300.75})
        EXPECT_EQ(FixedToFloat(FloatToFixed(v)), static_cast<float>(v)) << v;
}

TEST(ConvertGlyphOutline, QuadraticPiecesByForm) {
    struct Case {
        int form;
        float c1x, c1y, c2x, c2y;
    };
    // Forms 0 and 2 put the handles two thirds of the way from each end to the control (3,3):
    // (2,2) and (4,2). Form 1 goes halfway: (1.5,1.5) and (4.5,1.5).
    for (const Case& c : {Case{0, 2, 2, 4, 2}, Case{2, 2, 2, 4, 2}, Case{1, 1.5f, 1.5f, 4.5f, 1.5f}}) {
        OutlineBytes outline;
        outline.Polygon(0, 0).Curve(TT_PRIM_QSPLINE, {{3, 3}, {6, 0}});
        BezierShape shape;
        ASSERT_TRUE(Convert(outline, shape, c.form));
        ASSERT_EQ(shape.SplineCount(), 1);
        Spline3D* s = shape.GetSpline(0);
        ASSERT_EQ(s->KnotCount(), 2);
        EXPECT_TRUE(s->Closed());
        ExpectPoint(s->GetOutVec(0), c.c1x, c.c1y, "first control");
        ExpectPoint(s->GetInVec(1), c.c2x, c.c2y, "second control");
        ExpectPoint(s->GetKnotPoint(1), 6, 0, "end");
        EXPECT_EQ(s->GetKnotType(0), KTYPE_BEZIER);
    }
}

TEST(ConvertGlyphOutline, ThreeControlPointsImplyAnOnCurvePoint) {
    OutlineBytes outline;
    outline.Polygon(0, 0).Curve(TT_PRIM_QSPLINE, {{0, 4}, {4, 4}, {4, 0}});
    BezierShape shape;
    ASSERT_TRUE(Convert(outline, shape, 1));
    Spline3D* s = shape.GetSpline(0);
    ASSERT_EQ(s->KnotCount(), 3);
    // The implied point is the middle of the controls (0,4) and (4,4). With form 1 the handles lie
    // halfway to their control, so (0,0) towards (0,4) gives (0,2).
    ExpectPoint(s->GetKnotPoint(1), 2, 4, "implied point");
    ExpectPoint(s->GetOutVec(0), 0, 2, "first piece, its control (0,4)");
    ExpectPoint(s->GetInVec(1), 1, 4, "first piece, its control (0,4)");
    ExpectPoint(s->GetOutVec(1), 3, 4, "second piece, its control (4,4)");
    ExpectPoint(s->GetInVec(2), 4, 2, "second piece, its control (4,4)");
}

TEST(ConvertGlyphOutline, HowAContourCloses) {
    // Ending on the start hands the last handle to the start knot; ending elsewhere only closes.
    OutlineBytes onStart;
    onStart.Polygon(0, 0).Curve(TT_PRIM_LINE, {{4, 0}}).Curve(TT_PRIM_QSPLINE, {{2, 3}, {0, 0}});
    BezierShape a;
    ASSERT_TRUE(Convert(onStart, a));
    Spline3D* s = a.GetSpline(0);
    // The last point (0,0) repeats the start and adds no third knot.
    ASSERT_EQ(s->KnotCount(), 2);
    EXPECT_TRUE(s->Closed());
    // Two thirds of the way to the control (2,3): from (0,0) that is (4/3, 2), from (4,0) it is
    // (8/3, 2).
    ExpectPoint(s->GetInVec(0), 4.0f / 3, 2, "start knot's in handle");
    ExpectPoint(s->GetOutVec(1), 8.0f / 3, 2, "last knot's out handle");

    OutlineBytes elsewhere;
    elsewhere.Polygon(0, 0).Curve(TT_PRIM_LINE, {{4, 0}, {4, 4}});
    BezierShape b;
    ASSERT_TRUE(Convert(elsewhere, b));
    ASSERT_EQ(b.GetSpline(0)->KnotCount(), 3);
    EXPECT_TRUE(b.GetSpline(0)->Closed());
    ExpectPoint(b.GetSpline(0)->GetInVec(0), 0, 0, "start knot keeps its point as handle");
}

TEST(ConvertGlyphOutline, AFigureEightIsOneSpline) {
    OutlineBytes outline;
    // The fourth line point is the start (0,0) again in mid-contour. Closing there would split the
    // figure; the start and seven points must give eight knots.
    outline.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 1}, {0, 2}, {-1, 1}, {0, 0}, {1, -1}, {0, -2}, {-1, -1}});
    BezierShape shape;
    ASSERT_TRUE(Convert(outline, shape));
    ASSERT_EQ(shape.SplineCount(), 1);
    EXPECT_EQ(shape.GetSpline(0)->KnotCount(), 8);
    EXPECT_TRUE(shape.GetSpline(0)->Closed());
}

TEST(ConvertGlyphOutline, EachPolygonIsASplineAndOtherRecordsArePassedOver) {
    OutlineBytes outline;
    outline.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}, {1, 1}});
    // Type 99 is not a TrueType polygon: the record is stepped over by its size and the next one
    // is still read.
    outline.Polygon(9, 9, 99).Curve(TT_PRIM_LINE, {{5, 5}});
    outline.Polygon(5, 5).Curve(TT_PRIM_CSPLINE, {{6, 6}, {7, 6}, {8, 5}}).Curve(TT_PRIM_LINE, {{6, 5}, {6, 6}});
    BezierShape shape;
    ASSERT_TRUE(Convert(outline, shape));
    ASSERT_EQ(shape.SplineCount(), 2);
    ExpectPoint(shape.GetSpline(1)->GetKnotPoint(0), 5, 5, "second polygon's start");
    // The start and the two line points make three knots; the cubic record between them adds none.
    EXPECT_EQ(shape.GetSpline(1)->KnotCount(), 3);
}

TEST(ConvertGlyphOutline, SizesAreCheckedAgainstTheBuffer) {
    struct Case {
        const char* name;
        OutlineBytes outline;
        bool whole;
        int splines;
    };
    OutlineBytes zeroSize, tooLarge, curveOverruns, oneQuadraticPoint, shortHeader;
    // A size of 0 is less than a header, and stepping by it would never advance.
    zeroSize.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}, {1, 1}}).SetPolygonSize(0);
    tooLarge.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}, {1, 1}}).SetPolygonSize(4096);
    // 200 points would need 1600 bytes, but the polygon has 40 in all.
    curveOverruns.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}}).Curve(TT_PRIM_LINE, {{1, 1}}).SetLastCount(200);
    oneQuadraticPoint.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}}).Curve(TT_PRIM_QSPLINE, {{1, 1}});
    shortHeader.Polygon(0, 0).Curve(TT_PRIM_LINE, {{1, 0}, {1, 1}});
    // Six bytes are too few for a 16-byte header.
    shortHeader.bytes.resize(shortHeader.bytes.size() + 6, 0);
    const Case cases[] = {
        {"a polygon of size 0", zeroSize, false, 0},
        {"a polygon larger than the buffer", tooLarge, false, 0},
        {"a curve record past its polygon", curveOverruns, false, 1},
        {"a quadratic record of one point is a straight segment", oneQuadraticPoint, true, 1},
        {"a header cut short after a whole polygon", shortHeader, false, 1},
    };
    for (const Case& c : cases) {
        BezierShape shape;
        // A failed conversion may leave splines behind, as the counts of 1 show; BuildCharacter
        // deletes them itself.
        EXPECT_EQ(Convert(c.outline, shape), c.whole) << c.name;
        EXPECT_EQ(shape.SplineCount(), c.splines) << c.name;
    }
    BezierShape shape;
    ASSERT_TRUE(Convert(oneQuadraticPoint, shape));
    ASSERT_EQ(shape.GetSpline(0)->KnotCount(), 3);
    ExpectPoint(shape.GetSpline(0)->GetKnotPoint(2), 1, 1, "the one point ends the segment");
}
