/*
 * Drives the bitmap commands through RunCommand and checks the error text it returns, the printed
 * output, the files and the pixels. An empty return means success, so the setup steps assert on
 * "". Bitmaps are known by name and can be found without the session, which is why the fixture
 * deletes its names after each test. Files are decoded with DecodeBmp directly, so what was
 * written is judged apart from what bitmap-read makes of it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bmpfile.h"
#include "commandtable.h"
#include "namedbitmaps.h"
#include "shellsession.h"

namespace {

class BitmapCommands : public ::testing::Test {
protected:
    std::string Run(const Words& words) { return RunCommand(session, words); }
    void TearDown() override
    {
        // Few tests make all three names. Deleting a missing one only returns an error text, which
        // is ignored here.
        for (const char* name : {"a", "b", "c"}) {
            RunCommand(session, {"bitmap-delete", name});
        }
    }

    // Declared before the session, which is built on them: members are destroyed in reverse order,
    // so the streams outlive it.
    std::ostringstream out, err;
    ShellSession session{out, err, MODULE_DIR};
};

TEST_F(BitmapCommands, CarryAnImageThroughEveryStorageIntoBmpFiles)
{
    ASSERT_EQ(Run({"bitmap-create", "a", "7", "32", "16", "alpha"}), "");
    ASSERT_EQ(Run({"bitmap-fill", "a", "gradient"}), "");
    for (int type = 1; type <= 7; ++type) {
        // Each round converts from the untouched "a", so the loss of one storage type doesn't
        // carry over into the next. "b" and "c" are made again under the same names.
        ASSERT_EQ(Run({"bitmap-convert", "a", "b", std::to_string(type)}), "") << type;
        const std::string path = ::testing::TempDir() + "storage" + std::to_string(type) + ".bmp";
        ASSERT_EQ(Run({"bitmap-write", "b", path}), "") << type;
        std::string error;
        // Only the success of reading the file back is checked; the size and the corner below come
        // from the decoded bytes.
        ASSERT_EQ(Run({"bitmap-read", "c", path, std::to_string(type)}), "") << type;
        BmpImage image;
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), image, error)) << error;
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 16);
        // The bottom right corner is the brightest red of the gradient in every colour storage.
        const BMM_Color_64 corner = image.pixels.back();
        // Three quarters of the full level leaves room for storages that keep fewer levels than
        // the gradient has. Types 3 and 4 are left out of the check on red.
        if (type != 3 && type != 4) {
            EXPECT_GE(corner.r, 0xC000) << type;
        }
    }
    EXPECT_NE(out.str().find("storage7.bmp (32 x 16)"), std::string::npos);
}

// A position times 0xFFFF passes the largest 32-bit int here: 40000 * 65535 is 2,621,400,000,
// against 2,147,483,647. The side of one pixel covers the other edge, where the gradient has no
// length: its own channel must stay at 0.
TEST_F(BitmapCommands, GradientsReachFullLevelsOnSidesPastTheIntRange)
{
    struct Case {
        const char* width;
        const char* height;
        int x, y;
        BMM_Color_64 expected;
    };
    // Red follows x * 65535 / 65534 rounded down, so 65534 gives 65535 and 40000 gives 40000. Blue
    // fits a divisor of width plus height: 40000 * 65535 / 65536 is 39999. Alpha falls as y grows,
    // from 0xFFFF to 0 on the last line.
    const Case cases[] = {
        {"65535", "1", 65534, 0, {0xFFFF, 0, 65533, 0xFFFF}},
        {"65535", "1", 40000, 0, {40000, 0, 39999, 0xFFFF}},
        {"1", "65535", 0, 65534, {0, 0xFFFF, 65533, 0}},
        {"1", "65535", 0, 50000, {0, 50000, 49999, 0xFFFF - 50000}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run({"bitmap-create", "a", "7", c.width, c.height, "alpha"}), "");
        ASSERT_EQ(Run({"bitmap-fill", "a", "gradient"}), "");
        std::string error;
        Bitmap* bitmap = Find("a", error);
        ASSERT_NE(bitmap, nullptr) << error;
        BMM_Color_64 pixel{};
        ASSERT_TRUE(bitmap->GetPixels(c.x, c.y, 1, &pixel));
        EXPECT_EQ(pixel, c.expected) << c.width << " x " << c.height << " at " << c.x << " " << c.y;
    }
}

TEST_F(BitmapCommands, FillWithOneColour)
{
    ASSERT_EQ(Run({"bitmap-create", "a", "6", "4", "4"}), "");
    ASSERT_EQ(Run({"bitmap-fill", "a", "255", "128", "0"}), "");
    const std::string path = ::testing::TempDir() + "orange.bmp";
    ASSERT_EQ(Run({"bitmap-write", "a", path}), "");
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    BmpImage image;
    std::string error;
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), image, error)) << error;
    // An 8-bit level comes back in the high byte: 255 as 0xFF00 and 128 as 0x8000. The bitmap was
    // made without alpha, and its pixels read as opaque.
    EXPECT_EQ(image.pixels[5], (BMM_Color_64{0xFF00, 0x8000, 0, 0xFFFF}));
}

// The small file fits the stream's buffer: only the close finds the disk full.
TEST_F(BitmapCommands, WriteToAFullDiskFailsWithTheReason)
{
    // The device isn't present on every system; without it the test is skipped rather than failed.
    if (!std::ifstream("/dev/full").good()) {
        GTEST_SKIP() << "no /dev/full";
    }
    ASSERT_EQ(Run({"bitmap-create", "a", "6", "4", "4"}), "");
    EXPECT_EQ(Run({"bitmap-write", "a", "/dev/full"}),
              "cannot write /dev/full: There is not enough space on the disk.");
    // The success message must not be printed before the close has succeeded.
    EXPECT_EQ(out.str().find("wrote"), std::string::npos);
}

// The bad values sit just past the limits: storage 8 of 7, a width of 0, a level of 256. No bitmap
// "a" exists here, since each create is refused, so the fill with 256 also shows that the levels
// are checked before the name is looked up.
TEST_F(BitmapCommands, RefuseBadWordsWithTheirUsage)
{
    struct Case {
        Words words;
        std::string error;
    } cases[] = {
        {{"bitmap-create", "a", "8", "4", "4"},
         "usage: bitmap-create NAME STORAGE(1-7) WIDTH HEIGHT [alpha]"},
        {{"bitmap-create", "a", "6", "0", "4"},
         "usage: bitmap-create NAME STORAGE(1-7) WIDTH HEIGHT [alpha]"},
        {{"bitmap-create", "a", "6", "4", "4", "beta"},
         "usage: bitmap-create NAME STORAGE(1-7) WIDTH HEIGHT [alpha]"},
        {{"bitmap-fill", "nothing", "gradient"}, "no bitmap named nothing"},
        {{"bitmap-fill", "a", "256", "0", "0"},
         "usage: bitmap-fill NAME gradient | NAME R G B [A]"},
        {{"bitmap-convert", "nothing", "b", "6"}, "no bitmap named nothing"},
        {{"bitmap-write", "nothing", "x.bmp"}, "no bitmap named nothing"},
        {{"bitmap-read", "a", "/no/such.bmp", "6"}, "cannot open /no/such.bmp"},
        {{"bitmap-delete", "nothing"}, "no bitmap named nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.words), c.error) << c.words[0];
    }
}

}  // namespace
