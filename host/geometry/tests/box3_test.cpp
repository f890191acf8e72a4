/*
 * Checks that a bounding box grows from the empty state, stays a bound under rotation, and treats
 * its faces as inside.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "box3.h"

TEST(Box3, GrowsFromEmpty) {
    Box3 b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Contains(Point3(0, 0, 0)));
    b += Point3(1, -2, 3);
    EXPECT_FALSE(b.IsEmpty());
    b += Point3(-1, 4, 0);
    EXPECT_EQ(b.Min(), Point3(-1, -2, 0));
    EXPECT_EQ(b.Max(), Point3(1, 4, 3));
    EXPECT_EQ(b.Center(), Point3(0, 1, 1.5f));
    EXPECT_EQ(b[7], b.Max());
    // The index bits choose the corner: bit 0 takes the maximum x, so corner 1 has the minimum y
    // and z, and corner 7 is the maximum.
    EXPECT_EQ(b[1], Point3(1, -2, 0));

    Box3 empty;
    b += empty;
    EXPECT_EQ(b.Max(), Point3(1, 4, 3));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Box3, TransformBoundsAllCorners) {
    Box3 b(Point3(0, 0, 0), Point3(2, 1, 1));
    Box3 r = b * RotateZMatrix(std::numbers::pi_v<float> / 2);
    // A quarter turn sends (x, y) to (-y, x), so x now runs from -1 to 0 and y from 0 to 2.
    EXPECT_NEAR(r.Min().x, -1.0f, 1e-5f);
    EXPECT_NEAR(r.Max().x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.Max().y, 2.0f, 1e-5f);
    EXPECT_TRUE((Box3() * RotateZMatrix(1)).IsEmpty());
}

TEST(Box3, ContainsAndResizes) {
    Box3 b(Point3(0, 0, 0), Point3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Point3(2, 0, 1)));
    EXPECT_FALSE(b.Contains(Point3(2.1f, 0, 1)));
    b.EnlargeBy(1);
    EXPECT_EQ(b.Min(), Point3(-1, -1, -1));
    // Scaling works about the centre: the enlarged box runs from -1 to 3, and half its width
    // around 1 gives 0 to 2 again.
    b.Scale(0.5f);
    EXPECT_EQ(b.Width(), Point3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Box3(Point3(0, 0, 0), Point3(2, 2, 2))));
}
