/*
 * Pins the conventions of the matrix class that the warp depends on: the direction of rotation,
 * the order of composition, the storage layout and the inverse. Most checks push a point through
 * TransformPoint and compare the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "warp/VectorMath.h"

namespace warp {
namespace {

constexpr double HalfPi = 1.5707963267948966;

// The tolerance absorbs rounding, since the cosine of HalfPi is about 6e-17 in doubles, not zero.
void ExpectPoint(const Vector3& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST(VectorMath, RotationsTurnTheAxes) {
    ExpectPoint(AffineMatrix::RotationAboutZ(HalfPi).TransformPoint({1, 0, 0}), 0, 1, 0);
    ExpectPoint(AffineMatrix::RotationAboutY(HalfPi).TransformPoint({0, 0, 1}), 1, 0, 0);
    ExpectPoint(AffineMatrix::RotationAboutX(HalfPi).TransformPoint({0, 1, 0}), 0, 0, 1);
}

TEST(VectorMath, ComposeAppliesTheRightMatrixFirst) {
    // This matrix moves x by 1. Rotating first takes (1, 0, 0) to (0, 1, 0), then (1, 1, 0);
    // moving first gives (2, 0, 0), then (0, 2, 0).
    const AffineMatrix a(1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0);
    const AffineMatrix b = AffineMatrix::RotationAboutZ(HalfPi);
    ExpectPoint(a.Compose(b).TransformPoint({1, 0, 0}), 1, 1, 0);
    ExpectPoint(b.Compose(a).TransformPoint({1, 0, 0}), 0, 2, 0);
}

TEST(VectorMath, ConstructorTakesRowsAndStoresColumns) {
    const AffineMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const double expected[] = {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.Storage()[i], expected[i]) << i;
    // The fourth number in each row is the translation: 1 + 2 + 3 + 4 = 10.
    ExpectPoint(m.TransformPoint({1, 1, 1}), 10, 26, 42);
}

TEST(VectorMath, InverseRotationUndoesTheRotation) {
    const AffineMatrix r = AffineMatrix::Rotation(0.7, -0.3, 1.1);
    // The inverse takes the same angles as the rotation, not negated ones.
    ExpectPoint(AffineMatrix::InverseRotation(0.7, -0.3, 1.1).Compose(r).TransformPoint({0.2, -3, 5}), 0.2, -3, 5);
    EXPECT_DOUBLE_EQ(DegreesToRadians * 180, std::acos(-1.0));
}

}  // namespace
}  // namespace warp
