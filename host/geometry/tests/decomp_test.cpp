/*
 * Checks the affine decomposition by multiplying its parts back together and by comparing single
 * parts with known answers. Recompose fixes what the parts mean: a scale k along axes turned by u,
 * a sign f, a rotation q and a translation t. The remaining tests pin the direction of the
 * reported angle, the order of quaternion division and the behaviour at extreme scales.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "decomp.h"

namespace {
constexpr float kPi = 3.14159265358979f;

void ExpectNear(const Point3& a, const Point3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Rebuilds f * (U' K U) * R + t from the parts.
Matrix3 Recompose(const AffineParts& p) {
    Matrix3 u, r;
    p.u.MakeMatrix(u);
    p.q.MakeMatrix(r);
    // Turns into the scale axes, scales, turns back, then rotates. A sign of -1 in f negates all
    // three scale factors, which is how a mirror is expressed.
    Matrix3 m = u.Inverse() * ScaleMatrix(p.k * p.f) * u * r;
    // The factors carry no translation, so it is set last, where no later product can alter it.
    m.SetTrans(p.t);
    return m;
}

struct DecompCase {
    const char* what;
    Matrix3 m;
};
}  // namespace

TEST(DecompAffine, PartsRebuildTheMatrix) {
    Matrix3 shear(Point3(1, 0.5f, 0), Point3(0, 1, 0), Point3(0, 0, 2), Point3(1, 2, 3));
    Matrix3 mirrored = ScaleMatrix(Point3(-1, 2, 3)) * RotateZMatrix(0.3f);
    Matrix3 turned = ScaleMatrix(Point3(2, 3, 4)) * RotAngleAxisMatrix(Point3(1, 1, 0), 1.1f) * TransMatrix(Point3(5, 6, 7));
    // The mirrored case has a negative determinant and the shear needs scale axes other than x, y
    // and z, so f and u are both exercised.
    const DecompCase cases[] = {{"identity", Matrix3()}, {"shear", shear}, {"mirrored", mirrored}, {"turned", turned}};
    for (const DecompCase& c : cases) {
        AffineParts p;
        decomp_affine(c.m, &p);
        Matrix3 back = Recompose(p);
        for (int row = 0; row < 4; ++row) ExpectNear(back[row], c.m[row]);
        EXPECT_NEAR(std::fabs(p.q.x * p.q.x + p.q.y * p.q.y + p.q.z * p.q.z + p.q.w * p.q.w), 1.0f, 1e-5f) << c.what;
    }
}

TEST(DecompAffine, ScaleAlongOwnAxesAndSign) {
    AffineParts p;
    decomp_affine(ScaleMatrix(Point3(2, 3, 4)) * RotateZMatrix(kPi / 2) * TransMatrix(Point3(1, 2, 3)), &p);
    ExpectNear(p.k, Point3(2, 3, 4));
    // The move comes last in the product, so neither the scale nor the turn changes it.
    ExpectNear(p.t, Point3(1, 2, 3));
    EXPECT_EQ(p.f, 1.0f);
    EXPECT_TRUE(p.u.IsIdentity());

    decomp_affine(ScaleMatrix(Point3(1, 1, -1)), &p);
    // k stays positive: the mirror in z becomes f = -1 with a half turn about z, since -1 times
    // (-1, -1, 1) is (1, 1, -1).
    EXPECT_EQ(p.f, -1.0f);
    ExpectNear(p.k, Point3(1, 1, 1));

    decomp_affine(ScaleMatrix(Point3(0, 1, 1)), &p);
    // A flattened axis makes the matrix singular; the rotation is then the identity and the zero
    // shows up in k.
    EXPECT_TRUE(p.q.IsIdentity());
    ExpectNear(p.k, Point3(0, 1, 1));
}

TEST(DecompAffine, AngleIsTheTracksClockwiseTurn) {
    AffineParts p;
    decomp_affine(RotateZMatrix(kPi / 2), &p);
    float angle = 0;
    Point3 axis;
    AngAxisFromQ(p.q, &angle, axis);
    // The quaternion itself rebuilds the counter-clockwise matrix in Recompose; the minus sign
    // belongs to what AngAxisFromQ reports.
    EXPECT_NEAR(angle, -kPi / 2, 1e-5f);
    ExpectNear(axis, Point3(0, 0, 1));
}

TEST(QuatDivision, TheQuotientFollowsTheDivisor) {
    const Quat a(AngAxis(Normalize(Point3(1, 2, 3)), 0.7f)), b(AngAxis(Normalize(Point3(-1, 0, 2)), 1.9f));
    const Quat q = a / b;
    const Quat back = b * q;
    // Either sign of a quaternion is the same turn, so the comparison first lines the signs up.
    const float sign = QuatDotProd(back, a) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(back.x * sign, a.x, 1e-5f);
    EXPECT_NEAR(back.y * sign, a.y, 1e-5f);
    EXPECT_NEAR(back.z * sign, a.z, 1e-5f);
    EXPECT_NEAR(back.w * sign, a.w, 1e-5f);
    const Quat self = a / a;
    EXPECT_NEAR(std::fabs(self.w), 1.0f, 1e-6f);
}

TEST(DecompAffine, HugeAndTinyScalesKeepTheirSize) {
    // Squaring 3e20 gives 9e40, past the largest float of about 3.4e38, so float arithmetic on
    // squared lengths would overflow here.
    for (float scale : {1e30f, 1e-10f, 3e20f}) {
        AffineParts parts;
        decomp_affine(RotateZMatrix(0.5f) * ScaleMatrix(Point3(scale, scale, scale)), &parts);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(parts.k[i] / scale, 1.0f, 1e-5f) << scale;
        float angle = 0;
        Point3 axis;
        AngAxisFromQ(parts.q, &angle, axis);
        EXPECT_NEAR(std::fabs(angle), 0.5f, 1e-5f) << scale;
    }
}
