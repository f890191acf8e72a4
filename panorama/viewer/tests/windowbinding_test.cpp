/*
 * Tests the binding that puts a window procedure in front of a window's own and turns keys, mouse
 * messages and notices into engine calls. Messages go in through SendMessage, and their effect is
 * read back from the engine's rates, its animation, the mouse capture and the cursor clip, while
 * OwnProcedure records what gets through to the window. The fixtures build on one another: plain
 * bindings first, then files with hot spots, sounds and jumps, then media objects on a hot spot.
 * The tour flag, key states, capture, clip and recordings belong to the whole process, so they are
 * reset around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <aviwriter.h>

#include <headless_multimedia.h>
#include <mmsystem.h>

#include "enginefixture.h"
#include "glidera.h"
#include "navigation.h"
#include "panoramafiles.h"
#include "windowbinding.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by the whole program. Tests that count messages clear it right before the step they look
// at.
std::vector<Received> received;

// The window's own procedure, which the binding puts itself in front of.
LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages below WM_KEYDOWN, such as those for creation, painting and focus, are left out so
    // that counts stay exact. The engine's notice is asked for by name, whatever its number is.
    if (message >= WM_KEYDOWN || message == EngineNotifyMessage) received.push_back({message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

// Counts frames that arrive through CountingHook, the hook a test installs before it attaches.
int presentedThroughSavedHook = 0;
void CountingHook(CGlideraEngine*, HWND, const BITMAPINFOHEADER*, void*, uint32_t, const FrameAnnotation*,
                  const RECT*) {
    ++presentedThroughSavedHook;
}

// The message under which an owner asks for notices. It must differ from EngineNotifyMessage, or a
// forwarded notice could not be told from the binding's own.
constexpr UINT OwnerMessage = WM_APP + 5;

class WindowBinding : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = OwnProcedure;
        windowClass.lpszClassName = "BoundTestWindow";
        RegisterClass(&windowClass);
        Reset();
    }
    // The engines go while their windows still exist, and what they leave in the queue is pumped
    // next. The class goes after the windows, since UnregisterClass fails while a window of the
    // class is open.
    void TearDown() override {
        engines_.clear();
        headless::PumpMessages();
        // The list may still name a window that a test destroyed itself; DestroyWindow merely
        // fails for it.
        for (HWND window : windows_) DestroyWindow(window);
        UnregisterClass("BoundTestWindow", nullptr);
        Reset();
    }
    // Runs before and after a test, so that a test neither inherits held keys, a capture, a cursor
    // clip or a tour nor leaves them behind.
    static void Reset() {
        SetTourMode(false);
        headless::ResetKeyStates();
        ReleaseCapture();
        ClipCursor(nullptr);
        received.clear();
        presentedThroughSavedHook = 0;
    }
    // A popup without a frame at 30,40: client point (x, y) is screen point (x + 30, y + 40), and
    // the checks of the cursor clip count on that.
    HWND Open(int width = 400, int height = 200) {
        windows_.push_back(
            CreateWindow("BoundTestWindow", "", WS_POPUP, 30, 40, width, height, nullptr, nullptr, nullptr, nullptr));
        return windows_.back();
    }
    // The engine belongs to engines_ and the caller borrows it. The vector holds pointers, so the
    // address stays good when later calls make it grow. The window may be null, for an engine that
    // cannot be bound.
    CGlidera* Load(HWND window, int32_t notifyMessage = 0) {
        engines_.push_back(std::make_unique<CGlidera>());
        const TestPanorama panorama(256, 128);
        engines_.back()->FormatImagePanorama(&panorama.header, panorama.rows.data(), window, notifyMessage, 48, 0, 24);
        return engines_.back().get();
    }
    // Opens window_ and binds a loaded engine to it without a pass-through list. EXPECT is used
    // because gtest's ASSERT macros need a function that returns void.
    CGlidera* Bound(int width = 400, int height = 200) {
        window_ = Open(width, height);
        CGlidera* engine = Load(window_);
        EXPECT_EQ(AttachToWindow(engine, nullptr), 1);
        return engine;
    }
    // Rates are compared exactly, which works because the expected ones are whole numbers such as
    // 60 or 42.
    struct Rates {
        double pan, tilt, roll, zoom;
        bool operator==(const Rates&) const = default;
    };
    static Rates RatesOf(CGlidera* engine) {
        Rates rates{};
        engine->GetPanRate(rates.pan);
        engine->GetTiltRate(rates.tilt);
        engine->GetRollRate(rates.roll);
        engine->GetZoomRate(rates.zoom);
        return rates;
    }
    // The closing RunAnimation(0, 1) ends an endless animation, so that Running is false until the
    // next message starts one.
    static void ZeroRates(CGlidera* engine) {
        engine->SetPanRate(0, -1, 0);
        engine->SetTiltRate(0, -1, 0);
        engine->SetRollRate(0, -1, 0);
        engine->SetZoomRate(0, -1, 0);
        engine->RunAnimation(0, 1);
    }
    // A negative framesLeft counts as an animation without end. One with a number of frames left
    // is not running in this sense, and neither is an engine that yields no snapshot.
    static bool Running(CGlidera* engine) {
        CGlideraEngine::Snapshot snapshot{};
        return engine->TakeSnapshot(snapshot) && snapshot.framesLeft < 0;
    }
    // The low word of a key message's lParam is its repeat count, so the repeat value is passed as
    // it is and the other key bits stay 0.
    static void Key(HWND window, UINT message, WPARAM key, int repeat = 1) {
        SendMessage(window, message, key, repeat);
    }

    std::vector<HWND> windows_;
    std::vector<std::unique_ptr<CGlidera>> engines_;
    HWND window_ = nullptr;
};

// The rate grows with the square of the distance from the centre, is cut to a whole number and is
// positive to the left and above. In the rectangle from 100,50 to 300,150 the centre is 200,100,
// so 150,75 is half way out on both axes: 13 x 0.5 = 6.5, squared 42.25, cut to 42. At the edge it
// is 13 x 13 = 169.
TEST(DragRates, SquaredFromTheCentreToTheEdges) {
    struct Row {
        RECT rectangle;
        int x, y;
        DragRates rates;
    };
    const Row rows[] = {
        {{0, 0, 400, 200}, 100, 100, {42, 0}},  // 13 x 100 / 200 = 6.5, squared 42.25
        {{0, 0, 400, 200}, 0, 0, {169, 169}},
        {{0, 0, 400, 200}, 200, 100, {0, 0}},
        {{0, 0, 400, 200}, 400, 200, {-169, -169}},
        {{0, 0, 400, 200}, 300, 150, {-42, -42}},
        {{100, 50, 300, 150}, 150, 75, {42, 42}},
        {{0, 0, 1, 1}, 0, 1, {0, 0}},  // one pixel: no axis to drag along
        {{0, 0, 2, 1}, 0, 0, {169, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rectangle.right << " at " << row.x << "," << row.y);
        const DragRates rates = DragRatesAt(row.rectangle, row.x, row.y);
        EXPECT_EQ(rates.pan, row.rates.pan);
        EXPECT_EQ(rates.tilt, row.rates.tilt);
    }
}

TEST_F(WindowBinding, KeysGiveTheFourRatesAndTheTour) {
    CGlidera* engine = Bound();
    struct Row {
        WPARAM key;
        bool control, shift;
        int repeat;
        Rates rates;
        bool tour;
    };
    // CONTROL with SHIFT turns left and right into roll, and CONTROL alone turns up and down into
    // zoom. CONTROL alone leaves left a pan, and SHIFT alone leaves up a tilt. Up and down with
    // both give no rate at all, yet the animation still starts.
    const Row rows[] = {
        {VK_LEFT, false, false, 1, {60, 0, 0, 0}, false}, {VK_LEFT, true, true, 1, {0, 0, -60, 0}, false},
        {VK_LEFT, true, false, 1, {60, 0, 0, 0}, false},  {VK_RIGHT, false, false, 1, {-60, 0, 0, 0}, false},
        {VK_RIGHT, true, true, 1, {0, 0, 60, 0}, false},  {VK_UP, false, false, 1, {0, 60, 0, 0}, false},
        {VK_UP, false, true, 1, {0, 60, 0, 0}, false},    {VK_UP, true, false, 1, {0, 0, 0, -60}, false},
        {VK_UP, true, true, 1, {0, 0, 0, 0}, false},      {VK_DOWN, false, false, 1, {0, -60, 0, 0}, false},
        {VK_DOWN, true, false, 1, {0, 0, 0, 60}, false},  {VK_DOWN, true, true, 1, {0, 0, 0, 0}, false},
        {VK_LEFT, false, false, 2, {0, 0, 0, 0}, false},  // an auto-repeat past the first does nothing
        {VK_F12, false, false, 1, {-60, 0, 0, 0}, true},  {'A', false, false, 1, {0, 0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "key " << row.key << " control " << row.control << " shift " << row.shift
                                        << " repeat " << row.repeat);
        // Rates stay in the engine from one key to the next, so they are cleared for each row, as
        // is the tour flag, which a second F12 would otherwise switch off.
        ZeroRates(engine);
        SetTourMode(false);
        headless::SetKeyState(VK_CONTROL, row.control);
        headless::SetKeyState(VK_SHIFT, row.shift);
        Key(window_, WM_KEYDOWN, row.key, row.repeat);
        EXPECT_EQ(RatesOf(engine), row.rates);
        EXPECT_EQ(TourMode(), row.tour);
        // The range works because the arrow codes follow each other: left, up, right, down from
        // 0x25 to 0x28.
        const bool arrow = row.key >= VK_LEFT && row.key <= VK_DOWN && row.repeat == 1;
        EXPECT_EQ(Running(engine), arrow || row.tour) << "arrows run whatever the modifiers";
    }
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().message, static_cast<UINT>(WM_KEYDOWN)) << "handed on to the window's own procedure";
}

TEST_F(WindowBinding, ReleasingTheLastKeyStopsUnlessTheTourRuns) {
    CGlidera* engine = Bound();
    Key(window_, WM_KEYDOWN, VK_LEFT);
    Key(window_, WM_KEYDOWN, VK_UP);
    // Letting go of one arrow clears the rate of its own axis. The animation has to go on while
    // the other axis still moves.
    Key(window_, WM_KEYUP, VK_LEFT);
    EXPECT_EQ(RatesOf(engine), (Rates{0, 60, 0, 0}));
    EXPECT_TRUE(Running(engine)) << "the tilt still moves";
    Key(window_, WM_KEYUP, VK_UP);
    EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0}));
    EXPECT_FALSE(Running(engine));

    // F12 sets a pan of -60 and an endless animation. Releasing the up key then clears the tilt,
    // but must not stop the animation as it did above.
    Key(window_, WM_KEYDOWN, VK_F12);
    Key(window_, WM_KEYDOWN, VK_UP);
    Key(window_, WM_KEYUP, VK_UP);
    EXPECT_TRUE(Running(engine)) << "the tour keeps the animation going";
    SendMessage(window_, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(RatesOf(engine).pan, -60) << "a move without a button leaves the tour";
    // The second F12 ends the tour, and with it both the pan and the animation.
    Key(window_, WM_KEYDOWN, VK_F12);
    EXPECT_FALSE(TourMode());
    EXPECT_EQ(RatesOf(engine).pan, 0);
    EXPECT_FALSE(Running(engine));

    Key(window_, WM_KEYDOWN, VK_LEFT);
    SendMessage(window_, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0})) << "outside the tour a bare move stops a held key's pan";
}

// The second window gets no F12 at first, yet a bare mouse move leaves its engine's pan alone,
// because the tour flag is shared. F12 in the second window then ends the tour for both, while the
// first engine keeps the pan it was given.
TEST_F(WindowBinding, TheTourIsModuleWide) {
    CGlidera* first = Bound();
    Key(window_, WM_KEYDOWN, VK_F12);
    HWND second = Open();
    CGlidera* next = Load(second);
    ASSERT_EQ(AttachToWindow(next, nullptr), 1);
    SendMessage(second, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    next->SetPanRate(-60, -1, 0);
    SendMessage(second, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(RatesOf(next).pan, -60);
    Key(second, WM_KEYDOWN, VK_F12);
    EXPECT_FALSE(TourMode());
    EXPECT_EQ(RatesOf(first).pan, -60) << "each engine keeps its own rates";
}

// The modifiers are taken from the press and hold for the whole drag. From the centre of 400 x
// 200, the point 100,50 is half way out on both axes, so each gives 6.5 squared, cut to 42.
// CONTROL turns the vertical axis into zoom with the opposite sign; CONTROL with SHIFT turns the
// horizontal axis into roll and drops the vertical one.
TEST_F(WindowBinding, TheFlagsOfThePressDecideTheDrag) {
    CGlidera* engine = Bound(400, 200);
    struct Row {
        WPARAM pressFlags, moveFlags;
        Rates rates;
    };
    // At (100, 50): pan-type 42, tilt-type 42.
    const Row rows[] = {
        {MK_LBUTTON, MK_LBUTTON, {42, 42, 0, 0}},
        {MK_LBUTTON | MK_SHIFT, MK_LBUTTON, {42, 42, 0, 0}},
        {MK_LBUTTON | MK_CONTROL, MK_LBUTTON, {42, 0, 0, -42}},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, MK_LBUTTON, {0, 0, -42, 0}},
        {MK_LBUTTON, MK_LBUTTON | MK_CONTROL, {42, 42, 0, 0}},  // CONTROL after the press changes nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "press " << row.pressFlags << " move " << row.moveFlags);
        ZeroRates(engine);
        SendMessage(window_, WM_LBUTTONDOWN, row.pressFlags, MAKELPARAM(200, 100));
        EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0})) << "the centre";
        EXPECT_EQ(GetCapture(), window_);
        RECT clip{};
        GetClipCursor(&clip);
        // The clip is in screen coordinates: the window's left edge is at 30, and its bottom is at
        // 40 + 200 = 240.
        EXPECT_EQ(clip.left, 30);
        EXPECT_EQ(clip.bottom, 240);
        SendMessage(window_, WM_MOUSEMOVE, row.moveFlags, MAKELPARAM(100, 50));
        EXPECT_EQ(RatesOf(engine), row.rates);
        EXPECT_TRUE(Running(engine));
        // A captured mouse still reports moves outside the window. The point 500,50 lies beyond
        // the width of 400, and the rates of the last point inside stay in force.
        SendMessage(window_, WM_MOUSEMOVE, row.moveFlags, MAKELPARAM(500, 50));
        EXPECT_EQ(RatesOf(engine), row.rates) << "outside the rectangle nothing happens";
        SendMessage(window_, WM_LBUTTONUP, 0, MAKELPARAM(100, 50));
        EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0}));
        EXPECT_FALSE(Running(engine));
        EXPECT_EQ(GetCapture(), nullptr);
        GetClipCursor(&clip);
        // A free cursor's clip is the whole screen, so its right edge is the screen's width.
        EXPECT_EQ(clip.right, headless::GetScreenFormat().width);
    }
}

TEST_F(WindowBinding, ADragEndsWithTheFocusAndKeepsTheCaptureForTheOtherButton) {
    CGlidera* engine = Bound(400, 200);
    // A view smaller than the window, with its centre at 200,100. The press at 150,75 is half way
    // out in it and gives 42 on both axes; measured against the whole window it would be a quarter
    // of the way and give 10.
    const RECT view{100, 50, 300, 150};
    ASSERT_EQ(engine->SetViewOption(1, &view), EngineDone);
    SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 75));
    EXPECT_EQ(RatesOf(engine), (Rates{42, 42, 0, 0})) << "the view rectangle is the drag's";
    RECT clip{};
    GetClipCursor(&clip);
    // The clip follows the view too: 30 + 100 = 130 and 40 + 50 = 90.
    EXPECT_EQ(clip.left, 130);
    EXPECT_EQ(clip.top, 90);
    SendMessage(window_, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0}));
    EXPECT_EQ(GetCapture(), nullptr);

    SendMessage(window_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 75));
    EXPECT_EQ(GetCapture(), window_);
    SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(150, 75));
    // The flags of a release name the buttons that are still down. MK_RBUTTON here keeps the
    // capture, and the 0 of the next release lets it go.
    SendMessage(window_, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(150, 75));
    EXPECT_EQ(GetCapture(), window_) << "the right button still holds it";
    SendMessage(window_, WM_RBUTTONUP, 0, MAKELPARAM(150, 75));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowBinding, SpaceSwingsBackToTheStartView) {
    CGlidera* engine = Bound(64, 48);
    // Moves pan, tilt and field away from the start view of 0, 0 and 90, so that the key has
    // something to undo. By the time SendMessage returns, the view is back and no endless
    // animation is left.
    ASSERT_EQ(engine->SetView(20, 10, 0, 70, 0), EngineDone);
    Key(window_, WM_KEYDOWN, VK_SPACE);
    double view[4] = {};
    ASSERT_EQ(engine->GetView(view[0], view[1], view[2], view[3]), EngineDone);
    EXPECT_DOUBLE_EQ(view[0], 0);
    EXPECT_DOUBLE_EQ(view[1], 0);
    EXPECT_DOUBLE_EQ(view[3], 90);
    EXPECT_FALSE(Running(engine));
}

TEST_F(WindowBinding, AttachingRefusesUnloadedEnginesBoundWindowsAndAFullTable) {
    HWND window = Open(32, 24);
    CGlidera unloaded;
    EXPECT_EQ(AttachToWindow(&unloaded, nullptr), 0);
    // Detaching an engine without a panorama gives 0, whereas a loaded engine that is not bound
    // gives 1, as the next test shows.
    EXPECT_EQ(DetachFromWindow(&unloaded), 0);
    CGlidera* withoutWindow = Load(nullptr);
    EXPECT_EQ(AttachToWindow(withoutWindow, nullptr), 0);

    CGlidera* engine = Load(window);
    ASSERT_EQ(AttachToWindow(engine, nullptr), 1);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&EngineWindowProc));
    EXPECT_EQ(EngineOfWindow(window), engine);
    EXPECT_EQ(AttachToWindow(Load(window), nullptr), 0) << "one engine a window";

    std::vector<CGlidera*> more;
    // Starts at 1 because the engine bound above already holds an entry, so the loop fills the
    // table exactly.
    for (int i = 1; i < WindowTableSize; ++i) {
        more.push_back(Load(Open(8, 8)));
        ASSERT_EQ(AttachToWindow(more.back(), nullptr), 1) << i;
    }
    HWND last = Open(8, 8);
    EXPECT_EQ(AttachToWindow(Load(last), nullptr), 0) << "32 bindings at most";
    EXPECT_EQ(GetWindowLongPtr(last, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OwnProcedure)) << "left untouched";
    ASSERT_EQ(DetachFromWindow(more.front()), 1);
    // The last engine in the list is the one just refused for want of an entry. It gets in once
    // another has been detached, which shows that the refusal left nothing behind that would block
    // it.
    EXPECT_EQ(AttachToWindow(engines_.back().get(), nullptr), 1) << "a freed entry serves again";
}

TEST_F(WindowBinding, DetachingRestoresWhatAttachingReplaced) {
    HWND window = Open(32, 24);
    CGlidera* engine = Load(window, OwnerMessage);
    // Set before attaching, so that there is a hook for the binding to save, to draw through and
    // to put back on detaching.
    ASSERT_EQ(engine->SetPresentHook(&CountingHook), EngineDone);
    HWND notified = nullptr;
    int32_t message = 0;
    EXPECT_EQ(DetachFromWindow(engine), 1) << "an engine that is not bound";
    engine->GetNotifyWindow(notified, message);
    EXPECT_EQ(message, static_cast<int32_t>(OwnerMessage)) << "keeps its notify message";
    ASSERT_EQ(AttachToWindow(engine, nullptr), 1);
    EXPECT_GT(presentedThroughSavedHook, 0) << "the attachment's frames go through the saved hook";
    engine->GetNotifyWindow(notified, message);
    EXPECT_EQ(message, static_cast<int32_t>(EngineNotifyMessage));

    // An engine notice reaches the owner's message and is not handed on itself.
    received.clear();
    // 7 and 9 are plain markers that must arrive unchanged. OwnProcedure would record
    // EngineNotifyMessage as well, so a single record proves that the notice itself was held back.
    EXPECT_EQ(SendMessage(window, EngineNotifyMessage, 7, 9), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, OwnerMessage);
    EXPECT_EQ(received[0].wParam, 7u);
    EXPECT_EQ(received[0].lParam, 9);

    // Gives the engine a pan and an endless animation, so that the checks after detaching show
    // both being stopped.
    Key(window, WM_KEYDOWN, VK_LEFT);
    ASSERT_EQ(DetachFromWindow(engine), 1);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OwnProcedure));
    EXPECT_EQ(EngineOfWindow(window), nullptr);
    engine->GetNotifyWindow(notified, message);
    EXPECT_EQ(message, static_cast<int32_t>(OwnerMessage));
    PresentCallback hook = nullptr;
    engine->GetPresentHook(hook);
    EXPECT_EQ(hook, &CountingHook);
    EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0}));
    EXPECT_FALSE(Running(engine));
    Key(window, WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(RatesOf(engine).pan, 0) << "keys no longer reach the engine";
}

TEST_F(WindowBinding, FramesOfABoundEngineReachTheWindow) {
    HWND window = Open(48, 32);
    CGlidera* engine = Load(window);
    ASSERT_EQ(AttachToWindow(engine, nullptr), 1);
    headless::WindowPixels pixels;
    ASSERT_TRUE(headless::ReadWindowPixels(window, pixels));
    // Counts the bytes that are not zero. A window that no frame reached and that is all zero
    // would count 0; a quarter of the bytes is a low bar that does not depend on the picture's
    // exact colours.
    size_t lit = 0;
    for (unsigned char byte : pixels.bits) lit += byte != 0;
    EXPECT_GT(lit, pixels.bits.size() / 4);
}

TEST_F(WindowBinding, APassThroughListLeavesItsMessagesToTheWindow) {
    HWND window = Open(32, 24);
    CGlidera* engine = Load(window);
    // A zero ends the list, so it names 39 messages. The binding keeps MaxPassThrough of them, and
    // WM_KEYDOWN stands first so that it is among those kept.
    std::vector<int32_t> list(40, WM_MOUSEMOVE);
    list[0] = WM_KEYDOWN;
    list.back() = 0;
    ASSERT_EQ(AttachToWindow(engine, list.data()), 1);
    EXPECT_EQ(engine->WindowState().passThrough.size(), MaxPassThrough);
    received.clear();
    // A listed message skips the engine and still reaches the window: the arrow sets no rate, and
    // F12 below starts no tour.
    Key(window, WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(RatesOf(engine).pan, 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_KEYDOWN));
    Key(window, WM_KEYDOWN, VK_F12);
    EXPECT_FALSE(TourMode());
}

TEST_F(WindowBinding, AnEngineAlreadyTalkingThroughTheBindingsMessageForwardsNothing) {
    HWND window = Open(32, 24);
    // The engine's own notify message is already the one the binding uses. Forwarding a notice
    // under it would bring the notice straight back to the same window.
    CGlidera* engine = Load(window, EngineNotifyMessage);
    ASSERT_EQ(AttachToWindow(engine, nullptr), 1);
    received.clear();
    EXPECT_EQ(SendMessage(window, EngineNotifyMessage, 1, 2), 0);
    EXPECT_TRUE(received.empty()) << "no notice sent back to itself";
}

TEST_F(WindowBinding, AWindowThatGoesFreesItsEntry) {
    HWND window = Open(32, 24);
    CGlidera* engine = Load(window);
    ASSERT_EQ(AttachToWindow(engine, nullptr), 1);
    // The engine outlives its window here. The binding must let go of both, so that the engine
    // counts as unbound and the handle finds no engine.
    DestroyWindow(window);
    EXPECT_FALSE(IsBoundToWindow(engine));
    EXPECT_EQ(EngineOfWindow(window), nullptr);
}

TEST_F(WindowBinding, AnEngineThatGoesAwayGivesTheWindowItsProcedureBack) {
    HWND window = Open(32, 24);
    {
        CGlidera engine;
        const TestPanorama panorama(64, 32);
        engine.FormatImagePanorama(&panorama.header, panorama.rows.data(), window, 0, 48, 0, 24);
        ASSERT_EQ(AttachToWindow(&engine, nullptr), 1);
        // The engine ends with this block while the window stays open. The window needs its own
        // procedure back by then, or the key press at the end of the test would be handled for an
        // engine that no longer exists.
        engine.ShutdownPanorama();
    }
    EXPECT_EQ(EngineOfWindow(window), nullptr);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OwnProcedure));
    SendMessage(window, WM_KEYDOWN, VK_LEFT, 1);
}

// Panorama files whose one hot spot spans pan 0 to 10 and tilt -5 to 5.
Bytes WithHotSpot(int width, const std::string& action) {
    Bytes spots{1};
    // The order is pan, tilt, pan, tilt: the first corner and then the opposite one. The spot
    // begins at pan 0 and lies to one side of it, so Showing searches for a pixel on it instead of
    // taking the window's centre.
    const float corners[4] = {0, -5, 10, 5};
    const auto* raw = reinterpret_cast<const uint8_t*>(corners);
    spots.insert(spots.end(), raw, raw + 16);
    spots.insert(spots.end(), action.begin(), action.end());
    spots.push_back(0);
    // The height is half the width, so 64 gives a picture of 64 x 32.
    return Container({{"BTMP", PackedDib(width, width / 2)}, {"HSPT", spots}});
}

class BoundHotSpots : public WindowBinding {
protected:
    void SetUp() override {
        WindowBinding::SetUp();
        headless::ClearMciCommands();
        headless::ClearMessageBoxes();
        folder_.Write("bell.wav", Bytes{'R', 'I', 'F', 'F'});
        // 128 wide, where the file that Showing writes is 64 wide, so the width tells whether a
        // jump has taken place.
        folder_.Write("next.pan", WithHotSpot(128, "bell.wav"));
    }
    // The base goes first because it destroys the engines; sound commands sent while they close
    // are then cleared as well.
    void TearDown() override {
        WindowBinding::TearDown();
        headless::ClearMciCommands();
        headless::ClearMessageBoxes();
    }
    // A bound engine showing a file whose hot spot holds the action, and a point on the hot spot.
    CGlidera* Showing(const std::string& action, POINT& onSpot, int32_t notifyMessage = 0, uint16_t mediaObjects = 0) {
        const std::string path = folder_.Write("first.pan", WithHotSpot(64, action));
        window_ = Open(120, 80);
        engines_.push_back(std::make_unique<CGlidera>());
        CGlidera* engine = engines_.back().get();
        engine->LoadPanoramaDocument(path.c_str(), window_, notifyMessage, 48, mediaObjects, 24);
        EXPECT_EQ(AttachToWindow(engine, nullptr), 1);
        // Walks along row 40, half way down the 80 rows of the window, and takes the first pixel
        // where HitTest gives 0. If there is none, the test is marked as failed, but the engine is
        // still returned with onSpot unchanged, so the caller runs on.
        for (int x = 0; x < 120; ++x) {
            int32_t kinds = 4;
            if (engine->HitTest(x, 40, kinds) == 0) {
                onSpot = {x, 40};
                return engine;
            }
        }
        ADD_FAILURE() << "no pixel shows the hot spot";
        return engine;
    }
    static int WidthOf(CGlidera* engine) { return engine->Panorama()->biWidth; }
    PanoramaFolder folder_;
};

TEST_F(BoundHotSpots, APausedActionGoesOnOnlyWhenTheSoundHasEnded) {
    POINT spot{};
    CGlidera* engine = Showing("bell.wav;#pause;next.pan", spot);
    const HCURSOR before = GetCursor();
    // The double click runs the action up to #pause: the sound starts, and the text behind the
    // pause is stored as the pending action.
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(spot.x, spot.y));
    EXPECT_EQ(engine->SoundDevice(), "bell.wav");
    ASSERT_NE(PendingActionOf(engine), nullptr);
    EXPECT_EQ(PendingActionOf(engine)->text, "next.pan");
    headless::PumpMessages();
    EXPECT_EQ(WidthOf(engine), 64) << "not before the sound ends";
    // Sent by hand while the sound plays. A notice with this code must leave the pending jump
    // waiting.
    SendMessage(window_, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 0);
    EXPECT_EQ(WidthOf(engine), 64) << "an aborted sound is no end";
    ASSERT_TRUE(headless::EndMciPlay());
    // Pumping delivers the notice of the ended sound to the window, and that runs the stored rest.
    headless::PumpMessages();
    EXPECT_EQ(WidthOf(engine), 128);
    EXPECT_TRUE(PendingActionOf(engine)->text.empty());
    EXPECT_EQ(engine->SoundDevice(), "") << "the ended sound's device is closed";
    EXPECT_EQ(EngineOfWindow(window_), engine) << "the jump keeps the binding";
    EXPECT_EQ(GetCursor(), before) << "no wait cursor left";
}

TEST_F(BoundHotSpots, APendingTextIsKeptWhole) {
    POINT spot{};
    // The rest is 2000 + 4 = 2004 characters long, enough to show a cut by a short fixed buffer.
    const std::string rest = std::string(2000, 'x') + ".txt";
    CGlidera* engine = Showing("bell.wav;#pause;" + rest, spot);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(spot.x, spot.y));
    EXPECT_EQ(PendingActionOf(engine)->text, rest);
}

TEST_F(BoundHotSpots, ADoubleClickBesideTheHotSpotDoesNothing) {
    POINT spot{};
    CGlidera* engine = Showing("bell.wav", spot);
    // The same column, but y = 2 is close to the top edge and above the tilt of 5 where the spot
    // ends. The second click, on the spot, shows that the first failed to start a sound for its
    // place and for no other reason.
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(spot.x, 2));
    EXPECT_TRUE(headless::MciCommands().empty());
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(spot.x, spot.y));
    EXPECT_EQ(engine->SoundDevice(), "bell.wav");
}

TEST_F(BoundHotSpots, AnOwnerThatAskedGetsTheActivationInstead) {
    POINT spot{};
    CGlidera* engine = Showing("bell.wav", spot, OwnerMessage);
    received.clear();
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(spot.x, spot.y));
    EXPECT_EQ(engine->SoundDevice(), "");
    bool told = false;
    // The window may have received other messages too, such as the double click itself, so the
    // whole list is searched for the notice.
    for (const Received& message : received) told |= message.message == OwnerMessage && message.wParam == 4;
    EXPECT_TRUE(told);
}

// Media objects on the hot spot of a bound engine: an avatar of 4 x 2 cells and movies.
class BoundMedia : public BoundHotSpots {
protected:
    void SetUp() override {
        BoundHotSpots::SetUp();
        // The picture is 16 x 8, so 4 columns and 2 rows make cells of 4 x 4 pixels. The counts
        // are written to bytes 38 and 42, the places where a BMP header keeps its pixels per
        // metre.
        Bytes avatar = BmpFile(16, 8);
        PutU32(avatar, 38, 4);
        PutU32(avatar, 42, 2);
        folder_.Write("walker.avt", avatar);
        // A single frame is soon over, while the 600 frames of the other movie are still running
        // when the test looks at it.
        folder_.Write("short.avi", Movie(1));
        folder_.Write("long.avi", Movie(600));
    }
    static Bytes Movie(int frames) {
        avitest::Stream video;
        video.rate = 10;
        video.format = avitest::bitmapFormat(2, 2, 24);
        // Two pixels of 3 bytes are padded to 8 bytes a row, and two rows make the 16 bytes of a
        // frame.
        video.samples.assign(size_t(frames), Bytes(16, 0x50));
        return avitest::file(2, 2, {video});
    }
    // Reads the object's state as frame composition leaves it, under the engine's lock.
    template <typename Read>
    static void Locked(CGlidera* engine, Read read) {
        // If the lock does not come within 10 seconds, the assertion leaves the helper without
        // calling read, and the caller's variables keep their old values. A semaphore has no
        // owner, so code in read must not call anything that takes this lock again: it would wait
        // for itself.
        ASSERT_EQ(WaitForSingleObject(engine->EngineLockHandle(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
        read();
        ReleaseSemaphore(engine->EngineLockHandle(), 1, nullptr);
    }
    // Steps the headless clock, delivers messages and sleeps briefly so that other threads get a
    // turn, for at most 5000 rounds. The condition is called many times, and once more for the
    // result, so it must be harmless to repeat.
    static bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            headless::AdvanceClock(20);
            headless::PumpMessages();
            Sleep(1);
        }
        return done();
    }
    static LPARAM At(POINT point) { return MAKELPARAM(point.x, point.y); }
};

TEST_F(BoundMedia, AMediaEndClosesItsObjectAndRunsWhatWaitsButAStaleNoticeDoesNothing) {
    POINT spot{};
    CGlidera* engine = Showing("(full window) long.avi;#pause;next.pan", spot, 0, 2);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
    MediaObject* own = engine->OwnMediaObject();
    ASSERT_TRUE(own->WindowPlaying());
    // The high word carries the object's number and the low word is 32: -1 x 65536 + 32 = -65504
    // stands for the engine's own object, and 32 for object 0. Both notices are sent by hand while
    // the movie is still playing.
    const LPARAM ownEnd = LPARAM(-1) * 65536 + 32, firstEnd = LPARAM(0 * 65536 + 32);
    SendMessage(window_, EngineNotifyMessage, MediaEndCode, ownEnd);
    SendMessage(window_, EngineNotifyMessage, MediaEndCode, firstEnd);
    EXPECT_TRUE(own->Active()) << "a movie that still plays is not closed";
    EXPECT_EQ(WidthOf(engine), 64);
    EXPECT_EQ(PendingActionOf(engine)->text, "next.pan") << "nor does what waits run";
    // Closes the long movie by hand, so that the short one below starts on a free object and
    // reaches its end by itself.
    own->CloseMedia();

    engine->ExecuteHotSpot(0, "(full window) short.avi;#pause;next.pan", RunByUser);
    EXPECT_TRUE(Eventually([&] { return WidthOf(engine) == 128; })) << "the end runs what waits";
    EXPECT_FALSE(own->Active());
    EXPECT_FALSE(own->WindowPlaying());
    EXPECT_TRUE(PendingActionOf(engine)->text.empty());
}

TEST_F(BoundMedia, AHeldAvatarFollowsTheDragAndPicksItsCellWithShift) {
    POINT spot{};
    CGlidera* engine = Showing("(2,1) walker.avt;bell.wav", spot, 0, 2);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
    MediaObject* avatar = engine->GetMediaObject(0);
    ASSERT_TRUE(avatar->Active());
    // Copied out of the object, because the SHIFT drag below sets the rates to 0 and the release
    // has to bring these values back. They agree with 4 columns x 2 and 2 rows x 1 from the
    // action's prefix, with a minus sign.
    const double rates[2] = {avatar->CellRates()[0], avatar->CellRates()[1]};
    EXPECT_EQ(rates[0], -8);
    EXPECT_EQ(rates[1], -2);

    // A plain drag carries the avatar to the pointer and leaves its cells running.
    SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(spot));
    EXPECT_EQ(engine->WindowState().selectedObject, 0);
    const POINT to{spot.x - 20, spot.y + 10};
    SendMessage(window_, WM_MOUSEMOVE, MK_LBUTTON, At(to));
    double pan = 0, tilt = 0, distance = 0, toPan = 0, toTilt = 0;
    ASSERT_EQ(avatar->GetObjectAngles(pan, tilt, distance), 0);
    // The expected place is the direction under the pointer itself, so the avatar has to sit
    // exactly where the pointer is.
    ASSERT_EQ(engine->ScreenToAngles(to.x, to.y, toPan, toTilt), EngineDone);
    EXPECT_NEAR(pan, toPan, 1e-9);
    EXPECT_NEAR(tilt, toTilt, 1e-9);
    SendMessage(window_, WM_LBUTTONUP, 0, At(to));
    EXPECT_EQ(engine->WindowState().selectedObject, -1);
    EXPECT_EQ(avatar->CellRates()[0], rates[0]) << "a plain drag does not touch the cells";

    // With SHIFT the cells stand still while the drag picks one, and run again on release.
    SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(spot));
    EXPECT_EQ(avatar->CellRates()[0], 0);
    EXPECT_EQ(avatar->CellRates()[1], 0);
    // The axes are crossed: the distance up picks the column, and the distance to the left picks
    // the row. Both results fit one cell for 15 pixels, 30 / 15 = 2 and 15 / 15 = 1.
    SendMessage(window_, WM_MOUSEMOVE, MK_LBUTTON, At({spot.x - 15, spot.y - 30}));
    Locked(engine, [&] {
        EXPECT_EQ(avatar->Column(), 2) << "30 up picks column 2";
        EXPECT_EQ(avatar->Row(), 1) << "15 left picks row 1";
    });
    SendMessage(window_, WM_LBUTTONUP, 0, At(spot));
    EXPECT_EQ(avatar->CellRates()[0], rates[0]);
    EXPECT_EQ(avatar->CellRates()[1], rates[1]);
}

TEST_F(BoundMedia, AnAvatarHeldAtAnEdgeTurnsTheViewThatWay) {
    POINT spot{};
    CGlidera* engine = Showing("walker.avt", spot, 0, 2);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
    CGlideraEngine::Snapshot snapshot{};
    ASSERT_TRUE(engine->TakeSnapshot(snapshot));
    // A limit of 0 counts as no room to turn, and the rate expected along that axis is then 0. The
    // tilt may go either way, but the last check of the test insists that the pan is free.
    const bool canPan = snapshot.limits.panMinimum != 0 && snapshot.limits.panMaximum != 0;
    const bool canTilt = snapshot.limits.tiltMinimum != 0 && snapshot.limits.tiltMaximum != 0;
    // The points are the middles of the left, right, top and bottom edges of the 120 x 80 window,
    // then its centre. As in a plain drag, left and up are positive.
    const struct {
        POINT at;
        double pan, tilt;
    } rows[] = {
        {{0, 40}, canPan ? 45.0 : 0, 0},
        {{119, 40}, canPan ? -45.0 : 0, 0},
        {{60, 0}, 0, canTilt ? 45.0 : 0},
        {{60, 79}, 0, canTilt ? -45.0 : 0},
        {{60, 40}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y);
        // The avatar's hot spot back under the press.
        ASSERT_EQ(engine->SetView(snapshot.view[0], snapshot.view[1], snapshot.view[2], snapshot.view[3], 0),
                  EngineDone);
        SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(spot));
        ASSERT_EQ(engine->WindowState().selectedObject, 0);
        SendMessage(window_, WM_MOUSEMOVE, MK_LBUTTON, At(row.at));
        EXPECT_EQ(RatesOf(engine).pan, row.pan);
        EXPECT_EQ(RatesOf(engine).tilt, row.tilt);
        SendMessage(window_, WM_LBUTTONUP, 0, At(row.at));
        EXPECT_EQ(RatesOf(engine), (Rates{0, 0, 0, 0})) << "the release stops the view";
    }
    EXPECT_TRUE(canPan) << "a whole panorama turns all the way round";
}

TEST_F(BoundMedia, AnAvatarHeldWithControlComesNearerOrGoesFarther) {
    POINT spot{};
    CGlidera* engine = Showing("walker.avt", spot, 0, 2);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
    MediaObject* avatar = engine->GetMediaObject(0);
    ASSERT_EQ(avatar->SetObjectAngles(0, 0, 10), 0);
    const struct {
        // Counted upwards, since the move goes to spot.y - dy: -30 pulls the pointer down and
        // brings the avatar nearer, and 30 pushes it away.
        int dy;
        bool farther;
    } rows[] = {{-30, false}, {30, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dy);
        double before = 0;
        Locked(engine, [&] { before = avatar->Position()[2]; });
        SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, At(spot));
        SendMessage(window_, WM_MOUSEMOVE, MK_LBUTTON, At({spot.x, spot.y - row.dy}));
        double now = before;
        // The distance changes with time and not with the move itself, so the test waits for a
        // first change and then checks its direction. A drag of 30 means 6 a second.
        EXPECT_TRUE(Eventually([&] {
            Locked(engine, [&] { now = avatar->Position()[2]; });
            return now != before;
        })) << "the distance moves by a fifth of the drag a second";
        EXPECT_EQ(now > before, row.farther);
        SendMessage(window_, WM_LBUTTONUP, 0, At(spot));
    }
}

TEST_F(BoundMedia, DeleteClosesTheHeldObjectOnly) {
    POINT spot{};
    CGlidera* engine = Showing("walker.avt", spot, 0, 2);
    SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
    MediaObject* avatar = engine->GetMediaObject(0);
    ASSERT_TRUE(avatar->Active());
    SendMessage(window_, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_TRUE(avatar->Active()) << "nothing is held";
    SendMessage(window_, WM_LBUTTONDOWN, MK_LBUTTON, At(spot));
    SendMessage(window_, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_FALSE(avatar->Active());
    EXPECT_EQ(engine->WindowState().selectedObject, -1);
    EXPECT_EQ(engine->WindowState().continuous, 0) << "no medium is left to keep the animation going";
    // The button was still down when the object closed, so this release finds nothing held and has
    // to cope with that.
    SendMessage(window_, WM_LBUTTONUP, 0, At(spot));
}

TEST_F(BoundMedia, ADoubleClickReachesTheHotSpotThroughAFixedPictureOnly) {
    const struct {
        const char* action;
        size_t soundsOnTheSecondClick;
    } rows[] = {{"(static) walker.avt;bell.wav", 1}, {"walker.avt;bell.wav", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        POINT spot{};
        // Each round opens a window and an engine of its own and writes first.pan anew; window_
        // then names the newest window.
        Showing(row.action, spot, 0, 2);
        SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
        // Drops what the first double click recorded, so that the count below belongs to the
        // second. By then the picture covers the spot: the static one lets the click through to
        // the sound, and the other does not.
        headless::ClearMciCommands();
        SendMessage(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, At(spot));
        size_t opened = 0;
        // Each sound that starts is recorded as a command beginning with open; the comparison adds
        // 1 for such a command and 0 for the rest.
        for (const auto& command : headless::MciCommands()) opened += command.command.rfind("open", 0) == 0;
        EXPECT_EQ(opened, row.soundsOnTheSecondClick);
    }
}

}  // namespace
