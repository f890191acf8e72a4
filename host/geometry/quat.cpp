/*
 * Converts rotations between quaternions, axis and angle, matrices and three Euler angles, and
 * composes and blends them. Products follow the matrix order, so a * b turns by a first. The Euler
 * functions go through matrices: angles become three matrix factors and then a quaternion, and the
 * way back reads single matrix elements. A quaternion and its negation mean the same turn, which
 * Slerp has to allow for.
 */
#include "quat.h"

#include <algorithm>
#include <cmath>

Quat::Quat(const AngAxis& aa) {
    Point3 a = ::Normalize(aa.axis);
    float s = std::sin(aa.angle / 2.0f);
    *this = Quat(a.x * s, a.y * s, a.z * s, std::cos(aa.angle / 2.0f));
}

Quat::Quat(const Matrix3& m) {
    // m is the row-vector form, the transpose of the usual rotation matrix.
    auto r = [&m](int i, int j) { return m[j][i]; };
    float trace = r(0, 0) + r(1, 1) + r(2, 2);
    // The branches keep the root's argument at about 1 or more for a rotation, so dividing by s
    // stays accurate. For the identity the trace is 3, s is 0.25 and w is 1.
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        *this = Quat((r(2, 1) - r(1, 2)) * s, (r(0, 2) - r(2, 0)) * s, (r(1, 0) - r(0, 1)) * s, 0.25f / s);
    } else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
        float s = 2.0f * std::sqrt(1.0f + r(0, 0) - r(1, 1) - r(2, 2));
        *this = Quat(0.25f * s, (r(0, 1) + r(1, 0)) / s, (r(0, 2) + r(2, 0)) / s, (r(2, 1) - r(1, 2)) / s);
    } else if (r(1, 1) > r(2, 2)) {
        float s = 2.0f * std::sqrt(1.0f + r(1, 1) - r(0, 0) - r(2, 2));
        *this = Quat((r(0, 1) + r(1, 0)) / s, 0.25f * s, (r(1, 2) + r(2, 1)) / s, (r(0, 2) - r(2, 0)) / s);
    } else {
        // A half turn about z has trace -1 and lands here: s is 4, z becomes 1 and w 0.
        float s = 2.0f * std::sqrt(1.0f + r(2, 2) - r(0, 0) - r(1, 1));
        *this = Quat((r(0, 2) + r(2, 0)) / s, (r(1, 2) + r(2, 1)) / s, 0.25f * s, (r(1, 0) - r(0, 1)) / s);
    }
    Normalize();
}

void Quat::Normalize() {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l == 0.0f) {
        Identity();
        return;
    }
    x /= l;
    y /= l;
    z /= l;
    w /= l;
}

Quat Quat::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f)
        return Quat();
    // Dividing by the squared length makes this hold for quaternions that are not unit: length 2
    // inverts to length 0.5.
    return Quat(-x / n, -y / n, -z / n, w / n);
}

Quat Quat::operator*(const Quat& q) const {
    // The Hamilton product q * this: this rotation first, then q.
    const Quat& a = q;
    const Quat& b = *this;
    return Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The quotient is what must follow the divisor: b * (a / b) gives a.
Quat Quat::operator/(const Quat& q) const { return q.Inverse() * *this; }

// The entries assume a unit quaternion, which is why QuatToEuler normalizes its copy before
// calling this.
void Quat::MakeMatrix(Matrix3& m) const {
    m = Matrix3(Point3(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)),
                Point3(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)),
                Point3(2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)), Point3());
    m.SetFlags(MatrixTranslationIdentity | MatrixScaleIdentity);
}

AngAxis::AngAxis(const Quat& q) {
    Quat n = q;
    n.Normalize();
    // Rounding can leave w just past 1, where acos would return NaN. The angle comes out between 0
    // and two pi.
    angle = 2.0f * std::acos(std::clamp(n.w, -1.0f, 1.0f));
    float s = std::sqrt(std::max(0.0f, 1.0f - n.w * n.w));
    // s is the sine of half the angle. Near zero the axis is undefined, so z stands in and the
    // division is avoided.
    axis = s < 1e-6f ? Point3(0.0f, 0.0f, 1.0f) : Point3(n.x / s, n.y / s, n.z / s);
}

float QuatDotProd(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Slerp(const Quat& a, const Quat& b, float u) {
    Quat end = b;
    float cosom = QuatDotProd(a, b);
    // A negative dot product means the negated end, which is the same turn, lies nearer; using it
    // blends along the shorter way.
    if (cosom < 0.0f) {
        cosom = -cosom;
        end = Quat(-b.x, -b.y, -b.z, -b.w);
    }
    float ka = 1.0f - u, kb = u;
    // For nearly equal ends sinom approaches 0, so the linear weights stay and the final Normalize
    // restores the length.
    if (cosom < 0.9999f) {
        float om = std::acos(cosom), sinom = std::sin(om);
        ka = std::sin((1.0f - u) * om) / sinom;
        kb = std::sin(u * om) / sinom;
    }
    Quat r(ka * a.x + kb * end.x, ka * a.y + kb * end.y, ka * a.z + kb * end.z, ka * a.w + kb * end.w);
    r.Normalize();
    return r;
}

void QuatToEuler(const Quat& q, float* angles) {
    Quat unit = q;
    unit.Normalize();
    Matrix3 m;
    unit.MakeMatrix(m);
    // In the product X * Y * Z this element is minus the sine of the middle angle; rounding must
    // not carry it outside asin's range.
    float s = std::clamp(-m[0].z, -1.0f, 1.0f);
    angles[1] = std::asin(s);
    if (std::fabs(s) < 0.99999f) {
        angles[0] = std::atan2(m[1].z, m[2].z);
        angles[2] = std::atan2(m[0].y, m[0].x);
    } else {
        // Gimbal lock: the first and last turns share one axis; all of it goes to the first.
        angles[0] = std::atan2(-m[2].y, m[1].y);
        angles[2] = 0.0f;
    }
}

void EulerToQuat(const float* angles, Quat& q) {
    q = Quat(RotateXMatrix(angles[0]) * RotateYMatrix(angles[1]) * RotateZMatrix(angles[2]));
}
