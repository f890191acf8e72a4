/*
 * Checks FillOutlines by area: each case gives outlines and the area they should enclose, and the
 * triangles returned must add up to it. Triangle corners are indexes into the points of all
 * outlines joined in the order given.
 */
#include "capfill.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts at (x, y) and runs counter-clockwise unless clockwise is set. Each side gets perSide
// points and leaves its end to the next side, so a side of 4 with perSide 2 has points at 0 and 2.
std::vector<Point3> Square(float x, float y, float side, bool clockwise = false, int perSide = 1) {
    std::vector<Point3> corners{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
    std::vector<Point3> points;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < perSide; ++k)
            points.push_back(corners[i] + (corners[(i + 1) % 4] - corners[i]) * (static_cast<float>(k) / perSide));
    if (clockwise) std::reverse(points.begin(), points.end());
    return points;
}

struct FillCase {
    const char* name;
    std::vector<std::vector<Point3>> outlines;
    float area;
};

}  // namespace

TEST(FillOutlines, TrianglesCoverTheSolidPartsExactlyOnce) {
    const FillCase cases[] = {
        {"a square", {Square(0, 0, 4)}, 16},
        {"a square turning the other way", {Square(0, 0, 4, true)}, 16},
        {"points along the sides", {Square(0, 0, 4, false, 3)}, 16},
        {"a square with a hole", {Square(0, 0, 4), Square(1, 1, 2)}, 12},
        {"the hole listed first", {Square(1, 1, 2, true, 2), Square(0, 0, 4, false, 2)}, 12},
        {"two holes", {Square(0, 0, 10), Square(1, 1, 2), Square(6, 6, 3)}, 100 - 4 - 9},
        {"an island in a hole", {Square(0, 0, 6), Square(1, 1, 4), Square(2, 2, 2)}, 36 - 16 + 4},
        {"two apart", {Square(0, 0, 2), Square(5, 0, 2)}, 8},
        {"too few points", {{{0, 0, 0}, {1, 0, 0}}}, 0},
    };
    for (const FillCase& c : cases) {
        std::vector<Point3> all;
        for (const auto& outline : c.outlines) all.insert(all.end(), outline.begin(), outline.end());
        float area = 0;
        for (const auto& t : FillOutlines(c.outlines)) {
            // ASSERT leaves the test at once, so an index past the end is not used below.
            for (int corner : t) ASSERT_LT(corner, static_cast<int>(all.size())) << c.name;
            // Half the z of the cross product is the signed area, positive for a counter-clockwise
            // triangle.
            float a = CrossProd(all[t[1]] - all[t[0]], all[t[2]] - all[t[0]]).z / 2;
            EXPECT_GT(a, 0) << c.name << ": counter-clockwise, not degenerate";
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-4) << c.name;
    }
}
