/*
 * Checks how a PixelImage maps row numbers to addresses in a caller's bitmap, without reading
 * pixels through it. The tests build images over small vectors and compare Row with hand-computed
 * pointers for both orientations, for partial bands and for the 16 guard rows on each side. Others
 * cover the stored-row range and step, refused sizes, and the buffer staying the caller's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "warp/PixelImage.h"

namespace warp {
namespace {

TEST(PixelImage, RowsFollowOrientationAndPadding) {
    std::vector<uint8_t> eight(8 * 4);
    const PixelImage8 bottomUp(eight.data(), 5, 4);
    EXPECT_EQ(bottomUp.Row(0), eight.data() + 3 * 8);  // stride 8, row 0 is the last stored row
    EXPECT_EQ(bottomUp.Row(3), eight.data());

    std::vector<uint32_t> wide(4 * 3);
    const PixelImage32 topDown(wide.data(), 4, -3);
    EXPECT_EQ(topDown.Height(), 3);
    // The 16 guard rows on each side resolve to the nearest edge row.
    for (int y = -16; y < 0; ++y) EXPECT_EQ(topDown.Row(y), topDown.Row(0));
    for (int y = 3; y < 19; ++y) EXPECT_EQ(topDown.Row(y), topDown.Row(2));
    EXPECT_EQ(topDown.Row(1), wide.data() + 4);

    std::vector<uint8_t> one(4 * 2);
    // One 24-bit pixel takes 3 bytes, padded to a stride of 4, so bottom-up row 0 starts at byte
    // 4.
    const PixelImage24 narrow(one.data(), 1, 2);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(narrow.Row(0)), one.data() + 4);
}

TEST(PixelImage, PartialPanoramaRepeatsTheBandsEdgeRows) {
    std::vector<uint32_t> band(30 * 100);
    // The arguments after the full size are column offset, row offset, stored width and stored
    // height, so this band holds rows 40 to 139.
    const PixelImage32 image(band.data(), 360, 180, 90, 40, 30, 100);
    EXPECT_EQ(image.Width(), 360);
    EXPECT_EQ(image.Height(), 180);
    EXPECT_EQ(image.ColumnOffset(), 90);
    const uint32_t* storedRow0 = band.data() + 99 * 30;  // bottom-up: the last stored row
    for (int y = -16; y < 40; ++y) EXPECT_EQ(image.Row(y), storedRow0) << y;
    EXPECT_EQ(image.Row(41), storedRow0 - 30);
    for (int y = 140; y < 196; ++y) EXPECT_EQ(image.Row(y), band.data()) << y;
    EXPECT_FALSE(image.WrapsColumns());
}

TEST(PixelImage, TopDownPartialPanoramaStartsAtItsFirstStoredRow) {
    std::vector<uint32_t> band(10 * 20);
    const PixelImage32 image(band.data(), 40, -80, 0, 30, 10, -20);
    EXPECT_EQ(image.Height(), 80);
    EXPECT_EQ(image.Row(30), band.data());
    EXPECT_EQ(image.Row(31), band.data() + 10);
    // Row 95 is the last guard row, 80 + 15, and repeats stored row 19.
    EXPECT_EQ(image.Row(95), band.data() + 19 * 10);
}

TEST(PixelImage, StoredRowsLieOneStepApart) {
    std::vector<uint32_t> pixels(12 * 20);
    struct Case {
        const char* name;
        PixelImage32 image;
        int64_t first, last, step;
    };
    // The step is in bytes, 12 pixels of 4 bytes, and negative for bottom-up. The range is cut to
    // the table: 20 rows from -18 start at -16, and 20 rows from 6 end at 8 + 15 = 23.
    const Case cases[] = {
        {"bottom-up", {pixels.data(), 12, 20}, 0, 19, -48},
        {"top-down", {pixels.data(), 12, -20}, 0, 19, 48},
        {"band", {pixels.data(), 100, 60, 30, 25, 12, 20}, 25, 44, -48},
        {"top-down band", {pixels.data(), 100, -60, 30, 5, 12, -20}, 5, 24, 48},
        {"band reaching above the table", {pixels.data(), 100, 8, 30, -18, 12, 20}, -16, 1, -48},
        {"band reaching below the table", {pixels.data(), 100, -8, 30, 6, 12, -20}, 6, 23, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.image.FirstStoredRow(), c.first) << c.name;
        EXPECT_EQ(c.image.LastStoredRow(), c.last) << c.name;
        EXPECT_EQ(c.image.RowStep(), c.step) << c.name;
        const auto* first = reinterpret_cast<const uint8_t*>(c.image.Row(c.first));
        for (int64_t y = c.first; y <= c.last; ++y) {
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(c.image.Row(y)), first + (y - c.first) * c.step) << c.name;
        }
    }
    // With nothing stored, first exceeds last, so a loop from first to last does not run.
    const PixelImage32 empty(nullptr, 12, 20);
    EXPECT_GT(empty.FirstStoredRow(), empty.LastStoredRow());
    const PixelImage32 beyond(pixels.data(), 100, 8, 30, 40, 12, 20);
    EXPECT_GT(beyond.FirstStoredRow(), beyond.LastStoredRow());
}

TEST(PixelImage, BandsBeyondTheTableFillOnlyTheTable) {
    std::vector<uint16_t> band(2 * 50);
    const PixelImage16 above(band.data(), 2, 10, 0, -30, 2, 50);
    // Row -16 is stored row -16 + 30 = 14, which bottom-up storage puts at memory row 49 - 14.
    EXPECT_EQ(above.Row(-16), band.data() + (49 - 14) * 2);
    const PixelImage16 below(band.data(), 2, 10, 0, 40, 2, 50);
    // The table ends at row 25, before the band starts at 40, so row 25 repeats the first stored
    // row.
    EXPECT_EQ(below.Row(25), band.data() + 49 * 2);
}

TEST(PixelImage, SizesThatCannotBeHeldAreRefused) {
    // Only one pixel backs these images, so the refusal has to come from the sizes alone.
    uint32_t pixel = 0;
    EXPECT_THROW(PixelImage32(&pixel, 1, int32_t{1} << 30), const char*);
    EXPECT_THROW(PixelImage32(&pixel, int32_t{1} << 30, 1), const char*);
    // EXPECT_THROW checks only the type, so the message needs its own catch. The negative height
    // shows that top-down sizes are limited too.
    try {
        PixelImage8 image(&pixel, 1, -(int32_t{1} << 25));
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Memory Allocation Failure");
    }
}

// The image borrows its pixels: destruction must neither free nor alter them.
TEST(PixelImage, DestroyingLeavesThePixelsAlone) {
    std::vector<uint8_t> pixels(16, 0xA5);
    { const PixelImage8 image(pixels.data(), 4, 4); }
    for (uint8_t p : pixels) EXPECT_EQ(p, 0xA5);
    EXPECT_FALSE(PixelImage8(nullptr, 4, 4).HasPixels());
    EXPECT_FALSE(PixelImage8(pixels.data(), 0, 4).HasPixels());
}

}  // namespace
}  // namespace warp
