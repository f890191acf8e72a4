/*
 * Checks the hot spot record by itself, without an engine or a window. Outlines set through
 * SetPoints are tested for their bounds and then queried by the polygon and box tests, which must
 * agree for rectangles. Action texts are set and copied back into buffers of several lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hotspotrecord.h"

namespace {

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value; a refused
// outline is reported and the record still returned.
HotSpotRecord Outline(std::vector<HotSpotRecord::Point> points) {
    HotSpotRecord record;
    EXPECT_TRUE(record.SetPoints(points));
    return record;
}

// Pans are compared by whole turns: 365 - 360 = 5 lies in the square, and -175 + 360 = 185 lies
// between 170 and 190.
TEST(HotSpotRecords, ContainmentTests) {
    const HotSpotRecord square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const HotSpotRecord acrossTheSeam = Outline({{170, -5}, {190, -5}, {190, 5}, {170, 5}});
    struct Row {
        const HotSpotRecord* record;
        double pan, tilt;
        bool winding, box;
    };
    const Row rows[] = {
        {&square, 5, 5, true, true},
        {&square, 15, 5, false, false},
        {&square, 5, -1, false, false},
        {&square, 365, 5, true, true},
        {&acrossTheSeam, -175, 0, true, true},
        {&acrossTheSeam, 175, 0, true, true},
        {&acrossTheSeam, 160, 0, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PolygonWinding(*row.record, row.pan, row.tilt) != 0, row.winding) << row.pan << "," << row.tilt;
        EXPECT_EQ(BoxContains(*row.record, row.pan, row.tilt) != 0, row.box) << row.pan << "," << row.tilt;
    }
    // A pan that is not finite is outside.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PolygonWinding(square, nan, 5), 0);
    EXPECT_EQ(BoxContains(square, std::numeric_limits<double>::infinity(), 5), 0);
}

TEST(HotSpotRecords, OutlinesOfFewerThanThreePointsAreNotKept) {
    const double inf = std::numeric_limits<double>::infinity();
    // The last entry has enough points, but one is infinite, which refuses the outline as a whole
    // and leaves the record empty.
    const std::vector<std::vector<HotSpotRecord::Point>> refused = {
        {}, {{1, 2}}, {{1, 2}, {3, 4}}, {{0, 0}, {1, 0}, {inf, 1}}};
    for (const auto& points : refused) {
        HotSpotRecord record;
        EXPECT_FALSE(record.SetPoints(points));
        EXPECT_EQ(record.pointCount, 0);
        EXPECT_EQ(record.panMinimum, 0);
        EXPECT_EQ(record.tiltMaximum, 0);
        EXPECT_EQ(PolygonWinding(record, 0, 0), 0);
    }
    const HotSpotRecord triangle = Outline({{-5, 2}, {7, -3}, {1, 9}});
    EXPECT_EQ(triangle.pointCount, 3);
    EXPECT_EQ(triangle.panMinimum, -5);
    EXPECT_EQ(triangle.panMaximum, 7);
    EXPECT_EQ(triangle.tiltMinimum, -3);
    EXPECT_EQ(triangle.tiltMaximum, 9);
}

TEST(HotSpotRecords, ActionTextsAreAlwaysTerminated) {
    HotSpotRecord record;
    char buffer[8];
    std::fill(buffer, buffer + 8, 'x');
    EXPECT_EQ(GetHotSpotAction(record, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
    SetHotSpotAction(record, "play sound.wav");
    struct Row {
        int length;
        const char* copied;
    };
    // The length includes the closing zero: 8 leaves room for seven letters, and 15 just fits the
    // 14 of the text.
    const Row rows[] = {{8, "play so"}, {1, ""}, {15, "play sound.wav"}, {64, "play sound.wav"}};
    for (const Row& row : rows) {
        char copy[64];
        std::fill(copy, copy + 64, 'x');
        GetHotSpotAction(record, copy, row.length);
        EXPECT_STREQ(copy, row.copied) << row.length;
    }
    char untouched = 'x';
    // A length of 0 leaves no room even for the terminator, so nothing may be written.
    GetHotSpotAction(record, &untouched, 0);
    EXPECT_EQ(untouched, 'x');
}

}  // namespace
