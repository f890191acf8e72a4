/*
 * Runs hot spot action texts through a real engine on small generated panoramas and compares what
 * the headless platform recorded: sound commands, launches, message boxes, the shown panorama and
 * its view. The fixture writes the files, opens a window and clears the recordings; a test then
 * loads a panorama, executes an action and reads the results. The recordings and scripted results
 * are process-wide, so they are reset between loads and tests. Panoramas are told apart by their
 * bitmap width, mostly 64 for the one left and 128 for the one reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <copydata.h>
#include <headless_multimedia.h>
#include <mmsystem.h>

#include <aviwriter.h>

#include "TraceNotice.h"
#include "enginefixture.h"
#include "glidera.h"
#include "panoramafiles.h"

namespace {

// Compared for equality with the recorded flags, so an added or dropped flag fails the tests.
// SND_LOOP needs SND_ASYNC beside it.
constexpr DWORD loopFlags = SND_FILENAME | SND_LOOP | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;

// Builds the HSPT chunk: one count byte, then for each action four floats (16 bytes) and the text
// with its closing zero. A single "x.wav" gives 1 + 16 + 6 = 23 bytes. The count is one byte, so
// at most 255 actions fit.
Bytes HotSpots(const std::vector<std::string>& actions) {
    Bytes bytes{uint8_t(actions.size())};
    for (size_t i = 0; i < actions.size(); ++i) {
        // The boxes lie side by side with gaps: action 0 spans 0 to 10, action 1 spans 20 to 30,
        // both from -5 to 5, so no two overlap.
        const float corners[4] = {float(20 * i), -5, float(20 * i + 10), 5};
        const auto* raw = reinterpret_cast<const uint8_t*>(corners);
        bytes.insert(bytes.end(), raw, raw + 16);
        bytes.insert(bytes.end(), actions[i].begin(), actions[i].end());
        bytes.push_back(0);
    }
    return bytes;
}

// Without actions the HSPT chunk is left out altogether instead of being written with a count of
// 0. The height is half the width, so 64 gives a 64 by 32 bitmap.
Bytes Panorama(int width, const std::vector<std::string>& actions) {
    if (actions.empty()) return Container({{"BTMP", PackedDib(width, width / 2)}});
    return Container({{"BTMP", PackedDib(width, width / 2)}, {"HSPT", HotSpots(actions)}});
}

// One expected launch. The shell flag is true for documents handed to the shell and false for
// programs; show is the SW_ value that "(maximized)" and "(minimized)" change.
struct Launched {
    bool shell;
    std::string file;
    int show;
};

// Shared ground for the tests. The panorama files refer to the sounds by bare name, so they work
// as long as the folder they were written to is the current one when an action runs.
class HotSpotActions : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetScreenFormat({24, 1024, 768});
        Reset();
        folder_.Write("bell.wav", Bytes{'R', 'I', 'F', 'F'});
        folder_.Write("next-intro.wav", Bytes{'R', 'I', 'F', 'F'});
        first_ = folder_.Write("first.pan", Panorama(64, {"x.wav"}));
        // Its automatic sound makes a jump here visible twice: in the width of 128 and in the
        // "next-intro.wav" commands.
        folder_.Write("next.pan", Panorama(128, {"(auto) next-intro.wav"}));
        // The extra argument makes this the container the engine refuses with the version message.
        folder_.Write("bad.pan", Container({{"BTMP", PackedDib(64, 32)}}, 1));
        folder_.Write("walker.avt", BmpFile(8, 4));
        avitest::Stream video;
        video.format = avitest::bitmapFormat(2, 2, 24);
        // One 2 by 2 frame at 24 bits takes 16 bytes: a row of 6 bytes is padded to 8, and there
        // are two rows. Three such frames make a very short movie.
        video.samples.assign(3, Bytes(16, 0x20));
        folder_.Write("clip-real.avi", avitest::file(2, 2, {video}));
        // What the launch rows start: the platform's launchers fail for files that are not there.
        for (const char* name : {"run.exe", "run.com", "notes.txt", "\"a;b\""}) folder_.Write(name, Bytes{'M', 'Z'});
        window_ = windows_.Open(80, 60);
    }
    void TearDown() override { Reset(); }
    // Puts the recorders back to empty and the scripted launch result back to 33. ShellExecute
    // reports success by values above 32 and WinExec by values above 31, so 33 counts as success
    // for both. Load calls this too, which undoes anything scripted before it.
    static void Reset() {
        headless::ClearMciCommands();
        headless::ClearSounds();
        headless::ClearLaunches();
        headless::SetLaunchResult(33);
        headless::SetMessageBoxDriver(nullptr);
        headless::ClearMessageBoxes();
    }
    // Reduces the records to their command texts, in the order they were sent, so that a test can
    // compare the whole sequence at once.
    static std::vector<std::string> MciCommands() {
        std::vector<std::string> commands;
        for (const auto& record : headless::MciCommands()) commands.push_back(record.command);
        return commands;
    }
    // Sounds played, without the stops.
    static std::vector<std::pair<std::string, DWORD>> Played() {
        std::vector<std::pair<std::string, DWORD>> played;
        for (const auto& sound : headless::Sounds())
            if (!sound.sound.empty()) played.emplace_back(sound.sound, sound.flags);
        return played;
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : headless::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // Resets after loading, so the recordings hold what the action under test does and nothing
    // from the load itself. Tests that examine the load call LoadPanoramaDocument directly.
    void Load(CGlidera& engine, const std::string& path) {
        engine.LoadPanoramaDocument(path.c_str(), window_, 0, 48, mediaObjects, 24);
        Reset();
    }

    // The number of media objects Load gives an engine. The tests that fill the objects count on
    // exactly four.
    static constexpr uint16_t mediaObjects = 4;
    EngineWindows windows_;
    PanoramaFolder folder_;
    std::string first_;
    HWND window_ = nullptr;
};

// Each row gets a fresh engine showing first.pan. Automatic elements run when RunAutomatic is set
// and plain ones when it is not, so "(auto) bell.wav" is silent for RunByUser alone; an automatic
// program or document is not started in either case. An empty element ends the text:
// "bell.wav;;run.exe" plays the bell and launches nothing. A jump to a refused file leaves no
// panorama and drops the rest, while a missing file leaves the old one shown.
TEST_F(HotSpotActions, ActionTextsGiveTheirSoundsLaunchesBoxesAndPanoramas) {
    const std::vector<std::string> none;
    const std::vector<std::string> bell{"open \"bell.wav\"", "play \"bell.wav\" from 0 notify"};
    const std::vector<std::string> nextIntro{"open \"next-intro.wav\"", "play \"next-intro.wav\" from 0 notify"};
    const struct {
        const char* text;
        int flags;
        std::vector<std::string> mci;
        std::vector<std::pair<std::string, DWORD>> played;
        std::vector<Launched> launched;
        std::vector<std::string> boxes;
        int width;
        // The fourth value is 90 unless an action changes it. In "(90,10,0,0) next.pan" the
        // closing 0 leaves it at 90, and the two values of "#swingto(5,6)" leave the last two as
        // they were.
        double view[4];
    } rows[] = {
        {"bell.wav", RunByUser, bell, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(repeat) bell.wav", RunByUser, none, {{"bell.wav", loopFlags}}, {}, {}, 64, {0, 0, 0, 90}},
        {"missing.wav", RunByUser, none, {}, {}, {"Failed to run audio"}, 64, {0, 0, 0, 90}},
        {"(auto) bell.wav", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(auto) bell.wav", RunAutomatic | RunByUser, bell, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"bell.wav", RunAutomatic | RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(auto) evil.exe", RunAutomatic | RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(auto) evil.exe", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(auto) readme.txt", RunAutomatic | RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"run.exe", RunByUser, none, {}, {{false, "run.exe", SW_SHOWNORMAL}}, {}, 64, {0, 0, 0, 90}},
        {"(maximized) run.com", RunByUser, none, {}, {{false, "run.com", SW_SHOWMAXIMIZED}}, {}, 64, {0, 0, 0, 90}},
        {"(minimized) notes.txt", RunByUser, none, {}, {{true, "notes.txt", SW_SHOWMINIMIZED}}, {}, 64, {0, 0, 0, 90}},
        {"\"a;b\"", RunByUser, none, {}, {{true, "\"a;b\"", SW_SHOWNORMAL}}, {}, 64, {0, 0, 0, 90}},
        {"next.pan", RunByUser, nextIntro, {}, {}, {}, 128, {0, 0, 0, 90}},
        {"(90,10,0,0) next.pan", RunByUser, nextIntro, {}, {}, {}, 128, {90, 10, 0, 90}},
        {"(auto) next.pan", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"missing.pan", RunByUser, none, {}, {}, {"Failed to load panorama"}, 64, {0, 0, 0, 90}},
        {"next.pan;x.avt", RunByUser, nextIntro, {}, {}, {"Avatar Off Screen"}, 128, {0, 0, 0, 90}},
        {"x.avt", RunByUser, none, {}, {}, {"Failed to load Avatar"}, 64, {0, 0, 0, 90}},
        {"clip.avi", RunByUser, none, {}, {}, {"Failed to load Movie"}, 64, {0, 0, 0, 90}},
        {"walker.avt", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(2,1) walker.avt", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"(repeat) clip-real.avi", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"bad.pan;bell.wav",
         RunByUser,
         none,
         {},
         {},
         {"Version Error: Cannot load a version 6.0 file with version 5.0 software"},
         0,
         {}},
        {"bell.wav;;run.exe", RunByUser, bell, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"#swingto(nan,0,0,90)", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"#swingto(20,0,0,80,-3000)", RunByUser, none, {}, {}, {}, 64, {20, 0, 0, 80}},
        {"#swingto(5,6)", RunByUser, none, {}, {}, {}, 64, {5, 6, 0, 90}},
        {"#tag;#comment;#unknown;#play", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
        {"#pause(20);run.exe", RunByUser, none, {}, {{false, "run.exe", SW_SHOWNORMAL}}, {}, 64, {0, 0, 0, 90}},
        {"#pause;run.exe", RunByUser, none, {}, {}, {}, 64, {0, 0, 0, 90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " flags " + std::to_string(row.flags));
        CGlidera engine;
        Load(engine, first_);
        engine.ExecuteHotSpot(0, row.text, row.flags);
        EXPECT_EQ(MciCommands(), row.mci);
        EXPECT_EQ(Played(), row.played);
        const auto launches = headless::Launches();
        // Fatal, because the loop below indexes the expected launches by the recorded count.
        ASSERT_EQ(launches.size(), row.launched.size());
        for (size_t i = 0; i < launches.size(); ++i) {
            EXPECT_EQ(launches[i].shellExecute, row.launched[i].shell);
            EXPECT_EQ(launches[i].file, row.launched[i].file);
            EXPECT_EQ(launches[i].showCommand, row.launched[i].show);
            EXPECT_EQ(launches[i].verb, launches[i].shellExecute ? "open" : "");
        }
        EXPECT_EQ(Boxes(), row.boxes);
        for (const auto& box : headless::MessageBoxes()) {
            EXPECT_EQ(box.caption, "Glidera");
            EXPECT_EQ(box.type, UINT(MB_OK));
        }
        // A width of 0 marks a row that must end with no panorama loaded; its bitmap and view are
        // then not read.
        ASSERT_EQ(engine.IsLoaded(), row.width != 0);
        if (!row.width) continue;
        EXPECT_EQ(engine.Panorama()->biWidth, row.width);
        double view[4] = {};
        ASSERT_EQ(engine.GetView(view[0], view[1], view[2], view[3]), EngineDone);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(view[i], row.view[i], 1e-9) << i;
    }
}

// Fills the four objects in order: the static avatar takes 0, the movie takes 1 and the next two
// avatars take 2 and 3. The last call finds none free and reports once for the avatar and once for
// the movie, so a failed element does not stop the ones after it.
TEST_F(HotSpotActions, MoviesAndAvatarsOpenIntoFreeObjectsOnTheirHotSpot) {
    CGlidera engine;
    Load(engine, first_);
    engine.ExecuteHotSpot(0, "(static) walker.avt", RunByUser);
    MediaObject* avatar = engine.GetMediaObject(0);
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(avatar->Active());
    EXPECT_TRUE(avatar->Visible());
    EXPECT_EQ(avatar->HotSpotSlot(), 0);
    EXPECT_EQ(avatar->SetObjectAngles(0, 0, 1), 1) << "a static avatar does not move";
    engine.ExecuteHotSpot(0, "clip-real.avi", RunByUser);
    MediaObject* movie = engine.GetMediaObject(1);
    EXPECT_TRUE(movie->Active());
    EXPECT_NE(movie->StartTime(), 0u) << "a silent movie plays by the clock";
    engine.ExecuteHotSpot(0, "walker.avt;walker.avt", RunByUser);
    EXPECT_TRUE(Boxes().empty());
    engine.ExecuteHotSpot(0, "walker.avt;clip-real.avi", RunByUser);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Maximum number of avatars exceeded", "Maximum number of objects exceeded"}));
}

// Programs that fail show a general sentence, documents show their own name. A text with nothing
// but an option has an empty name: it makes no launch, yet still shows a box, with empty text.
TEST_F(HotSpotActions, FailedLaunchesShowWhatFailed) {
    // The scripted result fails launches of files that are there; files that are not fail anyway.
    const struct {
        const char* text;
        UINT scripted;
        const char* box;
        size_t launches;
    } rows[] = {
        {"run.exe", 2, "Failed to run program", 1},
        {"notes.txt", 2, "notes.txt", 1},
        {"\"a;b\"", 2, "\"a;b\"", 1},
        {"(maximized)", 2, "", 0},
        {"gone.exe", 33, "Failed to run program", 1},
        {"~gone.exe", 33, "Failed to run program", 1},
        {"gone.txt", 33, "gone.txt", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CGlidera engine;
        Load(engine, first_);
        // Has to come after Load, whose Reset would put the result back to 33.
        headless::SetLaunchResult(row.scripted);
        engine.ExecuteHotSpot(0, row.text, RunByUser);
        EXPECT_EQ(Boxes(), std::vector<std::string>{row.box});
        ASSERT_EQ(headless::Launches().size(), row.launches);
        for (const auto& launch : headless::Launches()) EXPECT_TRUE(launch.failed);
    }
}

// The two "~" files do not exist, but attempted launches are recorded whether or not they succeed,
// so there are three to inspect.
TEST_F(HotSpotActions, DocumentsOpenInTheCurrentFolderAndTempNamesInTheTempFolder) {
    CGlidera engine;
    Load(engine, first_);
    engine.ExecuteHotSpot(0, "notes.txt;~readme.txt;~setup.exe", RunByUser);
    const auto launches = headless::Launches();
    ASSERT_EQ(launches.size(), 3u);
    std::string folder = folder_.Path();
    // Drops the trailing separator, since the folders compared below are reported without one.
    folder.pop_back();
    // Without embedded files there is no temp folder: the names stay in the current folder.
    for (const auto& launch : launches) {
        // Program launches are not checked for a directory of their own; for them the current
        // folder tested at the end is what counts.
        if (launch.shellExecute) {
            EXPECT_EQ(headless::MapPath(launch.directory.c_str()), folder);
        }
    }
    char current[512] = {};
    GetCurrentDirectory(sizeof current, current);
    EXPECT_EQ(std::string(current), folder);
}

// Three tries at the same sound: the first fails and must leave no device name behind, the second
// opens it, and the third has to close that device before opening it again.
TEST_F(HotSpotActions, AFailingSoundDeviceIsClosedAgain) {
    CGlidera engine;
    Load(engine, first_);
    headless::SetMciFailure(MCIERR_FILE_NOT_FOUND);
    engine.ExecuteHotSpot(0, "bell.wav", RunByUser);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Failed to run audio"});
    EXPECT_TRUE(engine.SoundDevice().empty());
    headless::SetMciFailure(0);
    engine.ExecuteHotSpot(0, "bell.wav", RunByUser);
    EXPECT_EQ(engine.SoundDevice(), "bell.wav");
    engine.ExecuteHotSpot(0, "bell.wav", RunByUser);
    const auto commands = MciCommands();
    // Guards the unsigned subtraction below, which would wrap round for fewer than three commands.
    ASSERT_GE(commands.size(), 3u);
    // Counted from the end, because the number of commands sent by the failed try is left open.
    // The last three are the close, open and play of the third try.
    EXPECT_EQ(commands[commands.size() - 3], "close \"bell.wav\"");
    engine.ClosePanorama(0, 0);
    EXPECT_TRUE(engine.SoundDevice().empty());
    EXPECT_TRUE(headless::PlayingMciDevices().empty());
}

// A window whose sound end runs the waiting action, as the window binding does.
struct PendingWindow {
    // The window procedure is static and has no object to work from, so it finds the engine here.
    // While the pointer is null, sound notices go to the default procedure and nothing runs.
    static CGlidera*& Engine() {
        static CGlidera* engine = nullptr;
        return engine;
    }
    static uint16_t hotSpot;
    static std::string text;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL && Engine()) {
            // The ended sound is closed before the waiting text runs, so that text starts with no
            // device open and may play a sound of its own.
            Engine()->CloseSoundDevice();
            // Runs from a copy: the engine writes to this same string through the binding, so a
            // pointer into it could change or become invalid during the run.
            if (!text.empty()) Engine()->ExecuteHotSpot(int16_t(hotSpot), std::string(text).c_str(), RunByUser);
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
};
uint16_t PendingWindow::hotSpot = 0;
std::string PendingWindow::text;

// Follows one text through a pause. "bell.wav" starts, "#pause" puts "next.pan" into the bound
// string and returns, and the end of the sound makes the window procedure run it. The inner block
// destroys the engine before the window it was loaded with.
TEST_F(HotSpotActions, APauseLeavesTheRestToRunWhenTheSoundHasEnded) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = PendingWindow::Procedure;
    windowClass.lpszClassName = "PendingActionWindow";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("PendingActionWindow", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    {
        CGlidera engine;
        engine.LoadPanoramaDocument(first_.c_str(), window, 0, 48, 0, 24);
        PendingWindow::Engine() = &engine;
        // Starts with other content, so the check below shows that the pause replaces the waiting
        // text and does not append to it.
        PendingWindow::text = "stale";
        ActionBinding binding;
        binding.pendingHotSpot = &PendingWindow::hotSpot;
        binding.pendingText = &PendingWindow::text;
        engine.SetActionBinding(binding);
        engine.ExecuteHotSpot(0, "bell.wav;#pause;next.pan", RunByUser);
        EXPECT_EQ(PendingWindow::text, "next.pan");
        // The sound is still playing, so handling messages must not run the waiting text: the
        // width stays 64 until the end of the sound has been played out and its notice handled.
        headless::PumpMessages();
        EXPECT_EQ(engine.Panorama()->biWidth, 64);
        ASSERT_TRUE(headless::EndMciPlay());
        headless::PumpMessages();
        EXPECT_EQ(engine.Panorama()->biWidth, 128);
        EXPECT_TRUE(PendingWindow::text.empty());
        // A numbered pause clears what waits and goes on.
        PendingWindow::text = "left over";
        engine.ExecuteHotSpot(0, "#pause(1);bell.wav", RunByUser);
        EXPECT_TRUE(PendingWindow::text.empty());
        EXPECT_EQ(engine.SoundDevice(), "bell.wav");
        engine.SetActionBinding(ActionBinding{});
        // Cleared while the engine is still alive, so a notice handled after this point cannot
        // reach a destroyed one.
        PendingWindow::Engine() = nullptr;
    }
    DestroyWindow(window);
    UnregisterClass("PendingActionWindow", nullptr);
}

// With an owner bound, activated elements are posted to it as text and the engine neither launches
// nor plays them itself.
TEST_F(HotSpotActions, AUsersActivationGoesToTheOwnerWhenItAsked) {
    // Static because the window procedure is a lambda without captures, which is what allows its
    // conversion to a function pointer. It outlives the test, so it is emptied first in case the
    // test runs again in one process.
    static std::vector<std::pair<WPARAM, std::string>> received;
    received.clear();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The text is copied at once, so the comparison does not depend on how long the sender
        // keeps the buffer behind lParam.
        if (message == WM_USER + 7) received.emplace_back(wParam, reinterpret_cast<const char*>(lParam));
        return DefWindowProc(window, message, wParam, lParam);
    };
    windowClass.lpszClassName = "ActionOwner";
    RegisterClass(&windowClass);
    HWND owner = CreateWindow("ActionOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CGlidera engine;
    Load(engine, folder_.Write("two.pan", Panorama(64, {"a.wav", "b.wav"})));
    ActionBinding binding;
    binding.ownerWindow = owner;
    binding.ownerMessage = WM_USER + 7;
    engine.SetActionBinding(binding);
    engine.ExecuteHotSpot(1, "(auto) intro.wav;run.exe", RunByUser);
    engine.ExecuteHotSpot(1, "run.exe", RunAutomatic);
    // Unbinds before the owner goes, so the engine does not keep the handle of a destroyed window.
    engine.SetActionBinding(ActionBinding{});
    DestroyWindow(owner);
    UnregisterClass("ActionOwner", nullptr);
    // The high word of wParam is the hot spot number, here 1, which makes 65536 + 4 = 65540. Both
    // messages carry a single element, never the joined text.
    const std::vector<std::pair<WPARAM, std::string>> expected{{WPARAM(1 * 65536 + 4), "(auto) intro.wav"},
                                                               {WPARAM(1 * 65536 + 4), "run.exe"}};
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(headless::Launches().empty());
    EXPECT_TRUE(MciCommands().empty());
}

// Three hot spots show the cases. Both automatic sounds play during the load, the second closing
// the first. Spot 0 stays active because it also has a jump for the user; spot 1 has nothing left
// but a label and becomes inactive; spot 2 has no automatic part and is untouched.
TEST_F(HotSpotActions, AtLoadOnlyAutomaticElementsRunAndAutoOnlyHotSpotsBecomeInactive) {
    folder_.Write("intro.wav", Bytes{'R', 'I', 'F', 'F'});
    const std::string path =
        folder_.Write("door.pan", Panorama(64, {"(auto) intro.wav;next.pan", "(auto) intro.wav;\"label\"", "x.wav"}));
    headless::ClearMciCommands();
    CGlidera engine;
    // Loaded without the helper, whose reset would discard the commands checked next.
    engine.LoadPanoramaDocument(path.c_str(), window_, 0, 48, 0, 24);
    EXPECT_EQ(MciCommands(),
              (std::vector<std::string>{"open \"intro.wav\"", "play \"intro.wav\" from 0 notify", "close \"intro.wav\"",
                                        "open \"intro.wav\"", "play \"intro.wav\" from 0 notify"}));
    EXPECT_EQ(engine.Panorama()->biWidth, 64);
    EXPECT_EQ(engine.GetHotSpotRecord(0)->active, 1);
    EXPECT_EQ(engine.GetHotSpotRecord(1)->active, 0);
    EXPECT_EQ(engine.GetHotSpotRecord(2)->active, 1);
    headless::ClearMciCommands();
    // A null text runs the one stored with the hot spot. Its automatic sound is skipped this time,
    // so the first thing that happens is the jump to next.pan.
    engine.ExecuteHotSpot(0, nullptr, RunByUser);
    EXPECT_EQ(engine.Panorama()->biWidth, 128);
    // The jump closes the sound of the panorama it leaves.
    EXPECT_EQ(MciCommands(), (std::vector<std::string>{"close \"intro.wav\"", "open \"next-intro.wav\"",
                                                       "play \"next-intro.wav\" from 0 notify"}));
}

// Automatic jumps are followed one after another up to MaxAutomaticJumps, so files that lead to
// each other cannot keep a load going for ever.
TEST_F(HotSpotActions, AutomaticJumpsRunAfterTheLoopAndNeverToTheShownFile) {
    const std::string self = folder_.Write("self.pan", Panorama(64, {"(auto) self.pan", "(auto) next.pan"}));
    const std::string loop = folder_.Write("loop-a.pan", Panorama(64, {"(auto) loop-b.pan"}));
    folder_.Write("loop-b.pan", Panorama(128, {"(auto) loop-a.pan"}));
    headless::ClearMciCommands();
    {
        CGlidera engine;
        engine.LoadPanoramaDocument(self.c_str(), window_, 0, 48, 0, 24);
        // The jump to itself is dropped; the one to next.pan follows, once.
        EXPECT_EQ(engine.Panorama()->biWidth, 128);
        // The open and play of "next-intro.wav". A second jump to next.pan would add more
        // commands.
        EXPECT_EQ(MciCommands().size(), 2u);
    }
    CGlidera engine;
    engine.LoadPanoramaDocument(loop.c_str(), window_, 0, 48, 0, 24);
    EXPECT_TRUE(engine.IsLoaded());
    // Two files jumping to each other stop after the limit: the first load and eight jumps.
    EXPECT_EQ(engine.Panorama()->biWidth, MaxAutomaticJumps % 2 ? 128 : 64);
}

// The companion is named after the whole file name plus ".wav", so beside.pan looks for
// "beside.pan.wav". A carried one has a leading "~" and is played from the engine's temp folder.
TEST_F(HotSpotActions, TheCompanionSoundLoopsBesideThePanoramaOrFromTheTempFolder) {
    const std::string beside = folder_.Write("beside.pan", Panorama(64, {}));
    folder_.Write("beside.pan.wav", Bytes{'R', 'I', 'F', 'F'});
    Bytes files;
    for (char c : std::string("~carried.pan.wav")) files.push_back(uint8_t(c));
    // The first 0 ends the name, 4, 0, 0, 0 is the data length with the low byte first, the four
    // letters are the data, and one more 0 closes the chunk. With the 16 letters of the name that
    // is 26 bytes.
    files.insert(files.end(), {0, 4, 0, 0, 0, 'R', 'I', 'F', 'F', 0});
    const std::string carried = folder_.Write("carried.pan", Container({{"BTMP", PackedDib(64, 32)}, {"FILE", files}}));
    headless::ClearSounds();
    CGlidera engine;
    engine.LoadPanoramaDocument(beside.c_str(), window_, 0, 48, 0, 24);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(headless::MapPath(Played()[0].first.c_str()), folder_.Path() + "beside.pan.wav");
    EXPECT_EQ(Played()[0].second, loopFlags);
    headless::ClearSounds();
    engine.LoadPanoramaDocument(carried.c_str(), window_, 0, 48, 0, 24);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].first, engine.TempFolder().Path() + "~carried.pan.wav");
    headless::ClearSounds();
    // first.pan has no companion, so loading it must not start a loop, even straight after a
    // panorama that had one.
    engine.LoadPanoramaDocument(first_.c_str(), window_, 0, 48, 0, 24);
    EXPECT_TRUE(Played().empty());
}

}  // namespace

namespace {

// The carrier holds one panorama inside itself and names another in a subfolder. The widths 128
// and 32 tell which of them was reached, and 64 would mean that the jump did not happen.
TEST_F(HotSpotActions, AJumpMakesTheNewPanoramasFolderCurrentAndReachesCarriedPanoramas) {
    std::filesystem::create_directories(folder_.Path() + "sub");
    folder_.Write("sub/deeper.pan", Panorama(32, {}));
    Bytes files;
    for (char c : std::string("~inner.pan")) files.push_back(uint8_t(c));
    files.push_back(0);
    const Bytes inner = Panorama(128, {});
    // Writes the two low bytes of the length and zeros for the others, so the carried panorama has
    // to stay below 65536 bytes. A larger one would be recorded with a truncated length.
    files.insert(files.end(), {uint8_t(inner.size()), uint8_t(inner.size() >> 8), 0, 0});
    files.insert(files.end(), inner.begin(), inner.end());
    files.push_back(0);
    const std::string carrier = folder_.Write(
        "carrier.pan",
        Container(
            {{"BTMP", PackedDib(64, 32)}, {"FILE", files}, {"HSPT", HotSpots({"~inner.pan", "sub\\deeper.pan"})}}));
    CGlidera engine;
    Load(engine, carrier);
    engine.ExecuteHotSpot(0, nullptr, RunByUser);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(engine.IsLoaded());
    EXPECT_EQ(engine.Panorama()->biWidth, 128);
    // The first jump replaced the carrier, and hot spot 1 belongs to the carrier, so it is loaded
    // again.
    Load(engine, carrier);
    engine.ExecuteHotSpot(1, nullptr, RunByUser);
    ASSERT_TRUE(engine.IsLoaded());
    EXPECT_EQ(engine.Panorama()->biWidth, 32);
    char current[512] = {};
    GetCurrentDirectory(sizeof current, current);
    EXPECT_EQ(std::string(current), folder_.Path() + "sub");
}

}  // namespace

namespace {

// The binding holds addresses, not values: the engine reads the cursor and writes the continuous
// flag in the test's own variables.
TEST_F(HotSpotActions, TheBindingsCursorShowsOnHoverAndANewDocumentEndsTheContinuousRun) {
    CGlidera engine;
    Load(engine, first_);
    HCURSOR cursor = nullptr;
    int32_t continuous = 1;
    ActionBinding binding;
    binding.engineCursor = &cursor;
    binding.continuous = &continuous;
    engine.SetActionBinding(binding);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    engine.HoverAt(5, 5, 1);
    // A null cursor in the binding leaves the present one in place.
    EXPECT_EQ(GetCursor(), arrow);
    // Changing the variable is enough; the binding does not need to be set again for the next
    // hover to show it.
    cursor = LoadCursor(nullptr, IDC_WAIT);
    engine.HoverAt(5, 5, 0);
    EXPECT_EQ(GetCursor(), cursor);
    engine.ExecuteHotSpot(0, "next.pan", RunByUser);
    EXPECT_EQ(continuous, 0);
    // The variables are destroyed before the engine, which was declared first, so their addresses
    // are withdrawn here.
    engine.SetActionBinding(ActionBinding{});
    SetCursor(arrow);
}

}  // namespace

namespace {

// The view before the jump is (30, 5, 0, 70) and start.pan brings (10, 2, 0, 50). A plain jump
// takes the file's view and "preserve view" keeps the old one. "relative view" adds the first two
// values, 30 + 10 = 40 and 5 + 2 = 7, but keeps 70. Explicit numbers replace the file's view, and
// their closing 0 gives 90, not the file's 50.
TEST_F(HotSpotActions, AJumpKeepsOrAddsToTheViewItLeaves) {
    folder_.Write("start.pan",
                  Container({{"BTMP", PackedDib(128, 64)}, {"INIT", InitChunk({0, 0, 0, 0, 10, 2, 0, 50})}}));
    const struct {
        const char* text;
        double view[4];
    } rows[] = {
        {"start.pan", {10, 2, 0, 50}},
        {"(preserve view) start.pan", {30, 5, 0, 70}},
        {"(relative view) start.pan", {40, 7, 0, 70}},
        {"(-20,1,0,0) start.pan", {-20, 1, 0, 90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CGlidera engine;
        Load(engine, first_);
        ASSERT_EQ(engine.SetView(30, 5, 0, 70, 0), EngineDone);
        engine.ExecuteHotSpot(0, row.text, RunByUser);
        ASSERT_EQ(engine.Panorama()->biWidth, 128);
        double view[4] = {};
        ASSERT_EQ(engine.GetView(view[0], view[1], view[2], view[3]), EngineDone);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(view[i], row.view[i], 1e-9) << i;
    }
}

}  // namespace

namespace {

// A rate of 24 is set after a load that was given 48. Steps of 0 and 1 carry the 24 over to the
// next panorama; with a step of -1 the new one runs at 48 again.
TEST_F(HotSpotActions, AJumpKeepsTheFrameRateUnlessTheFramesRunBackwards) {
    const struct {
        double step;
        int16_t kept;
    } rows[] = {{0, 24}, {1, 24}, {-1, 48}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        CGlidera engine;
        engine.LoadPanoramaDocument(first_.c_str(), nullptr, 0, 48, 0, 24);
        ASSERT_EQ(engine.SetFrameRate(24), EngineDone);
        ASSERT_EQ(engine.SetStreamRate(row.step, -1, 0), EngineDone);
        engine.ExecuteHotSpot(0, "next.pan", RunByUser);
        CGlideraEngine::Snapshot snapshot{};
        ASSERT_TRUE(engine.TakeSnapshot(snapshot));
        EXPECT_EQ(engine.Panorama()->biWidth, 128);
        EXPECT_EQ(snapshot.frameRate, row.kept);
    }
}

}  // namespace

namespace {

// Such a movie uses the engine's own object, which has no hot spot (-1), and leaves the four
// shared ones idle. "preload" opens it without starting, and a following "#play" starts it;
// "#play" with nothing open does nothing and shows no box.
TEST_F(HotSpotActions, AFullWindowMovieOpensIntoTheEnginesOwnObjectAndPlaysOverTheWindow) {
    // Compared after the last engine is gone, so a playing thread that outlives its movie fails
    // the test.
    const int before = headless::LiveThreadCount();
    avitest::Stream video;
    video.format = avitest::bitmapFormat(2, 2, 24);
    // 600 frames rather than the fixture's three, so the movie is still running when its state is
    // read.
    video.samples.assign(600, Bytes(16, 0x30));
    folder_.Write("clip-long.avi", avitest::file(2, 2, {video}));
    const struct {
        const char* text;
        bool active, playing;
        std::vector<std::string> boxes;
    } rows[] = {
        {"(full window) clip-long.avi", true, true, {}},
        {"(full window, preload) clip-long.avi", true, false, {}},
        {"(full window, preload) clip-long.avi;#play", true, true, {}},
        {"(full window) clip.avi", false, false, {"Failed to load Movie"}},
        {"#play", false, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CGlidera engine;
        Load(engine, first_);
        engine.ExecuteHotSpot(0, row.text, RunByUser);
        MediaObject* own = engine.OwnMediaObject();
        EXPECT_EQ(own->Active(), row.active);
        EXPECT_EQ(own->WindowPlaying(), row.playing);
        EXPECT_EQ(own->HotSpotSlot(), -1);
        EXPECT_EQ(Boxes(), row.boxes);
        for (int16_t i = 0; i < mediaObjects; ++i) EXPECT_FALSE(engine.GetMediaObject(i)->Active()) << i;
        CGlideraEngine::Snapshot snapshot{};
        ASSERT_TRUE(engine.TakeSnapshot(snapshot));
        EXPECT_EQ(snapshot.framesLeft, 0) << "the panorama stands still under the movie";
        // Closing must stop playback at once, and it is also called on the rows where nothing was
        // opened.
        own->CloseMedia();
        EXPECT_FALSE(own->WindowPlaying());
    }
    EXPECT_EQ(headless::LiveThreadCount(), before);
}

TEST_F(HotSpotActions, AFullWindowMovieNeedsAFreeObjectToo) {
    CGlidera engine;
    // Loaded with 0 media objects, where the helper would give four. The movie would go into the
    // engine's own object, yet it is refused when no shared one is free.
    engine.LoadPanoramaDocument(first_.c_str(), window_, 0, 48, 0, 24);
    Reset();
    engine.ExecuteHotSpot(0, "(full window) clip-real.avi", RunByUser);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Maximum number of objects exceeded"});
    EXPECT_FALSE(engine.OwnMediaObject()->Active());
}

}  // namespace

namespace {

// Kept in a function so that the window procedure, which has no object, and the test reach the
// same list.
std::vector<std::string>& Traced() {
    static std::vector<std::string> texts;
    return texts;
}

LRESULT CALLBACK TraceViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Copied here because the data of WM_COPYDATA is valid only while the message is being
        // handled.
        Traced().emplace_back(static_cast<const char*>(data->lpData));
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(HotSpotActions, AMovieWhoseSoundIsNotPcmSaysSoAndPlaysSilent) {
    avitest::Stream video;
    video.format = avitest::bitmapFormat(2, 2, 24);
    video.samples.assign(600, Bytes(16, 0x30));
    avitest::Stream sound = avitest::pcmSound(2000, 500);
    // The first byte of the sound format is the low byte of its format tag. PCM is 1, so 2 makes
    // the sound one that is not PCM, and the same number returns in the traced text.
    sound.format[0] = 2;
    folder_.Write("compressed-sound.avi", avitest::file(2, 2, {video, sound}));
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = TraceViewerProcedure;
    windowClass.lpszClassName = TraceWindowClass;
    RegisterClass(&windowClass);
    // Made before the engines run, with the class and title from the trace header, so a receiver
    // is there when the notice is sent.
    HWND viewer = CreateWindow(TraceWindowClass, TraceWindowTitle, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (const char* text : {"compressed-sound.avi", "(full window) compressed-sound.avi"}) {
        SCOPED_TRACE(text);
        Traced().clear();
        CGlidera engine;
        Load(engine, first_);
        engine.ExecuteHotSpot(0, text, RunByUser);
        EXPECT_EQ(Traced(), std::vector<std::string>{"Non PCM Audio: 2\n"});
        // The "(full window)" text opens into the engine's own object, the plain one into the
        // first shared object, so the leading bracket decides which to examine.
        const MediaObject* movie = text[0] == '(' ? engine.OwnMediaObject() : engine.GetMediaObject(0);
        EXPECT_TRUE(movie->Active());
        EXPECT_FALSE(movie->AudioRunning());
        EXPECT_NE(movie->StartTime(), 0u) << "it plays by the clock";
    }
    DestroyWindow(viewer);
    UnregisterClass(TraceWindowClass, nullptr);
}

}  // namespace
