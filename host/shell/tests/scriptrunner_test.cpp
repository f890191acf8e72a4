/*
 * Feeds small scripts to RunScript and checks its return value, the commands that ran, the error
 * text and the printed records of platform calls. Two commands defined here stand in for a
 * module's commands: one notes the words it was given, the other makes sounds, launches, message
 * boxes and multimedia calls on request. The records are kept by the headless platform for the
 * whole process, so the test that uses them clears them before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <headless.h>
#include <headless_multimedia.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windows.h>

#include "commandtable.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {
// A command is a plain function and can't reach the fixture, so the words it saw are kept here.
// SetUp empties the list for each test.
std::vector<Words> seen;

std::string RunRecord(ShellSession&, const Words& words) {
    seen.push_back(words);
    return words.size() > 1 && words[1] == "fail" ? "asked to fail" : "";
}

// Constructing this object is what makes the name known to the script runner; nothing else refers
// to it.
const ShellCommand recordCommand("test-record", "[WORDS]", "record the words (tests)", RunRecord);

// Each word names a record to make, as a module's command would.
std::string RunMakeRecords(ShellSession&, const Words& words) {
    // Word 0 is the command's own name, so the kinds start at 1. They are carried out in the order
    // given.
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "sound") PlaySound("C:\\tour\\bell.wav", nullptr, SND_ASYNC | SND_FILENAME);
        if (words[i] == "silence") PlaySound(nullptr, nullptr, 0);
        if (words[i] == "mci") mciSendString("play \"no such\" notify", nullptr, 0, nullptr);
        if (words[i] == "launch") ShellExecute(nullptr, "open", "view.exe", "-a", "T:\\tour", SW_SHOWNORMAL);
        if (words[i] == "run") WinExec("setup.exe", SW_HIDE);
        // The second button of a Yes/No box is the default, which is why the expected record says
        // "answered No". The line break in the text is printed as a blank.
        if (words[i] == "box") MessageBox(nullptr, "Run it?\nIt is a program.", "Tour", MB_YESNO | MB_DEFBUTTON2);
        if (words[i] == "clear") headless::ClearSounds();
    }
    // The failure is reported only after the records have been made, so a test can see whether a
    // failing line's records still get printed.
    return words.back() == "fail" ? "asked to fail" : "";
}

const ShellCommand makeRecordsCommand("test-make-records", "[KIND ...]", "make platform records (tests)",
                                      RunMakeRecords);

const std::string Fixtures = std::string(MODULE_DIR) + "/../tests/host-fixtures";

// A session over a folder without modules.
class ScriptTest : public testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        std::filesystem::create_directories(folder);
    }
    int Run(const std::string& text) {
        std::istringstream script(text);
        return RunScript(session, script, "test.script");
    }
    std::ostringstream out, err;
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "scriptrunner-no-modules";
    // Built from the three members above it, so it has to stay declared after them.
    ShellSession session{out, err, folder};
};
}  // namespace

TEST_F(ScriptTest, RunsEveryLineInOrder) {
    // The comment and the blank line run nothing, and the quoted 'a b' arrives as one word without
    // its quotes.
    EXPECT_EQ(Run("# demo\ntest-record 'a b' c\n\n  test-record\n"), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Words{"test-record", "a b", "c"}));
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptTest, AnErrorNamesItsLineAndStops) {
    struct Case {
        const char* script;
        const char* error;
        size_t ran;
    } cases[] = {
        {"test-record\ntest-record fail\ntest-record\n", "test.script:2: asked to fail\n", 2},
        {"test-record\n\nbogus 1\n", "test.script:3: unknown command \"bogus\"\n", 1},
        {"test-record 'open\n", "test.script:1: unterminated single quote\n", 0},
        {"panorama-input mci-done\n", "test.script:1: panorama-input needs the panorama viewer module\n", 0},
        {"list /no/such/folder\n", "test.script:1: no such folder: /no/such/folder\n", 0},
    };
    for (const Case& c : cases) {
        seen.clear();
        err.str("");
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_EQ(err.str(), c.error);
        EXPECT_EQ(seen.size(), c.ran);
    }
}

TEST_F(ScriptTest, ListOfAFolderWithRefusedModulesFails) {
    // Every refused module gets its own message, and the command then fails with the total, which
    // the script runner prefixes with its line.
    EXPECT_EQ(Run("list " + Fixtures + "\n"), 1);
    EXPECT_NE(err.str().find("wrong_version_module.so: refused: plug-in interface version 0x09C40400"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("test.script:1: 2 module(s) refused"), std::string::npos);
}

TEST_F(ScriptTest, ThePlatformsRecordsArePrintedAfterTheLineThatMadeThem) {
    headless::ClearSounds();
    headless::ClearLaunches();
    headless::ClearMessageBoxes();
    headless::ClearMciCommands();
    // This sound is older than the script, so it must not turn up in the output of the first row.
    PlaySound("before.wav", nullptr, SND_ASYNC);
    // The shown program is there; the one run is not.
    std::filesystem::create_directories(folder / "tour");
    std::ofstream(folder / "tour" / "view.exe") << "program";
    // Drive T now stands for the test's folder, so the launch in T:\tour finds the file just
    // written. There is no setup.exe, so the other launch is recorded as failed.
    headless::SetDriveRoot('T', folder.string());
    struct Case {
        const char* script;
        const char* out;
    } cases[] = {
        {"test-make-records\n", ""},
        {"test-make-records sound silence\ntest-record\ntest-make-records sound\n",
         "sound \"C:\\tour\\bell.wav\"\nsound stopped\nsound \"C:\\tour\\bell.wav\"\n"},
        {"test-make-records launch run box\n",
         "launch \"view.exe\" \"-a\" (show 1, folder \"T:\\tour\")\nlaunch \"setup.exe\" (show 0) failed (2)\n"
         "message box \"Tour\": \"Run it? It is a program.\" answered No\n"},
        {"test-make-records mci\n", "mci \"play \"no such\" notify\" failed (263)\n"},
        {"test-make-records sound clear sound\n", "sound \"C:\\tour\\bell.wav\"\n"},
        {"test-make-records box fail\ntest-make-records box\n",
         "message box \"Tour\": \"Run it? It is a program.\" answered No\n"},
    };
    // Records pile up from row to row, yet each row expects just its own. In "sound clear sound"
    // the list shrinks during the command and the one sound left must still be printed; in the
    // last row the failing line prints its box and stops the script before the second.
    for (const Case& c : cases) {
        out.str("");
        Run(c.script);
        EXPECT_EQ(out.str(), c.out) << c.script;
    }
    // The drive root is shared by the process, so it's set back to "/" for later tests.
    headless::SetDriveRoot('T', "/");
    headless::ClearSounds();
    headless::ClearLaunches();
    headless::ClearMessageBoxes();
    headless::ClearMciCommands();
}
