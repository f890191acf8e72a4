/*
 * Checks vectors, points and planes on small numbers whose answers can be worked out by hand, with
 * tolerance cases just inside and just outside the limit.
 */
#include <gtest/gtest.h>

#include "geometry_kernel.h"

TEST(GeometryKernel, NormalizeLeavesVectorsWithinToleranceAlone) {
    ZrGeVector3d v(3.0, 0.0, 4.0);
    v.normalize();
    EXPECT_DOUBLE_EQ(v.length(), 1.0);
    // Far below the default tolerance, so normalize leaves it as it is instead of scaling it up to
    // length 1.
    ZrGeVector3d tiny(1e-12, 0.0, 0.0);
    tiny.normalize();
    EXPECT_DOUBLE_EQ(tiny.x, 1e-12);
    ZrGeVector2d w(0.0, -2.0);
    w.normalize();
    EXPECT_DOUBLE_EQ(w.y, -1.0);
}

TEST(GeometryKernel, PointsAreEqualWithinThePointTolerance) {
    const ZrGeTol tol(0.001, 0.001);
    EXPECT_TRUE(ZrGePoint3d(1, 2, 3).isEqualTo(ZrGePoint3d(1.0005, 2, 3), tol));
    EXPECT_FALSE(ZrGePoint3d(1, 2, 3).isEqualTo(ZrGePoint3d(1.002, 2, 3), tol));
    EXPECT_FALSE(ZrGePoint3d(1, 2, 3).isEqualTo(ZrGePoint3d(1.0005, 2, 3)));
    EXPECT_TRUE(ZrGePoint2d(1, 2).isEqualTo(ZrGePoint2d(1, 2)));
}

TEST(GeometryKernel, CrossProductIsRightHanded) {
    const ZrGeVector3d z = ZrGeVector3d(1, 0, 0).crossProduct(ZrGeVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(z.z, 1.0);
}

TEST(GeometryKernel, PlaneMeasuresOnTheNormalSide) {
    const ZrGePlane plane(ZrGePoint3d(0, 0, 2), ZrGeVector3d(0, 0, 5));
    EXPECT_DOUBLE_EQ(plane.normal().z, 1.0);
    // The plane was given a normal of length 5, yet the distance is 5 - 2 = 3 and not 15.
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo(ZrGePoint3d(7, 7, 5)), 3.0);
    EXPECT_DOUBLE_EQ(ZrGePlane().signedDistanceTo(ZrGePoint3d(0, 0, -1)), -1.0);
}
