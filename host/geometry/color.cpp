/*
 * Converts colours between packed 8-bit channels and floats from 0 to 1, clamping before it rounds
 * to the nearest byte, so 0.5 becomes 128.
 */
#include "color.h"

#include <algorithm>
#include <cmath>

Color::Color(COLORREF c)
    : r(GetRValue(c) / 255.0f), g(GetGValue(c) / 255.0f), b(GetBValue(c) / 255.0f) {}

void Color::ClampMinMax() {
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
}

COLORREF Color::toRGB() const {
    auto byte = [](float v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return RGB(byte(r), byte(g), byte(b));
}
