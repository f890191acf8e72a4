/*
 * Checks the conversions between screen points, pan and tilt angles, and positions in a placed
 * picture. Expected values come from simple geometry or from mapping a point out and back. No
 * pixels are supplied, since only coordinates are computed.
 */
#include <gtest/gtest.h>

#include "warp/WarpDriver.h"

namespace warp {
namespace {

const WarpSource Degrees{360, 180, 16, nullptr, 0, 0, 360, 180, 0, 0, 0};

TEST(PointMapping, CentreLooksAlongTheCamera) {
    const WarpDriver driver;
    // Roll turns the view about its centre, so the centre's angles must not depend on it. The
    // returned tilt has the opposite sign to the camera's.
    for (double roll : {0.0, 30.0, -75.0}) {
        const WarpCamera camera{200, 100, 16, nullptr, 150, 25, 40, roll};
        double pan = 0, tilt = 0;
        EXPECT_EQ(driver.ScreenPointToAngles(camera, Degrees, 100, 50, pan, tilt), 1);
        EXPECT_NEAR(pan, 25, 1e-9);
        EXPECT_NEAR(tilt, -40, 1e-9);
        double x = 0, y = 0;
        EXPECT_EQ(driver.AnglesToScreenPoint(camera, Degrees, pan, tilt, x, y), 1);
        EXPECT_NEAR(x, 100, 1e-6);
        EXPECT_NEAR(y, 50, 1e-6);
    }
}

TEST(PointMapping, PointsRoundTrip) {
    const WarpDriver driver;
    const WarpCamera camera{320, 240, 16, nullptr, 160, -120, 15, 10};
    // The grid includes the view's borders. Comparing screen points avoids depending on how pan is
    // wrapped.
    for (double x = 0; x <= 320; x += 40) {
        for (double y = 0; y <= 240; y += 30) {
            double pan = 0, tilt = 0, bx = 0, by = 0;
            driver.ScreenPointToAngles(camera, Degrees, x, y, pan, tilt);
            ASSERT_EQ(driver.AnglesToScreenPoint(camera, Degrees, pan, tilt, bx, by), 1);
            EXPECT_NEAR(bx, x, 1e-6);
            EXPECT_NEAR(by, y, 1e-6);
        }
    }
}

TEST(PointMapping, DirectionsBehindAreRefusedButTheSideIsNot) {
    const WarpDriver driver;
    const WarpCamera camera{100, 100, 16, nullptr, 50, 0, 0, 0};
    // The value -7 marks the outputs, so a refused call that wrote to them would show.
    double x = -7, y = -7;
    EXPECT_EQ(driver.AnglesToScreenPoint(camera, Degrees, 180, 0, x, y), 0);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(driver.AnglesToScreenPoint(camera, Degrees, 135, 0, x, y), 0);
    double rx = 0, ry = 0;
    // This angle is a quarter turn in radians. As a double it falls just short, with a cosine of
    // about 6e-17 instead of 0.
    EXPECT_EQ(ProjectAngles(AffineMatrix::Identity(), 1, 1.5707963267948966, 0, rx, ry), 1);
}

TEST(PointMapping, ScreenPointMapsIntoAPlacedPicture) {
    const WarpDriver driver;
    const WarpCamera camera{200, 200, 16, nullptr, 100, 0, 0, 0};
    // A 64 x 32 cell on a 4 x 2 unit plane at distance 2, straight ahead.
    const PlacedObject object{64, 32, 32, nullptr, nullptr, 0, 0, 64, 32, 0, 0, 0, 4, 2, 2};
    double u = 0, v = 0;
    ASSERT_EQ(driver.MapPointBetweenViews(camera, object, 100, 100, u, v), 1);
    EXPECT_NEAR(u, 32, 1e-9);
    EXPECT_NEAR(v, 16, 1e-9);
    // 50 pixels right at focal length 100 is half a unit per unit of distance: 1 unit on the plane.
    ASSERT_EQ(driver.MapPointBetweenViews(camera, object, 150, 100, u, v), 1);
    // 64 columns over 4 units make 16 columns per unit.
    EXPECT_NEAR(u, 32 + 16, 1e-9);
    // The same plane turned to pan 180 lies behind the camera and is refused.
    const PlacedObject behind{64, 32, 32, nullptr, nullptr, 0, 0, 64, 32, 180, 0, 0, 4, 2, 2};
    EXPECT_EQ(driver.MapPointBetweenViews(camera, behind, 100, 100, u, v), 0);
}

}  // namespace
}  // namespace warp
