/*
 * Exercises the panorama utility the way a user meets it, opened in the host's utility panel and
 * driven by button messages. The headless layer records help calls and message boxes and answers
 * dialogs, so no window needs a person. The utility is a single static object, thePanUtility,
 * which keeps state from one test to the next, so the fixture resets what would carry over. Folder
 * settings, resource module and scene are shared as well and are put back after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <commctrl.h>
#include <headless.h>
#include <windows.h>

#include "GvOxPanClassDesc.h"
#include "GvOxPanUtility.h"
#include "ModuleHandles.h"
#include "SettingsResources.h"
#include "appdirs.h"
#include "appfolders.h"
#include "controldrivers.h"
#include "customcontrols.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "rollup.h"
#include "utilitypanel.h"

namespace {

// The utility opened in the host's utility panel, with the resource module's pages; the
// application's folder 14 lies in a folder of its own whose parent holds the help INI file.
class PanUtility : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        savedResources = ResourceModule;
        // Must be loaded before the custom controls are set up and the utility is opened, since
        // both need the module's resources.
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        InitCommonControls();
        InitCustomControls(resources);
        // mkdtemp writes the chosen name over the X characters, so this has to be a modifiable
        // array.
        char pattern[] = "/tmp/panutilityXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directory(folder + "/app");
        saved14 = standin::AppFolder(14);
        saved9 = standin::AppFolder(APP_PLUGCFG_DIR);
        standin::SetAppFolder(14, (folder + "\\app").c_str());
        standin::SetAppFolder(APP_PLUGCFG_DIR, folder.c_str());
        headless::ClearHelpCalls();
        headless::ClearMessageBoxes();
        // The static utility never forgets opened help; each test starts without.
        thePanUtility.helpOpened = 0;
        // Comes last, because opening builds the pages at once and needs the resources, controls
        // and folders above.
        standin::OpenUtility(ip, static_cast<UtilityPluginBase*>(thePanClassDesc.CreateInstanceForHost(FALSE)));
    }
    void TearDown() override {
        // Some tests have closed the panel already, so this may be a second close.
        standin::CloseUtility(ip);
        headless::SetDialogDriver(nullptr);
        standin::SetAppFolder(14, saved14.c_str());
        standin::SetAppFolder(APP_PLUGCFG_DIR, saved9.c_str());
        std::filesystem::remove_all(folder);
        standin::ResetScene(ip);
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }
    HWND Panel() { return thePanUtility.panelPage; }

    Interface* ip = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    std::string folder, saved14, saved9;
};

TEST_F(PanUtility, OpeningAddsTheTwoPagesAndLeavingTakesThemAway) {
    // Both calls return the same object, so the pointers and counters read through thePanUtility
    // belong to the instance shown in the panel.
    EXPECT_EQ(thePanClassDesc.CreateInstanceForHost(FALSE), thePanClassDesc.CreateInstanceForHost(TRUE));
    IRollupWindow* panel = ip->GetCommandPanelRollup();
    ASSERT_EQ(panel->GetNumPanels(), 2);
    EXPECT_EQ(panel->GetPanelTitle(0), "Glidera Panoramas");
    EXPECT_EQ(panel->GetPanelTitle(1), "About Glidera Panoramas");
    EXPECT_EQ(panel->IsPanelOpen(1), 0) << "the text page opens rolled up";
    EXPECT_EQ(thePanUtility.ip, ip);
    // An ASSERT, because the next line calls through the pointer.
    ASSERT_NE(thePanUtility.renderButton, nullptr);
    EXPECT_EQ(thePanUtility.renderButton->GetButtonKind(), CBT_PUSH);
    standin::CloseUtility(ip);
    EXPECT_EQ(panel->GetNumPanels(), 0);
    EXPECT_EQ(thePanUtility.panelPage, nullptr);
    EXPECT_EQ(thePanUtility.renderButton, nullptr) << "given back with its page";
    // After leaving, the utility keeps no pointer to the pages, the button or the host, all of
    // which may be gone before it is opened again.
    EXPECT_EQ(thePanUtility.ip, nullptr);
}

TEST_F(PanUtility, HelpOpensTheFileTheIniNamesAndClosingThePanelQuitsItOnce) {
    // The INI file lies in the parent of folder 14, which SetUp made the test's own folder.
    const std::string ini = folder + "/vistacasthelp.ini";
    WritePrivateProfileString("Help", "HelpFile", "C:\\help\\panorama.hlp", ini.c_str());
    SendMessage(Panel(), WM_COMMAND, MAKEWPARAM(ControlHelp, BN_CLICKED), 0);
    SendMessage(Panel(), WM_COMMAND, MAKEWPARAM(ControlHelp, BN_CLICKED), 0);
    standin::CloseUtility(ip);
    const auto calls = headless::HelpCalls();
    // Each click makes its own call, but closing adds just one quit however often help was opened.
    ASSERT_EQ(calls.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(calls[i].file, "C:\\help\\panorama.hlp");
        EXPECT_EQ(calls[i].command, UINT(HELP_FINDER));
    }
    EXPECT_EQ(calls[2].command, UINT(HELP_QUIT));
    // The quit names the default help file, although the clicks opened the one from the INI file.
    EXPECT_EQ(calls[2].file, "vistacast.hlp");
    // Closing leaves the mark in place, which is why SetUp has to clear it.
    EXPECT_EQ(thePanUtility.helpOpened, 1);
}

TEST_F(PanUtility, WithoutAHelpIniTheDefaultHelpFileOpens) {
    SendMessage(Panel(), WM_COMMAND, MAKEWPARAM(ControlHelp, BN_CLICKED), 0);
    const auto calls = headless::HelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "vistacast.hlp");
    EXPECT_EQ(calls[0].owner, Panel());
}

TEST_F(PanUtility, AHelpFileThatCannotBeOpenedIsReportedAndNotQuit) {
    WritePrivateProfileString("Help", "HelpFile", "", (folder + "/vistacasthelp.ini").c_str());
    SendMessage(Panel(), WM_COMMAND, MAKEWPARAM(ControlHelp, BN_CLICKED), 0);
    const auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, Panel());
    EXPECT_EQ(boxes[0].caption, "Panorama help");
    EXPECT_EQ(boxes[0].text, "The help file of the panorama utility could not be opened.");
    // A failed opening must not set the mark, since the mark is what makes closing send the quit.
    EXPECT_EQ(thePanUtility.helpOpened, 0);
    standin::CloseUtility(ip);
    // The one call recorded is the failed attempt itself.
    EXPECT_EQ(headless::HelpCalls().size(), 1u) << "no quit for help never opened";
}

TEST_F(PanUtility, TheRenderButtonRunsTheSettingsDialogAndRefreshesTheHost) {
    for (int button : {ControlAccept, ControlCancel}) {
        int settingsDialogs = 0;
        // Set before the click, because the dialog opens and ends while the click is being
        // handled. It presses the chosen button in whatever dialog appears but counts only the
        // settings dialog, so another one cannot distort the count.
        headless::SetDialogDriver([&](HWND dialog) {
            if (headless::GetDialogTemplateId(dialog) == DialogSettings) ++settingsDialogs;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
        // Taken just before the click, so redraws from opening the panel or from the previous turn
        // do not count.
        const int redraws = standin::RedrawCount(ip);
        SimulateButtonClick(GetDlgItem(Panel(), ControlRender));
        EXPECT_EQ(settingsDialogs, 1) << button;
        EXPECT_GT(standin::RedrawCount(ip), redraws) << "the host is refreshed after " << button;
    }
    // The INI file goes to the folder set as APP_PLUGCFG_DIR, which here is the test's own folder
    // and is removed afterwards.
    EXPECT_TRUE(std::filesystem::exists(folder + "/vistacast.ini")) << "the settings wrote their INI values";
}

}  // namespace
