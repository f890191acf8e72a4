/*
 * Checks the engine's control calls by their return codes and by the state they leave behind, read
 * back through getters and snapshots. Most tests load without a window, so no render thread
 * changes the state between a call and its check. Where such a test needs a frame, it makes one
 * itself: it takes the engine's semaphore, calls ComposeFrame and releases the semaphore, with a
 * present hook standing in for the window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "enginefixture.h"
#include "glidera.h"

namespace {

class EngineControls : public ::testing::Test {
protected:
    // An engine without a window: loaded, no render thread.
    void Load(LONG panSpan = 0, LONG tiltSpan = 0, int width = 64, int height = 32) {
        // Gone when Load returns, so later checks read the image from the engine and not from
        // here. A second Load in a test replaces the panorama.
        const TestPanorama panorama(width, height, panSpan, tiltSpan);
        engine_.FormatImagePanorama(&panorama.header, panorama.rows.data(), nullptr, 0, 48, 0, 24);
    }
    CGlideraEngine::Snapshot Snap() {
        CGlideraEngine::Snapshot snapshot{};
        EXPECT_TRUE(engine_.TakeSnapshot(snapshot));
        return snapshot;
    }
    EngineWindows windows_;
    CGlidera engine_;
};

TEST_F(EngineControls, SetViewWrapsAnglesAndCapsTheFieldOfView) {
    Load();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double pan, tilt, field;
        int result;
        double storedPan, storedTilt, storedField;
    };
    // Angles are stored above -180 and up to 180: 540 - 360 = 180, -180 becomes 180, and 190 - 360
    // = -170. The field of view is capped at 170. The -1 entries stand for the view set before the
    // row's call, which a refused call leaves alone.
    const Row rows[] = {
        {540, 0, 90, EngineDone, 180, 0, 90},
        {-180, 190, 90, EngineDone, 180, -170, 90},
        {10, 0, 5, EngineDone, 10, 0, 5},
        {10, 0, 200, EngineDone, 10, 0, 170},
        {1e300, 0, 90, EngineDone, std::fmod(1e300, 360.0) - 360.0 * (std::fmod(1e300, 360.0) > 180), 0, 90},
        {nan, 0, 90, EngineRefused, -1, -1, -1},
        {0, std::numeric_limits<double>::infinity(), 90, EngineRefused, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pan);
        ASSERT_EQ(engine_.SetView(-1, -1, 0, -1, 0), EngineDone);
        EXPECT_EQ(engine_.SetView(row.pan, row.tilt, 0, row.field, 0), row.result);
        double pan, tilt, roll, field;
        ASSERT_EQ(engine_.GetView(pan, tilt, roll, field), EngineDone);
        EXPECT_DOUBLE_EQ(pan, row.storedPan);
        EXPECT_DOUBLE_EQ(tilt, row.storedTilt);
        EXPECT_DOUBLE_EQ(field, row.storedField);
    }
}

TEST_F(EngineControls, FrameRatesAndViewOptions) {
    Load();
    // Rate asked for, result, rate stored. 0 selects 48, and the refused rows keep the 24 stored
    // before them, so the order of the rows matters.
    const int16_t rates[][3] = {{0, EngineDone, 48},
                                {24, EngineDone, 24},
                                {49, EngineRefused, 24},
                                {-1, EngineRefused, 24},
                                {1, EngineDone, 1}};
    for (const auto& row : rates) {
        EXPECT_EQ(engine_.SetFrameRate(row[0]), row[1]) << row[0];
        int16_t stored = 0;
        engine_.QueryFrameRate(stored);
        EXPECT_EQ(stored, row[2]);
    }
    // The value travels in the pointer argument itself, not behind it; 7 ends up as level 2.
    EXPECT_EQ(engine_.SetViewOption(3, reinterpret_cast<const void*>(7)), EngineDone);
    EXPECT_EQ(Snap().antialiasLevel, 2);
    EXPECT_EQ(engine_.SetViewOption(3, nullptr), EngineDone);
    EXPECT_EQ(Snap().antialiasLevel, 0);
    // The first pair is pan and the last the field of view, whose 5 to 175 is narrowed to 10 to
    // 170.
    const int32_t limits[8] = {-90, 90, -45, 45, 0, 0, 5, 175};
    EXPECT_EQ(engine_.SetViewOption(2, limits), EngineDone);
    EXPECT_EQ(Snap().limits.fieldMinimum, 10);
    EXPECT_EQ(Snap().limits.fieldMaximum, 170);
    EXPECT_EQ(Snap().limits.panMaximum, 90);
    EXPECT_EQ(engine_.SetViewOption(9, nullptr), EngineRefused);
    EXPECT_EQ(engine_.HoldControls(), EngineDone);
    EXPECT_EQ(engine_.SetView(0, 0, 0, 90, 0), EngineNoEngine);
    EXPECT_EQ(engine_.ReleaseControls(), EngineDone);
    EXPECT_EQ(engine_.SetView(0, 0, 0, 90, 0), EngineDone);

    Load(-120, 0);
    EXPECT_EQ(engine_.SetViewOption(2, limits), EngineRefused);
}

TEST_F(EngineControls, RunsQueueTheRemainderOfTheRunningOne) {
    HWND window = windows_.Open(32, 24);
    const TestPanorama panorama(64, 32);
    engine_.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 1, 0, 24);
    // An endless run cannot be waited for, so -1 with mode 2 is refused.
    EXPECT_EQ(engine_.RunAnimation(-1, 2), EngineRefused);
    EXPECT_EQ(engine_.RunAnimation(5, 0), EngineRefused);
    ASSERT_EQ(engine_.RunAnimation(-1, 1), EngineDone);
    ASSERT_EQ(engine_.RunAnimation(10, 1), EngineDone);
    // The new run goes first, and the rest of the endless one, still -1, waits behind it.
    EXPECT_EQ(Snap().queuedFrames, -1);
    EXPECT_GE(Snap().framesLeft, 8);
    ASSERT_EQ(engine_.RunAnimation(0, 1), EngineDone);
    EXPECT_EQ(Snap().queuedFrames, 0);
}

TEST_F(EngineControls, SwingsTakeTheShorterWayAndAtLeastOneFrame) {
    Load();
    struct Row {
        double fromPan, toPan;
        int32_t speed;
        double panRate;
    };
    // Speed 0 is taken as one degree a second.
    const Row rows[] = {{170, -170, 10, 10}, {-170, 170, 10, -10}, {0, 90, 45, 45}, {0, 5, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.toPan);
        ASSERT_EQ(engine_.SetView(row.fromPan, 0, 0, 90, 0), EngineDone);
        engine_.SwingTo(row.toPan, 0, 0, 90, row.speed, 1);
        double rate = 0;
        engine_.GetPanRate(rate);
        EXPECT_NEAR(rate, row.panRate, 1e-9);
    }
    // A duration of 0 lasts one frame period.
    engine_.SetView(0, 0, 0, 90, 0);
    engine_.SwingToTimed(10, 0, 0, 90, 0, 1);
    double rate = 0;
    engine_.GetPanRate(rate);
    // Ten degrees in 1/48 second.
    EXPECT_NEAR(rate, 10 * 48, 1e-9);
    EXPECT_EQ(engine_.SwingToTimed(10, 0, 0, 90, std::numeric_limits<double>::quiet_NaN(), 1), EngineRefused);
    engine_.SwingToTimed(10, 0, 0, 90, 1e300, 1);
    engine_.GetPanRate(rate);
    EXPECT_GT(rate, 0);
}

TEST_F(EngineControls, MaxFieldOfView) {
    // Width, height, pan span, tilt span. A 60-degree height at 400 by 300 gives 2 * atan(tan(30)
    // * 4 / 3) = 75.18 degrees across, and 2 degrees less is 73.18. In the next line the pan span
    // of 120 is the tighter one, which gives 118.
    EXPECT_NEAR(CGlideraEngine::MaxFieldOfView(400, 300, 360, 60), 73.18, 0.01);
    EXPECT_NEAR(CGlideraEngine::MaxFieldOfView(320, 240, 120, 180), 118, 1e-9);
}

TEST_F(EngineControls, PartialPanoramasFromImages) {
    // Positive spans: enlarged into the middle of a full panorama.
    Load(90, 45, 256, 128);
    ASSERT_NE(engine_.Panorama(), nullptr);
    // 256 columns cover 90 of 360 degrees, so the full width is 4 * 256; 128 rows cover 45 of 180,
    // so the height is 4 * 128.
    EXPECT_EQ(engine_.Panorama()->biWidth, 1024);
    EXPECT_EQ(engine_.Panorama()->biHeight, 512);
    const auto* rows = reinterpret_cast<const uint8_t*>(engine_.Panorama()) + 40;
    const TestPanorama source(256, 128);
    // Source pixel (0, 0) lies at column 384, row 192.
    EXPECT_EQ(std::memcmp(rows + 192 * 3072 + 384 * 3, source.rows.data(), 3 * 256), 0);
    EXPECT_EQ(rows[0], 0);
    auto snapshot = Snap();
    EXPECT_EQ(snapshot.extents.panMaximum, 45);
    EXPECT_EQ(snapshot.extents.panMinimum, -45);
    EXPECT_EQ(snapshot.extents.tiltMaximum, 22);
    EXPECT_EQ(snapshot.limits.rollMaximum, 0);

    // A negative span with the other 0: that one is full, and the image is used as it is.
    Load(-120, 0, 256, 128);
    EXPECT_EQ(engine_.Panorama()->biWidth, 256);
    snapshot = Snap();
    EXPECT_EQ(snapshot.extents.panMaximum, 60);
    EXPECT_EQ(snapshot.extents.tiltMaximum, 90);
}

TEST_F(EngineControls, LoaderErrorsAreThrownAndLeaveTheEngineUnloaded) {
    const TestPanorama wide(100000, 1, 1, 180);  // a 1-degree span: 36 million columns
    TestPanorama oddBits(8, 4);
    oddBits.header.biBitCount = 12;
    struct Row {
        const BITMAPINFOHEADER* header;
        const void* pixels;
        const char* error;
    };
    const Row rows[] = {
        {nullptr, wide.rows.data(), "Data Error: No Data Available"},
        {&wide.header, nullptr, "Data Error: No Data Available"},
        {&wide.header, wide.rows.data(), "Resource Error: Insufficient System Memory"},
        {&oddBits.header, oddBits.rows.data(),
         "File Format Error: Cannot Format Specified Image.  Unsupported Color Depth"},
    };
    for (const Row& row : rows) {
        // Something is loaded first, so the last check shows that a failed load also drops the
        // earlier panorama.
        Load();
        try {
            engine_.FormatImagePanorama(row.header, row.pixels, nullptr, 0, 48, 0, 24);
            ADD_FAILURE() << "loaded";
        } catch (const std::string& text) {
            EXPECT_EQ(text, row.error);
        }
        EXPECT_FALSE(engine_.IsLoaded());
    }
}

// Captures what is presented, in place of a window.
struct Presented {
    // The hook's parameters carry no test object, so the count is static; a test that checks it
    // sets it to 0 first.
    static int frames;
    static void Hook(CGlideraEngine*, HWND, const BITMAPINFOHEADER* header, void*, uint32_t, const FrameAnnotation*,
                     const RECT*) {
        EXPECT_EQ(header->biWidth, 320);
        ++frames;
    }
};
int Presented::frames = 0;

TEST_F(EngineControls, APartialPanoramaResetsPanAndClampsTheFieldOfViewWithFlag8) {
    Load(-120, 0, 512, 256);
    Presented::frames = 0;
    const RECT rectangle{0, 0, 320, 240};
    ASSERT_EQ(engine_.SetViewOption(1, &rectangle), EngineDone);
    ASSERT_EQ(engine_.SetPresentHook(Presented::Hook), EngineDone);
    // The picture spans 120 degrees, so the field of view may be 118 at most. That leaves one
    // degree on either side, too little for a pan of 50, which goes back to 0.
    ASSERT_EQ(engine_.SetView(50, 0, 0, 130, 0), EngineDone);
    ASSERT_EQ(WaitForSingleObject(engine_.EngineLockHandle(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    const int32_t flags = engine_.ComposeFrame(nullptr);
    ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
    EXPECT_EQ(flags, FrameAtLimit);
    EXPECT_EQ(Presented::frames, 1);
    const auto snapshot = Snap();
    EXPECT_NEAR(snapshot.limits.fieldMaximum, 118, 1e-9);
    EXPECT_NEAR(snapshot.view[3], 118, 1e-9);
    EXPECT_EQ(snapshot.view[0], 0);
}

TEST_F(EngineControls, OnAPartialPanoramaAMoveThatShowsTheEdgeIsTakenBack) {
    Load(-120, -90, 512, 256);
    const RECT rectangle{0, 0, 320, 240};
    engine_.SetViewOption(1, &rectangle);
    engine_.SetPresentHook(Presented::Hook);
    const auto compose = [this] {
        WaitForSingleObject(engine_.EngineLockHandle(), 0);
        const int32_t flags = engine_.ComposeFrame(nullptr);
        ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
        return flags;
    };
    compose();  // sizes the view
    struct Row {
        double panStep, tiltStep;
        double pan, tilt;
    };
    // From pan 30, tilt 0 with a 40-degree field of view in extents of +-60 and +-45.
    const Row rows[] = {{15, 5, 30, 5}, {5, 5, 35, 5}, {-5, -30, 25, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panStep);
        ASSERT_EQ(engine_.SetView(30, 0, 0, 40, 0), EngineDone);
        // Rates are per second and a frame lasts 1/48 second, so one composed frame moves the view
        // by exactly one step.
        engine_.SetPanRate(row.panStep * 48, 1, 0);
        engine_.SetTiltRate(row.tiltStep * 48, 1, 0);
        compose();
        const auto snapshot = Snap();
        EXPECT_NEAR(snapshot.view[0], row.pan, 1e-9);
        EXPECT_NEAR(snapshot.view[1], row.tilt, 1e-9);
    }
}

TEST_F(EngineControls, AnEmptyViewRectangleMakesNoFrame) {
    Load();
    Presented::frames = 0;
    engine_.SetPresentHook(Presented::Hook);
    const RECT empty{0, 0, 0, 100};
    engine_.SetViewOption(1, &empty);
    WaitForSingleObject(engine_.EngineLockHandle(), 0);
    // A rectangle of no width yields no frame at all, and the hook is not called either.
    EXPECT_EQ(engine_.ComposeFrame(nullptr), FrameNotMade);
    ReleaseSemaphore(engine_.EngineLockHandle(), 1, nullptr);
    EXPECT_EQ(Presented::frames, 0);
}

}  // namespace
