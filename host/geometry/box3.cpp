/*
 * Maintains an axis-aligned box grown from points and other boxes. An empty box is stored
 * inverted, minimum above maximum, so the first point added becomes both corners without a special
 * case. Moving and resizing skip an empty box, since arithmetic on its extreme corners has no
 * meaning.
 */
#include "box3.h"

#include <algorithm>
#include <cfloat>

Box3::Box3(const Point3& a, const Point3& b) {
    Init();
    *this += a;
    *this += b;
}

void Box3::Init() {
    pmin = Point3(FLT_MAX, FLT_MAX, FLT_MAX);
    pmax = Point3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

bool Box3::IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }

// Bits 0, 1 and 2 of i pick the maximum of x, y and z: corner 5 is (max x, min y, max z).
Point3 Box3::operator[](int i) const {
    return Point3((i & 1) ? pmax.x : pmin.x, (i & 2) ? pmax.y : pmin.y, (i & 4) ? pmax.z : pmin.z);
}

Box3& Box3::operator+=(const Point3& p) {
    for (int a = 0; a < 3; ++a) {
        pmin[a] = std::min(pmin[a], p[a]);
        pmax[a] = std::max(pmax[a], p[a]);
    }
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    if (!b.IsEmpty()) {
        *this += b.pmin;
        *this += b.pmax;
    }
    return *this;
}

// After a rotation a different corner may be the extreme one, so all eight are transformed and
// enclosed; the result can be larger than the turned box.
Box3 Box3::operator*(const Matrix3& m) const {
    Box3 r;
    if (!IsEmpty())
        for (int i = 0; i < 8; ++i)
            r += (*this)[i] * m;
    return r;
}

void Box3::Translate(const Point3& p) {
    if (IsEmpty())
        return;
    pmin += p;
    pmax += p;
}

void Box3::EnlargeBy(float s) {
    if (IsEmpty())
        return;
    // A negative s shrinks the box, and one beyond half a side leaves it empty.
    pmin -= Point3(s, s, s);
    pmax += Point3(s, s, s);
}

void Box3::Scale(float s) {
    if (IsEmpty())
        return;
    Point3 c = Center(), h = Width() * (s / 2.0f);
    pmin = c - h;
    pmax = c + h;
}

bool Box3::Contains(const Point3& p) const {
    return !IsEmpty() && pmin.x <= p.x && p.x <= pmax.x && pmin.y <= p.y && p.y <= pmax.y &&
           pmin.z <= p.z && p.z <= pmax.z;
}

bool Box3::Contains(const Box3& b) const { return !b.IsEmpty() && Contains(b.pmin) && Contains(b.pmax); }
