/*
 * Works the control and setup dialogs without a screen. Open installs a driver that is called as
 * each dialog opens and runs the act given for its template, such as button presses and text
 * edits. The dialogs change the fixture's settings, while a RecorderPeer plays the recorder and
 * keeps the commands it gets. A test then compares the settings, the log, the ini file and those
 * commands, which it reads after WaitForSessions has seen the link end.
 */
#include "wsddialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "custcont.h"
#include "headless.h"
#include "recorderpeer.h"
#include "resource.h"
#include "wsdtestsetup.h"

namespace {

using Act = std::function<void(HWND)>;

class WsdDialogs : public WsdScene {
protected:
    void TearDown() override
    {
        // The installed driver refers to this fixture and to Open's acts, so it must be gone
        // before a later test opens a dialog.
        headless::SetDialogDriver(nullptr);
        WsdScene::TearDown();
    }

    // Opens the control dialog; each dialog that opens gets the act of its template.
    BOOL Open(std::map<int, Act> acts)
    {
        // Runs again for a nested dialog: when an act presses IDC_SETUP, the setup dialog opens,
        // runs its own act and closes before the first act goes on to its next press.
        headless::SetDialogDriver([&](HWND dialog) {
            const int id = headless::GetDialogTemplateId(dialog);
            opened.push_back(id);
            // A template without an act makes at() throw, so an unexpected dialog fails the test
            // instead of waiting for input.
            acts.at(id)(dialog);
        });
        return OpenWsdControlDialog(nullptr, settings);
    }

    static Act Press(std::vector<int> ids)
    {
        // The ids are captured by value because the act outlives this call. SendMessage returns
        // after the dialog has handled the press, which keeps the presses in order.
        return [ids](HWND dialog) {
            for (int id : ids) {
                SendMessage(dialog, WM_COMMAND, id, 0);
            }
        };
    }

    static bool Enabled(HWND dialog, int id)
    {
        return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
    }

