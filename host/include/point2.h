// A point or vector in the plane.
#pragma once

#include <cmath>

#include "hostapi.h"

// Holds two float coordinates, zero by default, and does vector arithmetic on them. The plain
// operators return a new point, while the compound assignments change the point in place and
// return it so that they can be chained. The free functions build on the members: Normalize
// divides by what Length returns.
class HOST_API Point2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point2() = default;
    constexpr Point2(float px, float py) : x(px), y(py) {}

    // Index 0 is x and any other index gives y, with no range check, so p[2] also reaches y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Point2 operator-() const { return {-x, -y}; }
    constexpr Point2 operator+(const Point2& p) const { return {x + p.x, y + p.y}; }
    constexpr Point2 operator-(const Point2& p) const { return {x - p.x, y - p.y}; }
    constexpr Point2 operator*(float f) const { return {x * f, y * f}; }
    constexpr Point2 operator/(float f) const { return {x / f, y / f}; }
    Point2& operator+=(const Point2& p) { x += p.x; y += p.y; return *this; }
    Point2& operator-=(const Point2& p) { x -= p.x; y -= p.y; return *this; }
    Point2& operator*=(float f) { x *= f; y *= f; return *this; }
    constexpr bool operator==(const Point2& p) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
};

inline constexpr Point2 operator*(float f, const Point2& p) { return p * f; }
inline constexpr float DotProd(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }
inline float Length(const Point2& p) { return p.Length(); }

// A zero-length vector stays zero.
inline Point2 Normalize(const Point2& p) {
    float l = p.Length();
    // Without the zero test, 0 / 0 would make both coordinates NaN. (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    return l == 0.0f ? p : p / l;
}
