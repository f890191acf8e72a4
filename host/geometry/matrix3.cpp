/*
 * Builds, combines and inverts affine transforms kept as four rows: the images of the x, y and z
 * axes, then the translation. Points are row vectors, so A * B applies A first. Translate, Scale
 * and the Rotate methods therefore append a step by multiplying on the right, while their Pre
 * forms put one in front by multiplying on the left. A flags word travels with the rows and
 * records which parts are known to be identity; a cleared bit means unknown, so code that writes
 * rows must also adjust the flags.
 */
#include "matrix3.h"

#include <cmath>

Matrix3::Matrix3() { IdentityMatrix(); }

// Flags start at 0 whatever the rows hold; a caller that knows a part is identity sets the bits
// afterwards, as ScaleMatrix and Rotation do.
Matrix3::Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3)
    : rows{row0, row1, row2, row3}, flags(0) {}

void Matrix3::IdentityMatrix() {
    rows[0] = Point3(1, 0, 0);
    rows[1] = Point3(0, 1, 0);
    rows[2] = Point3(0, 0, 1);
    rows[3] = Point3(0, 0, 0);
    flags = MatrixIdentity;
}

void Matrix3::Zero() {
    for (Point3& r : rows)
        r = Point3();
    flags = 0;
}

// Compares the rows exactly and ignores the flags, so a matrix can be the identity while its flags
// are 0.
bool Matrix3::IsIdentity() const { return *this == Matrix3(); }

void Matrix3::SetRow(int row, const Point3& p) {
    rows[row] = p;
    // An axis row can carry both turn and scale, so writing one clears both bits; row 3 affects
    // the translation bit alone.
    flags &= row == 3 ? ~MatrixTranslationIdentity : ~(MatrixRotationIdentity | MatrixScaleIdentity);
}

void Matrix3::SetTrans(const Point3& p) { SetRow(3, p); }

void Matrix3::NoTrans() {
    rows[3] = Point3();
    flags |= MatrixTranslationIdentity;
}

void Matrix3::NoScale() {
    // Going through SetRow clears the rotation and scale bits even when the axes already had unit
    // length.
    for (int i = 0; i < 3; ++i)
        SetRow(i, Normalize(rows[i]));
}

Matrix3 Matrix3::operator*(const Matrix3& m) const {
    Matrix3 r;
    for (int i = 0; i < 4; ++i) {
        const Point3& a = rows[i];
        // Axis rows pass through m as directions. Row 3 is a point, so it also picks up m's own
        // translation below.
        r.rows[i] = m.rows[0] * a.x + m.rows[1] * a.y + m.rows[2] * a.z;
        if (i == 3)
            r.rows[i] += m.rows[3];
    }
    // A part counts as identity in the product only if both factors say so: a move times a turn
    // keeps just the scale bit.
    r.flags = flags & m.flags;
    return r;
}

Matrix3& Matrix3::operator*=(const Matrix3& m) { return *this = *this * m; }

bool Matrix3::operator==(const Matrix3& m) const {
    for (int i = 0; i < 4; ++i)
        if (!(rows[i] == m.rows[i]))
            return false;
    return true;
}

void Matrix3::Translate(const Point3& p) { *this = *this * TransMatrix(p); }
void Matrix3::RotateX(float angle) { *this = *this * RotateXMatrix(angle); }
void Matrix3::RotateY(float angle) { *this = *this * RotateYMatrix(angle); }
void Matrix3::RotateZ(float angle) { *this = *this * RotateZMatrix(angle); }
void Matrix3::Scale(const Point3& s) { *this = *this * ScaleMatrix(s); }
void Matrix3::PreTranslate(const Point3& p) { *this = TransMatrix(p) * *this; }
void Matrix3::PreRotateX(float angle) { *this = RotateXMatrix(angle) * *this; }
void Matrix3::PreRotateY(float angle) { *this = RotateYMatrix(angle) * *this; }
void Matrix3::PreRotateZ(float angle) { *this = RotateZMatrix(angle) * *this; }
void Matrix3::PreScale(const Point3& s) { *this = ScaleMatrix(s) * *this; }

