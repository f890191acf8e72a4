/*
 * Drives the filter's control dialog without a user and checks what ends up in its settings.
 * Answer installs a callback that receives the dialog window, lets the test act on the controls,
 * then sends the ending command; OpenControlDialog returns once that is done. The tests set
 * controls by their numeric ids and compare Config afterwards, for both OK and Cancel. Cameras
 * have to be in the scene before the dialog opens, because its list is filled from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cameraobject.h"
#include "custcont.h"
#include "headless.h"
#include "inode.h"
#include "kit/moduleinstance.h"
#include "modulescene.h"
#include "starsfilter.h"

namespace {

class StarsDialog : public ModuleScene {
protected:
    StarsDialog() : ModuleScene(hInstance) {}

    void TearDown() override
    {
        // The driver refers to locals of Answer that no longer exist by now, so it is removed
        // before the scene is taken down.
        headless::SetDialogDriver(nullptr);
        ModuleScene::TearDown();
    }

    void AddCamera(const char* name)
    {
        INode* node = ip->CreateObjectNode(new CameraObject());
        node->SetNodeName(name);
    }

    // Opens the dialog, lets the user act, then ends it with the command.
    BOOL Answer(const std::function<void(HWND)>& act, int ending)
    {
        headless::SetDialogDriver([&](HWND dialog) {
            act(dialog);
            // The high word of the first parameter is 0, which is how a button click arrives, so
            // IDOK or IDCANCEL alone imitates the button.
            SendMessage(dialog, WM_COMMAND, ending, 0);
        });
        return filter.OpenControlDialog(nullptr);
    }

    static void SetSpinner(HWND dialog, int id, float value)
    {
        // GetISpinner and ReleaseISpinner must be paired. ASSERT_NE needs a function returning
        // void and leaves only this helper, so the test itself would run on.
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
        ASSERT_NE(spinner, nullptr);
        spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
    }

    static std::vector<std::string> Items(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, 1015);
        std::vector<std::string> items;
        for (LRESULT i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); ++i) {
            char text[256] = {};
            SendMessage(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }

    StarsFilter filter;
};

TEST_F(StarsDialog, OkReadsEveryControlBackWithinItsLimits)
{
    AddCamera("Front");
    AddCamera("Back");
    EXPECT_TRUE(Answer(
        [](HWND dialog) {
            struct Setting {
                int id;
                float value;
            };
            // The values differ from one another, so two swapped controls would be noticed. 400
            // lies above the limit and must come back as 255.
            for (auto [id, value] :
                 {Setting{1050, 12}, Setting{1051, 400}, Setting{1052, 0.5f}, Setting{1048, 30},
                  Setting{1053, 0}, Setting{1054, 777}, Setting{1049, 42}}) {
                SetSpinner(dialog, id, value);
            }
            SendMessage(GetDlgItem(dialog, 1011), BM_CLICK, 0, 0);
            SendMessage(GetDlgItem(dialog, 1009), BM_CLICK, 0, 0);
            SendMessage(GetDlgItem(dialog, 1014), BM_CLICK, 0, 0);
            // This click disables the seed spinner, yet OK is still expected to read the 777 set
            // earlier.
            SendMessage(GetDlgItem(dialog, 1007), BM_CLICK, 0, 0);
            SetDlgItemText(dialog, 1008, "milky.stb");
            // CB_SETCURSEL sends no CBN_SELCHANGE, so "Back" can reach the settings only through
            // the reading done on OK.
            SendMessage(GetDlgItem(dialog, 1015), CB_SETCURSEL, 1, 0);
        },
        IDOK));
    const StarsConfig& config = filter.Config();
    EXPECT_EQ(config.dimmest, 12);
    EXPECT_EQ(config.brightest, 255);
    EXPECT_FLOAT_EQ(config.size, 0.5f);
    EXPECT_EQ(config.blurAmount, 30);
    EXPECT_EQ(config.dimming, 0);
    EXPECT_EQ(config.seed, 777);
    EXPECT_EQ(config.count, 42);
    EXPECT_EQ(config.logarithmic, 1);
    EXPECT_EQ(config.motionBlur, 0);
    EXPECT_EQ(config.foreground, 1);
    EXPECT_EQ(config.database, 1);
    EXPECT_STREQ(config.databaseName, "milky.stb");
    EXPECT_STREQ(config.camera, "Back");
}

TEST_F(StarsDialog, TheCameraListSelectsTheNamedCameraOrTheFirst)
{
    AddCamera("Front");
    AddCamera("Back");
    ip->CreateObjectNode(new CameraObject());  // "Camera01"
    struct Case {
        const char* setting;
        int selected;
    };
    // "back" differs from "Back" only in case and must count as not found, which selects entry 0
    // just as the empty name does.
    for (const Case& c : {Case{"Back", 1}, Case{"", 0}, Case{"back", 0}}) {
        StarsConfig config;
        std::snprintf(config.camera, sizeof(config.camera), "%s", c.setting);
        ASSERT_TRUE(filter.ReadConfigBlock(&config));
        std::vector<std::string> items;
        LRESULT selected = -1;
        Answer(
            [&](HWND dialog) {
                items = Items(dialog);
                selected = SendMessage(GetDlgItem(dialog, 1015), CB_GETCURSEL, 0, 0);
            },
            IDCANCEL);
        EXPECT_EQ(items, (std::vector<std::string>{"Front", "Back", "Camera01"}));
        EXPECT_EQ(selected, c.selected) << c.setting;
    }
}

TEST_F(StarsDialog, TheSourceEnablesItsControlsAndTheCameraIsTakenAtOnce)
{
    AddCamera("Front");
    AddCamera("Back");
    // Each flag starts opposite to its expected value, so the checks fail if the driver never
    // runs.
    bool seedOnRandom = false;
    bool seedOnCustom = true;
    bool nameOnCustom = false;
    EXPECT_FALSE(Answer(
        [&](HWND dialog) {
            ISpinnerControl* seed = GetISpinner(GetDlgItem(dialog, 1054));
            seedOnRandom = seed->IsEnabled() != 0;
            SendMessage(GetDlgItem(dialog, 1007), BM_CLICK, 0, 0);
            seedOnCustom = seed->IsEnabled() != 0;
            nameOnCustom = IsWindowEnabled(GetDlgItem(dialog, 1008)) != 0;
            ReleaseISpinner(seed);
            HWND list = GetDlgItem(dialog, 1015);
            SendMessage(list, CB_SETCURSEL, 1, 0);
            // The notification has to be sent by hand, since CB_SETCURSEL does not raise it. The
            // id goes in the low word and the code in the high word.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1015, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list));
        },
        IDCANCEL));
    EXPECT_TRUE(seedOnRandom);
    EXPECT_FALSE(seedOnCustom);
    EXPECT_TRUE(nameOnCustom);
    // The selection is kept even though the dialog was cancelled; the spinners are not.
    EXPECT_STREQ(filter.Config().camera, "Back");
    EXPECT_EQ(filter.Config().seed, 12345);
}

}  // namespace
