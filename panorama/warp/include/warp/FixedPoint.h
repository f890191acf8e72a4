// Conversions to the engine's fixed point: 16 fraction bits in a signed 64-bit integer, so that a
// coordinate far beyond 32768 (a virtual panorama enlarged for a small pan range) cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>

namespace warp {

constexpr int FixedShift = 16;
constexpr int64_t FixedOne = int64_t{1} << FixedShift;

// Coordinates are clamped to this many pixels before they become fixed point, and NaN counts as
// 0, so that the stepping of any input stays well inside 64 bits.
constexpr double CoordinateLimit = 67108864.0;

inline double SaneCoordinate(double c) {
    return c == c ? std::clamp(c, -CoordinateLimit, CoordinateLimit) : 0.0;
}

// trunc(c * 65536) of a sane coordinate.
inline int64_t ToFixed(double c) {
    return static_cast<int64_t>(c * 65536.0);
}

// trunc(v) of a value that may be out of range or NaN, clamped into +-2^62.
inline int64_t TruncSaturated(double v) {
    constexpr double limit = 4611686018427387904.0;
    return v == v ? static_cast<int64_t>(std::clamp(v, -limit, limit)) : 0;
}

}  // namespace warp
