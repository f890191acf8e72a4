/*
 * Drives the render settings dialog of GvOxRenderSettings through a headless window layer and
 * checks what it leaves behind. A test puts cameras into viewports, builds a settings object over
 * the host interface and calls Run, whose driver clicks controls while the dialog is open. The
 * outcome is then read from the returned control id, the public fields, the ini file, the message
 * boxes and the scene. Host interface, resource module, configuration folder and drivers are
 * process-wide, so the fixture saves or clears them around each test. The last tests call
 * CheckCameraFov and BuildRenderJob directly or swap the resource module.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>
#include <headless.h>
#include <windows.h>

#include "ModuleHandles.h"
#include "SettingsResources.h"
#include "animate.h"
#include "appdirs.h"
#include "appfolders.h"
#include "cameraobject.h"
#include "customcontrols.h"
#include "gvoxrendersettings.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "viewport.h"
#include "zbufferrenderer.h"

namespace {

// Settings over a fresh scene with the resource module's dialogs, the plug-in configuration
// folder in a folder of its own, and every driver and record cleared.
class RenderSettings : public testing::Test {
protected:
    // Order matters here: the scene is reset before anything reads it, and the resource module is
    // loaded before the custom controls are initialised from it. The old module handle and folder
    // are read before they are overwritten, since TearDown puts them back.
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        InitCommonControls();
        InitCustomControls(resources);
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/rendersettingsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        savedFolder = standin::AppFolder(APP_PLUGCFG_DIR);
        standin::SetAppFolder(APP_PLUGCFG_DIR, folder.c_str());
        headless::ClearMessageBoxes();
    }
    // Drivers go first, so that no dialog or message box reaches a test's lambda once the locals
    // it refers to are gone. The folder setting is put back before the folder itself is deleted.
    void TearDown() override {
        headless::SetDialogDriver(nullptr);
        headless::SetMessageBoxDriver(nullptr);
        headless::ClearMessageBoxes();
        standin::SetAppFolder(APP_PLUGCFG_DIR, savedFolder.c_str());
        std::filesystem::remove_all(folder);
        standin::ResetScene(ip);
        // The global handle is put back before the library is freed, so it never names an unloaded
        // module.
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }

    // A camera node of that field of view (radians), shown in viewport view.
    INode* Camera(const char* name, float fov, int view) {
        auto* camera = new CameraObject();
        // The field is set at time 0; tests that animate it add keys later.
        camera->SetFOV(0, fov);
        INode* node = ip->CreateObjectNode(camera);
        node->SetNodeName(name);
        ViewExp* viewport = ip->GetViewport(view);
        viewport->SetViewCamera(node);
        ip->ReleaseViewport(viewport);
        return node;
    }
    // Reads one value as text from the section the settings use. A missing key gives an empty
    // string, so a comparison with "0" also proves that the key was written. The buffer holds 63
    // characters and the terminator, ample for the numbers kept there.
    std::string Ini(const char* key) {
        char text[64] = {};
        GetPrivateProfileString("Render Settings", key, "", text, sizeof text,
                                GvOxRenderSettings::SettingsIniPath().c_str());
        return text;
    }
    // Runs the dialog with a driver for dialog 3047 and one for its notices (by template id).
    INT_PTR Run(GvOxRenderSettings& settings, std::function<void(HWND)> onSettings,
                std::function<void(HWND, int)> onNotice = {}) {
        // One driver serves every dialog, and the template id tells the settings dialog from a
        // notice. It refers to Run's own parameters, so it must not be called after Run has
        // returned; another dialog needs another Run or a driver of its own. An empty onNotice is
        // tested first because calling an empty std::function throws.
        headless::SetDialogDriver([&](HWND dialog) {
            const int id = headless::GetDialogTemplateId(dialog);
            if (id == DialogSettings)
                onSettings(dialog);
            else if (onNotice)
                onNotice(dialog, id);
        });
        return settings.RunSettingsDialog();
    }
    // Sends the command a real button would send, with BN_CLICKED in the high word and the
    // control's handle as the last parameter. SendMessage returns only after the dialog has
    // handled it, so tests can look at the result on the next line. The button itself is not
    // pressed: its check mark does not change, and a disabled button would not stop the command.
    static void Click(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    Interface* ip = nullptr;
    // Loaded in SetUp and freed in TearDown; ResourceModule only borrows it.
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    // Holds the ini file, so each test starts without saved settings; deleted with its contents in
    // TearDown.
    std::string folder;
    std::string savedFolder;
};

// A separator is added only where one is needed: a backslash after a plain folder, nothing after a
// folder that already ends in a slash, and nothing for an empty folder.
TEST_F(RenderSettings, TheIniFileLiesInThePluginConfigurationFolder) {
    EXPECT_EQ(GvOxRenderSettings::SettingsIniPath(), folder + "\\vistacast.ini");
    standin::SetAppFolder(APP_PLUGCFG_DIR, (folder + "/").c_str());
    EXPECT_EQ(GvOxRenderSettings::SettingsIniPath(), folder + "/vistacast.ini");
    standin::SetAppFolder(APP_PLUGCFG_DIR, "");
    EXPECT_EQ(GvOxRenderSettings::SettingsIniPath(), "vistacast.ini") << "an empty folder leaves no root path";
    // A null interface is refused by throwing a string literal, hence the type const char*.
    EXPECT_THROW(GvOxRenderSettings(nullptr), const char*);
}

// Runs the dialog twice. The first run starts from an empty folder and must write the window's
// place on closing; the second must open at a place edited into the ini file in between. The inner
// block ends the first settings object before the file is read.
TEST_F(RenderSettings, AFirstRunOpensAtTheTemplatePlaceAndClosingWritesThePlace) {
    Camera("Cam", 1.0f, 0);
    RECT opened{};
    {
        GvOxRenderSettings settings(ip);
        // With no ini file, x is -1, the mark for no saved place; the dialog then keeps the
        // template's position.
        EXPECT_EQ(settings.x, -1);
        bool behindMain = false;
        EXPECT_EQ(Run(settings,
                      [&](HWND dialog) {
                          GetWindowRect(dialog, &opened);
                          // GW_HWNDNEXT gives the window directly below in the stacking order. It
                          // has to be read while the dialog is open.
                          behindMain = GetWindow(ip->MainWindow(), GW_HWNDNEXT) == dialog;
                          Click(dialog, ControlAccept);
                      }),
                  ControlAccept);
        EXPECT_TRUE(behindMain) << "placed next behind the main window";
        EXPECT_EQ(settings.x, opened.left);
        EXPECT_EQ(settings.height, opened.bottom - opened.top);
    }
    EXPECT_EQ(Ini("mLocX"), std::to_string(opened.left));
    EXPECT_EQ(Ini("mLocY"), std::to_string(opened.top));
    EXPECT_EQ(Ini("mLocH"), std::to_string(opened.bottom - opened.top));
    EXPECT_EQ(Ini("mNotifyFOV"), "1");
    EXPECT_EQ(Ini("mRendUseDraft"), "0");

    // Only the left edge and the height are changed; the other keys keep what the first run wrote.
    // The edit comes before the second object is built, so that object meets the new values
    // whenever it reads the file.
    WritePrivateProfileString("Render Settings", "mLocX", "40", GvOxRenderSettings::SettingsIniPath().c_str());
    WritePrivateProfileString("Render Settings", "mLocH", "333", GvOxRenderSettings::SettingsIniPath().c_str());
    GvOxRenderSettings again(ip);
    RECT placed{};
    Run(again, [&](HWND dialog) {
        GetWindowRect(dialog, &placed);
        Click(dialog, ControlCancel);
    });
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.bottom - placed.top, 333);
}

// Cameras are named after their viewport, so the chosen name tells which view won. The active
// viewport decides if it shows a camera; otherwise the first camera view is taken. With cameras in
// views 1 and 3, active view 3 gives Cam3, while active view 0, which shows none, gives Cam1.
TEST_F(RenderSettings, TheActiveCameraViewportIsPreselected) {
    struct Row {
        const char* what;
        std::vector<int> views;
        int active;
        const char* chosen;
    };
    const Row rows[] = {
        {"one camera view", {2}, 0, "Cam2"},
        {"two, the second active", {1, 3}, 3, "Cam3"},
        {"two, neither active", {1, 3}, 0, "Cam1"},
    };
    for (const Row& row : rows) {
        // Each row needs its own scene, or the cameras of the row before would add to the item
        // count.
        standin::ResetScene(ip);
        for (int view : row.views) Camera(("Cam" + std::to_string(view)).c_str(), 1.0f, view);
        standin::SetActiveViewport(ip, row.active);
        GvOxRenderSettings settings(ip);
        int items = 0;
        Run(settings, [&](HWND dialog) {
            items = int(SendDlgItemMessage(dialog, ControlCameras, CB_GETCOUNT, 0, 0));
            // Accepting without touching the list makes the preselected item the settings' camera,
            // which is how the preselection is observed below.
            Click(dialog, ControlAccept);
        });
        EXPECT_EQ(items, int(row.views.size())) << row.what;
        ASSERT_NE(settings.camera, nullptr) << row.what;
        EXPECT_STREQ(settings.camera->GetNodeName(), row.chosen) << row.what;
    }
    standin::SetActiveViewport(ip, 0);
}

TEST_F(RenderSettings, NoSelectionKeepsTheCameraItHad) {
    Camera("Cam1", 1.0f, 1);
    Camera("Cam2", 1.0f, 2);
    GvOxRenderSettings settings(ip);
    Run(settings, [&](HWND dialog) {
        // CB_SETCURSEL with -1 clears the selection made on opening. It sends no CBN_SELCHANGE, so
        // the dialog is not told and has to look at the list itself when it is accepted.
        SendDlgItemMessage(dialog, ControlCameras, CB_SETCURSEL, WPARAM(-1), 0);
        Click(dialog, ControlAccept);
    });
    EXPECT_EQ(settings.camera, nullptr) << "no item is no camera";
}

// The first pass allows the notice and switches it off through its check box; the second starts
// with it off and must see no notice. Both passes must find the render button disabled and the
// prompt shown, since neither depends on the notice.
TEST_F(RenderSettings, WithoutACameraRenderingIsOffAndThePromptStaysUntilTheDialogCloses) {
    for (int notify : {1, 0}) {
        GvOxRenderSettings settings(ip);
        settings.notifyNoCamera = notify;
        bool renderEnabled = true;
        std::string prompt;
        std::vector<int> notices;
        Run(
            settings,
            [&](HWND dialog) {
                renderEnabled = IsWindowEnabled(GetDlgItem(dialog, ControlRenderNow));
                prompt = standin::GetPrompt(ip);
                Click(dialog, ControlCancel);
            },
            [&](HWND notice, int id) {
                notices.push_back(id);
                // CheckDlgButton sets the mark without notifying the dialog, so the click is sent
                // by hand afterwards, when the handler can already read the new state.
                CheckDlgButton(notice, ControlNoticeCheck, BST_CHECKED);
                SendMessage(notice, WM_COMMAND, MAKEWPARAM(ControlNoticeCheck, BN_CLICKED), 0);
                SendMessage(notice, WM_COMMAND, IDOK, 0);
            });
        EXPECT_FALSE(renderEnabled);
        EXPECT_EQ(prompt, "No viewport shows a camera: make a viewport a camera view to render a panorama");
        EXPECT_NE(standin::GetPrompt(ip), prompt) << "removed with the dialog";
        EXPECT_EQ(notices, notify ? std::vector<int>{DialogNoCamera} : std::vector<int>{});
        EXPECT_EQ(settings.notifyNoCamera, 0) << "checked: never again";
        EXPECT_EQ(settings.camera, nullptr);
    }
}

// The check must sample the same frames that the job would render, no more and no fewer. Time type
// 0 is the current frame, 2 the job's range and 3 its frame list. Times are in ticks, 160 to a
// frame.
TEST_F(RenderSettings, TheFieldOfViewCheckLooksAtEveryFrameOfTheActiveJob) {
    // A quarter of pi, 45 degrees, is the threshold; narrow is 44 degrees, about 0.768. The row
    // with a field equal to the threshold expects false, so only a smaller field counts as narrow.
    const float quarter = 0.7853982f;
    const float narrow = float(44.0 * M_PI / 180.0);
    struct Row {
        const char* what;
        int timeType;
        const char* frameList;
        int narrowFrame;  // -1: never narrow
        float fov;
        bool expected;
    };
    const Row rows[] = {
        {"equal to the threshold", 0, "", -1, quarter, false},
        {"single frame, narrow", 0, "", -1, narrow, true},
        {"range, one narrow frame", 2, "", 7, 1.0f, true},
        {"range, narrow past its end", 2, "", 30, 1.0f, false},
        {"list, narrow in it", 3, "1,5-9", 8, 1.0f, true},
        {"list, narrow between items", 3, "1,5-9", 3, 1.0f, false},
    };
    for (const Row& row : rows) {
        standin::ResetScene(ip);
        INode* node = Camera("Cam", row.fov, 0);
        if (row.narrowFrame >= 0) {
            // The cast relies on Camera having put a CameraObject into the node.
            auto* camera = static_cast<CameraObject*>(node->EvalWorldState(0).obj);
            // With animation on, SetFOV makes keys. The wide keys one frame to either side confine
            // the dip to a single frame: for frame 7 the keys lie at 960, 1120 and 1280, so frames
            // 6 and 8 are wide again.
            AnimateOn();
            camera->SetFOV(row.narrowFrame * 160 - 160, 1.0f);
            camera->SetFOV(row.narrowFrame * 160, narrow);
            camera->SetFOV(row.narrowFrame * 160 + 160, 1.0f);
            AnimateOff();
        }
        GvOxRenderSettings settings(ip);
        settings.useDraft = 0;
        settings.camera = node;
        GvOxPanoramaParams& side = settings.production;
        side.job.timeType = row.timeType;
        side.job.rangeStart = 0;
        // Frame 20 is the last of the range, tick 3200. A dip at frame 7 is inside it, one at
        // frame 30 (tick 4800) is not.
        side.job.rangeEnd = 20 * 160;
        side.job.frameList = row.frameList;
        EXPECT_EQ(settings.CheckCameraFov(quarter), row.expected) << row.what;
        settings.useDraft = 1;
        // The draft job was left as constructed, so the production side's range or list must no
        // longer matter. Rows of time type 0 are exempt because the second of them is narrow at
        // every time, which makes the draft job's answer true as well.
        EXPECT_FALSE(settings.CheckCameraFov(quarter) && row.timeType != 0) << row.what << ": the draft job";
    }
}

// A field of 0.5 radians, about 28.6 degrees, raises the notice when the render button is clicked.
// The first run renders from the notice with its box checked, the second must go ahead without a
// notice, and the third brings it back to cancel it.
TEST_F(RenderSettings, TheNarrowFieldNoticeRendersAndCanBeSwitchedOff) {
    Camera("Cam", 0.5f, 0);
    {
        GvOxRenderSettings settings(ip);
        // An output has to be switched on, or the render click could end in the "Nothing to
        // render" message before the dialog closes.
        settings.production.job.showResult = 1;
        std::vector<int> notices;
        EXPECT_EQ(Run(
                      settings, [&](HWND dialog) { Click(dialog, ControlRenderNow); },
                      [&](HWND notice, int id) {
                          notices.push_back(id);
                          SendMessage(notice, WM_COMMAND, IDOK, 0);  // ignored
                          CheckDlgButton(notice, ControlNoticeCheck, BST_CHECKED);
                          SendMessage(notice, WM_COMMAND, MAKEWPARAM(ControlNoticeCheck, BN_CLICKED), 0);
                          SendMessage(notice, WM_COMMAND, ControlNoticeRender, 0);
                      }),
                  ControlRenderNow);
        EXPECT_EQ(notices, std::vector<int>{DialogNarrowFov});
    }
    EXPECT_EQ(Ini("mNotifyFOV"), "0");
    // Built after the first object has gone, so it takes the switched-off notice from the ini
    // file.
    GvOxRenderSettings again(ip);
    int notices = 0;
    EXPECT_EQ(Run(
                  again, [&](HWND dialog) { Click(dialog, ControlRenderNow); }, [&](HWND, int) { ++notices; }),
              ControlRenderNow);
    EXPECT_EQ(notices, 0);

    // Cancelling the notice keeps the dialog open.
    again.notifyFov = 1;
    bool stayed = false;
    Run(
        again,
        [&](HWND dialog) {
            Click(dialog, ControlRenderNow);
            // The click returns after the notice has been cancelled, so the window's state can be
            // read at once. The dialog is still running, which is why Cancel has to follow.
            stayed = IsWindowVisible(dialog);
            Click(dialog, ControlCancel);
        },
        [&](HWND notice, int) { SendMessage(notice, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(stayed);
}

// Frame lists are checked on both sides, outputs only on the side in use. The list "7 - 3" runs
// backwards and is refused even though the draft side would be rendered. The message column holds
// the caption of the single box expected, or an empty string for none.
TEST_F(RenderSettings, RenderChecksTheFrameListsOfBothSidesAndTheOutputsOfTheActiveOne) {
    Camera("Cam", 1.0f, 0);
    struct Row {
        const char* what;
        int useDraft;
        const char* productionList;
        int draftShowResult;
        int productionShowResult;
        INT_PTR result;
        const char* message;
    };
    const Row rows[] = {
        {"a bad production list stops a draft render", 1, "7 - 3", 1, 1, ControlCancel, "Frame list"},
        {"the draft side has no output", 1, "1", 0, 1, ControlCancel, "Nothing to render"},
        {"only the draft side's outputs count", 1, "1", 1, 0, ControlRenderNow, ""},
        {"the production side has no output", 0, "1", 1, 0, ControlCancel, "Nothing to render"},
    };
    for (const Row& row : rows) {
        headless::ClearMessageBoxes();
        GvOxRenderSettings settings(ip);
        // Keeps the narrow field notice out of the way, so that the message boxes alone decide the
        // outcome.
        settings.notifyFov = 0;
        settings.useDraft = row.useDraft;
        settings.production.job.frameList = row.productionList;
        settings.draft.job.showResult = row.draftShowResult;
        settings.production.job.showResult = row.productionShowResult;
        bool productionShown = false;
        const INT_PTR result = Run(settings, [&](HWND dialog) {
            Click(dialog, ControlRenderNow);
            // Posted messages are handled before the radio button is read, so a switch of sides
            // that was only posted is seen too.
            headless::PumpMessages();
            productionShown = IsDlgButtonChecked(dialog, ControlUseProduction) == BST_CHECKED;
            // A refused render leaves the dialog open, so the expected ControlCancel comes from
            // this click and not from the refusal. In the row that renders, the dialog has already
            // closed.
            if (IsWindowVisible(dialog)) Click(dialog, ControlCancel);
        });
        EXPECT_EQ(result, row.result) << row.what;
        const auto boxes = headless::MessageBoxes();
        if (*row.message) {
            ASSERT_EQ(boxes.size(), 1u) << row.what;
            EXPECT_EQ(boxes[0].caption, row.message) << row.what;
        } else {
            EXPECT_TRUE(boxes.empty()) << row.what;
        }
        if (std::string(row.productionList) == "7 - 3") {
            EXPECT_TRUE(productionShown) << "the bad page comes forward";
        }
    }
}

// Parameters are changed by number, and the checks at the end show which job fields they feed: 5
// is the width and 3 is everyNth. The first object is gone before the second is built, so the
// values can only have come back through the scene.
TEST_F(RenderSettings, AcceptSavesChangedSetsIntoTheSceneWithoutRendering) {
    Camera("Cam", 1.0f, 0);
    {
        GvOxRenderSettings settings(ip);
        settings.production.SetIntValue(5, 0, 2048);
        settings.draft.SetIntValue(3, 0, 4);
        // Cleared after the edits and before the dialog runs, so a flag found set afterwards comes
        // from accepting.
        ip->SetSaveRequired(0);
        EXPECT_EQ(Run(settings, [&](HWND dialog) { Click(dialog, ControlAccept); }), ControlAccept);
        EXPECT_EQ(ip->IsSaveRequired(), 1);
    }
    GvOxRenderSettings reread(ip);
    EXPECT_EQ(reread.production.job.width, 2048);
    EXPECT_EQ(reread.draft.job.everyNth, 4);
}

// Starts with the production side shown. Visibility is sampled inside the driver, because the
// controls no longer exist once Run returns. The choice of side survives Cancel, while the rollup
// and parameter map pointers must be null again.
TEST_F(RenderSettings, TheRadiosSwitchTheShownSide) {
    Camera("Cam", 1.0f, 0);
    GvOxRenderSettings settings(ip);
    bool draftShown = false, productionHidden = false, productionPages = false;
    Run(settings, [&](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ControlDraftRollup)));
        ASSERT_NE(settings.productionRollup, nullptr);
        productionPages = settings.productionRollup->GetNumPanels() >= 1;
        Click(dialog, ControlUseDraft);
        draftShown = IsWindowVisible(GetDlgItem(dialog, ControlDraftRollup));
        productionHidden = !IsWindowVisible(GetDlgItem(dialog, ControlProductionRollup));
        // A second click on the radio already chosen must not toggle back to production; useDraft
        // is checked after the run.
        Click(dialog, ControlUseDraft);
        Click(dialog, ControlCancel);
    });
    EXPECT_TRUE(productionPages) << "the parameters page and the renderer's";
    EXPECT_TRUE(draftShown);
    EXPECT_TRUE(productionHidden);
    EXPECT_EQ(settings.useDraft, 1);
    EXPECT_EQ(settings.productionRollup, nullptr) << "released with the dialog";
    EXPECT_EQ(settings.production.paramMap, nullptr);
}

TEST_F(RenderSettings, CancelDiscardsTheRenderersPagesAndAcceptAppliesThem) {
    Camera("Cam", 1.0f, 0);
    auto* production = static_cast<ZBufferRenderer*>(ip->GetProductionRenderer());
    ASSERT_TRUE(production->Lit());
    // Cancel comes first on purpose: it must leave the renderer lit, which gives the Accept pass
    // the same starting state. Accept then has to turn the lights off.
    for (int button : {ControlCancel, ControlAccept}) {
        GvOxRenderSettings settings(ip);
        Run(settings, [&](HWND dialog) {
            ASSERT_EQ(settings.productionRollup->GetNumPanels(), 2) << "the parameters page and the renderer's";
            HWND lights = GetDlgItem(settings.productionRollup->GetPanelDlg(1), 1001);
            ASSERT_NE(lights, nullptr);
            // BM_CLICK toggles the check box and makes it notify its page, as a user's click does;
            // the Click helper would leave the mark unchanged.
            SendMessage(lights, BM_CLICK, 0, 0);
            Click(dialog, button);
        });
        EXPECT_EQ(production->Lit(), button == ControlCancel) << button;
    }
    // The renderer belongs to the host and outlives this test, so its lights are switched back on.
    production->SetLit(true);
}

// Expected places are measured from the client rectangle actually found, not from 500 by 400,
// which is the outer size. For a client height of 400, Cancel would start at 370 and the rollup
// would run from 7 to 359, its height being 352.
TEST_F(RenderSettings, ResizingPlacesTheControlsFromTheBottomRightAndKeepsTheWidth) {
    Camera("Cam", 1.0f, 0);
    GvOxRenderSettings settings(ip);
    RECT client{}, cancel{}, draftRadio{}, rollup{};
    Run(settings, [&](HWND dialog) {
        SetWindowPos(dialog, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
        SendMessage(dialog, WM_SIZE, 0, MAKELPARAM(500, 400));
        GetClientRect(dialog, &client);
        auto place = [dialog](int id, RECT& rect) {
            GetWindowRect(GetDlgItem(dialog, id), &rect);
            // A RECT is laid out as two points, top left and bottom right, so each half can be
            // converted from screen to client coordinates.
            auto* corners = reinterpret_cast<POINT*>(&rect);
            ScreenToClient(dialog, &corners[0]);
            ScreenToClient(dialog, &corners[1]);
        };
        place(ControlCancel, cancel);
        place(ControlUseDraft, draftRadio);
        place(ControlProductionRollup, rollup);
        RECT window{};
        GetWindowRect(dialog, &window);
        for (UINT message : {UINT(WM_SIZING), UINT(WM_MOVING)}) {
            // Both messages pass a rectangle the dialog may alter. This one is 87 wider than the
            // window (90 on the right less 3 on the left) and 40 taller; the handler has to take
            // back the width and leave the bottom edge alone.
            RECT dragged{window.left + 3, window.top, window.right + 90, window.bottom + 40};
            SendMessage(dialog, message, 0, reinterpret_cast<LPARAM>(&dragged));
            EXPECT_EQ(dragged.right - dragged.left, window.right - window.left) << "the width stays";
            EXPECT_EQ(dragged.bottom, window.bottom + 40) << "the height may change";
        }
        Click(dialog, ControlCancel);
    });
    EXPECT_EQ(cancel.left, client.right - 60);
    EXPECT_EQ(cancel.top, client.bottom - 30);
    EXPECT_EQ(draftRadio.left, 11);
    EXPECT_EQ(draftRadio.top, client.bottom - 18);
    EXPECT_EQ(rollup.top, 7);
    EXPECT_EQ(rollup.bottom - rollup.top, client.bottom - 48);
}

TEST_F(RenderSettings, ADialogWithoutItsRollupControlsEndsAsCancelled) {
    Camera("Cam", 1.0f, 0);
    GvOxRenderSettings settings(ip);
    // The test program's own dialog 3047 lacks the rollups.
    ResourceModule = GetModuleHandle(nullptr);
    int driven = 0;
    // Set directly instead of through Run, to count every dialog that reaches the driver; the
    // dialog must end during its own initialisation, before that.
    headless::SetDialogDriver([&](HWND) { ++driven; });
    EXPECT_EQ(settings.RunSettingsDialog(), ControlCancel);
    // Put back before the checks, so the fixture's module is in place again whatever they find.
    ResourceModule = resources;
    EXPECT_EQ(driven, 0) << "it ended while it was made";
    EXPECT_EQ(settings.productionAdapter, nullptr);
    EXPECT_EQ(settings.production.paramMap, nullptr);
}

// The range is set to 320 and 640 in every row, so types 0 and 1 must ignore it: type 0 gives the
// current time twice, type 1 the animation range. For type 3 the list is unsorted: "9,2-4" has 2
// as its lowest frame and 9 as its highest, so 320 to 1440.
TEST_F(RenderSettings, TheJobTakesTheActiveSideTheCameraAndItsFramesRange) {
    INode* node = Camera("Cam", 1.0f, 0);
    ip->SetTime(480);
    ip->SetAnimRange(Interval(160, 1600));
    struct Row {
        int useDraft;
        int timeType;
        const char* frameList;
        int start;
        int end;
    };
    const Row rows[] = {
        {0, 0, "", 480, 480},
        {1, 1, "", 160, 1600},
        {0, 2, "", 320, 640},
        {1, 3, "9,2-4", 320, 1440},
    };
    for (const Row& row : rows) {
        GvOxRenderSettings settings(ip);
        settings.camera = node;
        settings.useDraft = row.useDraft;
        GvOxRenderJob& side = row.useDraft ? settings.draft.job : settings.production.job;
        side.timeType = row.timeType;
        side.rangeStart = 320;
        side.rangeEnd = 640;
        side.frameList = row.frameList;
        side.width = 2048;
        // The job starts with renderer choice 1, so the draft rows, which expect 0, prove that
        // BuildRenderJob overwrites it.
        GvOxRenderJob job(ip, 1);
        settings.BuildRenderJob(job);
        EXPECT_EQ(job.camera, node);
        EXPECT_EQ(job.rendererChoice, row.useDraft ? 0 : 1);
        EXPECT_EQ(job.width, 2048);
        EXPECT_EQ(job.rangeStart, row.start) << row.timeType;
        EXPECT_EQ(job.rangeEnd, row.end) << row.timeType;
    }
    // The host's time outlasts the settings objects, so it goes back to 0.
    ip->SetTime(0);
}

}  // namespace
