/*
 * Writes an avatar picture and short movies with RunMediaWrite, then opens them with MediaObject
 * and MoviePlayer, so that writer and readers are held to the same format. Run turns a command's
 * words into one string: the printed output on success, or the error text behind "error: ". Each
 * test starts with a 24-bit headless screen and a wave device present. The last test passes bad
 * words and a path that cannot be created, and expects the old file to be untouched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <headless.h>
#include <headless_multimedia.h>

#include "mediafiles.h"
#include "mediaobject.h"
#include "panoramafiles.h"

namespace {

class MediaFiles : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        headless::SetWaveDeviceMissing(false);
    }
    void TearDown() override { headless::ResetScreenFormat(); }
    std::string Run(const std::vector<std::string>& words) {
        std::ostringstream out;
        const std::string error = RunMediaWrite(words, out);
        return error.empty() ? out.str() : "error: " + error;
    }
    // Writes an empty file first, so the path names a real file that the writer has to replace.
    std::string Path(const std::string& name) const { return folder_.Write(name, {}); }

    PanoramaFolder folder_;
};

// Works for 8-bit pictures with a full table of 256 colours. Rows are padded to 4 bytes and stored
// bottom up, so topY 0 of a 32-row picture is read from stored row 31.
uint8_t PixelAt(const BITMAPINFOHEADER* picture, int x, int topY) {
    const auto* rows = reinterpret_cast<const uint8_t*>(picture + 1) + 256 * 4;
    const int stride = (picture->biWidth + 3) & ~3;
    return rows[size_t(picture->biHeight - 1 - topY) * stride + x];
}

TEST_F(MediaFiles, TheAvatarOpensAsFourByTwoCellsOfTheirOwnColours) {
    const std::string path = Path("walker.avt");
    ASSERT_EQ(Run({"media-write", "avatar", path}), path + ": avatar of 4 x 2 cells of 16 x 16\n");
    MediaObject object;
    ASSERT_EQ(object.OpenMedia(path.c_str(), 1, 1, 1, true), 0);
    uint32_t lastColumn = 0, lastRow = 0;
    ASSERT_EQ(object.GetFrameGrid(lastColumn, lastRow), 0);
    // These are last indices, not counts: 4 columns end at 3.
    EXPECT_EQ(lastColumn, 3u);
    EXPECT_EQ(lastRow, 1u);
    const BITMAPINFOHEADER* picture = object.Picture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->biBitCount, 8);
    EXPECT_EQ(picture->biWidth, 64);
    EXPECT_EQ(picture->biHeight, 32);
    // Every cell's inside has a colour of its own; its edges are dark.
    std::set<uint8_t> colours;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            // Column 3 of row 1 is read at (56, 24), its middle; the next check reads its left
            // edge at (48, 24).
            colours.insert(PixelAt(picture, column * 16 + 8, row * 16 + 8));
            EXPECT_EQ(PixelAt(picture, column * 16, row * 16 + 8), 0);
        }
    EXPECT_EQ(colours.size(), 8u);
    EXPECT_EQ(colours.count(0), 0u);
}

TEST_F(MediaFiles, TheMovieHasFramesAndAPcmSoundThatPlaysToItsEnd) {
    // At 8 frames a second 250 ms gives 2 frames; 40 ms would give 0.32, yet one frame is
    // expected.
    const struct {
        const char* length;
        LONG frames;
    } cases[] = {{"ms=250", 2}, {"ms=1000", 8}, {"ms=40", 1}};
    for (const auto& c : cases) {
        const std::string path = Path(std::string("clip-") + c.length + ".avi");
        ASSERT_EQ(Run({"media-write", "movie", path, c.length}).rfind(path + ": movie of 32 x 24", 0), 0u) << c.length;
        MoviePlayer player;
        ASSERT_TRUE(player.OpenMovie(path.c_str(), 0)) << c.length;
        EXPECT_TRUE(player.HasVideo());
        EXPECT_TRUE(player.HasAudio());
        EXPECT_EQ(player.MovieRate(), 8u);
        EXPECT_EQ(player.VideoLength(), c.frames) << c.length;
        for (LONG frame = 0; frame < c.frames; ++frame) ASSERT_TRUE(player.Frame(frame)) << c.length << " " << frame;
        player.StartPlayback(1, {});
        ASSERT_TRUE(player.AudioRunning());
        // The real sleep lets the sound thread run between clock steps, and the limit on turns
        // keeps a stuck sound from hanging the test.
        for (int i = 0; i < 20000 && player.AudioRunning(); ++i) {
            headless::AdvanceClock(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(player.AudioRunning()) << c.length;
        player.StopAudio();
        EXPECT_EQ(headless::LiveThreadCount(), 0);
    }
}

TEST_F(MediaFiles, BadWordsAndUnwritablePathsAreRefusedAndLeaveTheOldFile) {
    const std::string path = Path("kept.avi");
    { std::ofstream(path) << "old"; }
    const std::vector<std::vector<std::string>> refused = {
        {"media-write"},
        {"media-write", "sound", path},
        {"media-write", "movie", path, "ms=39"},
        {"media-write", "movie", path, "ms=10001"},
        {"media-write", "movie", path, "ms=12x"},
        {"media-write", "movie", path, "250"},
        {"media-write", "avatar", path, "extra"},
    };
    for (const auto& words : refused) EXPECT_EQ(Run(words).rfind("error: usage:", 0), 0u) << words.size();
    // "missing" is itself a plain file here, so no folder can exist under it.
    const std::string nowhere = Path("missing") + "/folder/clip.avi";
    EXPECT_EQ(Run({"media-write", "movie", nowhere}), "error: cannot write " + nowhere);
    std::ifstream kept(path);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");
}

}  // namespace
