// Rotations as unit quaternions (x, y, z the vector part, w the scalar) and as angle and axis.
// A quaternion and the matrix it makes turn points the same way as RotAngleAxisMatrix.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"

class AngAxis;

class HOST_API Quat {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
    explicit Quat(const AngAxis& aa);
    // The rotation part of a matrix whose axes are orthonormal.
    explicit Quat(const Matrix3& m);

    void Identity() { *this = Quat(); }
    bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    void Normalize();
    Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Inverse() const;

    // q1 * q2 rotates by q1 first, then by q2, as the matrices do.
    Quat operator*(const Quat& q) const;
    Quat& operator*=(const Quat& q) { return *this = *this * q; }
    // p / q is the rotation that follows q to make p: q * (p / q) equals p.
    Quat operator/(const Quat& q) const;
    constexpr bool operator==(const Quat& q) const = default;

    void MakeMatrix(Matrix3& m) const;
};

class HOST_API AngAxis {
public:
    Point3 axis{0.0f, 0.0f, 1.0f};
    float angle = 0.0f;

    AngAxis() = default;
    AngAxis(const Point3& a, float ang) : axis(a), angle(ang) {}
    explicit AngAxis(const Quat& q);
};

HOST_API float QuatDotProd(const Quat& a, const Quat& b);
// Euler angles in radians, turned about X first, then Y, then Z (the matrix
// RotateXMatrix(a[0]) * RotateYMatrix(a[1]) * RotateZMatrix(a[2])); the second angle lies in
// -pi/2..pi/2.
HOST_API void QuatToEuler(const Quat& q, float* angles);
HOST_API void EulerToQuat(const float* angles, Quat& q);
// Spherical interpolation along the shorter arc, u from 0 (a) to 1 (b).
HOST_API Quat Slerp(const Quat& a, const Quat& b, float u);
