/*
 * Drives MCI command strings, MCI error texts and PlaySound through their public calls, then
 * compares the answers with what the headless functions recorded. The fixture gives each test
 * cleared records, a window and a small sound file. Notices of ended plays are posted to that
 * window, so a test has to pump messages before it reads the list that the window procedure fills.
 * Plays are ended by the tests themselves through headless::EndMciPlay.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless.h"
#include "headless_multimedia.h"
#include "mmsystem.h"
#include "windows.h"

namespace {

// A window that keeps the MM_MCINOTIFY messages it is sent, and a sound file to open.
class Multimedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::ClearMciCommands();
        headless::ClearSounds();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = Keep;
        windowClass.lpszClassName = "MciNotices";
        RegisterClass(&windowClass);
        window_ = CreateWindow("MciNotices", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The list is static and outlives a fixture, so notices of an earlier test would otherwise
        // be counted in this one.
        notices().clear();
        std::filesystem::create_directories(folder_);
        // The space in the name makes quoting necessary in commands. The temporary stream closes
        // at the end of the statement, so the file is complete before a test opens it.
        std::ofstream(folder_ + "/bell one.wav") << "RIFF";
        sound_ = folder_ + "/bell one.wav";
    }
    void TearDown() override
    {
        headless::ClearMciCommands();
        headless::ClearSounds();
        // Delivers what is still posted while the window exists. The window has to go before its
        // class, as a class with a live window cannot be unregistered.
        PumpMessages();
        DestroyWindow(window_);
        UnregisterClass("MciNotices", nullptr);
        std::filesystem::remove_all(folder_);
    }
    // Keep is a plain callback with no fixture at hand, so the notices are kept in a static list
    // that both can reach.
    static std::vector<std::pair<WPARAM, LPARAM>>& notices()
    {
        static std::vector<std::pair<WPARAM, LPARAM>> list;
        return list;
    }
    static LRESULT CALLBACK Keep(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == MM_MCINOTIFY)
            notices().emplace_back(wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
    static void PumpMessages() { headless::PumpMessages(); }
    // Sends a command with the fixture's window as the one to notify. The buffer starts as
    // "unchanged", so a test that expects an empty reply also proves that the call wrote to it.
    MCIERROR Send(const std::string& command, std::string* reply = nullptr)
    {
        char buffer[64] = "unchanged";
        const MCIERROR result = mciSendString(command.c_str(), buffer, sizeof buffer, window_);
        if (reply)
            *reply = buffer;
        return result;
    }

    HWND window_ = nullptr;
    // The process id keeps test processes that run side by side from removing each other's folder.
    std::string folder_ = testing::TempDir() + "mci-" + std::to_string(getpid());
    std::string sound_;
};

TEST_F(Multimedia, CommandsAnswerAsTheDeviceTableSays)
{
    const std::string quoted = "\"" + sound_ + "\"";
    // The rows run in order and lean on the state left by those before: a second open of the same
    // file is refused until it is closed, "BELL" finds the alias "bell" whatever the case, and
    // "close all" makes the alias unknown again.
    const struct {
        std::string command;
        MCIERROR result;
    } rows[] = {
        {"play " + quoted + " from 0", MCIERR_INVALID_DEVICE_NAME},
        {"open " + folder_ + "/missing.wav", MCIERR_FILE_NOT_FOUND},
        {"open " + quoted, 0},
        {"open " + quoted, MCIERR_DEVICE_OPEN},
        {"play " + quoted + " from 0", 0},
        {"status " + quoted + " mode", 0},
        {"stop " + quoted, 0},
        {"close " + quoted, 0},
        {"close " + quoted, MCIERR_INVALID_DEVICE_NAME},
        {"open " + quoted + " alias bell", 0},
        {"play BELL", 0},
        {"close all", 0},
        {"play bell", MCIERR_INVALID_DEVICE_NAME},
        {"rewind bell", MCIERR_UNRECOGNIZED_COMMAND},
        {"open", MCIERR_MISSING_PARAMETER},
        {"", MCIERR_UNRECOGNIZED_COMMAND},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Send(row.command), row.result) << row.command;
    // Refused commands are recorded too, so there is one record a row, in the order sent.
    const auto records = headless::MciCommands();
    ASSERT_EQ(records.size(), std::size(rows));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].command, rows[i].command);
        EXPECT_EQ(records[i].result, rows[i].result);
        EXPECT_EQ(records[i].callback, window_);
    }
    // A null command is answered like an empty one. It comes after the records were read, so it
    // does not disturb their count.
    EXPECT_EQ(mciSendString(nullptr, nullptr, 0, nullptr), DWORD(MCIERR_UNRECOGNIZED_COMMAND));
}

TEST_F(Multimedia, OpenRepliesTheDeviceIdAndStatusTheMode)
{
    std::string reply;
    ASSERT_EQ(Send("open \"" + sound_ + "\" alias a", &reply), 0u);
    const std::string id = reply;
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(Send("status a mode", &reply), 0u);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(Send("play a", &reply), 0u);
    // A play that succeeds has nothing to say, yet the reply is emptied; the same holds below for
    // a device that is not open.
    EXPECT_EQ(reply, "");
    EXPECT_EQ(Send("status a mode", &reply), 0u);
    EXPECT_EQ(reply, "playing");
    EXPECT_EQ(Send("status b mode", &reply), DWORD(MCIERR_INVALID_DEVICE_NAME));
    EXPECT_EQ(reply, "");
}

TEST_F(Multimedia, APlayEndsOnlyWhenToldAndPostsItsNoticeWhenAskedTo)
{
    ASSERT_EQ(Send("open \"" + sound_ + "\" alias notified"), 0u);
    // Different aliases make two devices of one file, each with its own play.
    ASSERT_EQ(Send("open \"" + sound_ + "\" alias quiet"), 0u);
    ASSERT_EQ(Send("play notified from 0 notify"), 0u);
    ASSERT_EQ(Send("play quiet"), 0u);
    EXPECT_EQ(headless::PlayingMciDevices(), (std::vector<std::string>{"notified", "quiet"}));
    EXPECT_FALSE(headless::EndMciPlay("other"));
    EXPECT_TRUE(headless::EndMciPlay("quiet"));
    // Without a name it ends the play that is left, here "notified"; the next call finds none and
    // returns false.
    EXPECT_TRUE(headless::EndMciPlay());
    EXPECT_FALSE(headless::EndMciPlay());
    EXPECT_TRUE(notices().empty());  // posted, not sent
    PumpMessages();
    // Both plays ended, but only one was started with "notify".
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].first, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_NE(notices()[0].second, 0);
}

// Each row plays with "notify" and then interrupts. In the first row the second play is still
// running, so only the superseded notice of the first arrives. A newer play without "notify"
// yields no notice at all.
TEST_F(Multimedia, ANewerPlaySupersedesAndStopOrCloseAbortTheNotice)
{
    const struct {
        const char* name;
        std::vector<std::string> after;  // commands after "play d notify"
        std::vector<WPARAM> notices;
    } rows[] = {
        {"superseded", {"play d notify"}, {MCI_NOTIFY_SUPERSEDED}},
        {"stopped", {"stop d"}, {MCI_NOTIFY_ABORTED}},
        {"closed", {"close d"}, {MCI_NOTIFY_ABORTED}},
        {"all closed", {"close all"}, {MCI_NOTIFY_ABORTED}},
        {"played without notify", {"play d"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Some rows leave d open, and the next one opens the same alias again, so each row has to
        // begin from a clear state.
        headless::ClearMciCommands();
        notices().clear();
        ASSERT_EQ(Send("open \"" + sound_ + "\" alias d"), 0u);
        ASSERT_EQ(Send("play d notify"), 0u);
        for (const std::string& command : row.after)
            EXPECT_EQ(Send(command), 0u);
        PumpMessages();
        std::vector<WPARAM> flags;
        for (const auto& notice : notices())
            flags.push_back(notice.first);
        EXPECT_EQ(flags, row.notices);
    }
}

TEST_F(Multimedia, AScriptedFailureRefusesOpenAndPlay)
{
    ASSERT_EQ(Send("open \"" + sound_ + "\" alias d"), 0u);
    // The failure stays in force over several commands until it is set to 0. It touches open and
    // play; close still succeeds.
    headless::SetMciFailure(MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(Send("play d"), DWORD(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(Send("open \"" + sound_ + "\" alias e"), DWORD(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(Send("close d"), 0u);
    headless::SetMciFailure(0);
    EXPECT_EQ(Send("open \"" + sound_ + "\" alias e"), 0u);
}

TEST_F(Multimedia, ErrorTextsAreCutToTheBuffer)
{
    char text[128];
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text));
    EXPECT_STREQ(text, "The specified file cannot be found.");
    char small[8];
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, small, sizeof small));
    // Eight bytes hold seven characters and the terminator.
    EXPECT_STREQ(small, "The spe");
    // An unknown code returns false and empties the buffer. Code 0 is known, and with a length of
    // 0 a null buffer is accepted.
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(mciGetErrorString(0, nullptr, 0));
}

// A null sound succeeds and is recorded as an empty string. The two refused sounds are recorded as
// well, with their flags and result, so the records match the rows one for one.
TEST_F(Multimedia, SoundsAreRecordedAndFilesMustExist)
{
    const struct {
        const char* sound;
        DWORD flags;
        BOOL result;
    } rows[] = {
        {nullptr, SND_ASYNC | SND_NODEFAULT, TRUE},
        {sound_.c_str(), SND_FILENAME | SND_LOOP | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT, TRUE},
        {"missing.wav", SND_FILENAME | SND_ASYNC, FALSE},
        {"SystemAsterisk", SND_ALIAS, FALSE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlaySound(row.sound, nullptr, row.flags), row.result);
    const auto sounds = headless::Sounds();
    ASSERT_EQ(sounds.size(), std::size(rows));
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].sound, rows[i].sound ? rows[i].sound : "");
        EXPECT_EQ(sounds[i].flags, rows[i].flags);
        EXPECT_EQ(sounds[i].result, rows[i].result);
    }
}

}  // namespace
