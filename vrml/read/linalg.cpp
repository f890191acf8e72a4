/*
 * Carries out the kit's matrix, quaternion, angle-axis and plane arithmetic. A matrix is built by
 * a setter or changed in place, and each such step also updates its type tag, mostly through
 * Product and the tag table. Times, Invert, TransformPoint and TransformVector then read the tag
 * to skip work, so a tag that claims less than the matrix holds gives wrong results. Rotations
 * about a free axis are composed from the single-axis ones, and the way back to an angle and axis
 * runs from matrix to quaternion to CyAngAxis.
 */
#include "linalg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cyprintf.h"
#include "matrix3.h"
#include "point3.h"
#include "resload.h"

using T = CyMatrixType;

namespace {

// The limit for vector and quaternion lengths and for the ray test; kThreshold is the coarser one
// for axis components, normals and pivots.
constexpr double kTiny = 1e-6;
constexpr double kThreshold = 0.001;

// Rounding can push a computed cosine just past 1, for which acos returns NaN.
double Clamped(double c)
{
    return std::clamp(c, -1.0, 1.0);
}

}  // namespace

const CyVec3 CyXAxis(1.0, 0.0, 0.0);
const CyVec3 CyYAxis(0.0, 1.0, 0.0);
const CyVec3 CyZAxis(0.0, 0.0, 1.0);

// Indexed by the numeric values of CyMatrixType, so the enum and this table must change together.
// For example, rotate (2) with trans (1) gives 4, rigid, and scale (3) with rigid (4) gives 5,
// uniform.
const int CyMatrixTypeProduct[7][7] = {
    {0, 1, 2, 3, 4, 5, 6}, {1, 1, 4, 5, 4, 5, 6}, {2, 4, 2, 5, 4, 5, 6}, {3, 5, 5, 3, 5, 5, 6},
    {4, 4, 4, 5, 4, 5, 6}, {5, 5, 5, 5, 5, 5, 6}, {6, 6, 6, 6, 6, 6, 6},
};

CyMatrixType Product(CyMatrixType a, CyMatrixType b)
{
    const int i = std::min(static_cast<int>(a), 6);
    const int j = std::min(static_cast<int>(b), 6);
    return static_cast<CyMatrixType>(CyMatrixTypeProduct[i][j]);
}

const char* CyMatrixTypeName(CyMatrixType type)
{
    static const char* const names[] = {"ident", "trans", "rotate", "scale", "rigid", "uniform", "general"};
    return names[std::min(static_cast<int>(type), 6)];
}