    WsdSettings settings;
    // The template of every dialog in the order of opening, nested ones included.
    std::vector<int> opened;
};

TEST_F(WsdDialogs, TheTransportButtonsDriveTheRecorder)
{
    RecorderPeer peer;
    peer.SetReply("position #321\n");
    WriteIni(peer.Address(), "ntsc");
    std::string shown;
    bool enabled = false;
    EXPECT_TRUE(Open({{IDD_CONTROL, [&](HWND dialog) {
                           enabled = Enabled(dialog, IDC_PLAY) && Enabled(dialog, IDC_REW) &&
                                     Enabled(dialog, IDC_STOP);
                           // IDC_CURRENT sends "w" and puts the number after the reply's '#' into
                           // the start frame field, here 321; OK then takes it from there into the
                           // settings.
                           Press({IDC_REW, IDC_PLAY, IDC_STOP, IDC_CURRENT})(dialog);
                           char text[16] = {};
                           GetDlgItemText(dialog, IDC_START_FRAME, text, sizeof(text));
                           shown = text;
                           CheckDlgButton(dialog, IDC_CHROMA, BST_UNCHECKED);
                           Press({IDOK})(dialog);
                       }}}));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(shown, "321");
    EXPECT_EQ(settings.startFrame, 321);
    EXPECT_EQ(settings.chroma, 0);
    // Closing the dialog ends the link, and the commands are compared once the peer has counted
    // that session.
    ASSERT_TRUE(peer.WaitForSessions(1, 10));
    EXPECT_EQ(peer.Commands(), (std::vector<std::string>{"g 0", "play", "stop", "w"}));
    EXPECT_TRUE(Logged("WSD - Connected to host " + peer.Address()));
}

TEST_F(WsdDialogs, AFailedLoginIsShownAndDisablesTheTransport)
{
    WriteIni("127.0.0.1:1", "ntsc");
    std::vector<bool> enabled;
    EXPECT_FALSE(Open({{IDD_CONTROL, [&](HWND dialog) {
                            for (int id : {IDC_PLAY, IDC_REW, IDC_STOP}) {
                                enabled.push_back(Enabled(dialog, id));
                            }
                            // The press goes to the dialog, not to the button, so it arrives
                            // although the button is disabled. The login failure must still be the
                            // last log entry afterwards: a transport press without a link adds
                            // none.
                            Press({IDC_PLAY, IDCANCEL})(dialog);
                        }}}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
    const LogSysEntry& entry = standin::TheSystemLog()->Entries().back();
    EXPECT_EQ(entry.text, "WSD - Cannot connect to host 127.0.0.1:1");
    EXPECT_TRUE(entry.dialogue);
    EXPECT_EQ(entry.title, "Accom WSD Error");
}

struct StartCase {
    const char* text;
    int frame;
};

TEST_F(WsdDialogs, TheStartFrameIsTakenOnlyWhenItIsAFrameNumber)
{
    WriteIni("127.0.0.1:1", "ntsc");
    const std::string longDigits(70, '7');
    // Leading digits are enough, so "12abc" gives 12. Text without a number, a negative number,
    // 100000 and a number too long for an int all leave the 40 set before the dialog opens.
    const StartCase cases[] = {{"250", 250}, {"12abc", 12},  {"abc", 40},
                               {"-5", 40},   {"100000", 40}, {longDigits.c_str(), 40}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.text);
        settings.startFrame = 40;
        EXPECT_TRUE(Open({{IDD_CONTROL, [&](HWND dialog) {
                               SetDlgItemText(dialog, IDC_START_FRAME, c.text);
                               Press({IDOK})(dialog);
                           }}}));
        EXPECT_EQ(settings.startFrame, c.frame);
    }
}

TEST_F(WsdDialogs, WithoutTheFileTheSetupComesFirstAndItsCancelEndsBoth)
{
    // No ini file was written, so the setup opens first. The control dialog's act is there so that
    // a wrongly opened one would show up in the list below.
    EXPECT_FALSE(Open({{IDD_SETUP, Press({IDCANCEL})}, {IDD_CONTROL, Press({IDOK})}}));
    EXPECT_EQ(opened, (std::vector<int>{IDD_SETUP}));
    EXPECT_TRUE(Logged("WSD - Configuration not found. Using defaults."));
}

TEST_F(WsdDialogs, TheSetupWritesTheFileAndTheDialogLogsInAgainWithIt)
{
    RecorderPeer first;
    RecorderPeer second;
    WriteIni(first.Address(), "ntsc");
    const Act setup = [&](HWND dialog) {
        SetDlgItemText(dialog, IDC_HOST_NAME, second.Address().c_str());
        CheckRadioButton(dialog, IDC_NTSC, IDC_PAL, IDC_PAL);
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, IDC_MAX_FRAMES_SPIN));
        // A failed ASSERT leaves this act alone, not the whole test.
        ASSERT_NE(spinner, nullptr);
        // Above the limit on purpose: the settings and the file must both end up with
        // MaxFramesLimit.
        spinner->SetValue(150000, TRUE);
        ReleaseISpinner(spinner);
        Press({IDOK})(dialog);
    };
    // IDC_STOP comes after the setup has closed, so it shows which recorder the dialog is linked
    // to by then: the second one gets "stop", the first one nothing but its login.
    EXPECT_TRUE(Open({{IDD_SETUP, setup}, {IDD_CONTROL, Press({IDC_SETUP, IDC_STOP, IDOK})}}));
    EXPECT_EQ(opened, (std::vector<int>{IDD_CONTROL, IDD_SETUP}));
    ASSERT_TRUE(first.WaitForSessions(1, 10));
    ASSERT_TRUE(second.WaitForSessions(1, 10));
    EXPECT_EQ(first.Logins(), 1);
    EXPECT_TRUE(first.Commands().empty());
    EXPECT_EQ(second.Commands(), (std::vector<std::string>{"stop"}));
    EXPECT_EQ(settings.lines, PalLines);
    EXPECT_EQ(settings.highest, MaxFramesLimit);
    // Read into fresh settings, which proves that the values reached the file and not just the
    // dialog's own copy.
    WsdSettings read;
    ASSERT_TRUE(ReadWsdIni(read));
    EXPECT_EQ(std::string(read.hostName), second.Address());
    EXPECT_EQ(read.ntsc, 0);
    EXPECT_EQ(read.highest, MaxFramesLimit);
}

}  // namespace
