/*
 * Runs the engine against headless windows and compares it with independent expectations: pixels
 * with a direct call of the warp, palettes with the picture's colour table, thread counts before
 * and after. Loading with a window starts a render thread that draws frames while the test's
 * thread makes control calls. Run mode 2 makes a call wait for its frames, so results can be read
 * right after it. The lock and clock tests steer the engine through its semaphore and the headless
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "enginefixture.h"
#include "glidera.h"
#include "warp/WarpEngine.h"

namespace {

class Engine : public ::testing::Test {
protected:
    void SetUp() override { headless::ClearLaunches(); }
    // Belongs to the fixture and so outlives the engine local to a test body: the windows are
    // destroyed after the engine that draws in them.
    EngineWindows windows_;
};

// The window's rows (top-down) against a bottom-up buffer of the same format.
void ExpectWindowShows(HWND window, const std::vector<uint8_t>& buffer, int width, int height) {
    headless::WindowPixels pixels;
    ASSERT_TRUE(headless::ReadWindowPixels(window, pixels));
    ASSERT_EQ(pixels.width, width);
    ASSERT_EQ(pixels.height, height);
    const size_t stride = pixels.stride();
    int differing = 0;
    // Window row 0 is compared with the buffer's last row, row 199 when the height is 200. Three
    // bytes a pixel are compared, and the padding at the row's end is left out.
    for (int y = 0; y < height; ++y)
        differing += std::memcmp(pixels.bits.data() + y * stride, buffer.data() + (height - 1 - y) * stride,
                                 size_t(width) * 3) != 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(Engine, TheWindowShowsWhatTheWarpDrawsForTheFirstAndTheStillFrame) {
    headless::SetScreenFormat({24, 1024, 768});
    const int width = 321, height = 200;
    HWND window = windows_.Open(width, height);
    const TestPanorama panorama(512, 256);
    CGlidera engine;
    engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 48, 0, 0);
    ASSERT_TRUE(engine.HasRenderThread());
    ASSERT_EQ(engine.Panorama()->biBitCount, 24);
    ASSERT_EQ(engine.SetView(30, 10, 0, 80, 0), EngineDone);

    warp::WarpEngine direct;
    BITMAPINFOHEADER view = *engine.Panorama();
    view.biWidth = width;
    view.biHeight = height;
    // Rows are padded to four bytes: 321 pixels take 963 bytes, so the stride is 964.
    const size_t stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> expected(stride * height);
    // At 24 bits there is no colour table, so the pixels follow the 40-byte header directly.
    auto* pixels = reinterpret_cast<uint8_t*>(const_cast<BITMAPINFOHEADER*>(engine.Panorama())) + 40;
    const warp::ViewAngles angles{30, 10, 0, 80, 360};
    const int passes[] = {0, 2, 2};  // moved: plain; still: antialiased and cached; then the cache
    for (int flags : passes) {
        ASSERT_EQ(engine.RunAnimation(1, 2), EngineDone);
        // The same warp object serves the whole loop, because the third pass depends on what the
        // second one cached.
        ASSERT_EQ(direct.RenderView(&view, expected.data(), engine.Panorama(), pixels, &angles, flags), warp::WarpDone);
        // An all-zero picture would make the comparison below meaningless.
        ASSERT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<long>(expected.size()));
        ExpectWindowShows(window, expected, width, height);
    }
}

TEST_F(Engine, AnEightBitScreenShowsThePanoramaThroughThePaletteOfItsEngine) {
    headless::SetScreenFormat({8, 1024, 768});
    headless::ClearPaletteRealizations();
    // An 8-bit panorama: header, 256 colours (a ramp), then index rows.
    const int width = 128, height = 64;
    std::vector<uint8_t> picture(40 + 1024);
    BITMAPINFOHEADER header{40, width, height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(picture.data(), &header, 40);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD colour{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
        std::memcpy(picture.data() + 40 + 4 * i, &colour, 4);
    }
    std::vector<uint8_t> rows(size_t(width) * height);
    // Seven and 256 share no factor, so 256 pixels in a row use all the palette entries. A width
    // of 128 needs no padding.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7);
    HWND window = windows_.Open(40, 30);
    HWND other = windows_.Open(40, 30);
    CGlidera engine, second;
    engine.FormatImagePanorama(reinterpret_cast<BITMAPINFOHEADER*>(picture.data()), rows.data(), window, 0, 48, 0, 0);
    second.FormatImagePanorama(reinterpret_cast<BITMAPINFOHEADER*>(picture.data()), rows.data(), other, 0, 48, 0, 0);
    ASSERT_EQ(engine.Panorama()->biBitCount, 8);
    ASSERT_EQ(engine.RunAnimation(3, 2), EngineDone);
    ASSERT_EQ(second.RunAnimation(1, 2), EngineDone);
    CGlideraEngine::Snapshot first{}, next{};
    ASSERT_TRUE(engine.TakeSnapshot(first));
    ASSERT_TRUE(second.TakeSnapshot(next));
    ASSERT_NE(first.palette, nullptr);
    EXPECT_NE(first.palette, next.palette);
    // Built once, from the first frame, and realized for every frame into the engine's window.
    int realized = 0;
    for (const auto& record : headless::PaletteRealizations()) {
        if (record.window != window) continue;
        ++realized;
        EXPECT_EQ(record.palette, first.palette);
        EXPECT_EQ(record.entries, 256u);
    }
    EXPECT_EQ(realized, 3);
    headless::WindowPixels pixels;
    ASSERT_TRUE(headless::ReadWindowPixels(window, pixels));
    EXPECT_EQ(std::memcmp(pixels.colours.data(), picture.data() + 40, 1024), 0);
}

TEST_F(Engine, LoadRunAndCloseLeaveNoThreadBehind) {
    headless::SetScreenFormat({32, 1024, 768});
    HWND window = windows_.Open(64, 48);
    const TestPanorama panorama(64, 32);
    const int before = headless::LiveThreadCount();
    CGlidera engine;
    for (int cycle = 0; cycle < 500; ++cycle) {
        engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 48, 2, 0);
        ASSERT_EQ(engine.SetPanRate(90, -1, 1), EngineDone);
        if (cycle % 2) std::this_thread::yield();
        engine.ClosePanorama(0, 0);
        ASSERT_FALSE(engine.IsLoaded());
    }
    // Counted while the engine object still exists, so it is ClosePanorama and not the destructor
    // that has to end the thread.
    EXPECT_EQ(headless::LiveThreadCount(), before);
}

TEST_F(Engine, ANeverLoadedEngineAnswersNoEngineAndItsMediaObjectTakesNoLock) {
    const int before = headless::LiveThreadCount();
    {
        CGlidera engine;
        double pan = 0, tilt = 0, roll = 0, field = 0;
        int32_t kinds = 0;
        EXPECT_EQ(engine.SetView(1, 2, 3, 4, 1), EngineNoEngine);
        EXPECT_EQ(engine.GetView(pan, tilt, roll, field), EngineNoEngine);
        EXPECT_EQ(engine.RunAnimation(1, 1), EngineNoEngine);
        EXPECT_EQ(engine.SetFrameRate(10), EngineNoEngine);
        EXPECT_EQ(engine.HitTest(0, 0, kinds), 0xFFFF);
        EXPECT_EQ(engine.GetHotSpotRecord(0), nullptr);
        EXPECT_EQ(engine.GetMediaObject(0), nullptr);
        ASSERT_NE(engine.OwnMediaObject(), nullptr);
        EXPECT_EQ(engine.OwnMediaObject()->SetVisible(true), 0);
        EXPECT_TRUE(engine.OwnMediaObject()->Visible());
    }
    // Taken after the inner scope, so the destructor of an unloaded engine is covered too.
    EXPECT_EQ(headless::LiveThreadCount(), before);
}

TEST_F(Engine, ClosingReleasesASynchronousCaller) {
    HWND window = windows_.Open(32, 24);
    const TestPanorama panorama(64, 32);
    CGlidera engine;
    engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 1, 0, 0);
    std::atomic<int> result{-1};
    std::thread caller([&] { result = engine.RunAnimation(1000, 2); });
    CGlideraEngine::Snapshot snapshot{};
    while (engine.TakeSnapshot(snapshot) && snapshot.framesLeft == 0) std::this_thread::yield();
    engine.ClosePanorama(0, 0);
    caller.join();
    EXPECT_EQ(result, EngineDone);
}

TEST_F(Engine, AControlCallRefusesAfterTheLockAlarm) {
    const TestPanorama panorama(64, 32);
    CGlidera engine;
    engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), nullptr, 0, 48, 0, 0);
    // The test holds the engine's semaphore itself, so the SetView on the other thread cannot get
    // it and has to run into its time limit.
    ASSERT_EQ(WaitForSingleObject(engine.EngineLockHandle(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    std::atomic<int> result{-1};
    std::thread caller([&] { result = engine.SetView(10, 0, 0, 90, 0); });
    while (result == -1) {
        // The clock is pushed on until the waiting call gives up; the short sleep lets its thread
        // run.
        headless::AdvanceClock(10000);
        Sleep(1);
    }
    caller.join();
    EXPECT_EQ(result, EngineNoEngine);
    bool alarmed = false;
    for (const auto& launch : headless::Launches()) alarmed |= launch.file == "TRV.EXE";
    EXPECT_TRUE(alarmed);
    ReleaseSemaphore(engine.EngineLockHandle(), 1, nullptr);
    // Pan starts at 1, so the 0 below shows both that the view was read and that the refused 10
    // was not stored.
    double pan = 1, tilt, roll, field;
    engine.GetView(pan, tilt, roll, field);
    EXPECT_EQ(pan, 0);
}

TEST_F(Engine, FramesGoOnAcrossTheClocksWrap) {
    HWND window = windows_.Open(32, 24);
    const TestPanorama panorama(64, 32);
    CGlidera engine;
    engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 48, 0, 0);
    // Puts the 32-bit millisecond clock 40 before its largest value. Ten frames at 48 a second
    // take about 208 ms, so the wrap falls inside the run, after about two frames.
    headless::AdvanceClock(0xFFFFFFFFu - timeGetTime() - 40);
    ASSERT_EQ(engine.SetPanRate(10, 10, 2), EngineDone);
    CGlideraEngine::Snapshot snapshot{};
    ASSERT_TRUE(engine.TakeSnapshot(snapshot));
    EXPECT_GE(snapshot.frameCounter, 10u);
}

}  // namespace
