/*
 * Checks the text written for numbers and vectors: rounding to a set precision, the turn from z-up
 * to y-up axes, and the separate buffers that hold the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numberformat.h"

namespace {
struct NumberRow {
    int precision;
    float value;
    const char* written;
};
}  // namespace

TEST(NumberFormat, SingleNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    // Precisions below 1 act as 1, so 2.5 is written as "2". Values that are not finite become
    // "0", as does -0.000001, while -0.00002 is kept.
    const NumberRow rows[] = {
        {4, 1.23456f, "1.235"},  {3, 1.23456f, "1.23"},   {6, 1.23456f, "1.23456"}, {4, 0.000001f, "0"},
        {4, -0.000001f, "0"},    {4, -0.00002f, "-2e-05"}, {4, 0.0f, "0"},           {4, -0.0f, "0"},
        {4, 123456.0f, "1.235e+05"}, {0, 2.5f, "2"},      {4, std::nanf(""), "0"},  {4, inf, "0"},
        {4, -inf, "0"},          {40, 0.5f, "0.5"},       {-3, 2.5f, "2"},
    };
    for (const NumberRow& r : rows) {
        NumberFormat f;
        f.SetPrecision(r.precision);
        EXPECT_STREQ(f.Number(r.value), r.written) << r.precision << " " << r.value;
    }
}

// A position (x, y, z) is written as x, z, -y. A scale swaps y and z without the sign change.
TEST(NumberFormat, AxesTurnFromZUpToYUp) {
    NumberFormat f;
    f.SetPrecision(4);
    EXPECT_STREQ(f.Position(Point3(1.23456f, 2.5f, -0.000001f)), "1.235 0 -2.5");
    EXPECT_STREQ(f.Direction(Point3(0, 1, 0)), "0 0 -1");
    EXPECT_STREQ(f.Scale(Point3(2, 3, 4)), "2 4 3");
    EXPECT_STREQ(f.AxisAngle(Point3(0, 0, 1), 1.5707963f), "0 1 0 1.571");
    EXPECT_STREQ(f.Triple(Point3(1, 2, 3)), "1 2 3");
    EXPECT_STREQ(f.Pair(0.5f, -0.25f), "0.5 -0.25");
}

TEST(NumberFormat, FormattersKeepTheirOwnBuffers) {
    NumberFormat f;
    // The pointers are read only after all three calls, so a shared buffer would show up as
    // overwritten text.
    const char* a = f.Triple(Point3(1, 2, 3));
    const char* b = f.Triple2(Point3(4, 5, 6));
    const char* p = f.Position(Point3(7, 8, 9));
    EXPECT_STREQ(a, "1 2 3");
    EXPECT_STREQ(b, "4 5 6");
    EXPECT_STREQ(p, "7 9 -8");
    // Four long negative numbers with exponents test the buffer's limit.
    const float big = -3.4e38f;
    f.SetPrecision(17);
    EXPECT_LT(std::string(f.AxisAngle(Point3(big, big, big), big)).size(), 128u);
}
