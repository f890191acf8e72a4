// The exported number format: printf's g conversion at `precision` significant digits, values
// below 0.00001 in size written as 0 (never as -0), non-finite values written as 0, and a decimal
// comma turned into a point. The host is Z-up and the file Y-up: positions, directions and axes go
// (x, y, z) -> (x, z, -y), scales (x, y, z) -> (x, z, y). Each formatter returns its own buffer,
// valid until its next call.
#pragma once

#include "point3.h"

class NumberFormat {
public:
    // Clamped to 0 .. 17 (0 counts as 1 for the g conversion).
    void SetPrecision(int digits);
    int Precision() const { return precision; }

    const char* Number(float v);
    const char* Pair(float x, float y);
    const char* Triple(const Point3& p);
    const char* Triple2(const Point3& p);
    const char* Position(const Point3& p);
    const char* Direction(const Point3& p);
    const char* Scale(const Point3& p);
    const char* AxisAngle(const Point3& axis, float angle);

private:
    // A number needs at most 25 characters at 17 digits; four of them with spaces fit in 128.
    static constexpr int kBuffer = 128;
    const char* Format(char* buffer, const float* values, int count);

    int precision = 4;
    char number[kBuffer] = {};
    char pair[kBuffer] = {};
    char triple[kBuffer] = {};
    char triple2[kBuffer] = {};
    char position[kBuffer] = {};
    char direction[kBuffer] = {};
    char scale[kBuffer] = {};
    char axisAngle[kBuffer] = {};
};
