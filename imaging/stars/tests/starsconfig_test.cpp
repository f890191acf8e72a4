/*
 * Checks the settings block that StarsFilter hands out and takes in: its defaults, its byte layout
 * and its handling of bad values. WriteConfigBlock fills a caller's block, ReadConfigBlock takes
 * one in, and Config shows what was kept. Out-of-range fields are expected to be pulled into range
 * one by one, while a block of another version is refused as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "starsfilter.h"

namespace {

TEST(StarsConfig, DefaultsAreTheDialogsFirstValues)
{
    StarsFilter filter;
    StarsConfig written;
    // The fill makes a field that WriteConfigBlock leaves unwritten show up as 0xAB bytes instead
    // of passing by luck.
    std::memset(&written, 0xAB, sizeof(written));
    ASSERT_TRUE(filter.WriteConfigBlock(&written));
    EXPECT_EQ(filter.ConfigBlockSize(), 560u);
    EXPECT_EQ(written.version, 100);
    EXPECT_STREQ(written.camera, "");
    EXPECT_EQ(written.brightest, 255);
    EXPECT_EQ(written.size, 1.5f);
    EXPECT_EQ(written.motionBlur, 1);
    EXPECT_EQ(written.blurAmount, 75);
    EXPECT_EQ(written.dimming, 40);
    EXPECT_EQ(written.seed, 12345);
    EXPECT_EQ(written.count, 15000);
    EXPECT_STREQ(written.databaseName, "earth.stb");
    EXPECT_EQ(written.foreground, 0);
    EXPECT_FALSE(filter.WriteConfigBlock(nullptr));
}

TEST(StarsConfig, FieldsSitAtTheirOffsets)
{
    EXPECT_EQ(offsetof(StarsConfig, camera), 4u);
    EXPECT_EQ(offsetof(StarsConfig, dimmest), 260u);
    EXPECT_EQ(offsetof(StarsConfig, size), 272u);
    EXPECT_EQ(offsetof(StarsConfig, count), 296u);
    EXPECT_EQ(offsetof(StarsConfig, databaseName), 300u);
    EXPECT_EQ(offsetof(StarsConfig, foreground), 556u);
}

TEST(StarsConfig, AWildBlockIsBoundedAndAnotherVersionRefused)
{
    StarsConfig wild;
    // No terminator is left in the 256 bytes, so the kept name must be cut to 255 characters and a
    // null.
    std::memset(wild.camera, 'c', sizeof(wild.camera));
    std::memset(wild.databaseName, 'd', sizeof(wild.databaseName));
    wild.dimmest = -5;
    wild.brightest = 999;
    wild.logarithmic = 7;
    // NaN compares false with both limits, so a plain clamp can let it through; the default of 1.5
    // is expected in its place.
    wild.size = std::numeric_limits<float>::quiet_NaN();
    wild.blurAmount = 1000;
    wild.dimming = -1;
    wild.database = -3;
    wild.seed = 2000000000;
    wild.count = 2147483647;
    wild.foreground = 2;
    StarsFilter filter;
    ASSERT_TRUE(filter.ReadConfigBlock(&wild));
    const StarsConfig& kept = filter.Config();
    EXPECT_EQ(std::string(kept.camera), std::string(255, 'c'));
    EXPECT_EQ(std::string(kept.databaseName), std::string(255, 'd'));
    EXPECT_EQ(kept.dimmest, 0);
    EXPECT_EQ(kept.brightest, 255);
    EXPECT_EQ(kept.logarithmic, 1);
    EXPECT_EQ(kept.size, 1.5f);
    EXPECT_EQ(kept.blurAmount, 100);
    EXPECT_EQ(kept.dimming, 0);
    EXPECT_EQ(kept.database, 1);
    EXPECT_EQ(kept.seed, 99999);
    EXPECT_EQ(kept.count, 1000000);
    EXPECT_EQ(kept.foreground, 1);

    for (float size : {0.0f, -1.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
        StarsConfig sized;
        sized.size = size;
        ASSERT_TRUE(filter.ReadConfigBlock(&sized));
        EXPECT_GE(filter.Config().size, 0.001f);
        EXPECT_LE(filter.Config().size, 100.0f);
    }

    StarsConfig other;
    other.version = 99;
    other.count = 3;
    // A refused block must leave the kept settings alone, so its count of 3 may not appear in
    // them.
    EXPECT_FALSE(filter.ReadConfigBlock(&other));
    EXPECT_NE(filter.Config().count, 3);
}

}  // namespace
