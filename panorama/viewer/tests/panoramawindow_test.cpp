/*
 * Drives the preview window with the messages, menu picks and images a host would send, and checks
 * its layout, its view limits and the INI file. Options are put into a private INI file before the
 * window opens and are written back when the frame goes. Showing an image makes an engine tied to
 * the view window, and the options reach that engine as limits. Module handles, tour mode,
 * accelerators and the popup driver belong to the whole process, so the fixture sets them for each
 * test and clears up after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "ModuleHandles.h"
#include "PreviewResources.h"
#include "enginefixture.h"
#include "glidera.h"
#include "interface.h"
#include "navigation.h"
#include "panoramawindow.h"
#include "windowbinding.h"

namespace {

// Has to match the name in the resource module, or the tests would read and write another section
// than the window does.
constexpr const char* Section = "Panorama Preview";

// The test program stands in for the plug-in module (it holds icon 107); the real resource module
// gives menu 746 and the INI section's name.
class PanoramaWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first ASSERT: TearDown runs even when SetUp fails, and then puts these
        // back.
        savedPlugin_ = PluginModule;
        savedResources_ = ResourceModule;
        resources_ = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources_, nullptr);
        PluginModule = GetModuleHandle(nullptr);
        ResourceModule = resources_;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test's name keep tests that run side by side out of each
        // other's file.
        ini_ = (std::filesystem::temp_directory_path() / ("preview-" + std::to_string(getpid()) + "-" + test->name() + ".ini")).string();
        std::filesystem::remove(ini_);
        SetTourMode(false);
        GetCOREInterface()->EnableAccelerators();
        headless::SetPopupMenuDriver(nullptr);
    }
    void TearDown() override {
        // The preview goes first, while its modules are still in place. It writes the INI file on
        // its way out, so the file is removed only afterwards, and the library is freed last.
        preview_.reset();
        headless::PumpMessages();
        SetActiveWindow(nullptr);
        SetTourMode(false);
        GetCOREInterface()->EnableAccelerators();
        headless::SetPopupMenuDriver(nullptr);
        std::filesystem::remove(ini_);
        PluginModule = savedPlugin_;
        ResourceModule = savedResources_;
        FreeLibrary(resources_);
    }
    void Ini(const char* key, const char* value) { WritePrivateProfileString(Section, key, value, ini_.c_str()); }
    // -99 stands for a key that is not in the file; no option is stored with that value.
    int IniValue(const char* key) { return static_cast<int>(GetPrivateProfileInt(Section, key, -99, ini_.c_str())); }
    GvOxPanoramaWindow& Open() {
        // The new object is made before the assignment destroys an old one, so a test that opens
        // several in turn resets preview_ itself.
        preview_ = std::make_unique<GvOxPanoramaWindow>();
        preview_->Configure(PluginModule, nullptr, ini_.c_str(), ResourceModule);
        EXPECT_NE(preview_->CreateWindows(), nullptr);
        return *preview_;
    }
    bool Show(GvOxPanoramaWindow& preview, double fieldOfView = 60) {
        return preview.ShowPanoramaImage(&panorama_.header, panorama_.rows.data(), fieldOfView);
    }
    ViewLimits LimitsOf(CGlidera* engine) {
        CGlideraEngine::Snapshot snapshot{};
        EXPECT_TRUE(engine->TakeSnapshot(snapshot));
        return snapshot.limits;
    }

    TestPanorama panorama_{256, 128};
    std::string ini_;
    std::unique_ptr<GvOxPanoramaWindow> preview_;
    HINSTANCE savedPlugin_ = nullptr;
    HMODULE savedResources_ = nullptr;
    HMODULE resources_ = nullptr;
};

TEST_F(PanoramaWindow, AFirstRunPlacesTheFrameAndWritesItsPlacementBack) {
    GvOxPanoramaWindow& preview = Open();
    RECT rect{};
    GetWindowRect(preview.FrameWindow(), &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right - rect.left, 384);
    EXPECT_EQ(rect.bottom - rect.top, 256);
    char title[64] = {};
    GetWindowText(preview.FrameWindow(), title, sizeof(title));
    EXPECT_STREQ(title, "Glidera(tm) Panorama");
    EXPECT_EQ(GetMenu(preview.FrameWindow()), preview.Menu());

    // The view fills the client area above the status bar.
    RECT bar{}, view{};
    GetWindowRect(preview.StatusBar(), &bar);
    GetClientRect(preview.ViewWindow(), &view);
    // The headless frame takes nothing for borders or caption: its full 384 are the view's width,
    // and only the bar's height is lost.
    EXPECT_EQ(view.right, 384);
    EXPECT_EQ(view.bottom, 256 - (bar.bottom - bar.top));

    MoveWindow(preview.FrameWindow(), 50, 60, 300, 200, TRUE);
    EXPECT_EQ(preview.Placement().left, 50) << "moving updates the placement at once";
    EXPECT_EQ(IniValue("mXPosition"), -99) << "and the file only when the frame goes";
    GetClientRect(preview.ViewWindow(), &view);
    EXPECT_EQ(view.bottom, 200 - (bar.bottom - bar.top));
    // Only the window goes here; the object lives on, so the write is tied to the frame's end.
    DestroyWindow(preview.FrameWindow());
    EXPECT_EQ(IniValue("mXPosition"), 50);
    EXPECT_EQ(IniValue("mHeight"), 200);
    EXPECT_EQ(IniValue("mPan"), 1);
    EXPECT_EQ(IniValue("mRoll"), 0);
    EXPECT_EQ(IniValue("mAntialias"), 0);
}

TEST_F(PanoramaWindow, OptionsFromTheFileAreClampedAndWrittenBackAsFlags) {
    struct Row {
        const char* antialias;
        const char* pan;
        int storedAntialias, storedPan;
    };
    // Antialiasing is held between 0 and 2, so 5 becomes 2 and -1 becomes 0. Pan is a flag, and 7
    // is stored as 1.
    for (const Row& row : {Row{"5", "7", 2, 1}, Row{"-1", "0", 0, 0}, Row{"1", "1", 1, 1}}) {
        SCOPED_TRACE(row.antialias);
        Ini("mAntialias", row.antialias);
        Ini("mPan", row.pan);
        GvOxPanoramaWindow& preview = Open();
        ASSERT_TRUE(Show(preview));
        EXPECT_EQ(preview.Antialias(), row.storedAntialias);
        CGlideraEngine::Snapshot snapshot{};
        ASSERT_TRUE(preview.Engine()->TakeSnapshot(snapshot));
        EXPECT_EQ(snapshot.antialiasLevel, row.storedAntialias);
        ResourceModule = nullptr;  // at unload the resource module may be gone before the last write
        // The section's name must have been fetched before this, as there is no module left to
        // read it from.
        preview_.reset();
        ResourceModule = resources_;
        EXPECT_EQ(IniValue("mAntialias"), row.storedAntialias);
        EXPECT_EQ(IniValue("mPan"), row.storedPan);
    }
}

TEST_F(PanoramaWindow, TheMenuOptionsGiveTheViewLimits) {
    struct Row {
        const char *pan, *tilt, *roll, *zoom, *upDown;
        // Pairs of minimum and maximum for pan, tilt, roll and field. An option that is off gives
        // 0, 0. With tilt and roll both on, up-down widens the tilt from 90 to 180 each way and
        // the roll to 360; roll without it stops at 90.
        double limits[8];
    };
    const Row rows[] = {
        {"1", "1", "0", "1", "0", {-360, 360, -90, 90, 0, 0, 10, 170}},
        {"1", "1", "0", "0", "0", {-360, 360, -90, 90, 0, 0, 90, 90}},  // zoom off fixes the field at 90
        {"0", "1", "1", "1", "1", {0, 0, -180, 180, -360, 360, 10, 170}},
        {"1", "0", "1", "1", "0", {-360, 360, 0, 0, -90, 90, 10, 170}},
        {"1", "0", "0", "1", "1", {-360, 360, 0, 0, 0, 0, 10, 170}},  // up-down alone changes nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pan << row.tilt << row.roll << row.zoom << row.upDown);
        Ini("mPan", row.pan);
        Ini("mTilt", row.tilt);
        Ini("mRoll", row.roll);
        Ini("mZoom", row.zoom);
        Ini("mUDV", row.upDown);
        GvOxPanoramaWindow& preview = Open();
        ASSERT_TRUE(Show(preview, 60));
        const ViewLimits limits = LimitsOf(preview.Engine());
        const double got[8] = {limits.panMinimum,  limits.panMaximum,  limits.tiltMinimum,  limits.tiltMaximum,
                               limits.rollMinimum, limits.rollMaximum, limits.fieldMinimum, limits.fieldMaximum};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], row.limits[i]) << i;
        // Zoom off holds the field of view at 90 whatever the camera's was.
        double pan, tilt, roll, field;
        ASSERT_EQ(preview.Engine()->GetView(pan, tilt, roll, field), EngineDone);
        EXPECT_DOUBLE_EQ(field, row.limits[7] == 90 ? 90 : 60);
        // The window writes its options as it goes, so it has to go before the next row's values
        // are put into the file.
        preview_.reset();
    }
}

TEST_F(PanoramaWindow, TheContextMenuShowsTheOptionsAndItsPickTogglesThem) {
    GvOxPanoramaWindow& preview = Open();
    ASSERT_TRUE(Show(preview));
    HMENU context = GetSubMenu(preview.Menu(), 0);
    UINT tiltMark = 0, radioMark = 0;
    // Plays the user: it is called while the menu is open and returns the command picked. The
    // marks are read in here because the pick changes the options they show.
    headless::SetPopupMenuDriver([&](const headless::PopupMenuRecord& popup) {
        tiltMark = GetMenuState(popup.menu, CommandTilt, MF_BYCOMMAND) & MF_CHECKED;
        radioMark = GetMenuState(popup.menu, CommandAntialias0, MF_BYCOMMAND) & MF_CHECKED;
        return static_cast<UINT>(CommandTilt);
    });
    headless::ClearPopupMenus();
    // Press and release at the same point make a plain click, which opens one menu.
    SendMessage(preview.ViewWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessage(preview.ViewWindow(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    auto popups = headless::PopupMenus();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, context);
    EXPECT_EQ(popups[0].owner, preview.ViewWindow());
    EXPECT_EQ(tiltMark, static_cast<UINT>(MF_CHECKED)) << "marked when it opened";
    EXPECT_EQ(radioMark, static_cast<UINT>(MF_CHECKED));
    // Tilting is on by default, so a single pick turns it off and its limit drops to 0.
    EXPECT_EQ(LimitsOf(preview.Engine()).tiltMaximum, 0) << "the pick turned tilting off";

    // Commands through the frame reach the view; others are dropped.
    SendMessage(preview.FrameWindow(), WM_COMMAND, CommandAntialias2, 0);
    SendMessage(preview.FrameWindow(), WM_COMMAND, 40099, 0);
    EXPECT_EQ(preview.Antialias(), 2);
    // The marks are brought up to date when a menu is about to open, so this message has to come
    // before they are read. The antialias levels form a radio group: marking level 2 unmarks level
    // 0.
    SendMessage(preview.FrameWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(context), 0);
    EXPECT_EQ(GetMenuState(preview.Menu(), CommandAntialias2, MF_BYCOMMAND),
              static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(preview.Menu(), CommandAntialias0, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(preview.Menu(), CommandTilt, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // Moves away from the start view first, so that the reset has something to undo.
    preview.Engine()->SetView(40, 0, 0, 60, 0);
    SendMessage(preview.FrameWindow(), WM_COMMAND, CommandResetView, 0);
    double pan, tilt, roll, field;
    preview.Engine()->GetView(pan, tilt, roll, field);
    EXPECT_DOUBLE_EQ(pan, 0) << "reset swings to the start view";
}

TEST_F(PanoramaWindow, F12InThePreviewStartsTheTourOnce) {
    GvOxPanoramaWindow& preview = Open();
    ASSERT_TRUE(Show(preview));
    // An lParam of 1 is a single press with the previous-state bit clear, not a key held down. The
    // first press starts the tour with a pan rate of -60, and the second ends it.
    SendMessage(preview.FrameWindow(), WM_KEYDOWN, VK_F12, 1);
    EXPECT_TRUE(TourMode());
    double rate = 0;
    preview.Engine()->GetPanRate(rate);
    EXPECT_EQ(rate, -60);
    SendMessage(preview.FrameWindow(), WM_KEYDOWN, VK_F12, 1);
    EXPECT_FALSE(TourMode());
}

TEST_F(PanoramaWindow, AcceleratorsComeBackOnOnlyIfTheyWereOn) {
    Interface* ip = GetCOREInterface();
    GvOxPanoramaWindow& preview = Open();
    // Something else to activate, so that the frame gets its deactivation.
    HWND other = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(preview.FrameWindow());
    EXPECT_FALSE(ip->AcceleratorsEnabled());
    SetActiveWindow(other);
    EXPECT_TRUE(ip->AcceleratorsEnabled());

    // The frame remembers the state it found when it became active and restores that, not simply
    // "on".
    ip->DisableAccelerators();
    SetActiveWindow(preview.FrameWindow());
    SetActiveWindow(other);
    EXPECT_FALSE(ip->AcceleratorsEnabled()) << "they were off before";

    ip->EnableAccelerators();
    SetActiveWindow(preview.FrameWindow());
    // Destroyed while active: the accelerators have to come back on this path too, without another
    // window being activated first.
    DestroyWindow(preview.FrameWindow());
    EXPECT_TRUE(ip->AcceleratorsEnabled()) << "destroying the active frame leaves it";
    DestroyWindow(other);
}

TEST_F(PanoramaWindow, ImagesFromAnotherThreadAreShownOnTheFramesThread) {
    GvOxPanoramaWindow& preview = Open();
    std::atomic<bool> done{false}, shown{false};
    // Show is called off the frame's thread but its work is done on that thread, through messages.
    // The loop below therefore pumps until the call is over, and the join comes only then. done is
    // set after shown, so the result is final once the loop ends.
    std::thread renderer([&] {
        shown = Show(preview);
        done = true;
    });
    while (!done) headless::PumpMessages();
    renderer.join();
    EXPECT_TRUE(shown);
    ASSERT_NE(preview.Engine(), nullptr);
    EXPECT_EQ(EngineOfWindow(preview.ViewWindow()), preview.Engine());
    EXPECT_TRUE(IsWindowVisible(preview.FrameWindow()));
    // A second image replaces the engine.
    preview.Engine()->SetView(40, 0, 0, 60, 0);
    ASSERT_TRUE(Show(preview));
    double pan, tilt, roll, field;
    preview.Engine()->GetView(pan, tilt, roll, field);
    EXPECT_DOUBLE_EQ(pan, 0) << "a new engine";
    EXPECT_EQ(EngineOfWindow(preview.ViewWindow()), preview.Engine());
}

TEST_F(PanoramaWindow, FailuresReturnFalseAndLeaveNoWaitCursor) {
    GvOxPanoramaWindow& preview = Open();
    BITMAPINFOHEADER broken = panorama_.header;
    // No DIB has 7 bits a pixel, so the image is refused after the work on it has begun.
    broken.biBitCount = 7;
    EXPECT_FALSE(preview.ShowPanoramaImage(&broken, panorama_.rows.data(), 60));
    // The arrow has to be back on the failing path as well.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(preview.Engine(), nullptr) << "kept until the next image";

    DestroyWindow(preview.FrameWindow());
    EXPECT_FALSE(Show(preview)) << "the user closed the frame";
    EXPECT_EQ(preview.Engine(), nullptr) << "no engine made for a window that is gone";
    // The same object can make its windows again after the user closed them; Close then takes down
    // the windows and the engine together.
    EXPECT_NE(preview.CreateWindows(), nullptr) << "new windows after a close";
    EXPECT_TRUE(Show(preview));
    EXPECT_TRUE(preview.Close());
    EXPECT_EQ(preview.FrameWindow(), nullptr);
    EXPECT_EQ(preview.Engine(), nullptr);
}

TEST_F(PanoramaWindow, TheWindowClassesGoWithTheObject) {
    GvOxPanoramaWindow& preview = Open();
    WNDCLASS found{};
    ASSERT_TRUE(GetClassInfo(PluginModule, "GvOxPanoramaChildClass", &found));
    // Without this style Windows sends no double-click messages to the view.
    EXPECT_EQ(found.style & CS_DBLCLKS, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_NE(found.hIcon, nullptr) << "icon 107";
    EXPECT_EQ(found.hbrBackground, GetSysColorBrush(COLOR_WINDOW));
    ASSERT_TRUE(Show(preview));
    // A class can be unregistered only once its last window is gone, so the object has to destroy
    // the shown frame and view before it drops their classes.
    preview_.reset();
    EXPECT_FALSE(GetClassInfo(PluginModule, "GvOxPanoramaWindowClass", &found));
    EXPECT_FALSE(GetClassInfo(PluginModule, "GvOxPanoramaChildClass", &found));
}

}  // namespace
