/*
 * Checks how StarPainter puts light into a bitmap, from single pixels through boxes and discs to
 * streaks. Plain makes a uniform image, the painter draws on it, and At and RedSum read the result
 * back. From a black start, RedSum also catches light outside the expected pixels. A full star
 * adds 0xFF00, so each of the 255 intensity steps is worth 256.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "starpainter.h"
#include "test_storage.h"

namespace {

std::unique_ptr<Bitmap> Plain(int width, int height, BMM_Color_64 fill)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    auto* storage = new CurvedStorage;
    storage->AllocateStorage(&info, nullptr, 2);
    auto bitmap = std::make_unique<Bitmap>(nullptr, storage);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap->PutPixels(x, y, 1, &fill);
        }
    }
    return bitmap;
}

BMM_Color_64 At(Bitmap& bitmap, int x, int y)
{
    BMM_Color_64 pixel{};
    bitmap.GetPixels(x, y, 1, &pixel);
    return pixel;
}

// The red added over the whole image, from a black start.
uint64_t RedSum(Bitmap& bitmap)
{
    uint64_t sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            sum += At(bitmap, x, y).r;
        }
    }
    return sum;
}

TEST(StarPainter, BlendsWhiteWithSaturationByCompositing)
{
    struct Case {
        uint16_t old;
        uint16_t alpha;
        bool foreground;
        int intensity;
        uint16_t expected;
    };
    // The open share of a pixel is what its alpha leaves: 0x7F00 has a high byte of 127, so 255 -
    // 127 = 128 steps remain and 128 x 256 = 32768. In the foreground alpha is ignored. Sums stop
    // at 0xFF00, but a pixel already above that keeps its value.
    const Case cases[] = {
        {0, 0, false, 255, 0xFF00},      // nothing there: the full star
        {0, 0xFFFF, false, 255, 0},      // opaque behind: nothing
        {0, 0xFFFF, true, 255, 0xFF00},  // in front of everything
        {0, 0x7F00, false, 255, 32768},  // 128 of 255 still open
        {0, 0, false, 100, 100 * 0xFF00 / 255},
        {0xFF00, 0, false, 255, 0xFF00},  // saturated stays saturated
        {0xF000, 0, false, 255, 0xFF00},
        {0xFFFF, 0, false, 255, 0xFFFF},  // a star never darkens a pixel
        {0, 0, false, 900, 0xFF00},       // intensities beyond a byte are full ones
    };
    for (const Case& c : cases) {
        auto image = Plain(4, 4, {c.old, c.old, c.old, c.alpha});
        StarPainter painter(*image, 1.0f, c.foreground);
        painter.BlendPixel(2, 2, c.intensity);
        const BMM_Color_64 pixel = At(*image, 2, 2);
        EXPECT_EQ(pixel.r, c.expected) << c.old << " " << c.alpha << " " << c.intensity;
        EXPECT_EQ(pixel.g, pixel.r);
        EXPECT_EQ(pixel.b, pixel.r);
        EXPECT_EQ(pixel.a, c.alpha) << "alpha is never changed";
    }
}

TEST(StarPainter, ColumnZeroLineZeroAndTheOtherFieldGetNothing)
{
    struct Case {
        int mode;
        int x, y;
        bool drawn;
    };
    // Mode 3 takes both fields, 1 the even lines and 2 the odd ones. Columns 4 and -1 lie outside
    // the image and must be ignored.
    const Case cases[] = {
        {3, 0, 2, false}, {3, 2, 0, false}, {3, 1, 1, true}, {3, 3, 3, true},  {1, 2, 3, false},
        {1, 2, 2, true},  {2, 2, 2, false}, {2, 2, 3, true}, {3, 4, 2, false}, {3, -1, 2, false},
    };
    for (const Case& c : cases) {
        auto image = Plain(4, 4, {});
        StarPainter painter(*image, 1.0f, false);
        painter.SetFieldMode(c.mode);
        painter.BlendPixel(c.x, c.y, 255);
        // Summing the whole image shows that a refused pixel was not drawn somewhere else instead.
        EXPECT_EQ(RedSum(*image), c.drawn ? 0xFF00u : 0u) << c.mode << " " << c.x << "," << c.y;
    }
}

TEST(StarPainter, BoxesWeighTheirPixelsByCoverage)
{
    auto image = Plain(16, 16, {});
    StarPainter painter(*image, 1.0f, false);
    // Inside one pixel: weight 0.25 of 200.
    painter.Box(5.5f, 5.5f, 0.5f, 0.5f, 200);
    EXPECT_EQ(At(*image, 5, 5).r, 50 * 0xFF00 / 255);
    // Two by two pixels centred on a corner: 1.5 wide, each quarter weighs 0.75 x 0.75.
    painter.Box(10.0f, 10.0f, 1.5f, 1.5f, 255);
    // The weighted intensity is cut to a whole step before scaling: 0.5625 x 255 = 143.4 becomes
    // 143, and 143 x 256 = 36608.
    const uint16_t quarter =
        static_cast<uint16_t>(static_cast<int>(0.75f * 0.75f * 255.0f) * 0xFF00 / 255);
    for (int y : {9, 10}) {
        for (int x : {9, 10}) {
            EXPECT_EQ(At(*image, x, y).r, quarter) << x << "," << y;
        }
    }
    // The box ends at 10.75, so column 11 stays black.
    EXPECT_EQ(At(*image, 11, 10).r, 0);
}

TEST(StarPainter, ADiscOnAPixelCornerCoversAQuarterOfEachNeighbour)
{
    auto image = Plain(16, 16, {});
    StarPainter painter(*image, 1.0f, false);
    painter.Disc(8.0f, 8.0f, 0.75f, 255);
    // One corner inside, at 0.75 of both its edges: coverage 0.375.
    const uint16_t part = static_cast<uint16_t>(95 * 0xFF00 / 255);
    for (int y : {7, 8}) {
        for (int x : {7, 8}) {
            EXPECT_EQ(At(*image, x, y).r, part) << x << "," << y;
        }
    }
    EXPECT_EQ(RedSum(*image), 4u * part);
}

TEST(StarPainter, AWideDiscIsFullInsideAndSymmetric)
{
    auto image = Plain(32, 32, {});
    StarPainter painter(*image, 1.0f, false);
    // The centre lies on the edge between pixels 15 and 16, so the mirror image of column 16 + d
    // is 15 - d. The disc reaches from 11 to 21, which leaves column 20 partly covered and column
    // 22 black.
    painter.Disc(16.0f, 16.0f, 5.0f, 255);
    EXPECT_EQ(At(*image, 16, 16).r, 0xFF00);
    EXPECT_EQ(At(*image, 12, 15).r, 0xFF00);
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(At(*image, 16 + d, 16).r, At(*image, 15 - d, 16).r) << d;
        EXPECT_EQ(At(*image, 16, 16 + d).r, At(*image, 16, 15 - d).r) << d;
    }
    EXPECT_EQ(At(*image, 22, 16).r, 0);
    EXPECT_GT(At(*image, 20, 16).r, 0);
}

// The streak starts at the blur start's share of the way: 4.5 + 0.5 x 16 = 12.5, which is column
// 12. At 1 only the current position is left, a single pixel.
TEST(StarPainter, StreaksRunFromTheBlurStartToTheCurrentPosition)
{
    struct Case {
        float blurStart;
        int firstColumn;  // the leftmost column the streak reaches
    };
    // Along the centres of line 8 from column 4 to column 20: one box from the start to the end.
    for (const Case& c : {Case{0.0f, 4}, Case{0.5f, 12}, Case{1.0f, 20}}) {
        auto image = Plain(32, 16, {});
        StarPainter painter(*image, 1.0f, false);
        painter.Streak(4.5f, 8.5f, 20.5f, 8.5f, {1.0f, c.blurStart, 0}, 255);
        int first = -1;
        for (int x = 0; x < 32 && first < 0; ++x) {
            first = At(*image, x, 8).r > 0 ? x : -1;
        }
        EXPECT_EQ(first, c.firstColumn) << c.blurStart;
        EXPECT_EQ(At(*image, 20, 8).r, 0xFF00);
        EXPECT_EQ(At(*image, 21, 8).r, 0);
        // Each column from the first to 20 must be full, and the lines above and below black.
        EXPECT_EQ(RedSum(*image), static_cast<uint64_t>(21 - c.firstColumn) * 0xFF00);
    }
}

// The streak is 16 pixels long, so full dimming divides its light by 17, evenly along its length.
TEST(StarPainter, DimmingWeakensLongStreaks)
{
    auto image = Plain(32, 16, {});
    StarPainter(*image, 1.0f, false).Streak(4.5f, 8.5f, 20.5f, 8.5f, {1.0f, 0.0f, 100}, 255);
    // 255 x 1 / (1 + 16 x 100%) = 15.
    EXPECT_EQ(At(*image, 10, 8).r, 15 * 0xFF00 / 255);
}

TEST(StarPainter, StreaksFromFarOffTheImageAreClippedToIt)
{
    struct Case {
        float x0, y0, x1, y1;
    };
    // Shallow and steep, from either end, far off every side.
    const Case cases[] = {
        {-1.0e7f, 10.0f, 30.0f, 20.0f}, {30.0f, 20.0f, -1.0e7f, 10.0f},
        {10.0f, -1.0e7f, 20.0f, 30.0f}, {20.0f, 30.0f, 10.0f, 1.0e7f},
        {1.0e7f, 5.0f, -1.0e7f, 25.0f}, {-3.0e7f, -1.0e7f, 3.0e7f, 1.0e7f},
    };
    for (const Case& c : cases) {
        auto image = Plain(40, 40, {});
        StarPainter painter(*image, 1.0f, false);
        painter.Streak(c.x0, c.y0, c.x1, c.y1, {1.0f, 0.0f, 0}, 255);
        EXPECT_GT(RedSum(*image), 0u) << c.x0 << "," << c.y0;
    }
    // The streak's line through the image is drawn where it crosses: y = 10 + 10 (x + 1e7) / (1e7 +
    // 30).
    auto image = Plain(40, 40, {});
    StarPainter(*image, 1.0f, false).Streak(-1.0e7f, 10.0f, 30.0f, 20.0f, {1.0f, 0.0f, 0}, 255);
    // At column 15 the true line is already almost at y = 20. Moving the far end to the image edge
    // without moving its y along the line would pass near y = 15 here instead.
    EXPECT_GT(At(*image, 15, 20).r, 0);
    EXPECT_EQ(At(*image, 15, 10).r, 0);
}

}  // namespace
