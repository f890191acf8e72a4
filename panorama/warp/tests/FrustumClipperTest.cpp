#include <gtest/gtest.h>

#include <vector>

#include "warp/FrustumClipper.h"

namespace warp {
namespace {

std::vector<SpanTrapezoid> Clip(std::vector<ClipVertex> v) {
    SpanTrapezoid out[MaxSpanTrapezoids];
    int32_t count = 0;
    ClipPolygonToFrustum(out, count, v.data(), static_cast<int32_t>(v.size()));
    return {out, out + count};
}

// Corners in screen order top-left, top-right, bottom-right, bottom-left (y grows downward).
std::vector<ClipVertex> Square(double half, double z) {
    return {{-half, -half, z, 0, 0}, {half, -half, z, 1, 0}, {half, half, z, 1, 1}, {-half, half, z, 0, 1}};
}

TEST(FrustumClipper, RejectsWhatCannotBeSeen) {
    EXPECT_TRUE(Clip(Square(0.5, -1)).empty());             // behind
    EXPECT_TRUE(Clip(Square(0.5, 0.0005)).empty());         // in front of the near plane
    std::vector<ClipVertex> right = Square(0.2, 1);
    for (ClipVertex& v : right) v.x += 3;
    EXPECT_TRUE(Clip(right).empty());                       // beyond one side
    std::vector<ClipVertex> reversed = Square(0.5, 1);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(Clip(reversed).empty());                    // seen from behind
    EXPECT_TRUE(Clip({}).empty());
    EXPECT_TRUE(Clip(std::vector<ClipVertex>(17, ClipVertex{0, 0, 1, 0, 0})).empty());
}

TEST(FrustumClipper, QuadCoveringTheViewClipsToTheWholeScreen) {
    const std::vector<SpanTrapezoid> t = Clip(Square(5, 1));
    double drawn = 0;
    for (const SpanTrapezoid& z : t) {
        if (z.bottomY > z.topY) {
            EXPECT_NEAR(z.topY, 0, 1e-12);
            EXPECT_NEAR(z.bottomY, 1, 1e-12);
            EXPECT_NEAR(z.leftTopX, 0, 1e-12);
            EXPECT_NEAR(z.rightBottomX, 1, 1e-12);
            // Source coordinates are cut perspective-correctly: the screen's edge is 1/5 of the way
            // in from each side of the quad.
            EXPECT_NEAR(z.leftTopS, 0.4, 1e-12);
            EXPECT_NEAR(z.rightBottomT, 0.6, 1e-12);
            drawn += z.bottomY - z.topY;
        }
    }
    EXPECT_NEAR(drawn, 1, 1e-12);
}

TEST(FrustumClipper, NearPlaneCutsAQuadCrossingIt) {
    // A floor-like quad from behind the viewer to far in front.
    const std::vector<ClipVertex> v = {{-0.5, 0.5, 4, 0, 0}, {0.5, 0.5, 4, 1, 0}, {0.5, 0.5, -1, 1, 1}, {-0.5, 0.5, -1, 0, 1}};
    const std::vector<SpanTrapezoid> t = Clip(v);
    ASSERT_FALSE(t.empty());
    for (const SpanTrapezoid& z : t) {
        EXPECT_GE(z.topY, 0);
        EXPECT_LE(z.bottomY, 1);
    }
    const ClipVertex cut = CutEdge({0, 0, 1, 0, 0}, {1, 0, 3, 1, 1}, 0.5, 1);
    EXPECT_NEAR(cut.x, 0.5, 1e-12);
    EXPECT_NEAR(cut.z, 1.5, 1e-12);   // perspective-correct: 1 / z is interpolated linearly
    EXPECT_NEAR(cut.s, 0.25, 1e-12);
}

TEST(FrustumClipper, TrapezoidsOfTrianglesAndDiamonds) {
    const std::vector<SpanTrapezoid> triangle =
        Clip({{-0.5, -0.5, 1, 0, 0}, {0.5, -0.5, 1, 1, 0}, {0, 0.5, 1, 0.5, 1}});
    ASSERT_EQ(triangle.size(), 2u);
    EXPECT_EQ(triangle[0].topY, triangle[0].bottomY);
    EXPECT_NEAR(triangle[1].topY, 0.25, 1e-12);
    EXPECT_NEAR(triangle[1].bottomY, 0.75, 1e-12);

    const std::vector<SpanTrapezoid> diamond =
        Clip({{0, -0.5, 1, 0.5, 0}, {0.5, 0, 1, 1, 0.5}, {0, 0.5, 1, 0.5, 1}, {-0.5, 0, 1, 0, 0.5}});
    ASSERT_EQ(diamond.size(), 3u);
    EXPECT_NEAR(diamond[0].bottomY, 0.5, 1e-12);
    EXPECT_EQ(diamond[1].topY, diamond[1].bottomY);
    EXPECT_NEAR(diamond[2].topY, 0.5, 1e-12);
}

TEST(FrustumClipper, NonConvexPolygonsStayWithinTheBuffers) {
    // A zigzag of 16 points across the view gains more than one vertex per plane: it is refused or
    // cut into at most the promised number of trapezoids, never written past them.
    std::vector<ClipVertex> zigzag;
    for (int i = 0; i < 16; ++i) {
        zigzag.push_back({(i % 2 ? 3.0 : -3.0), -1.5 + i * 0.2, 1, 0, 0});
    }
    EXPECT_LE(Clip(zigzag).size(), static_cast<size_t>(MaxSpanTrapezoids));
}

}  // namespace
}  // namespace warp
