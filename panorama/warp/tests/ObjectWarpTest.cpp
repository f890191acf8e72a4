#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DibBuffer.h"
#include "warp/WarpDriver.h"
#include "warp/WarpEngine.h"

namespace warp::test {
namespace {

WarpCamera CameraOf(DibBuffer& view, int format, double focal) {
    return {view.Width(), view.Height(), format, view.Pixels(), focal, 0, 0, 0};
}

TEST(ObjectWarp, UnrotatedObjectAtTheViewsWidthFillsIt) {
    const WarpEngine engine;
    const WarpDriver& driver = engine.Driver();
    DibBuffer view(32, 400, 40), picture(32, 8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) picture.Set(c, r, 0xFF00FF00);
    const PlacedObject object{8, 8, 32, picture.Pixels(), nullptr, 0, 0, 8, 8, 0, 0, 0, 2, 0.1, 1};
    ASSERT_EQ(driver.WarpObjectIntoView(CameraOf(view, 32, 200), object, 0), 1);
    const int middle = 20;
    EXPECT_EQ(view.Get(0, middle), 0xFF00FF00u);
    EXPECT_EQ(view.Get(399, middle), 0xFF00FF00u);
    EXPECT_EQ(view.Get(200, 0), 0u);  // 0.1 units high: only a band of rows
}

TEST(ObjectWarp, ScreenObjectUsesAtMostSixteenPoints) {
    const WarpDriver driver;
    DibBuffer view(8, 64, 64), picture(8, 4, 4);
    picture.Bytes().assign(picture.Bytes().size(), 3);
    // Twenty points of a circle: the first sixteen make the drawn polygon.
    std::vector<ScreenCorrespondence> points;
    for (int i = 0; i < 20; ++i) {
        const double a = i * 2 * 3.141592653589793 / 20;
        points.push_back({2 + std::cos(a), 2 + std::sin(a), 32 + 20 * std::cos(a), 32 + 20 * std::sin(a)});
    }
    const ScreenObject object{4, 4, 8, picture.Pixels(), nullptr, 20, points.data()};
    ASSERT_EQ(driver.WarpScreenObject(CameraOf(view, 8, 32), object, 0), 1);
    EXPECT_EQ(view.Get(32, 32), 3u);
    EXPECT_EQ(view.Get(50, 28), 0u);  // inside the circle's last four points, outside the sixteen
    EXPECT_EQ(view.Get(45, 32), 3u);
}

TEST(ObjectWarp, FlagsChooseTheTransparencyRule) {
    const WarpDriver driver;
    std::vector<RGBQUAD> colours(256, RGBQUAD{10, 20, 30, 0});
    colours[1].rgbReserved = 0xFF;
    DibBuffer picture(8, 2, 1);
    picture.Set(0, 0, 0);
    picture.Set(1, 0, 1);
    const PlacedObject object{2, 1, 8, picture.Pixels(), colours.data(), 0, 0, 2, 1, 0, 0, 0, 2, 2, 1};
    auto draw = [&](int format, int32_t flags) {
        DibBuffer view(format, 20, 20);
        view.Bytes().assign(view.Bytes().size(), 0xEE);
        EXPECT_EQ(driver.WarpObjectIntoView(CameraOf(view, format, 10), object, flags), 1);
        return std::pair{view.Get(5, 10), view.Get(15, 10)};  // left half index 0, right half index 1
    };
    const uint32_t keep = 0xEEEEEEEE;
    EXPECT_EQ(draw(32, 0x60), std::pair(keep, 0xFF1E140Au));         // keyed wins: index 0 is transparent
    EXPECT_EQ(draw(32, 0x40), std::pair(0x1E140Au, keep));           // palette-keyed: entry 1 is transparent
    EXPECT_EQ(draw(32, 0), std::pair(0x1E140Au, 0xFF1E140Au));        // opaque
    EXPECT_EQ(draw(8, 0x40), std::pair(0u, 1u));                      // 8-bit into 8-bit is opaque
}

TEST(ObjectWarp, RefusesWhatCannotBeDrawnSafely) {
    DibBuffer view(16, 8, 8), picture(8, 2, 2), wide(32, 2, 2);
    const SpanTrapezoid all{0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(WarpObject({8, 8, 16, view.Pixels(), nullptr}, {2, 2, 8, picture.Pixels(), nullptr}, &all, 1, 0), 0);
    EXPECT_EQ(WarpObject({8, 8, 16, view.Pixels(), nullptr}, {2, 2, 12, picture.Pixels(), nullptr}, &all, 1, 0), 0);
    // A 32-bit picture into a 16-bit view would write pixels twice as wide as its rows.
    EXPECT_EQ(WarpObject({8, 8, 16, view.Pixels(), nullptr}, {2, 2, 32, wide.Pixels(), nullptr}, &all, 1, 0), 0);
    // An 8-bit picture into an unknown target draws nothing and is still done.
    EXPECT_EQ(WarpObject({8, 8, 12, view.Pixels(), nullptr}, {2, 2, 8, picture.Pixels(), nullptr}, &all, 1, 0), 1);
    for (uint8_t b : view.Bytes()) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace warp::test
