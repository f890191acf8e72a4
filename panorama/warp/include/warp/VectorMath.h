// The warp engine's own geometry: a double-precision point and an affine map, kept apart from the
// host's float types because the view warp needs the precision at the poles.
#pragma once

namespace warp {

struct Vector3 {
    double x;
    double y;
    double z;
};

// A 3 x 4 map p -> L p + t, stored by columns: group 0 is L's first column, group 3 is t.
class AffineMatrix {
public:
    // Arguments come row by row: m00 m01 m02 t0, m10 m11 m12 t1, m20 m21 m22 t2.
    AffineMatrix(double m00, double m01, double m02, double t0, double m10, double m11, double m12,
                 double t1, double m20, double m21, double m22, double t2);

    static AffineMatrix Identity();
    static AffineMatrix RotationAboutX(double radians);
    static AffineMatrix RotationAboutY(double radians);
    static AffineMatrix RotationAboutZ(double radians);
    // Ry(pan) x Rx(tilt) x Rz(roll): roll is applied first.
    static AffineMatrix Rotation(double pan, double tilt, double roll);
    // The inverse of Rotation(pan, tilt, roll): Rz(-roll) x Rx(-tilt) x Ry(-pan).
    static AffineMatrix InverseRotation(double pan, double tilt, double roll);
    static AffineMatrix Scaling(double sx, double sy, double sz);

    // this o other: the result applies other first.
    AffineMatrix Compose(const AffineMatrix& other) const;
    Vector3 TransformPoint(const Vector3& p) const;

    // Element (row, column) of the 3 x 4 matrix; column 3 is the translation.
    double At(int row, int column) const { return columns_[column][row]; }
    const double* Storage() const { return &columns_[0][0]; }

private:
    double columns_[4][3];
};

// pi / 180, set once at start-up before any warp runs.
extern const double DegreesToRadians;

}  // namespace warp
