// A point on the screen, in pixels: x to the right, y down.
#pragma once

#include "hostapi.h"

class HOST_API IPoint2 {
public:
    int x = 0;
    int y = 0;

    constexpr IPoint2() = default;
    constexpr IPoint2(int px, int py) : x(px), y(py) {}
    constexpr IPoint2 operator+(const IPoint2& p) const { return {x + p.x, y + p.y}; }
    constexpr IPoint2 operator-(const IPoint2& p) const { return {x - p.x, y - p.y}; }
    constexpr bool operator==(const IPoint2& p) const = default;
};
