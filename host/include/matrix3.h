// A 4x3 affine transform: rows 0 to 2 are the axes, row 3 the translation. Points are row
// vectors, p' = p * M, so A * B applies A first, then B. Rotations follow the right-hand rule
// (a positive angle turns counter-clockwise looking down the axis towards the origin).
// The flag word records which parts are known to be identity; SetRow, SetTrans and the other
// writers clear the bits they invalidate, so the flags never claim identity wrongly.
#pragma once

#include <cstdint>

#include "hostapi.h"
#include "point3.h"

constexpr uint32_t MatrixTranslationIdentity = 1;
constexpr uint32_t MatrixRotationIdentity = 2;
constexpr uint32_t MatrixScaleIdentity = 4;
constexpr uint32_t MatrixIdentity = MatrixTranslationIdentity | MatrixRotationIdentity | MatrixScaleIdentity;

class HOST_API Matrix3 {
public:
    // The identity.
    Matrix3();
    Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3);

    void IdentityMatrix();
    void Zero();
    bool IsIdentity() const;

    // Rows are written through SetRow and SetTrans only, which keep the flags true.
    const Point3& operator[](int row) const { return rows[row]; }
    Point3 GetRow(int row) const { return rows[row]; }
    void SetRow(int row, const Point3& p);
    Point3 GetTrans() const { return rows[3]; }
    void SetTrans(const Point3& p);
    void NoTrans();
    // Makes the axis rows unit length; a zero row stays zero.
    void NoScale();

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t f) { flags = f; }
    void ClearFlag(uint32_t f) { flags &= ~f; }

    // Each applies its transform after the current one (post-multiplication).
    void Translate(const Point3& p);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    void Scale(const Point3& s);
    // Each applies its transform before the current one (pre-multiplication).
    void PreTranslate(const Point3& p);
    void PreRotateX(float angle);
    void PreRotateY(float angle);
    void PreRotateZ(float angle);
    void PreScale(const Point3& s);

    Matrix3 operator*(const Matrix3& m) const;
    Matrix3& operator*=(const Matrix3& m);
    bool operator==(const Matrix3& m) const;

    // The inverse; a singular matrix gives the identity, so callers never meet a division by 0.
    Matrix3 Inverse() const;
    bool IsSingular() const;

    Point3 PointTransform(const Point3& p) const;
    Point3 VectorTransform(const Point3& v) const;

private:
    Point3 rows[4];
    uint32_t flags;
};

inline Point3 operator*(const Point3& p, const Matrix3& m) { return m.PointTransform(p); }
inline Point3 VectorTransform(const Matrix3& m, const Point3& v) { return m.VectorTransform(v); }
inline Matrix3 Inverse(const Matrix3& m) { return m.Inverse(); }

HOST_API Matrix3 TransMatrix(const Point3& p);
HOST_API Matrix3 ScaleMatrix(const Point3& s);
HOST_API Matrix3 RotateXMatrix(float angle);
HOST_API Matrix3 RotateYMatrix(float angle);
HOST_API Matrix3 RotateZMatrix(float angle);
// Rotation by angle about the axis (normalised first) through the origin.
HOST_API Matrix3 RotAngleAxisMatrix(const Point3& axis, float angle);
