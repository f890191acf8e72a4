/*
 * Checks that Euler angles turn about x, then y, then z, and that they survive the trip through a
 * quaternion.
 */
#include <gtest/gtest.h>

#include "matrix3.h"
#include "quat.h"

namespace {

void ExpectSameTurn(const Quat& a, const Quat& b) {
    // The absolute value accepts q and -q, which describe the same turn.
    EXPECT_NEAR(std::fabs(QuatDotProd(a, b)), 1.0f, 1e-5f);
}

TEST(EulerAngles, TurnXThenYThenZAndComeBack) {
    // Middle angles stay within a quarter turn and outer ones within a half turn, the ranges asin
    // and atan2 return; others would come back as different angles.
    const float cases[][3] = {
        {0, 0, 0}, {0.3f, 0, 0}, {0, 0.5f, 0}, {0, 0, -0.7f}, {0.3f, -0.4f, 1.2f}, {-2.5f, 1.0f, 3.0f},
    };
    for (const auto& angles : cases) {
        Quat q;
        EulerToQuat(angles, q);
        ExpectSameTurn(q, Quat(RotateXMatrix(angles[0]) * RotateYMatrix(angles[1]) * RotateZMatrix(angles[2])));
        float back[3];
        QuatToEuler(q, back);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], angles[i], 1e-4f) << i;
    }
}

TEST(EulerAngles, AQuarterTurnAboutYKeepsTheTurnInTheFirstAngle) {
    const float angles[3] = {0.4f, 1.5707964f, 0.3f};
    Quat q;
    EulerToQuat(angles, q);
    float back[3];
    // With y at a quarter turn just the difference of the outer angles matters: 0.4 - 0.3 returns
    // as about 0.1 in the first. Hence the turns are compared, not the angles.
    QuatToEuler(q, back);
    Quat again;
    EulerToQuat(back, again);
    ExpectSameTurn(q, again);
    EXPECT_EQ(back[2], 0.0f);
}

}  // namespace
