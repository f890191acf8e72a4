/*
 * Checks the three steps a star goes through before painting: generation from a seed, the mapping
 * of magnitude to brightness, and projection through a camera view. Expected values are worked out
 * by hand, so a change in the order of the arithmetic or of the random draws shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "starfield.h"

namespace {

TEST(Starfield, RandomStarsFollowTheGeneratorAndLieOnTheSky)
{
    const std::vector<StarRecord> stars = RandomStars(12345, 15000);
    ASSERT_EQ(stars.size(), 15000u);
    EXPECT_EQ(RandomStars(12345, 15000).size(), stars.size());
    // The first star by hand: five steps of state x 1103515245 + 12345 from 12345.
    uint32_t state = 12345;
    int values[5];
    for (int& value : values) {
        state = state * 1103515245u + 12345u;
        // Keeps twelve bits of the state, which gives 0 to 4095; subtracting 2048 below centres
        // the range on zero.
        value = static_cast<int>((state >> 16) & 0xFFF);
    }
    const Point3 direction =
        Normalize(Point3(values[0] - 2048.0f, values[1] - 2048.0f, values[2] - 2048.0f)) * 1000.0f;
    EXPECT_FLOAT_EQ(stars[0].x, direction.x);
    EXPECT_FLOAT_EQ(stars[0].y, direction.y);
    EXPECT_FLOAT_EQ(stars[0].z, direction.z);
    // The fourth draw is made but not used; the magnitude comes from the fifth.
    const float r = static_cast<float>(values[4]);
    // The square favours dim stars: a draw of 0 gives 10, 4095 gives 0, and the middle draw of
    // 2048 gives about 7.5 and not 5.
    EXPECT_FLOAT_EQ(stars[0].magnitude, 10.0f - (r / 4095.0f) * (r * 10.0f / 4095.0f));
    for (const StarRecord& star : stars) {
        EXPECT_NEAR(std::sqrt(star.x * star.x + star.y * star.y + star.z * star.z), 1000.0f, 0.01f);
        EXPECT_GE(star.magnitude, 0.0f);
        EXPECT_LE(star.magnitude, 10.0f);
    }
    const std::vector<StarRecord> again = RandomStars(12345, 15000);
    const std::vector<StarRecord> other = RandomStars(12346, 15000);
    EXPECT_EQ(again[14999].x, stars[14999].x);
    EXPECT_NE(other[0].x, stars[0].x);
}

TEST(Starfield, BrightnessRunsFromBrightestToDimmest)
{
    struct Case {
        int logarithmic;
        int dimmest, brightest;
        float magnitude;
        int expected;
    };
    // The linear scale runs from brightest at magnitude 0 to dimmest at 10, so 40 to 200 gives 120
    // at 5, and so does the swapped range. The logarithmic rows ignore both limits, and magnitudes
    // outside 0 to 10 act as the nearest end.
    const Case cases[] = {
        {0, 0, 255, 0.0f, 255},  {0, 0, 255, 10.0f, 0},   {0, 40, 200, 0.0f, 200},
        {0, 40, 200, 10.0f, 40}, {0, 40, 200, 5.0f, 120}, {0, 200, 40, 5.0f, 120},
        {1, 40, 200, 0.0f, 255}, {1, 40, 200, 10.0f, 0},  {1, 0, 0, 5.0f, 48},
        {0, 0, 255, -3.0f, 255}, {0, 0, 255, 14.0f, 0},
    };
    for (const Case& c : cases) {
        StarsConfig config;
        config.logarithmic = c.logarithmic;
        config.dimmest = c.dimmest;
        config.brightest = c.brightest;
        EXPECT_EQ(StarBrightness(c.magnitude, config), c.expected)
            << c.logarithmic << " " << c.dimmest << "-" << c.brightest << " at " << c.magnitude;
    }
}

TEST(Starfield, ProjectionAndVisibility)
{
    std::vector<StarRecord> stars = {
        {0, 0, -1, 0, 0},         // ahead: the centre
        {0.5f, 0.25f, -1, 0, 0},  // right and up
        {0, 0, 1, 0, 0},          // behind
        {1, 0, -0.05f, 0, 0},     // in front, too shallow to count
        {3, 0, -1, 0, 0},         // in front, off the image
    };
    PlaceOnSky(stars);
    CameraView view;
    view.view = Matrix3();
    view.fov = static_cast<float>(M_PI / 2.0);
    std::vector<ProjectedStar> projected;
    ProjectStars(stars, view, 64, 48, 1.0f, projected);
    ASSERT_EQ(projected.size(), stars.size());
    EXPECT_NEAR(projected[0].x, 32.0f, 1e-3f);
    EXPECT_NEAR(projected[0].y, 24.0f, 1e-3f);
    EXPECT_EQ(projected[0].visibility, 1);
    // A 90 degree view over 64 pixels puts 32 pixels to one unit of slope: x = 32 + 0.5 x 32 = 48,
    // and y = 24 - 0.25 x 32 = 16, since lines count downwards.
    EXPECT_NEAR(projected[1].x, 48.0f, 1e-3f);
    EXPECT_NEAR(projected[1].y, 16.0f, 1e-3f);
    EXPECT_EQ(projected[1].visibility, 1);
    EXPECT_EQ(projected[2].visibility, -1);
    EXPECT_EQ(projected[3].visibility, -1);
    // This star lands at x = 32 + 3 x 32 = 128, beyond the 64 columns but still in front.
    EXPECT_EQ(projected[4].visibility, 0);
    // A pixel aspect of 2 doubles the vertical offset.
    ProjectStars(stars, view, 64, 48, 2.0f, projected);
    EXPECT_NEAR(projected[1].y, 8.0f, 1e-3f);
}

}  // namespace
