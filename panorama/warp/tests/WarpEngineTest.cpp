/*
 * Runs the panorama renderer and its coordinate conversions on small in-memory bitmaps and checks
 * result codes, pixels and untouched arguments. Scene supplies a valid view, panorama and camera
 * that single tests then spoil, while Range packs the angular extents a panorama header carries.
 * The tests move from limits and refusals through pixel layout and flags to the two conversions.
 * The last one feeds random input, where only memory accesses and the unchanged panorama count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DibBuffer.h"
#include "warp/WarpEngine.h"

namespace warp::test {
namespace {

// Packs two signed 16-bit ends into one header field, low end in the low word. Going through
// uint16_t keeps a negative low end from sign-extending over the high word: Range(-60, 60) gives
// 0x003CFFC4.
LONG Range(int low, int high) {
    return static_cast<LONG>((static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low));
}

// Members initialise in declaration order, so the buffers must stay above the headers copied from
// them. Tests edit these copies, which changes what the engine is told but not the size of the
// memory behind it.
struct Scene {
    DibBuffer view{32, 64, 48};
    DibBuffer pano{32, 128, 64};
    BITMAPINFOHEADER viewHeader = view.Header();
    BITMAPINFOHEADER panoHeader = pano.Header();
    ViewAngles angles{0, 0, 0, 60, 0};

    int32_t Render(int32_t flags = 0) {
        return WarpEngine().RenderView(&viewHeader, view.Pixels(), &panoHeader, pano.Pixels(), &angles, flags);
    }
};

// The virtual panorama's rows and columns stop at MaxVirtualExtent (2^20): a band of one degree
// of tilt may hold 5825 rows (1,048,500 virtual rows), not 5826 (1,048,680).
TEST(WarpEngine, TheVirtualPanoramaStopsAtItsLimit) {
    for (int32_t rows : {5825, 5826}) {
        Scene s;
        // The buffer really has this many rows, because the accepted height goes on to read
        // pixels.
        DibBuffer band(32, 4, rows);
        s.panoHeader = band.Header();
        s.panoHeader.biYPelsPerMeter = Range(0, 1);
        const int32_t result =
            WarpEngine().RenderView(&s.viewHeader, s.view.Pixels(), &s.panoHeader, band.Pixels(), &s.angles, 0);
        EXPECT_EQ(result == WarpRefused, rows == 5826) << rows;
    }
}

TEST(WarpEngine, RenderViewRefusesWhatItCannotDraw) {
    // spoil is a plain function pointer, so the lambdas below cannot capture; each one may change
    // only the Scene it is given.
    struct Case {
        const char* name;
        void (*spoil)(Scene&);
    } cases[] = {
        {"compression 1", [](Scene& s) { s.panoHeader.biCompression = 1; }},
        {"bit count 12", [](Scene& s) { s.panoHeader.biBitCount = 12; }},
        {"field of view 0.1", [](Scene& s) { s.angles.fieldOfView = 0.1; }},
        {"field of view 179.9", [](Scene& s) { s.angles.fieldOfView = 179.9; }},
        {"field of view NaN", [](Scene& s) { s.angles.fieldOfView = NAN; }},
        {"60 degrees of a 120-degree extent", [](Scene& s) { s.angles.extent = 120; }},
        {"view of another bit count", [](Scene& s) { s.viewHeader.biBitCount = 16; }},
        {"empty panorama", [](Scene& s) { s.panoHeader.biWidth = 0; }},
        {"panorama of no rows", [](Scene& s) { s.panoHeader.biHeight = 0; }},
        {"empty view", [](Scene& s) { s.viewHeader.biWidth = -4; }},
        {"virtual panorama too large", [](Scene& s) {
             // One degree holding 100000 columns means 36,000,000 for the full 360, far beyond the
             // limit. The panorama buffer keeps its 128 x 64 pixels, so the refusal has to come
             // before any pixel is read.
             s.panoHeader.biWidth = 100000;
             s.panoHeader.biXPelsPerMeter = Range(0, 1);
         }},
        {"4 x 93000 over one degree of tilt", [](Scene& s) {
             s.panoHeader.biWidth = 4;
             s.panoHeader.biHeight = 93000;
             s.panoHeader.biYPelsPerMeter = Range(0, 1);
         }},
        {"2916 columns over one degree of pan", [](Scene& s) {
             // 2916 * 360 = 1,049,760, only 1,184 above the limit of 1,048,576.
             s.panoHeader.biWidth = 2916;
             s.panoHeader.biXPelsPerMeter = Range(0, 1);
         }},
    };
    for (const Case& c : cases) {
        // A new Scene for each case keeps one spoiled value from causing the next refusal.
        Scene s;
        c.spoil(s);
        EXPECT_EQ(s.Render(), WarpRefused) << c.name;
        for (uint8_t b : s.view.Bytes()) ASSERT_EQ(b, 0) << c.name;
    }
    Scene s;
    const WarpEngine engine;
    EXPECT_EQ(engine.RenderView(nullptr, s.view.Pixels(), &s.panoHeader, s.pano.Pixels(), &s.angles, 0), WarpRefused);
    EXPECT_EQ(engine.RenderView(&s.viewHeader, s.view.Pixels(), &s.panoHeader, nullptr, &s.angles, 0), WarpRefused);
    EXPECT_EQ(engine.RenderView(&s.viewHeader, s.view.Pixels(), &s.panoHeader, s.pano.Pixels(), nullptr, 0), WarpRefused);
    // An extent of 120 degrees stretches angles by 360 / 120 = 3, so 59 acts as 177 and still
    // draws, whereas the 60 refused above acts as 180.
    s.angles.extent = 120;
    s.angles.fieldOfView = 59;
    EXPECT_EQ(s.Render(), WarpDone);
    // Negative zero compares equal to zero, so it has to count as no extent given.
    s.angles.extent = -0.0;
    EXPECT_EQ(s.Render(), WarpDone);
}

TEST(WarpEngine, SixteenBitCompressionNamesTheLayout) {
    for (DWORD compression : {BI_RGB, BI_BITFIELDS}) {
        DibBuffer view(16, 8, 8), pano(16, 32, 16);
        // With every pixel the same, blending neighbours cannot change the colour, and the result
        // depends only on how the 16 bits are split.
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 32; ++c) pano.Set(c, r, 0xFFFF);
        BITMAPINFOHEADER vh = view.Header(), ph = pano.Header();
        vh.biCompression = ph.biCompression = compression;
        const ViewAngles angles{0, 0, 0, 30, 0};
        ASSERT_EQ(WarpEngine().RenderView(&vh, view.Pixels(), &ph, pano.Pixels(), &angles, 2), WarpDone);
        // Bilinear leaves bit 15 clear in 5-5-5 and keeps it in 5-6-5.
        EXPECT_EQ(view.Get(4, 4), compression == BI_RGB ? 0x7FFFu : 0xFFFFu);
    }
    // The ends may come in either order; the span is 120 both ways.
    EXPECT_EQ(AngleRange::FromHeaderField(Range(-60, 60)).Span(), 120);
    EXPECT_EQ(AngleRange::FromHeaderField(Range(60, -60)).Span(), 120);
}

TEST(WarpEngine, FlagsReachTheDriverWithTheRowShiftAdded) {
    // Bits 1 and 8: bilinear with the row shift, bit 8 dropped.
    Scene a, b;
    for (Scene* s : {&a, &b}) {
        // Restarting from the same seed gives both scenes identical panoramas, so differing views
        // can only come from the flags.
        uint32_t x = 9;
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 128; ++c) s->pano.Set(c, r, x = x * 69069u + 1);
    }
    ASSERT_EQ(a.Render(0x102), WarpDone);
    ASSERT_EQ(b.Render(2), WarpDone);
    EXPECT_EQ(a.view.Bytes(), b.view.Bytes());
    const WarpDriver driver;
    // The distance to the image plane in pixels is half the view width over the tangent of half
    // the field: 32 / tan(30 degrees), about 55.4.
    const WarpCamera camera{64, 48, 32, b.view.Pixels(), 64 / (2 * std::tan(30 * std::acos(-1.0) / 180)), 0, 0, 0};
    const WarpSource source{128, 64, 32, b.pano.Pixels(), 0, 0, 128, 64, 0, 0, 0};
    driver.WarpView(camera, source, WarpBilinear | WarpRowShift);
    EXPECT_EQ(a.view.Bytes(), b.view.Bytes());
}

TEST(WarpEngine, ScreenAndPanoramaConvertBothWays) {
    const WarpEngine engine;
    DibBuffer view(32, 200, 100);
    const BITMAPINFOHEADER header = view.Header();
    for (double extent : {0.0, 360.0, 120.0}) {
        const ViewAngles angles{30, 10, 0, 20, extent};
        // The middle of the 200 x 100 view must map to the camera's own pan and tilt, whatever the
        // extent.
        double x = 100, y = 50;
        ASSERT_EQ(engine.ScreenToPanorama(&header, &angles, x, y), WarpDone);
        EXPECT_NEAR(x, 30, 1e-9) << extent;
        EXPECT_NEAR(y, 10, 1e-9) << extent;
        // Screen to angles to screen within one pixel, all over the view.
        for (double sx = 0; sx <= 200; sx += 25) {
            for (double sy = 0; sy <= 100; sy += 25) {
                // Both conversions work in place: pan and tilt enter as screen coordinates, become
                // angles, and are screen coordinates again after the way back.
                double pan = sx, tilt = sy;
                ASSERT_EQ(engine.ScreenToPanorama(&header, &angles, pan, tilt), WarpDone);
                const double scale = extent == 0 ? 1 : 360 / extent;
                // Pan is wrapped into a half-open interval, so each direction has one value: above
                // -180 up to 180 for a full turn, above -60 up to 60 for an extent of 120.
                EXPECT_GT(pan, -180 / scale);
                EXPECT_LE(pan, 180 / scale);
                ASSERT_EQ(engine.PanoramaToScreen(&header, &angles, pan, tilt), WarpDone);
                EXPECT_NEAR(pan, sx, 1.0);
                EXPECT_NEAR(tilt, sy, 1.0);
            }
        }
    }
    const ViewAngles angles{30, 10, 0, 60, 0};
    // This point lies exactly opposite the viewing direction (30, 10), so it has no place on the
    // screen. The call declines and must leave both arguments as they were.
    double pan = 30 + 180, tilt = -10;
    EXPECT_EQ(engine.PanoramaToScreen(&header, &angles, pan, tilt), WarpDeclined);
    EXPECT_EQ(pan, 210);
    EXPECT_EQ(tilt, -10);
    // At 180 degrees the half-angle is 90, where the tangent has no finite value and a flat view
    // cannot exist.
    const ViewAngles wide{0, 0, 0, 180, 0};
    EXPECT_EQ(engine.ScreenToPanorama(&header, &wide, pan, tilt), WarpRefused);
    EXPECT_EQ(engine.PanoramaToScreen(nullptr, &angles, pan, tilt), WarpRefused);
}

TEST(WarpEngine, NothingOutsideTheBuffersIsTouchedForAnyInput) {
    // Random headers, ranges, views and angles over exact-size buffers: the sanitizers report any
    // access past them; the panorama is never written.
    std::mt19937 random(2024);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int bitCounts[] = {8, 16, 24, 32};
    const WarpEngine engine;
    for (int trial = 0; trial < 400; ++trial) {
        const int bits = bitCounts[pick(4)];
        // 16-bit bitmaps split into 15 for 5-5-5 and 16 for 5-6-5; view and panorama share the
        // choice.
        const int format = bits == 16 ? (pick(2) ? 15 : 16) : bits;
        // A negative height makes a top-down bitmap, so both row orders are exercised.
        DibBuffer pano(format, 1 + pick(40), (pick(2) ? -1 : 1) * (1 + pick(30)));
        for (uint8_t& b : pano.Bytes()) b = static_cast<uint8_t>(random());
        const std::vector<uint8_t> before = pano.Bytes();
        DibBuffer view(format, 1 + pick(33), (pick(2) ? -1 : 1) * (1 + pick(25)));
        BITMAPINFOHEADER ph = pano.Header(), vh = view.Header();
        // Mixes an absent range, one around zero, an empty one with equal ends, and arbitrary bits
        // that may also be reversed.
        auto range = [&]() -> LONG {
            switch (pick(4)) {
            case 0: return 0;
            case 1: return Range(-pick(200), pick(200));
            case 2: { const int e = pick(400) - 200; return Range(e, e); }
            default: return static_cast<LONG>(random());
            }
        };
        ph.biXPelsPerMeter = range();
        ph.biYPelsPerMeter = range();
        // Both intervals deliberately overshoot: angles cover several turns, and fields of view
        // include negative ones and ones beyond 180.
        std::uniform_real_distribution<double> angle(-720, 720), field(-10, 200);
        ViewAngles angles{angle(random), angle(random), angle(random), field(random), pick(3) ? 0.0 : angle(random)};
        if (pick(10) == 0) angles.pan = pick(2) ? NAN : INFINITY;
        // The result is ignored because a refusal is as acceptable as a drawing here.
        engine.RenderView(&vh, view.Pixels(), &ph, pano.Pixels(), &angles, static_cast<int32_t>(random()));
        ASSERT_EQ(pano.Bytes(), before) << trial;
        double x = angle(random), y = angle(random);
        engine.ScreenToPanorama(&vh, &angles, x, y);
        engine.PanoramaToScreen(&vh, &angles, x, y);
    }
}

}  // namespace
}  // namespace warp::test