CyVec3& CyVec3::ScaleBy(double s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

void CyVec3::Add(const CyVec3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
}

void CyVec3::Subtract(const CyVec3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

double CyVec3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

CyVec3& CyVec3::Normalize()
{
    NormalizeLength();
    return *this;
}

// Returns the length from before the division, so a caller can tell from a result below 1e-6 that
// the vector was left unscaled.
double CyVec3::NormalizeLength()
{
    const double length = Length();
    if (length >= kTiny) {
        x /= length;
        y /= length;
        z /= length;
    }
    return length;
}

CyVec3 ScaledVec(double s, const CyVec3& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

CyVec3 ScaledVec(const CyVec3& v, double s)
{
    return ScaledVec(s, v);
}

void CyMatrix::SetIdentity()
{
    std::memset(m, 0, sizeof m);
    m[0][0] = m[1][1] = m[2][2] = 1.0;
    type = T::ident;
}

// A positive angle turns +Y towards +Z. SetIdentity comes first because it clears the translation
// and the cells that are not written below.
void CyMatrix::SetRotationX(double degrees)
{
    SetIdentity();
    const double a = degrees * kCyDegToRad;
    m[1][1] = m[2][2] = std::cos(a);
    m[2][1] = std::sin(a);
    m[1][2] = -std::sin(a);
    type = T::rotate;
}

// A positive angle turns +Z towards +X, which is why the signs of the two sines are swapped
// against the X and Z versions.
void CyMatrix::SetRotationY(double degrees)
{
    SetIdentity();
    const double a = degrees * kCyDegToRad;
    m[0][0] = m[2][2] = std::cos(a);
    m[0][2] = std::sin(a);
    m[2][0] = -std::sin(a);
    type = T::rotate;
}

void CyMatrix::SetRotationZ(double degrees)
{
    SetIdentity();
    const double a = degrees * kCyDegToRad;
    m[0][0] = m[1][1] = std::cos(a);
    m[1][0] = std::sin(a);
    m[0][1] = -std::sin(a);
    type = T::rotate;
}

// Turns the axis onto +Z, rotates about Z and turns back.
void CyMatrix::RotVec(const CyVec3& axis, double degrees)
{
    // An axis that lies along a coordinate axis takes the direct rotation, with the angle negated
    // for the negative direction. A zero axis meets the first test and so rotates about Z.
    const double ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
    if (ax < kThreshold && ay < kThreshold) {
        SetRotationZ(axis.z >= 0.0 ? degrees : -degrees);
        return;
    }
    if (ay < kThreshold && az < kThreshold) {
        SetRotationX(axis.x >= 0.0 ? degrees : -degrees);
        return;
    }
    if (ax < kThreshold && az < kThreshold) {
        SetRotationY(axis.y >= 0.0 ? degrees : -degrees);
        return;
    }
    // The axis projected onto the XZ plane; its angle to +Z is the turn about Y that brings the
    // axis into the YZ plane.
    const CyVec3 s(axis.x, 0.0, axis.z);
    // Written so that a NaN length fails too.
    if (!(s.Length() >= kThreshold)) {
        CyFprintf(stderr, "%s", LoadResText(IDS_ROTVEC_MAGNITUDE));
        return;
    }
    // acos gives no sign, so it comes from axis.x: an axis of (1, 1, 1) has its projection 45
    // degrees from +Z and needs a turn of -45 about Y.
    double a1 = std::acos(Clamped(s.Dot(CyZAxis) / s.Length())) * kCyRadToDeg;
    a1 = axis.x >= 0.0 ? -a1 : a1;
    CyMatrix a;
    a.SetRotationY(a1);
    const CyVec3 s2 = a.TransformVector(axis);
    if (!(s2.Length() >= kThreshold)) {
        CyFprintf(stderr, "%s", LoadResText(IDS_ROTVEC_MAGNITUDE));
        return;
    }
    double a2 = std::acos(Clamped(s2.Dot(CyZAxis) / s2.Length())) * kCyRadToDeg;
    if (s2.y < 0.0)
        a2 = -a2;
    // From here a takes the axis onto +Z. The inverse must be taken before the wanted rotation is
    // multiplied into a, since b has to undo the alignment alone.
    a.PreRotateX(a2);
    const CyMatrix b = a.Inverse();
    a.PreRotateZ(degrees);
    *this = b.Times(a);
    type = T::rotate;
}

void CyMatrix::SetRotation(const CyAngAxis& rotation)
{
    RotVec(rotation.axis, rotation.angle);
}

void CyMatrix::SetUniformScale(double s)
{
    SetIdentity();
    m[0][0] = m[1][1] = m[2][2] = s;
    type = T::scale;
}

// Places a camera frame at the eye with +Z pointing away from the target, so the view runs along
// -Z. Eye (0, 0, 10), target at the origin and up (0, 1, 0) give the identity axes. The up vector
// must not be parallel to the line of sight, because their cross product is the X axis.
void CyMatrix::LookAt(const CyVec3& eye, const CyVec3& target, const CyVec3& up)
{
    CyVec3 z = eye.Minus(target);
    z.Normalize();
    CyVec3 x = up.Cross(z);
    x.Normalize();
    const CyVec3 y = z.Cross(x);
    SetColumn(0, x.x, x.y, x.z);
    SetColumn(1, y.x, y.y, y.z);
    SetColumn(2, z.x, z.y, z.z);
    SetColumn(3, eye.x, eye.y, eye.z);
    type = T::rigid;
}

// Leaves the tag alone; each caller sets it afterwards.
void CyMatrix::SetColumn(int column, double x, double y, double z)
{
    m[0][column] = x;
    m[1][column] = y;
    m[2][column] = z;
}

// A position outside the 3 by 4 cells is ignored. Writing a translation cell only adds a
// translation to the tag, while any other cell may break the rotation or scale, so the tag drops
// to general.
void CyMatrix::SetElement(int row, int column, double value)
{
    if (row < 0 || row > 2 || column < 0 || column > 3)
        return;
    m[row][column] = value;
    type = column == 3 ? Product(type, T::trans) : T::general;
}

// Nothing checks that the new axis is of unit length or perpendicular to the others, so the tag
// has to be general.
void CyMatrix::SetXAxis(double x, double y, double z)
{
    SetColumn(0, x, y, z);
    type = T::general;
}

void CyMatrix::SetYAxis(double x, double y, double z)
{
    SetColumn(1, x, y, z);
    type = T::general;
}

void CyMatrix::SetZAxis(double x, double y, double z)
{
    SetColumn(2, x, y, z);
    type = T::general;
}

void CyMatrix::SetTranslation(double x, double y, double z)
{
    SetColumn(3, x, y, z);
    type = Product(type, T::trans);
}

void CyMatrix::Translate(double dx, double dy, double dz)
{
    m[0][3] += dx;
    m[1][3] += dy;
    m[2][3] += dz;
    type = Product(type, T::trans);
}

// Multiplies a rotation about X on the left, so the translation column turns with the rest. Both
// old values are read before either row is written, as each new value needs both.
void CyMatrix::PreRotateX(double degrees)
{
    const double a = degrees * kCyDegToRad, c = std::cos(a), s = std::sin(a);
    for (int col = 0; col < 4; ++col) {
        const double r1 = m[1][col], r2 = m[2][col];
        m[1][col] = c * r1 - s * r2;
        m[2][col] = s * r1 + c * r2;
    }
    type = Product(type, T::rotate);
}

void CyMatrix::PreRotateZ(double degrees)
{
    const double a = degrees * kCyDegToRad, c = std::cos(a), s = std::sin(a);
    for (int col = 0; col < 4; ++col) {
        const double r0 = m[0][col], r1 = m[1][col];
        m[0][col] = c * r0 - s * r1;
        m[1][col] = s * r0 + c * r1;
    }
    type = Product(type, T::rotate);
}

// Multiplies a uniform scale on the right: the axes grow, but the translation stays as it is.
void CyMatrix::PostScale(double s)
{
    if (s == 1.0)
        return;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] *= s;
    type = Product(type, T::scale);
}

// The result applies b first and then this matrix. It is built apart from both operands, so
// Compose may assign it back to the left one.
CyMatrix CyMatrix::Times(const CyMatrix& b) const
{
    if (type == T::ident)
        return b;
    if (b.type == T::ident)
        return *this;
    CyMatrix result;
    if (type == T::trans) {
        result = b;
        for (int r = 0; r < 3; ++r)
            result.m[r][3] += m[r][3];
        result.type = Product(T::trans, b.type);
        return result;
    }
    // With b a pure translation the axes stay those of this matrix, and only b's offset has to be
    // carried through them.
    if (b.type == T::trans) {
        result = *this;
        for (int r = 0; r < 3; ++r)
            result.m[r][3] = m[r][0] * b.m[0][3] + m[r][1] * b.m[1][3] + m[r][2] * b.m[2][3] + m[r][3];
        result.type = Product(type, T::trans);
        return result;
    }
    // The implied last row of b is 0 0 0 1, so this matrix's own translation adds to column 3
    // alone.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c];
        result.m[r][3] += m[r][3];
    }
    result.type = Product(type, b.type);
    return result;
}

// The inverse of a rotation is its transpose, and the new translation is the old one turned by
// that transpose and negated. For a uniform scale s the transpose is too large by s squared, which
// Invert divides out.
void CyMatrix::InvertRigid()
{
    CyMatrix inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse.m[r][c] = m[c][r];
    for (int r = 0; r < 3; ++r)
        inverse.m[r][3] = -(inverse.m[r][0] * m[0][3] + inverse.m[r][1] * m[1][3] + inverse.m[r][2] * m[2][3]);
    // The assignment would bring in the ident tag of the fresh matrix; the inverse is of the same
    // kind as the original.
    const CyMatrixType tag = type;
    *this = inverse;
    type = tag;
}

// Gauss-Jordan on the 4 x 4 matrix with the implied last row, threshold 0.001 throughout.
void CyMatrix::InvertGeneral()
{
    // The left half holds the matrix and the right half the identity, which the row operations
    // turn into the inverse. Since m is written only at the end, an early return leaves it
    // untouched.
    double a[4][8] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m[r][c];
    a[3][3] = 1.0;
    for (int r = 0; r < 4; ++r)
        a[r][4 + r] = 1.0;
    for (int k = 0; k < 4; ++k) {
        // A pivot below 0.001 is replaced by swapping in the first lower row with a usable value
        // in this column; with no such row the matrix counts as singular.
        if (std::fabs(a[k][k]) < kThreshold) {
            int swap = -1;
            for (int r = k + 1; r < 4 && swap < 0; ++r)
                if (std::fabs(a[r][k]) >= kThreshold)
                    swap = r;
            if (swap < 0)
                return;
            for (int c = 0; c < 8; ++c)
                std::swap(a[k][c], a[swap][c]);
        }
        if (std::fabs(a[k][k] - 1.0) >= kThreshold) {
            const double f = 1.0 / a[k][k];
            // Starts right of the pivot column, whose value is set directly below.
            for (int c = k + 1; c < 8; ++c)
                a[k][c] *= f;
        }
        a[k][k] = 1.0;
        for (int j = 0; j < 4; ++j) {
            if (j == k || std::fabs(a[j][k]) < kThreshold)
                continue;
            const double f = a[j][k];
            for (int c = k + 1; c < 8; ++c)
                a[j][c] -= f * a[k][c];
            a[j][k] = 0.0;
            // A row whose left half has vanished depends on the other rows, so there is no
            // inverse.
            if (std::fabs(a[j][0]) < kThreshold && std::fabs(a[j][1]) < kThreshold &&
                std::fabs(a[j][2]) < kThreshold && std::fabs(a[j][3]) < kThreshold)
                return;
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = a[r][4 + c];
}

void CyMatrix::Invert()
{
    switch (type) {
    case T::ident:
        return;
    case T::trans:
    case T::rotate:
    case T::rigid:
        InvertRigid();
        return;
    case T::scale:
    case T::uniform: {
        // The squared length of the first row equals the square of the scale. For a pure scale of
        // 2 it is 4, and the transposed 2 divided by 4 gives 0.5.
        const double s2 = m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2];
        InvertRigid();
        if (s2 == 0.0)
            return;
        for (auto& row : m)
            for (double& e : row)
                e /= s2;
        return;
    }
    default:
        InvertGeneral();
    }
}

CyMatrix CyMatrix::Inverse() const
{
    CyMatrix copy = *this;
    copy.Invert();
    return copy;
}

// A direction has no position, so the translation column plays no part, and a pure translation
// returns the vector unchanged.
CyVec3 CyMatrix::TransformVector(const CyVec3& v) const
{
    if (type == T::ident || type == T::trans)
        return v;
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

CyVec3 CyMatrix::TransformPoint(const CyVec3& p) const
{
    switch (type) {
    case T::ident:
        return p;
    case T::trans:
        return {p.x + m[0][3], p.y + m[1][3], p.z + m[2][3]};
    case T::rotate:
    case T::scale:
        return TransformVector(p);
    default:
        return TransformVector(p).Plus(CyVec3(m[0][3], m[1][3], m[2][3]));
    }
}

// Writes four log entries, the kind of transform and then one for each row.
void CyMatrix::Print() const
{
    CyPrintf("%s\n", CyMatrixTypeName(type));
    for (const auto& row : m)
        CyPrintf("\t%+f\t%+f\t%+f\t%+f\n", row[0], row[1], row[2], row[3]);
}

void CyQuat::Normalize()
{
    const double length = std::sqrt(w * w + v.x * v.x + v.y * v.y + v.z * v.z);
    if (length < kTiny)
        return;
    w /= length;
    v.x /= length;
    v.y /= length;
    v.z /= length;
}

void CyQuat::FromMatrix(const CyMatrix& matrix)
{
    CyMatrix c = matrix;
    const double sum = matrix.m[0][0] * matrix.m[0][0] + matrix.m[0][1] * matrix.m[0][1] + matrix.m[0][2] * matrix.m[0][2];
    if (sum - 1.0 > kTiny)
        c.PostScale(1.0 / std::sqrt(sum));
    // For a rotation matrix this is the square of w. A quarter turn about Z has a trace of 1, so f
    // is 0.5, w is about 0.707 and the z component is 2 / (4 * 0.707), again 0.707.
    const double f = (c.m[0][0] + c.m[1][1] + c.m[2][2] + 1.0) * 0.25;
    if (f > kTiny) {
        w = std::sqrt(f);
        v.Set((c.m[2][1] - c.m[1][2]) / (4 * w), (c.m[0][2] - c.m[2][0]) / (4 * w), (c.m[1][0] - c.m[0][1]) / (4 * w));
        return;
    }
    // w is practically zero, a half turn, and the division by w above is not possible. The
    // components come from the diagonal instead, trying x, then y, then z, so that the divisor is
    // never near zero.
    w = 0.0;
    const double g = -0.5 * (c.m[1][1] + c.m[2][2]);
    if (g > kTiny) {
        const double x = std::sqrt(g);
        v.Set(x, c.m[1][0] / (2 * x), c.m[2][0] / (2 * x));
        return;
    }
    const double h = 0.5 * (1.0 - c.m[2][2]);
    if (h > kTiny) {
        const double y = std::sqrt(h);
        v.Set(0.0, y, c.m[2][1] / (2 * y));
        return;
    }
    v.Set(0.0, 0.0, 1.0);
}

void CyAngAxis::FromQuat(const CyQuat& q)
{
    CyQuat copy = q;
    copy.Normalize();
    // The factor is twice the number of degrees in a radian, because w is the cosine of half the
    // angle: 0.7071 gives 90 degrees.
    angle = std::acos(Clamped(copy.w)) * 114.59155902616465;
    axis = copy.Vector();
    // No rotation leaves a zero vector, and any axis would then do; X is used.
    if (axis.NormalizeLength() < kTiny)
        axis = CyXAxis;
}

void CyAngAxis::FromMatrix(const CyMatrix& m)
{
    CyQuat q;
    q.FromMatrix(m);
    FromQuat(q);
}

void CyPlane::Set(const CyVec3& p, const CyVec3& normal)
{
    point = p;
    n = normal;
    n.Normalize();
    // Two directions in the plane at right angles to each other. Both are as long as the part of n
    // in the XY plane, and so not of unit length in general. A normal along Z has no such part and
    // takes the X and Y axes.
    if (std::fabs(n.x) >= kThreshold || std::fabs(n.y) >= kThreshold) {
        u.Set(-n.y, n.x, 0.0);
        v = n.Cross(u);
    } else {
        u.Set(1.0, 0.0, 0.0);
        v.Set(0.0, 1.0, 0.0);
    }
    // Makes n.Dot(p) + d zero for each point p of the plane.
    d = -n.Dot(point);
}

int CyPlane::IntersectRay(const CyVec3& origin, const CyVec3& direction, CyVec3& hit) const
{
    CyVec3 dir = direction;
    dir.Normalize();
    const double b = n.Dot(dir);
    if (b > -kTiny && b < kTiny)
        return 0;
    // With dir of unit length t is the distance to the hit. For the plane z = 0, an origin of (0,
    // 0, 5) and a direction of (0, 0, -2), b is -1 and t is 5.
    const double t = -(n.Dot(origin) + d) / b;
    if (t < 0.0)
        return 0;
    hit = origin.Plus(ScaledVec(t, dir));
    return 1;
}

void ToHostMatrix(const CyMatrix& m, Matrix3& out)
{
    for (int i = 0; i < 4; ++i)
        out.SetRow(i, Point3(static_cast<float>(m.m[0][i]), static_cast<float>(m.m[1][i]), static_cast<float>(m.m[2][i])));
}
