/*
 * Drives the panorama commands as lists of words and checks both the error each call returns and
 * the text it prints. The fixture loads a resource library, generates a picture and sends the
 * words through Run, where an empty error means success. The commands share state that lives
 * outside the fixture: the open preview or view, the tour flag, the key states and the recorded
 * sound commands. A command therefore acts on what an earlier one opened, and input, frames and
 * snapshot need a preview or view first. TearDown closes the windows and resets that state for the
 * next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <headless_multimedia.h>
#include <unistd.h>

#include "ModuleHandles.h"
#include "enginefixture.h"
#include "glidera.h"
#include "mediafiles.h"
#include "navigation.h"
#include "panoramafiles.h"
#include "panoramawindow.h"
#include "previewcommands.h"
#include "windowbinding.h"

namespace {

using Words = std::vector<std::string>;

// The modifiers that each key press to a window saw.
struct SeenPress {
    WPARAM key;
    bool control;
    bool shift;
};
// Filled by WatchPresses and shared by the whole program, so SetUp clears it and a test clears it
// again before the press it wants to count.
std::vector<SeenPress> seenPresses;
// The procedure that WatchPresses stands in front of. It has to be set by the time the first
// message arrives, because WatchPresses hands all messages on to it.
WNDPROC engineProcedure = nullptr;
// The modifiers are read while the press is being handled. The command lets them go again
// afterwards, so a look after the call would find them up.
LRESULT CALLBACK WatchPresses(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GetKeyState returns a 16-bit value whose top bit means held, which makes it negative. The
    // toggle bit at the bottom does not change the sign, so the test is for less than 0 and not
    // for nonzero.
    if (message == WM_KEYDOWN) seenPresses.push_back({wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
    return CallWindowProc(engineProcedure, window, message, wParam, lParam);
}

// A file of the running test's own: ctest runs the tests of a program side by side, and the
// whole program in other processes at once.
std::string Scratch(const char* name) {
    // This is null outside a running test. The fixture's picture member gets here during
    // construction, when gtest has already made the test current.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + test->name() + "-" + name)).string();
}

// A generated 24-bit picture as a BMP file.
std::string WritePicture() {
    const TestPanorama panorama(256, 128);
    const std::string path = Scratch("preview-picture.bmp");
    // 0x4D42 is stored low byte first and so reads as the letters BM. The rows start at 14 + 40 =
    // 54, right behind the two headers, and the same 54 is added to the size of the rows for the
    // file size.
    const BITMAPFILEHEADER file{0x4D42, DWORD(54 + panorama.rows.size()), 0, 0, 54};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), 14);
    out.write(reinterpret_cast<const char*>(&panorama.header), 40);
    out.write(reinterpret_cast<const char*>(panorama.rows.data()), std::streamsize(panorama.rows.size()));
    return path;
}

class PreviewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the library is loaded: a fatal failure in SetUp skips the test body but
        // still runs TearDown, which puts this value back.
        saved_ = ResourceModule;
        resources_ = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources_, nullptr);
        ResourceModule = resources_;
        SetTourMode(false);
        seenPresses.clear();
        headless::ResetKeyStates();
        headless::ClearMciCommands();
    }
    // Windows close while the resource library is still loaded, and the messages they leave are
    // pumped so that none waits for the next test. ResourceModule is put back before the library
    // is freed, so it does not go on naming an unloaded module.
    void TearDown() override {
        ThePanoramaWindow().Close();
        ClosePanoramaView();
        SetCurrentEngineWindow(nullptr);
        headless::PumpMessages();
        SetTourMode(false);
        headless::ResetKeyStates();
        headless::ClearMciCommands();
        ResourceModule = saved_;
        FreeLibrary(resources_);
        std::filesystem::remove(picture);
    }
    // Picks the command by its first word and returns its error. The list must hold at least that
    // word. A word outside the five runs nothing and gives an empty error, the same as success, so
    // a new command needs its line here.
    static std::string Run(const Words& words, std::string* out = nullptr) {
        std::ostringstream text;
        std::string error;
        if (words[0] == "panorama-preview") error = RunPanoramaPreview(words, text);
        if (words[0] == "panorama-view") error = RunPanoramaView(words, text);
        if (words[0] == "panorama-input") error = RunPanoramaInput(words, text);
        if (words[0] == "panorama-frames") error = RunPanoramaFrames(words, text);
        if (words[0] == "panorama-snapshot") error = RunPanoramaSnapshot(words, text);
        // The text replaces what the caller's string held, so one string can serve several
        // commands in a row.
        if (out) *out = text.str();
        return error;
    }
    // Written when the fixture is constructed, before SetUp. gtest makes a new fixture object for
    // each test, so each has a picture file of its own.
    const std::string picture = WritePicture();
    HMODULE saved_ = nullptr;
    HMODULE resources_ = nullptr;
};

TEST_F(PreviewCommands, BadWordsAndNoPreviewGiveTheirErrors) {
    struct Row {
        Words words;
        const char* error;
    };
    // No preview is open for these rows. The frames rows with 0 and 2x show that the count is
    // checked before the missing panorama is reported, since the row with 2 gets the other error.
    const Row rows[] = {
        {{"panorama-input", "key", "f12"}, "no panorama is shown (panorama-preview first)"},
        {{"panorama-frames", "2"}, "no panorama is shown (panorama-preview first)"},
        {{"panorama-snapshot", "x.bmp"}, "no panorama is shown (panorama-preview first)"},
        {{"panorama-preview"}, "usage: panorama-preview IMAGE [fov=DEG] [ini=PATH]"},
        {{"panorama-preview", picture, "fov=180"}, "usage: panorama-preview IMAGE [fov=DEG] [ini=PATH]"},
        {{"panorama-preview", picture, "size=3x4"}, "usage: panorama-preview IMAGE [fov=DEG] [ini=PATH]"},
        {{"panorama-preview", "missing.jpg"}, "cannot read missing.jpg"},
        {{"panorama-frames", "0"}, "usage: panorama-frames N (1 to 1000)"},
        {{"panorama-frames", "2x"}, "usage: panorama-frames N (1 to 1000)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words[0] + " " + (row.words.size() > 1 ? row.words[1] : ""));
        EXPECT_EQ(Run(row.words), row.error);
    }
    // With a preview open, the errors below come from the words themselves and not from a missing
    // panorama.
    ASSERT_EQ(Run({"panorama-preview", picture}), "");
    const char* usage =
        "usage: panorama-input key NAME [ctrl] [shift] | drag X,Y X,Y | click X,Y | dblclick X,Y | mci-done";
    // Each list breaks the form in one way: too few words, an unknown or repeated modifier, a word
    // too many, a missing or malformed point, an unknown verb. The coordinate 99999 would not fit
    // the 16 bits a mouse message has for it.
    for (const Words& words :
         {Words{"panorama-input", "key"}, Words{"panorama-input", "key", "f12", "alt"},
          Words{"panorama-input", "key", "f12", "ctrl", "ctrl"},
          Words{"panorama-input", "key", "f12", "shift", "ctrl", "shift"}, Words{"panorama-input", "mci-done", "now"},
          Words{"panorama-input", "drag", "1,2"}, Words{"panorama-input", "click", "1;2"},
          Words{"panorama-input", "click", "1,99999"}, Words{"panorama-input", "wave"}})
        EXPECT_EQ(Run(words), usage) << words[1];
    // A well-formed press with an unlisted key name gets an error that lists the names, not the
    // usage line.
    EXPECT_EQ(Run({"panorama-input", "key", "home"}), "unknown key home (left, right, up, down, space or f12)");
}

TEST_F(PreviewCommands, TheTourPansThePreviewUntilItsSecondF12) {
    std::string out;
    ASSERT_EQ(Run({"panorama-preview", picture, "fov=70"}, &out), "");
    EXPECT_EQ(out, picture + ": previewed in 384 x 236\n");
    CGlidera* engine = ThePanoramaWindow().Engine();
    ASSERT_NE(engine, nullptr);
    double pan, tilt, roll, field;
    engine->GetView(pan, tilt, roll, field);
    EXPECT_DOUBLE_EQ(field, 70);
    // The pan before the tour. The five frames between the two F12 presses have to move the view
    // away from it; how far is left open.
    const double start = pan;
    ASSERT_EQ(Run({"panorama-input", "key", "f12"}), "");
    EXPECT_TRUE(TourMode());
    ASSERT_EQ(Run({"panorama-frames", "5"}, &out), "");
    EXPECT_EQ(out, "5 frames\n");
    ASSERT_EQ(Run({"panorama-input", "key", "f12"}), "");
    EXPECT_FALSE(TourMode());
    engine->GetView(pan, tilt, roll, field);
    EXPECT_NE(pan, start);
    const std::string snapshot = Scratch("preview-snapshot.bmp");
    ASSERT_EQ(Run({"panorama-snapshot", snapshot}, &out), "");
    EXPECT_EQ(out, snapshot + ": 384 x 236 of a 256 x 128 panorama\n");
    // A row of 384 x 3 = 1152 bytes is already a multiple of 4, so the file holds 54 + 1152 x 236
    // = 271926 bytes.
    EXPECT_EQ(std::filesystem::file_size(snapshot), 54u + ((384 * 3 + 3) & ~3) * 236u);
    std::filesystem::remove(snapshot);

    // 192,118 is the centre of the 384 x 236 window, so the drag runs from the centre to the left
    // edge. These last steps check that the commands are accepted, not where the view ends up.
    ASSERT_EQ(Run({"panorama-input", "drag", "192,118", "0,118"}), "");
    ASSERT_EQ(Run({"panorama-input", "click", "10,10"}), "");
    ASSERT_EQ(Run({"panorama-input", "dblclick", "10,10"}), "") << "no hot spot there";
    ASSERT_EQ(Run({"panorama-frames", "1"}), "") << "an idle engine draws them itself";
}

TEST_F(PreviewCommands, AViewedPanoramaJumpsOnADoubleClickOnItsHotSpot) {
    PanoramaFolder folder;
    // Builds a file with one hot spot: a byte 1, four floats as their 16 bytes in memory, then the
    // action text. The string's iterators leave out its terminator, so the closing zero is added
    // by hand. The two files differ in width, 64 and 128, which tells them apart after a jump.
    auto withSpot = [](int width, const std::string& action) {
        Bytes spots{1};
        const float corners[4] = {-20, -10, 20, 10};
        const auto* raw = reinterpret_cast<const uint8_t*>(corners);
        spots.insert(spots.end(), raw, raw + 16);
        spots.insert(spots.end(), action.begin(), action.end());
        spots.push_back(0);
        return Container({{"BTMP", PackedDib(width, width / 2)}, {"HSPT", spots}});
    };
    const std::string first = folder.Write("first.pan", withSpot(64, "second.pan"));
    folder.Write("second.pan", withSpot(128, "first.pan"));
    std::string out;
    // The x parts width from height, so size=0x80 asks for a width of 0 and is refused; it is not
    // a hexadecimal number.
    EXPECT_EQ(Run({"panorama-view", first, "size=0x80"}), "usage: panorama-view FILE [size=WxH]");
    // rfind with position 0 tests whether the message starts with the path; the reason after the
    // colon is left open.
    EXPECT_EQ(Run({"panorama-view", folder.Path() + "none.pan"}).rfind(folder.Path() + "none.pan: ", 0), 0u);
    ASSERT_EQ(Run({"panorama-view", first, "size=100x80"}, &out), "");
    EXPECT_EQ(out, first + ": 64 x 32 in 100 x 80, 1 hot spots\n");
    CGlidera* engine = EngineOfWindow(CurrentEngineWindow());
    ASSERT_NE(engine, nullptr);
    // 50,40 is the centre of the 100 x 80 window, which the hot spot around pan 0 and tilt 0
    // covers.
    ASSERT_EQ(Run({"panorama-input", "dblclick", "50,40"}), "");
    // The engine pointer was taken before the jump, so the new file has to be loaded into the same
    // engine.
    EXPECT_EQ(engine->Panorama()->biWidth, 128) << "the jump";
    ASSERT_EQ(Run({"panorama-view", first}, &out), "") << "a second view replaces the first";
    // The window is asked for again, because the engine pointer from before belongs to the view
    // that was replaced.
    EXPECT_NE(EngineOfWindow(CurrentEngineWindow()), nullptr);
}

TEST_F(PreviewCommands, AKeyPressHoldsItsModifiersForThePressOnly) {
    ASSERT_EQ(Run({"panorama-preview", picture}), "");
    HWND window = CurrentEngineWindow();
    engineProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchPresses)));
    struct Row {
        Words words;
        WPARAM key;
        bool control;
        bool shift;
    };
    const Row rows[] = {
        {{"panorama-input", "key", "up"}, VK_UP, false, false},
        {{"panorama-input", "key", "up", "ctrl"}, VK_UP, true, false},
        {{"panorama-input", "key", "left", "shift"}, VK_LEFT, false, true},
        {{"panorama-input", "key", "left", "shift", "ctrl"}, VK_LEFT, true, true},
        {{"panorama-input", "key", "down", "ctrl", "shift"}, VK_DOWN, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words.size());
        seenPresses.clear();
        ASSERT_EQ(Run(row.words), "");
        // One command makes one WM_KEYDOWN, with no press of its own for a modifier. The check is
        // fatal because the next lines read element 0.
        ASSERT_EQ(seenPresses.size(), 1u);
        EXPECT_EQ(seenPresses[0].key, row.key);
        EXPECT_EQ(seenPresses[0].control, row.control);
        EXPECT_EQ(seenPresses[0].shift, row.shift);
        EXPECT_EQ(GetKeyState(VK_CONTROL), 0) << "released after the press";
        EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    }
    // SHIFT is held from outside and the command names ctrl alone. It has to restore the state it
    // found, so SHIFT stays down while CONTROL goes up.
    headless::SetKeyState(VK_SHIFT, true);
    seenPresses.clear();
    ASSERT_EQ(Run({"panorama-input", "key", "right", "ctrl"}), "");
    ASSERT_EQ(seenPresses.size(), 1u);
    EXPECT_TRUE(seenPresses[0].shift) << "a key held before stays held";
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    // Taken out again before TearDown closes the window, so closing runs without the watcher.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(engineProcedure));
}

// The action's parts are separated by semicolons: a sound, a pause and a jump. The first mci-done
// comes while the sound plays and must not release the jump; the same words do so once EndMciPlay
// has ended the sound.
TEST_F(PreviewCommands, APausedJumpWaitsForTheEndOfItsSound) {
    PanoramaFolder folder;
    auto withSpot = [](int width, const std::string& action) {
        Bytes spots{1};
        const float corners[4] = {-20, -10, 20, 10};
        const auto* raw = reinterpret_cast<const uint8_t*>(corners);
        spots.insert(spots.end(), raw, raw + 16);
        spots.insert(spots.end(), action.begin(), action.end());
        spots.push_back(0);
        return Container({{"BTMP", PackedDib(width, width / 2)}, {"HSPT", spots}});
    };
    const std::string first = folder.Write("first.pan", withSpot(64, "bell.wav;#pause;second.pan"));
    folder.Write("second.pan", withSpot(128, "first.pan"));
    folder.Write("bell.wav", Bytes{'R', 'I', 'F', 'F'});
    ASSERT_EQ(Run({"panorama-view", first, "size=100x80"}), "");
    CGlidera* engine = EngineOfWindow(CurrentEngineWindow());
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(Run({"panorama-input", "dblclick", "50,40"}), "");
    ASSERT_EQ(Run({"panorama-input", "mci-done"}), "");
    EXPECT_EQ(engine->Panorama()->biWidth, 64) << "the sound still plays";
    ASSERT_TRUE(headless::EndMciPlay());
    ASSERT_EQ(Run({"panorama-input", "mci-done"}), "");
    EXPECT_EQ(engine->Panorama()->biWidth, 128) << "the jump after the sound";
}

TEST_F(PreviewCommands, AMovieOnAHotSpotIsNamedByTheFramesAfterItEnds) {
    PanoramaFolder folder;
    Bytes spots{1};
    const float corners[4] = {-20, -10, 20, 10};
    const auto* raw = reinterpret_cast<const uint8_t*>(corners);
    spots.insert(spots.end(), raw, raw + 16);
    const std::string action = "clip.avi";
    spots.insert(spots.end(), action.begin(), action.end());
    spots.push_back(0);
    const std::string document = folder.Write("movie.pan", Container({{"BTMP", PackedDib(64, 32)}, {"HSPT", spots}}));
    ASSERT_TRUE(SaveBytes(folder.Path() + "clip.avi", SoundMovieFile(8, 8, 250)));
    ASSERT_EQ(Run({"panorama-view", document, "size=100x80"}), "");
    std::string out;
    ASSERT_EQ(Run({"panorama-frames", "2"}, &out), "");
    EXPECT_EQ(out, "2 frames\n") << "nothing plays before the double click";
    ASSERT_EQ(Run({"panorama-input", "dblclick", "50,40"}), "");
    // Gathers the output of all rounds, since the end may be reported in whichever round follows
    // it. The loop gives up after 2000 rounds, so a clip that does not end fails the check below
    // instead of hanging the test.
    std::string all;
    for (int i = 0; i < 2000 && all.find("ended") == std::string::npos; ++i) {
        ASSERT_EQ(Run({"panorama-frames", "1"}, &out), "");
        all += out;
        headless::AdvanceClock(20);
    }
    EXPECT_NE(all.find("1 frame\nmedia object 0 ended\n"), std::string::npos) << all;
    ASSERT_EQ(Run({"panorama-frames", "1"}, &out), "");
    EXPECT_EQ(out, "1 frame\n") << "an end is told once";
}

}  // namespace
