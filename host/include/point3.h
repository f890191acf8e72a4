// A point or vector in space. Matrices act on it as a row vector (see matrix3.h).
#pragma once

#include <cmath>
#include <type_traits>

#include "hostapi.h"

// Holds three float coordinates, zero by default, with the arithmetic for positions and directions
// alike. Multiplying by a number scales a point, multiplying by another point works per
// coordinate, and the scalar and vector products are the free functions DotProd and CrossProd.
class HOST_API Point3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Point3() = default;
    // Any mix of arithmetic coordinates, as callers write them (Point3(0, 0, 1.5f)).
    template <typename X, typename Y, typename Z>
        requires std::is_arithmetic_v<X> && std::is_arithmetic_v<Y> && std::is_arithmetic_v<Z>
    constexpr Point3(X px, Y py, Z pz)
        : x(static_cast<float>(px)), y(static_cast<float>(py)), z(static_cast<float>(pz)) {}

    // Indexes 0 and 1 are x and y; any other index, a negative one included, gives z.
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    constexpr Point3 operator-() const { return {-x, -y, -z}; }
    constexpr Point3 operator+(const Point3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    constexpr Point3 operator-(const Point3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    // Component-wise product.
    constexpr Point3 operator*(const Point3& p) const { return {x * p.x, y * p.y, z * p.z}; }
    constexpr Point3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr Point3 operator/(float f) const { return {x / f, y / f, z / f}; }
    Point3& operator+=(const Point3& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3& operator-=(const Point3& p) { x -= p.x; y -= p.y; z -= p.z; return *this; }
    Point3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    // The divisor is passed by value, so p /= p.x divides all three coordinates by the old x. It
    // is not checked for zero.
    Point3& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    // Compares the coordinates exactly, with no tolerance, so points that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Point3& p) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where only the order of lengths matters: (1, 2, 2) gives 9 here and 3
    // from Length.
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
};

inline constexpr Point3 operator*(float f, const Point3& p) { return p * f; }
inline constexpr float DotProd(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Point3 CrossProd(const Point3& a, const Point3& b) {
    // The result is perpendicular to both, and the order sets its sign: (1, 0, 0) with (0, 1, 0)
    // gives (0, 0, 1), swapped (0, 0, -1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Point3& p) { return p.Length(); }

// A zero-length vector stays zero.
inline Point3 Normalize(const Point3& p) {
    float l = p.Length();
    return l == 0.0f ? p : p / l;
}