// Works in double because the triple products leave the float range early: axes of length 1e20
// already give 1e60.
static double Determinant(const Point3 r[3]) {
    return double(r[0].x) * (double(r[1].y) * r[2].z - double(r[1].z) * r[2].y) -
           double(r[0].y) * (double(r[1].x) * r[2].z - double(r[1].z) * r[2].x) +
           double(r[0].z) * (double(r[1].x) * r[2].y - double(r[1].y) * r[2].x);
}

bool Matrix3::IsSingular() const { return Determinant(rows) == 0.0; }

Matrix3 Matrix3::Inverse() const {
    double det = Determinant(rows);
    // A singular matrix has no inverse; callers get the identity and must ask IsSingular to tell
    // the cases apart.
    if (det == 0.0)
        return Matrix3();
    const Point3* r = rows;
    double inv[3][3] = {
        {double(r[1].y) * r[2].z - double(r[1].z) * r[2].y, double(r[0].z) * r[2].y - double(r[0].y) * r[2].z,
         double(r[0].y) * r[1].z - double(r[0].z) * r[1].y},
        {double(r[1].z) * r[2].x - double(r[1].x) * r[2].z, double(r[0].x) * r[2].z - double(r[0].z) * r[2].x,
         double(r[0].z) * r[1].x - double(r[0].x) * r[1].z},
        {double(r[1].x) * r[2].y - double(r[1].y) * r[2].x, double(r[0].y) * r[2].x - double(r[0].x) * r[2].y,
         double(r[0].x) * r[1].y - double(r[0].y) * r[1].x},
    };
    Matrix3 m;
    // inv holds the cofactors already transposed, so dividing by det finishes the 3x3 part. For a
    // scale of (2, 4, 5), det is 40 and inv[0][0] is 20, which gives 0.5.
    for (int i = 0; i < 3; ++i)
        m.rows[i] = Point3(inv[i][0] / det, inv[i][1] / det, inv[i][2] / det);
    // The translation moves back: t' = -t * A^-1.
    const Point3& t = r[3];
    m.rows[3] = -(m.rows[0] * t.x + m.rows[1] * t.y + m.rows[2] * t.z);
    // Inverting keeps each identity part: a pure turn inverts to a pure turn, a pure move to a
    // pure move.
    m.flags = flags;
    return m;
}

Point3 Matrix3::PointTransform(const Point3& p) const {
    return rows[0] * p.x + rows[1] * p.y + rows[2] * p.z + rows[3];
}

// Leaves out row 3, since a direction has no position to move.
Point3 Matrix3::VectorTransform(const Point3& v) const {
    return rows[0] * v.x + rows[1] * v.y + rows[2] * v.z;
}

Matrix3 TransMatrix(const Point3& p) {
    Matrix3 m;
    m.SetTrans(p);
    return m;
}

Matrix3 ScaleMatrix(const Point3& s) {
    Matrix3 m(Point3(s.x, 0.0f, 0.0f), Point3(0.0f, s.y, 0.0f), Point3(0.0f, 0.0f, s.z), Point3());
    m.SetFlags(MatrixTranslationIdentity | MatrixRotationIdentity);
    return m;
}

static Matrix3 Rotation(const Point3& r0, const Point3& r1, const Point3& r2) {
    Matrix3 m(r0, r1, r2, Point3());
    m.SetFlags(MatrixTranslationIdentity | MatrixScaleIdentity);
    return m;
}

Matrix3 RotateXMatrix(float angle) {
    // Row 1 is where the y axis goes: at a quarter turn (0, c, s) becomes (0, 0, 1), so y turns
    // towards z.
    float c = std::cos(angle), s = std::sin(angle);
    return Rotation(Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, c, s), Point3(0.0f, -s, c));
}

Matrix3 RotateYMatrix(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return Rotation(Point3(c, 0.0f, -s), Point3(0.0f, 1.0f, 0.0f), Point3(s, 0.0f, c));
}

Matrix3 RotateZMatrix(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return Rotation(Point3(c, s, 0.0f), Point3(-s, c, 0.0f), Point3(0.0f, 0.0f, 1.0f));
}

Matrix3 RotAngleAxisMatrix(const Point3& axis, float angle) {
    // The formula needs a unit axis, so an axis of (0, 0, 2) turns exactly as far as (0, 0, 1).
    Point3 a = Normalize(axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    // Rows are the images of the unit axes (Rodrigues' formula, row-vector form).
    return Rotation(Point3(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y),
                    Point3(t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x),
                    Point3(t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c));
}
