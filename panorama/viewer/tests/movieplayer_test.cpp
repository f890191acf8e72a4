/*
 * Plays small AVI files, built in memory and written to a scratch folder, through a player that
 * counts its end notices, then checks the window's pixels, those counts and the threads left
 * running. Time belongs to the headless clock: Eventually moves it on in steps while short real
 * sleeps let the playback threads run. The movies' frames are plain colours, so a test can read
 * back from the window which frame it holds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <aviwriter.h>
#include <headless.h>
#include <headless_multimedia.h>

#include "enginefixture.h"
#include "movieplayer.h"
#include "panoramafiles.h"

namespace {

// A player that counts the ends it is told, by flag.
class Player : public MoviePlayer {
public:
    // Released here and not left to the base class: once this destructor is done the counters are
    // gone and a call to OnPlaybackEnded no longer reaches the override.
    ~Player() override { ReleaseMovie(); }
    // Atomic because a playback thread may add to them while the test's thread reads.
    std::atomic<int> endedByItself{0}, stopped{0};

protected:
    void OnPlaybackEnded(int flag) override { ++(flag ? endedByItself : stopped); }
};

// Frames of 2 x 2 24-bit pixels, each of one colour that tells its number.
avitest::Stream SolidVideo(int frames, uint32_t rate) {
    avitest::Stream video;
    video.rate = rate;
    video.format = avitest::bitmapFormat(2, 2, 24);
    for (int i = 0; i < frames; ++i) {
        // Rows of a DIB are padded to 4 bytes: two pixels take 6, so 8 a row and 16 for both.
        Bytes rows(16, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                // Frame 2 becomes 140, 7, 100. From frame 5 on the byte wraps (290 becomes 34), so
                // only frames 0 to 4 can be told apart by ShownFrame.
                rows[size_t(y * 8 + x * 3)] = BYTE(40 + 50 * i);
                rows[size_t(y * 8 + x * 3 + 1)] = 7;
                rows[size_t(y * 8 + x * 3 + 2)] = BYTE(200 - 50 * i);
            }
        video.samples.push_back(rows);
    }
    return video;
}

// Asks before it moves the clock, so a condition already met costs no time. After 20000 steps, at
// least 20 real seconds, it asks a last time and gives up with that answer.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        headless::AdvanceClock(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class WindowPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        headless::SetWaveDeviceMissing(false);
        window_ = windows_.Open(12, 9);
    }
    // The setting outlives a test, and the stopping test ends on a row that turns it on; clearing
    // it here also covers a test that an ASSERT cut short.
    void TearDown() override { headless::SetWaveDeviceMissing(false); }
    std::string Movie(const std::vector<avitest::Stream>& streams) {
        return folder_.Write("movie.avi", avitest::file(2, 2, streams));
    }
    // The frame whose colour fills the whole window, -1 for none or a mixture.
    int ShownFrame() const {
        headless::WindowPixels pixels;
        if (!headless::ReadWindowPixels(window_, pixels) || pixels.bitsPerPixel != 24) return -1;
        const unsigned char* first = pixels.bits.data();
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const unsigned char* p = pixels.bits.data() + size_t(y) * pixels.stride() + 3 * size_t(x);
                // One differing pixel is enough for -1, so a picture that covers only part of the
                // 12 x 9 window does not count as shown.
                if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) return -1;
            }
        // A green of 7 marks the pixels as SolidVideo's; a first byte of 90 then gives (90 - 40) /
        // 50 = frame 1.
        if (first[1] != 7 || (first[0] - 40) % 50 != 0) return -1;
        return (first[0] - 40) / 50;
    }
    static avitest::Stream QuarterSecond() {
        avitest::Stream sound = avitest::pcmSound(2000, 500);
        sound.suggestedBuffer = 256;
        return sound;
    }

    EngineWindows windows_;
    PanoramaFolder folder_;
    HWND window_ = nullptr;
};

TEST_F(WindowPlayback, ShowsEveryFrameOverTheWholeWindowAndTellsItsEndOnce) {
    Player player;
    ASSERT_TRUE(player.OpenMovie(Movie({SolidVideo(3, 1)}).c_str(), 24));
    EXPECT_EQ(player.StartPlayback(1, {}, window_), "");
    // The first frame shows before the clock is moved on.
    for (int i = 0; i < 5000 && ShownFrame() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Holds -1 if the wait of about five seconds ran out, and then the check for a first frame 0
    // fails.
    std::vector<int> shown{ShownFrame()};
    ASSERT_TRUE(Eventually([&] {
        const int frame = ShownFrame();
        if (frame >= 0 && (shown.empty() || shown.back() != frame)) shown.push_back(frame);
        return !player.WindowPlaying();
    }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 2) << "the last frame stays in the window";
    // Polling can miss a frame, so 0, 2 passes as well as 0, 1, 2; a step back does not.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(player.endedByItself, 1);
    // Counted while the player still lives and without a stop: the thread has to end by itself.
    EXPECT_EQ(headless::LiveThreadCount(), 0);
}

TEST_F(WindowPlayback, AMovieWithNothingMoreToShowEndsItsPassAtOnce) {
    avitest::Stream rateless = SolidVideo(3, 0);
    const struct {
        const char* what;
        avitest::Stream video;
    } rows[] = {{"one frame", SolidVideo(1, 10)}, {"rate 0", rateless}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Player player;
        ASSERT_TRUE(player.OpenMovie(Movie({row.video}).c_str(), 24));
        player.StartPlayback(1, {}, window_);
        EXPECT_TRUE(Eventually([&] { return !player.WindowPlaying(); }));
        EXPECT_EQ(player.endedByItself, 1);
        player.StopAudio();
        EXPECT_EQ(headless::LiveThreadCount(), 0);
    }
}

TEST_F(WindowPlayback, AMovieWithSoundFollowsItAndEndsOnceForBothThreads) {
    Player player;
    ASSERT_TRUE(player.OpenMovie(Movie({SolidVideo(4, 15), QuarterSecond()}).c_str(), 24));
    player.StartPlayback(1, {}, window_);
    // Waits for both, as a second notice could still come from whichever ends last.
    EXPECT_TRUE(Eventually([&] { return !player.WindowPlaying() && !player.AudioRunning(); }));
    EXPECT_EQ(player.endedByItself, 1);
    EXPECT_EQ(player.stopped, 0);
    EXPECT_EQ(headless::LiveThreadCount(), 0);
    EXPECT_EQ(headless::OpenWaveOutputs(), 0);
}

TEST_F(WindowPlayback, StoppingJoinsBothThreadsWhateverPlays) {
    const struct {
        const char* what;
        bool sound, deviceMissing;
        int32_t repeat;
    } rows[] = {
        {"silent", false, false, 1},
        {"with sound", true, false, 1},
        {"sound forever", true, false, -1},
        {"no wave device", true, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        headless::SetWaveDeviceMissing(row.deviceMissing);
        Player player;
        // The 200 frames, with a clock this test does not move, keep the picture from running out
        // before the stop.
        std::vector<avitest::Stream> streams{SolidVideo(200, 15)};
        if (row.sound) streams.push_back(QuarterSecond());
        ASSERT_TRUE(player.OpenMovie(Movie(streams).c_str(), 24));
        for (int i = 0; i < 300; ++i) {
            player.StartPlayback(row.repeat, {}, window_);
            // Every third round gives the new threads a chance to run first; in the others the
            // stop follows right on the start.
            if (i % 3 == 0) std::this_thread::yield();
            player.StopAudio();
            ASSERT_FALSE(player.WindowPlaying());
            ASSERT_FALSE(player.AudioRunning());
        }
        EXPECT_EQ(headless::LiveThreadCount(), 0);
        EXPECT_GE(player.stopped, 1);
    }
}

TEST_F(WindowPlayback, ASoundThatIsNotPcmGivesItsNoticeAndPlaysByTheClock) {
    avitest::Stream compressed = QuarterSecond();
    // The low byte of the wave format's tag, which is 1 for PCM; the notice repeats the 2.
    compressed.format[0] = 2;
    Player player;
    ASSERT_TRUE(player.OpenMovie(Movie({SolidVideo(3, 10), compressed}).c_str(), 24));
    EXPECT_EQ(player.StartPlayback(1, {}), "Non PCM Audio: 2");
    EXPECT_FALSE(player.AudioRunning());
    EXPECT_NE(player.StartTime(), 0u);
    // The same player takes the next movie without a stop between, and the old notice must not
    // come back.
    ASSERT_TRUE(player.OpenMovie(Movie({SolidVideo(3, 10), QuarterSecond()}).c_str(), 24));
    EXPECT_EQ(player.StartPlayback(1, {}), "");
}

}  // namespace
