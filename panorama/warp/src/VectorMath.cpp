/*
 * Builds and applies 3 by 4 matrices: a 3 by 3 linear part with a translation column. The rotation
 * and scaling factories return matrices that Compose chains together, and TransformPoint applies
 * the result to a point. Angles are in radians, so callers holding degrees multiply by
 * DegreesToRadians first.
 */
#include "warp/VectorMath.h"

#include <cmath>

namespace warp {

const double DegreesToRadians = std::acos(0.0) * (1.0 / 90.0);

// Arguments come row by row but are stored by column, hence the reordering.
AffineMatrix::AffineMatrix(double m00, double m01, double m02, double t0, double m10, double m11,
                           double m12, double t1, double m20, double m21, double m22, double t2)
    : columns_{{m00, m10, m20}, {m01, m11, m21}, {m02, m12, m22}, {t0, t1, t2}} {}

AffineMatrix AffineMatrix::Identity() {
    return AffineMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
}

AffineMatrix AffineMatrix::RotationAboutX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return AffineMatrix(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0);
}

AffineMatrix AffineMatrix::RotationAboutY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return AffineMatrix(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0);
}

AffineMatrix AffineMatrix::RotationAboutZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return AffineMatrix(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0);
}

// The rightmost factor acts first: a point is rolled, then tilted, then panned.
AffineMatrix AffineMatrix::Rotation(double pan, double tilt, double roll) {
    return RotationAboutY(pan).Compose(RotationAboutX(tilt)).Compose(RotationAboutZ(roll));
}

// Undoes Rotation by negating the angles and reversing the order; negating alone would not invert
// it.
AffineMatrix AffineMatrix::InverseRotation(double pan, double tilt, double roll) {
    return RotationAboutZ(-roll).Compose(RotationAboutX(-tilt)).Compose(RotationAboutY(-pan));
}

AffineMatrix AffineMatrix::Scaling(double sx, double sy, double sz) {
    return AffineMatrix(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0);
}

AffineMatrix AffineMatrix::Compose(const AffineMatrix& b) const {
    double m[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = At(r, 0) * b.At(0, c) + At(r, 1) * b.At(1, c) + At(r, 2) * b.At(2, c);
        }
        // The translation of b passes through this matrix's linear part before its own is added: a
        // scaling by 2 composed with a shift of 1 shifts by 2.
        m[r][3] = At(r, 0) * b.At(0, 3) + At(r, 1) * b.At(1, 3) + At(r, 2) * b.At(2, 3) + At(r, 3);
    }
    return AffineMatrix(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
                        m[2][0], m[2][1], m[2][2], m[2][3]);
}

Vector3 AffineMatrix::TransformPoint(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

}  // namespace warp
