/*
 * Takes bitmaps through loading, rendering, filtering and saving by command and checks the errors
 * of each step. SetUp provides "a", as wide as a line of the video file, and "narrow", 20 pixels
 * less, for the case where sizes don't match. The output stream is never emptied within a test, so
 * the checks search it for a text instead of comparing the whole.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "commandtable.h"
#include "shellsession.h"

namespace {

class ImageCommands : public ::testing::Test {
protected:
    std::string Run(const Words& words) { return RunCommand(session, words); }
    void SetUp() override {
        // 720 x 4 is the size of the frame that the load test writes, so "a" can serve as the
        // foreground over it. A failed assertion in SetUp keeps the test body from running.
        ASSERT_EQ(Run({"bitmap-create", "a", "7", "720", "4"}), "");
        ASSERT_EQ(Run({"bitmap-fill", "a", "gradient"}), "");
        ASSERT_EQ(Run({"bitmap-create", "narrow", "7", "700", "4"}), "");
    }
    void TearDown() override {
        // "b" is missing after some tests, and so is the file; both failures are ignored.
        for (const char* name : {"a", "b", "narrow"}) {
            RunCommand(session, {"bitmap-delete", name});
        }
        std::remove(path.c_str());
    }

    std::ostringstream out, err;
    ShellSession session{out, err, MODULE_DIR};
    // The process id keeps test processes that run at the same time from sharing one file.
    std::string path = ::testing::TempDir() + "imagecommands_" + std::to_string(getpid()) + ".yuv";
};

TEST_F(ImageCommands, AVideoFrameLoadsFromAYuvFileAndIsFiltered) {
    // Four lines of mid grey: Cb, Y, Cr, Y per pixel pair.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // 4 * 360 pairs of 4 bytes are 5760 bytes, and the reader finds the height from that size
    // alone: 5760 / 1440 = 4 lines.
    for (int pair = 0; pair < 4 * 360; ++pair) {
        std::fwrite("\x80\x7e\x80\x7e", 1, 4, file);
    }
    std::fclose(file);
    ASSERT_EQ(Run({"bitmap-load", "b", path}), "");
    EXPECT_NE(out.str().find("loaded " + path + " (720 x 4)"), std::string::npos);
    // Frame 5 lies in the middle of the range 0 to 10, so the wipe is caught partly done.
    ASSERT_EQ(Run({"filter", "b", "Wipe", "foreground=a", "frame=5", "range=0,10", "1003=on", "1006=on"}), "");
    ASSERT_EQ(Run({"filter", "b", "Contrast", "1002=on", "1049=0.5", "1050=-0.25"}), "");
    // Run again with no settings, which must also succeed. Neither Contrast line names a frame, so
    // the text below shows that it defaults to 0.
    ASSERT_EQ(Run({"filter", "b", "Contrast"}), "");
    EXPECT_NE(out.str().find("filtered b with Contrast at frame 0"), std::string::npos);
}

TEST_F(ImageCommands, StarsAreAddedToARenderSeenThroughItsCamera) {
    const std::string picture = path + ".bmp";
    ASSERT_EQ(Run({"camera", "Sky", "0,-10,0", "0,0,0", "fov=60"}), "");
    ASSERT_EQ(Run({"render-settings", "size=64x48"}), "");
    // Stars works on a bitmap that carries render information, so "b" has to come from a render
    // and not from bitmap-create.
    ASSERT_EQ(Run({"render", "Sky", picture, "bitmap=b"}), "");
    ASSERT_EQ(Run({"bitmap-write", "b", picture}), "");
    EXPECT_NE(out.str().find("wrote " + picture + " (64 x 48)"), std::string::npos);
    ASSERT_EQ(Run({"filter", "b", "Stars", "1015=Sky", "1009=off"}), "");
    EXPECT_NE(out.str().find("filtered b with Stars at frame 0"), std::string::npos);
    // TearDown removes only path itself, so this second file is removed here.
    std::remove(picture.c_str());
    EXPECT_EQ(Run({"filter", "b", "Stars", "1015=Nowhere"}), "control 1015 has no item \"Nowhere\"");
    // A bitmap no renderer made has no render information for the stars.
    EXPECT_EQ(Run({"filter", "a", "Stars"}), "Stars failed: No rendering info");
}

TEST_F(ImageCommands, BadRequestsGetAClearError) {
    const struct {
        Words words;
        std::string error;
    } cases[] = {
        {{"bitmap-load", "b", "/no/such/file.yuv"},
         "loading /no/such/file.yuv failed (code 2): File not found (/no/such/file.yuv)"},
        {{"bitmap-load", "b", "picture.png"},
         "loading picture.png failed (code 4): No driver for this image type (picture.png)"},
        {{"bitmap-save", "a", path},
         "saving " + path + " failed (code 12): The operation cannot be done (" + path + ")"},
        {{"bitmap-save", "nope", path}, "no bitmap named nope"},
        {{"bitmap-load", "b"}, "usage: bitmap-load NAME FILE"},
        {{"filter", "nope", "Wipe"}, "no bitmap named nope"},
        {{"filter", "a", "Nope"}, "no image filter class named Nope"},
        {{"filter", "a", "Wipe", "foreground=nope"}, "no bitmap named nope"},
        {{"filter", "a", "Wipe", "frame=x"}, "frame takes a whole number"},
        {{"filter", "a", "Wipe", "range=1"}, "range takes A,B"},
        {{"filter", "a", "Wipe", "loud"}, "\"loud\" is not KEY=VALUE"},
        {{"filter", "a", "Wipe", "9999=on"}, "the dialog has no control 9999"},
        {{"filter", "a", "Wipe", "1003=maybe"}, "control 1003 takes on or off"},
        {{"filter", "a", "Contrast", "1049=much"}, "control 1049 takes a number"},
        {{"filter", "a", "Wipe", "foreground=narrow", "1006=on"}, "Wipe stopped at line 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.words), c.error) << c.words[0] << " " << c.words[1];
    }
}

}  // namespace
