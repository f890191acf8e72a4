/*
 * Pins the conventions of the matrix and quaternion code: row vectors, products applied left to
 * right, right-handed turns, and flags that follow each edit. Results are compared within a
 * tolerance because the rotations go through sine and cosine. The quaternion test ties both halves
 * together by requiring the same turn and the same composition order from each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "matrix3.h"
#include "quat.h"

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

void ExpectNear(const Point3& a, const Point3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectNear(const Matrix3& a, const Matrix3& b, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        ExpectNear(a[r], b[r], tol);
}

// A general matrix with shear and translation; its determinant is 25, so it has an inverse.
Matrix3 Skewed() {
    return Matrix3(Point3(2, 1, 0), Point3(0, 3, 1), Point3(1, 0, 4), Point3(5, -6, 7));
}
}

TEST(Matrix3, RowVectorsAppliedLeftToRight) {
    // Rotate a quarter turn about z, then move: A * B applies A first.
    Matrix3 m = RotateZMatrix(Pi / 2) * TransMatrix(Point3(10, 0, 0));
    // The turn takes (1, 0, 0) to (0, 1, 0) and the move then adds 10 to x. The other order would
    // give (0, 11, 0).
    ExpectNear(Point3(1, 0, 0) * m, Point3(10, 1, 0));
    // A direction ignores the translation.
    ExpectNear(VectorTransform(m, Point3(1, 0, 0)), Point3(0, 1, 0));

    Matrix3 n;
    n.Translate(Point3(10, 0, 0));
    // The turn is put in front of the move already there, giving the same product as m.
    n.PreRotateZ(Pi / 2);
    ExpectNear(n, m);
}

TEST(Matrix3, RotationsFollowTheRightHandRule) {
    // Each case names a point and its image. The axis (0, 0, 2) shows that length does not matter,
    // and a third of a turn about (1, 1, 1) carries x to y.
    struct Case { Matrix3 m; Point3 from, to; } cases[] = {
        {RotateXMatrix(Pi / 2), {0, 1, 0}, {0, 0, 1}},
        {RotateYMatrix(Pi / 2), {0, 0, 1}, {1, 0, 0}},
        {RotateZMatrix(Pi / 2), {1, 0, 0}, {0, 1, 0}},
        {RotAngleAxisMatrix(Point3(0, 0, 2), Pi / 2), {1, 0, 0}, {0, 1, 0}},
        {RotAngleAxisMatrix(Point3(1, 1, 1), 2 * Pi / 3), {1, 0, 0}, {0, 1, 0}},
        {ScaleMatrix(Point3(2, 3, 4)), {1, 1, 1}, {2, 3, 4}},
    };
    for (const Case& c : cases)
        ExpectNear(c.from * c.m, c.to);
}

TEST(Matrix3, InverseUndoesTheTransform) {
    // The last matrix mirrors z, so a negative determinant is covered too.
    Matrix3 matrices[] = {Matrix3(), Skewed(), RotAngleAxisMatrix(Point3(1, 2, 3), 0.7f) * TransMatrix(Point3(1, 2, 3)),
                          ScaleMatrix(Point3(0.5f, 2, -1)) * RotateXMatrix(1.0f)};
    for (const Matrix3& m : matrices) {
        Matrix3 inv = m.Inverse();
        ExpectNear(m * inv, Matrix3());
        ExpectNear(inv * m, Matrix3());
        ExpectNear((Point3(3, -2, 1) * m) * inv, Point3(3, -2, 1));
    }
}

TEST(Matrix3, SingularInverseIsTheIdentity) {
    // The third axis is zero, so z is lost and cannot be recovered.
    Matrix3 flat(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 0), Point3(1, 2, 3));
    EXPECT_TRUE(flat.IsSingular());
    EXPECT_TRUE(Inverse(flat).IsIdentity());
}

TEST(Matrix3, FlagsTrackWhatIsIdentity) {
    Matrix3 m;
    EXPECT_EQ(m.GetFlags(), MatrixIdentity);
    m.SetTrans(Point3(1, 2, 3));
    EXPECT_EQ(m.GetFlags(), MatrixRotationIdentity | MatrixScaleIdentity);
    m.SetRow(0, Point3(2, 0, 0));
    EXPECT_EQ(m.GetFlags(), 0u);
    // The move vouches for rotation and scale, the turn for translation and scale; the product
    // keeps what both share.
    EXPECT_EQ((TransMatrix(Point3(1, 0, 0)) * RotateZMatrix(1)).GetFlags(), MatrixScaleIdentity);
}

TEST(Matrix3, NoScaleMakesTheAxesUnitAndKeepsTheTranslation) {
    Matrix3 m(Point3(3, 4, 0), Point3(0, 0, -2), Point3(0, 0, 0), Point3(7, 8, 9));
    m.NoScale();
    // The row (3, 4, 0) has length 5, which gives (0.6, 0.8, 0).
    ExpectNear(m.GetRow(0), Point3(0.6f, 0.8f, 0));
    // Dividing by the length keeps the direction, so a mirrored axis stays mirrored.
    ExpectNear(m.GetRow(1), Point3(0, 0, -1));
    EXPECT_EQ(m.GetRow(2), Point3(0, 0, 0));  // a zero axis stays zero, never NaN
    EXPECT_EQ(m.GetTrans(), Point3(7, 8, 9));
    EXPECT_EQ(m.GetFlags() & (MatrixRotationIdentity | MatrixScaleIdentity), 0u);
}

TEST(Quat, TurnsLikeItsMatrix) {
    AngAxis aa(Point3(1, 2, 3), 0.9f);
    Quat q(aa);
    Matrix3 qm;
    q.MakeMatrix(qm);
    ExpectNear(qm, RotAngleAxisMatrix(aa.axis, aa.angle));

    Quat back(qm);
    // The matrix cannot tell q from -q, so the way back may return either.
    EXPECT_NEAR(std::fabs(QuatDotProd(back, q)), 1.0f, 1e-5f);

    // Composition order matches the matrices: q1 * q2 turns by q1 first.
    Quat q2(AngAxis(Point3(0, 1, 0), -0.4f));
    Matrix3 composed;
    (q * q2).MakeMatrix(composed);
    ExpectNear(composed, RotAngleAxisMatrix(aa.axis, aa.angle) * RotateYMatrix(-0.4f));

    AngAxis again(q);
    // Half of 0.9 has a positive cosine, so the angle returns as given and not as its complement
    // to a full turn.
    EXPECT_NEAR(again.angle, 0.9f, 1e-5f);
    ExpectNear(again.axis, Normalize(Point3(1, 2, 3)));
}
