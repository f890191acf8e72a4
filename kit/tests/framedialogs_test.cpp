/*
 * Opens the kit's two dialogs from the test program's own resources and checks their texts, cursor
 * and result. The dialogs are modal, so something must answer them while they run: RunFrameDialogs
 * in the first test, a dialog driver in the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "headless.h"
#include "kit/framedialogs.h"
#include "kit/moduleinstance.h"
#include "kittestids.h"
#include "moduleframe.h"

namespace {

class FrameDialogsOfTheKit : public ::testing::Test {
protected:
    void SetUp() override { hInstance = GetModuleHandle(nullptr); }
    void TearDown() override { hInstance = nullptr; }
};

TEST_F(FrameDialogsOfTheKit, ShowTheirTextsAndEndWithTheirButtons) {
    // Both settings are needed to show that the cursor follows the flag and is not simply always
    // set.
    for (bool arrow : {true, false}) {
        SCOPED_TRACE(arrow);
        const kit::AboutBox about{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, "Sample Author", "Sample Notice", arrow};
        const kit::ControlDialog control{IDD_CONTROL, arrow};
        const FrameDialogs seen = RunFrameDialogs([&] { kit::OpenAboutBox(nullptr, about); },
                                                  [&] { return kit::OpenControlDialog(nullptr, control); });
        ExpectFrameDialogs(seen, {.aboutTemplate = IDD_ABOUT,
                                  .author = "Sample Author",
                                  .arrowAfterAbout = arrow,
                                  .controlTemplate = IDD_CONTROL,
                                  .arrowAfterControl = arrow,
                                  .controlOk = TRUE});
    }
}

TEST_F(FrameDialogsOfTheKit, AboutBoxShowsTheNotice) {
    std::string notice;
    headless::SetDialogDriver([&](HWND dialog) {
        char text[64] = {};
        GetDlgItemText(dialog, IDC_NOTICE, text, sizeof text);
        notice = text;
        // Ends the dialog; without it OpenAboutBox would not return.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    kit::OpenAboutBox(nullptr, {IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, "Sample Author", "Sample Notice"});
    // The driver holds a reference to the local notice, so it must be removed before the test
    // returns.
    headless::SetDialogDriver(nullptr);
    EXPECT_EQ(notice, "Sample Notice");
}

}  // namespace
