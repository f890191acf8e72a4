/*
 * Turns one to four floats into text for the exported file. Each public formatter puts its values
 * in file axis order and passes them to Format with a buffer of its own, so results of different
 * formatters can share one print call.
 */
#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void NumberFormat::SetPrecision(int digits) { precision = std::clamp(digits, 0, 17); }

const char* NumberFormat::Format(char* buffer, const float* values, int count) {
    int used = 0;
    for (int i = 0; i < count; ++i) {
        double v = values[i];
        if (!std::isfinite(v) || std::fabs(v) < 0.00001) v = 0.0;
        used += std::snprintf(buffer + used, kBuffer - used, i ? " %.*g" : "%.*g", precision, v);
        // snprintf returns the length it wanted, so used is pulled back to the terminator's index;
        // otherwise kBuffer - used could go negative and turn into a huge size.
        if (used >= kBuffer) used = kBuffer - 1;
    }
    // Numbers are parted by spaces, so a comma here is a decimal sign.
    std::replace(buffer, buffer + used, ',', '.');
    return buffer;
}

const char* NumberFormat::Number(float v) { return Format(number, &v, 1); }

const char* NumberFormat::Pair(float x, float y) {
    float v[2] = {x, y};
    return Format(pair, v, 2);
}

const char* NumberFormat::Triple(const Point3& p) {
    float v[3] = {p.x, p.y, p.z};
    return Format(triple, v, 3);
}

const char* NumberFormat::Triple2(const Point3& p) {
    float v[3] = {p.x, p.y, p.z};
    return Format(triple2, v, 3);
}

const char* NumberFormat::Position(const Point3& p) {
    float v[3] = {p.x, p.z, -p.y};
    return Format(position, v, 3);
}

const char* NumberFormat::Direction(const Point3& p) {
    float v[3] = {p.x, p.z, -p.y};
    return Format(direction, v, 3);
}

const char* NumberFormat::Scale(const Point3& p) {
    float v[3] = {p.x, p.z, p.y};
    return Format(scale, v, 3);
}

const char* NumberFormat::AxisAngle(const Point3& axis, float angle) {
    float v[4] = {axis.x, axis.z, -axis.y, angle};
    return Format(axisAngle, v, 4);
}
