// A colour of three float channels, 1.0 full intensity.
#pragma once

#include "hostapi.h"
#include "wintypes.h"

class HOST_API Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr Color() = default;
    constexpr Color(float cr, float cg, float cb) : r(cr), g(cg), b(cb) {}
    // From a COLORREF, 255 becoming 1.0.
    explicit Color(COLORREF c);

    constexpr Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b}; }
    constexpr Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f}; }
    constexpr Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b}; }
    Color& operator+=(const Color& c) { r += c.r; g += c.g; b += c.b; return *this; }
    Color& operator*=(float f) { r *= f; g *= f; b *= f; return *this; }
    constexpr bool operator==(const Color& c) const = default;

    // Each channel clamped to 0..1.
    void ClampMinMax();
    // To a COLORREF, channels clamped and rounded.
    COLORREF toRGB() const;
};
