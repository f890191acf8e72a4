#include <gtest/gtest.h>

#include <cmath>

#include "DibBuffer.h"
#include "RayCastReference.h"
#include "warp/WarpDriver.h"
#include "warp/WarpEngine.h"

namespace warp::test {
namespace {

// A 32-bit panorama whose every pixel names its own stored column (low half) and row (high half).
DibBuffer EncodedPanorama(int32_t width, int32_t height) {
    DibBuffer p(32, width, height);
    for (int32_t r = 0; r < p.Rows(); ++r)
        for (int32_t c = 0; c < width; ++c) p.Set(c, r, (static_cast<uint32_t>(r) << 16) | static_cast<uint32_t>(c));
    return p;
}

LONG Range(int low, int high) {
    return static_cast<LONG>((static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low));
}

// Largest distance, in source pixels, between the pixel the engine sampled and the pixel the
// exact ray hits; columns count by the cosine of the latitude, so that the measure is the distance
// on the sphere in pixels of the equator.
double WorstError(const BITMAPINFOHEADER& viewHeader, DibBuffer& view, const BITMAPINFOHEADER& panoHeader,
                  const ViewAngles& angles) {
    const VirtualPanorama band = PlaceBand(panoHeader);
    const std::vector<RayHit> hits = RayCastView(viewHeader, panoHeader, angles);
    const int w = panoHeader.biWidth, h = std::abs(panoHeader.biHeight);
    const bool circle = band.fullWidth == w;
    double worst = 0;
    for (int j = 0; j < view.Rows(); ++j) {
        for (int i = 0; i < view.Width(); ++i) {
            const RayHit& hit = hits[static_cast<size_t>(j * view.Width() + i)];
            const uint32_t got = view.Get(i, j);
            const int64_t gotColumn = (got & 0xFFFF) + band.offsetX, gotRow = (got >> 16) + band.offsetY;
            int64_t column = static_cast<int64_t>(std::floor(hit.column));
            int64_t row = static_cast<int64_t>(std::floor(hit.row));
            row = std::clamp<int64_t>(row, band.offsetY, band.offsetY + h - 1);
            int64_t dc;
            if (circle) {
                dc = ((gotColumn - column) % w + w + w / 2) % w - w / 2;
            } else {
                column = std::clamp<int64_t>(column, band.offsetX, band.offsetX + w - 1);
                dc = gotColumn - column;
            }
            worst = std::max({worst, std::fabs(double(gotRow - row)), std::fabs(double(dc)) * std::cos(hit.latitude)});
        }
    }
    return worst;
}

struct ViewCase {
    const char* name;
    int32_t panoWidth, panoHeight;  // negative height: top-down
    LONG panRange, tiltRange;
    ViewAngles angles;
    int32_t viewHeight;  // negative: top-down view buffer
};

// Pinned: the quads' linear interpolation and the nearest sample stay within this many source
// pixels of the exact ray everywhere, the seam and the poles included.
constexpr double ErrorBound = 1.0;

const ViewCase ViewCases[] = {
    {"centre", 720, 360, 0, 0, {0, 0, 0, 90, 0}, 120},
    {"seam behind", 720, 360, 0, 0, {180, 0, 0, 90, 0}, 120},
    {"seam at the side", 720, 360, 0, 0, {-135, 20, 0, 90, 0}, 120},
    {"north pole", 720, 360, 0, 0, {30, -90, 0, 90, 0}, 120},
    {"south pole", 720, 360, 0, 0, {-70, 89, 0, 100, 0}, 120},
    {"rolled", 720, 360, 0, 0, {45, 30, 25, 70, 0}, 120},
    {"top-down view buffer", 720, 360, 0, 0, {10, 10, 0, 90, 0}, -120},
    {"narrow field", 720, 360, 0, 0, {100, -10, 0, 5, 0}, 120},
    {"partial band", 240, 120, Range(-60, 60), Range(-30, 30), {20, 10, 0, 60, 0}, 120},
    {"partial band looking past its edges", 240, 120, Range(-60, 60), Range(-30, 30), {-50, -40, 0, 90, 0}, 120},
    {"partial band, ends swapped", 240, 120, Range(60, -60), Range(30, -30), {0, 25, 5, 80, 0}, 120},
    {"top-down partial band", 240, -120, Range(-60, 60), Range(-30, 30), {15, -20, 0, 60, 0}, 120},
    {"tilt band only", 720, 100, 0, Range(-25, 25), {170, 10, 0, 90, 0}, 120},
    {"extent of 120 degrees", 720, 360, 0, 0, {10, 5, 0, 40, 120}, 120},
    {"two-degree band: a virtual panorama 64800 wide", 360, 60, Range(-1, 1), Range(-5, 5), {0.3, 1, 0, 1.5, 0}, 120},
    {"top-down panorama, rolled", 720, -360, 0, 0, {45, 30, 25, 70, 0}, 120},
    {"top-down panorama, rolled the other way near a pole", 720, -360, 0, 0, {-100, -70, -40, 80, 0}, -120},
};

TEST(ViewWarp, ViewsMatchTheExactRayCast) {
    const WarpEngine engine;
    for (const ViewCase& c : ViewCases) {
        DibBuffer pano = EncodedPanorama(c.panoWidth, c.panoHeight);
        BITMAPINFOHEADER panoHeader = pano.Header();
        panoHeader.biXPelsPerMeter = c.panRange;
        panoHeader.biYPelsPerMeter = c.tiltRange;
        DibBuffer view(32, 160, c.viewHeight);
        const BITMAPINFOHEADER viewHeader = view.Header();
        ASSERT_EQ(engine.RenderView(&viewHeader, view.Pixels(), &panoHeader, pano.Pixels(), &c.angles, 0), WarpDone)
            << c.name;
        const double worst = WorstError(viewHeader, view, panoHeader, c.angles);
        EXPECT_LE(worst, ErrorBound) << c.name;
    }
}

// The corner rule for views of odd sizes: the set-up puts the right and bottom corners at
// width - width / 2 and height - height / 2, on the pixel edge after the last pixel, so that pixel
// i looks along the ray through i - width / 2 like every pixel of an even view. (Corners at
// +-(width / 2) would squeeze an odd view by one pixel.) A narrow field makes one view pixel
// several panorama pixels wide, so a squeezed view misses the ray cast by more than one pixel.
TEST(ViewWarp, OddSizedViewsKeepTheirLastPixelOnItsRay) {
    const WarpEngine engine;
    DibBuffer pano = EncodedPanorama(720, 360);
    const BITMAPINFOHEADER panoHeader = pano.Header();
    const struct {
        int32_t width, height;
    } sizes[] = {{5, 5}, {7, 3}, {6, 4}, {9, 1}, {1, 9}, {11, -7}};
    for (const auto& size : sizes) {
        DibBuffer view(32, size.width, size.height);
        const BITMAPINFOHEADER viewHeader = view.Header();
        const ViewAngles angles{20, 10, 0, 2.0 * size.width, 0};
        ASSERT_EQ(engine.RenderView(&viewHeader, view.Pixels(), &panoHeader, pano.Pixels(), &angles, 0), WarpDone);
        EXPECT_LE(WorstError(viewHeader, view, panoHeader, angles), ErrorBound)
            << size.width << " x " << size.height;
    }
}

// The row shear, exactly: a one-pixel view looks along its axis and copies the pixel at column
// floor(u) and row floor(v + u / W), u = W (longitude + pi) / 2 pi, v = H (latitude + pi / 2) / pi,
// for any direction; without the shift the row is floor(v).
TEST(ViewWarp, RowShiftShearsOneRowPerTurnExactly) {
    const WarpDriver driver;
    const int32_t w = 720, h = 360;
    DibBuffer pano = EncodedPanorama(w, h);
    const WarpSource source{w, h, 32, pano.Pixels(), 0, 0, w, h, 0, 0, 0};
    const double pi = std::acos(-1.0);
    int sheared = 0;
    for (double pan = -179.3; pan < 180; pan += 7.9) {
        for (double tilt = -60.2; tilt < 60; tilt += 11.3) {
            for (int32_t flags : {0, WarpRowShift}) {
                DibBuffer view(32, 1, 1);
                const WarpCamera camera{1, 1, 32, view.Pixels(), 100, pan, tilt, 0};
                ASSERT_EQ(driver.WarpView(camera, source, flags), 1);
                // The axis (0, 0, 1) turned by pan about y and tilt about x: longitude pan,
                // latitude -tilt.
                const double u = w * (pan * pi / 180 + pi) / (2 * pi);
                const double v = h * (-tilt * pi / 180 + pi / 2) / pi + (flags ? u / w : 0.0);
                // A position on a pixel edge may fall either side by rounding.
                if (std::fabs(u - std::round(u)) < 1e-6 || std::fabs(v - std::round(v)) < 1e-6) continue;
                EXPECT_EQ(view.Get(0, 0) & 0xFFFF, static_cast<uint32_t>(std::floor(u))) << pan << " " << tilt;
                EXPECT_EQ(view.Get(0, 0) >> 16, static_cast<uint32_t>(std::floor(v)))
                    << pan << " " << tilt << " flags " << flags;
                sheared += flags && std::floor(v) != std::floor(v - u / w);
            }
        }
    }
    EXPECT_GT(sheared, 50);
}

TEST(ViewWarp, TopDownPartialPanoramaIsPlacedAsItsRowsSay) {
    // The same band stored bottom-up and top-down gives the same view (tilt and roll are negated
    // for the top-down one, so the bottom-up view is drawn with the opposite tilt).
    DibBuffer up(32, 240, 120), down(32, 240, -120);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 240; ++c) {
            up.Set(c, r, static_cast<uint32_t>(r * 1000 + c));
            down.Set(c, r, static_cast<uint32_t>(r * 1000 + c));
        }
    BITMAPINFOHEADER upHeader = up.Header(), downHeader = down.Header();
    upHeader.biXPelsPerMeter = downHeader.biXPelsPerMeter = Range(-60, 60);
    upHeader.biYPelsPerMeter = downHeader.biYPelsPerMeter = Range(-30, 30);
    DibBuffer a(32, 64, 48), b(32, 64, 48);
    const BITMAPINFOHEADER viewHeader = a.Header();
    const WarpEngine engine;
    // With roll too: the top-down band is drawn with tilt and roll negated.
    const struct {
        double tilt, roll;
    } turns[] = {{12, 0}, {12, 25}, {-20, -40}, {3, 170}};
    for (const auto& turn : turns) {
        const ViewAngles looking{5, turn.tilt, turn.roll, 40, 0}, opposite{5, -turn.tilt, -turn.roll, 40, 0};
        ASSERT_EQ(engine.RenderView(&viewHeader, a.Pixels(), &upHeader, up.Pixels(), &looking, 0), WarpDone);
        ASSERT_EQ(engine.RenderView(&viewHeader, b.Pixels(), &downHeader, down.Pixels(), &opposite, 0), WarpDone);
        EXPECT_EQ(a.Bytes(), b.Bytes()) << turn.tilt << " " << turn.roll;
    }
    // The band's top row lies 30 degrees above the horizon: looking 29 degrees up sees its top rows.
    const ViewAngles up29{0, 29, 0, 2, 0};
    ASSERT_EQ(engine.RenderView(&viewHeader, a.Pixels(), &upHeader, up.Pixels(), &up29, 0), WarpDone);
    EXPECT_LT(a.Get(32, 24) / 1000, 5u);
}

TEST(ViewWarp, DriverRefusesFormatsThatDiffer) {
    const WarpDriver driver;
    DibBuffer view(8, 8, 8), pano(16, 32, 16);
    view.Bytes().assign(view.Bytes().size(), 0x5A);
    const WarpCamera camera{8, 8, 8, view.Pixels(), 4, 0, 0, 0};
    const WarpSource source{32, 16, 16, pano.Pixels(), 0, 0, 32, 16, 0, 0, 0};
    EXPECT_EQ(driver.WarpView(camera, source, 0), 0);
    for (uint8_t b : view.Bytes()) ASSERT_EQ(b, 0x5A);
    const WarpSource unknown{32, 16, 12, pano.Pixels(), 0, 0, 32, 16, 0, 0, 0};
    const WarpCamera camera12{8, 8, 12, view.Pixels(), 4, 0, 0, 0};
    EXPECT_EQ(driver.WarpView(camera12, unknown, 0), 0);
}

TEST(ViewWarp, UnrotatedViewLooksAtThePanoramaCentre) {
    const WarpDriver driver;
    DibBuffer pano = EncodedPanorama(360, 180);
    DibBuffer view(32, 9, 9);
    const WarpCamera camera{9, 9, 32, view.Pixels(), 100, 0, 0, 0};
    const WarpSource source{360, 180, 32, pano.Pixels(), 0, 0, 360, 180, 0, 0, 0};
    ASSERT_EQ(driver.WarpView(camera, source, 0), 1);
    // Within the last bits of the interpolation, the centre pixel is column 180, row 90.
    EXPECT_NEAR(view.Get(4, 4) & 0xFFFF, 180, 1);
    EXPECT_NEAR(view.Get(4, 4) >> 16, 90, 1);
    // With the row shift the centre column (u = W / 2) is sampled half a row lower: a quarter
    // degree up lies at row 89.75 without it and at 90.25 with it.
    const WarpCamera tilted{9, 9, 32, view.Pixels(), 100, 0, 0.25, 0};
    ASSERT_EQ(driver.WarpView(tilted, source, 0), 1);
    EXPECT_EQ(view.Get(4, 4) >> 16, 89u);
    ASSERT_EQ(driver.WarpView(tilted, source, WarpRowShift), 1);
    EXPECT_EQ(view.Get(4, 4) >> 16, 90u);
}

TEST(ViewWarp, FlagsChooseTheQuality) {
    // A two-colour checkerboard: nearest copies, average and bilinear mix.
    DibBuffer pano(32, 64, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 64; ++c) pano.Set(c, r, (r + c) % 2 ? 0xFFFFFFFFu : 0u);
    const WarpDriver driver;
    const WarpSource source{64, 32, 32, pano.Pixels(), 0, 0, 64, 32, 0, 0, 0};
    auto mixedPixels = [&](int flags) {
        DibBuffer view(32, 16, 16);
        const WarpCamera camera{16, 16, 32, view.Pixels(), 20, 3.1, 2.2, 0};
        driver.WarpView(camera, source, flags);
        int mixed = 0;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) mixed += view.Get(c, r) != 0 && view.Get(c, r) != 0xFFFFFFFFu;
        return mixed;
    };
    EXPECT_EQ(mixedPixels(0), 0);
    EXPECT_GT(mixedPixels(1), 0);
    EXPECT_GT(mixedPixels(3), mixedPixels(1));
}

}  // namespace
}  // namespace warp::test
