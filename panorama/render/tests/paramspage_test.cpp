/*
 * Drives a live settings page with the messages that clicks, spins and typing would send, then
 * compares the job's values with what the controls show. SetUp builds a fresh page in a rollup for
 * each test, and its dialog procedure works on the same params object that the test reads. A test
 * that writes a field of params directly has to call UpdateControl before the page shows it. Modal
 * dialogs are answered by a driver callback, which must be installed before the click that opens
 * them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <commctrl.h>
#include <headless.h>
#include <windows.h>

#include "ModuleHandles.h"
#include "SettingsResources.h"
#include "controldrivers.h"
#include "custcont.h"
#include "customcontrols.h"
#include "gvoxrendparams.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "panoramaparams.h"
#include "rollup.h"

namespace {

// One parameter set's page in a rollup control of its own, as the settings dialog shows it.
class ParamsPage : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
        ip->SetFrameRate(30);
        savedResources = ResourceModule;
        ResourceModule = resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        ASSERT_NE(resources, nullptr);
        InitCommonControls();
        InitCustomControls(resources);
        control = CreateWindowEx(0, "RollupWindow", "", WS_POPUP, 0, 0, 400, 700, nullptr, nullptr, nullptr, nullptr);
        rollup = GetIRollup(control);
        adapter = std::make_unique<GvOxRendParams>(ip, rollup);
        params = std::make_unique<GvOxPanoramaParams>(ip, 1);
        proc.params = params.get();
        IParamMap* map = params->CreatePage(adapter.get());
        ASSERT_NE(map, nullptr);
        map->SetDialogHandler(&proc);
        page = map->GetHWnd();
        ASSERT_NE(page, nullptr);
        headless::ClearFileDialogs();
    }
    void TearDown() override {
        // Drivers may capture a test's local variables by reference, and those are gone by now, so
        // the driver is dropped before anything else here runs.
        headless::SetDialogDriver(nullptr);
        params->DestroyPage();
        // Compared after DestroyPage, since up to then the page may rightly hold interfaces to its
        // controls. A difference means that some were fetched and not released.
        EXPECT_EQ(CustomControlsOutstanding(), outstanding) << "the page holds no custom control";
        ReleaseIRollup(rollup);
        DestroyWindow(control);
        standin::ResetScene(ip);
        ResourceModule = savedResources;
        FreeLibrary(resources);
    }
    // Gives -1 when the control has no spinner interface, so a missing control fails the
    // comparison with an expected size. The interface is released again to leave TearDown's count
    // as it was.
    int Spinner(int id) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
        const int value = spinner ? spinner->GetIVal() : -1;
        ReleaseISpinner(spinner);
        return value;
    }
    std::string Text(int id) {
        char text[512] = {};
        GetDlgItemText(page, id, text, sizeof text);
        return text;
    }
    std::string ButtonText(int id) {
        char text[64] = {};
        GetWindowText(GetDlgItem(page, id), text, sizeof text);
        return text;
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    // Shown by the page itself: the rollup that holds it is never on the screen.
    bool Shown(int id) { return (GetWindowLongPtr(GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Checked(int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
    // Sends the notification without pressing the button itself, so what changes on the page is
    // the handler's work. SendMessage returns only after the handler is done, including any modal
    // dialog it ran, so results can be checked on the next line.
    void Click(int id, WORD code = BN_CLICKED) {
        SendMessage(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }

    Interface* ip = nullptr;
    HMODULE resources = nullptr;
    HMODULE savedResources = nullptr;
    HWND control = nullptr;
    IRollupWindow* rollup = nullptr;
    std::unique_ptr<GvOxRendParams> adapter;
    std::unique_ptr<GvOxPanoramaParams> params;
    GvOxParamsPageProc proc;
    HWND page = nullptr;
    // Initialised when the fixture is constructed, which comes before SetUp, so it counts what was
    // outstanding before this page existed.
    int outstanding = CustomControlsOutstanding();
};

TEST_F(ParamsPage, OpensShowingTheValues) {
    EXPECT_TRUE(Checked(ControlTimeSingle));
    EXPECT_FALSE(Checked(ControlTimeRange));
    EXPECT_EQ(Spinner(ControlWidthSpin), 1024);
    EXPECT_EQ(Spinner(ControlHeightSpin), 512);
    EXPECT_EQ(ButtonText(ControlPresetFixed1), "512x256");
    EXPECT_EQ(ButtonText(ControlPresetCustom3), "3072x1536");
    EXPECT_EQ(Text(ControlFrameList), "1,3,5-12");
    EXPECT_EQ(Text(ControlSegmentText), "Active time segment: 0 to 100");
    EXPECT_EQ(Text(ControlLockedAspect), "2.00000");
    EXPECT_TRUE(Shown(ControlLockedAspect));
    EXPECT_FALSE(Shown(ControlAspectEdit));
    EXPECT_FALSE(Enabled(ControlNthEdit)) << "a single frame has no every-Nth";
    EXPECT_FALSE(Enabled(ControlSaveOutput)) << "no output name yet";
    EXPECT_FALSE(Enabled(ControlAlwaysOff));
    EXPECT_FALSE(Enabled(ControlSecondOutput));
    EXPECT_FALSE(Enabled(ControlFormatThird));
    EXPECT_EQ(SendDlgItemMessage(page, ControlQualityBar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendDlgItemMessage(page, ControlQualityBar, TBM_GETPOS, 0, 0), 75);
    // The second bar runs the other way: it shows 101 minus the quality, here 101 - 75 = 26.
    EXPECT_EQ(SendDlgItemMessage(page, ControlQualityBarReversed, TBM_GETPOS, 0, 0), 26);
    ICustButton* lock = GetICustButton(GetDlgItem(page, ControlLock));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetButtonKind(), CBT_CHECK);
    EXPECT_EQ(ImageList_GetImageCount(lock->GetImageList()), 2);
    EXPECT_TRUE(lock->IsPressed());
    ReleaseICustButton(lock);
}

TEST_F(ParamsPage, SpinnerChangesKeepTheOtherControlsInStep) {
    struct Row {
        const char* what;
        int spinner;
        float value;
        int width;
        int height;
    };
    // The rows run in order on one page, each from the size the last one left, with the aspect
    // locked at 2. 1002 drops to 1000, which halves to 500. Height 8000 asks for a width of 16000,
    // which is held at 10000, and the height is then taken back from the width as 5000.
    const Row rows[] = {
        {"width 1000 with the lock", ControlWidthSpin, 1000, 1000, 500},
        {"width 1002 truncates", ControlWidthSpin, 1002, 1000, 500},
        {"height 8000 is held by the width", ControlHeightSpin, 8000, 10000, 5000},
    };
    for (const Row& row : rows) {
        SimulateSpinnerChange(GetDlgItem(page, row.spinner), row.value);
        EXPECT_EQ(params->job.width, row.width) << row.what;
        EXPECT_EQ(Spinner(ControlWidthSpin), row.width) << row.what;
        EXPECT_EQ(Spinner(ControlHeightSpin), row.height) << row.what;
    }
    SimulateSpinnerChange(GetDlgItem(page, ControlEndSpin), 40);
    EXPECT_TRUE(Checked(ControlTimeRange)) << "a range edit chooses the range";
    EXPECT_TRUE(Enabled(ControlNthEdit));
    SimulateSpinnerChange(GetDlgItem(page, ControlStartSpin), 60);
    EXPECT_EQ(Spinner(ControlEndSpin), 60) << "the end follows a start past it";
    // A flag and not a count: five spinner changes have been made by now and it is still 1.
    EXPECT_EQ(params->changed, 1);
}

TEST_F(ParamsPage, PresetsTheLockAndTheSizeEditor) {
    params->lockAspect = 0;
    params->UpdateControl(ControlLock);
    Click(ControlPresetFixed3);
    EXPECT_EQ(params->job.width, 2048);
    EXPECT_EQ(Spinner(ControlHeightSpin), 1024);

    int sizeEditors = 0;
    // Stays installed over both clicks below, so the counter tells whether a click opened the
    // editor at all. The driver enters a width that is no multiple of 4, then a height, and
    // confirms.
    headless::SetDialogDriver([&](HWND dialog) {
        ++sizeEditors;
        EXPECT_EQ(headless::GetDialogTemplateId(dialog), DialogSizeEditor);
        SimulateSpinnerChange(GetDlgItem(dialog, ControlSizeWidthSpin), 1283);
        SendMessage(dialog, CC_SPINNER_CHANGE, MAKEWPARAM(ControlSizeWidthSpin, 0),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, ControlSizeWidthSpin)));
        SimulateSpinnerChange(GetDlgItem(dialog, ControlSizeHeightSpin), 640);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(ControlPresetFixed2, 8183);
    EXPECT_EQ(sizeEditors, 0) << "fixed presets are not edited";
    Click(ControlPresetCustom2, 8183);
    EXPECT_EQ(sizeEditors, 1);
    // The fixed presets come first, at indices 0 to 2, so the second custom one is index 4. 1283
    // comes back as 320 * 4 = 1280.
    EXPECT_EQ(params->presets[4][0], 1280) << "a multiple of 4";
    EXPECT_EQ(params->presets[4][1], 640);
    EXPECT_EQ(ButtonText(ControlPresetCustom2), "1280x640");

    headless::SetDialogDriver([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    Click(ControlPresetCustom1, 8183);
    EXPECT_EQ(params->presets[3][0], 768) << "cancel keeps the preset";

    // Locking keeps the current aspect. 2048 by 1024 and 1280 by 640 are both two to one, so it
    // reads 2.00000, and the spinner gives way to the static text.
    Click(ControlLock);
    EXPECT_EQ(params->lockAspect, 1);
    EXPECT_EQ(Text(ControlLockedAspect), "2.00000");
    EXPECT_FALSE(Shown(ControlAspectSpin));
}

TEST_F(ParamsPage, SaveOutputAndFormatGovernTheJpegControls) {
    params->job.outputName = "C:\\out\\pano.hlgv";
    params->UpdateControl(ControlSaveOutput);
    EXPECT_TRUE(Enabled(ControlSaveOutput));
    // Parameter 14 turns saving on and 15 chooses the format, where 1 is JPEG. The quality
    // controls are enabled once both are set.
    params->SetIntValue(14, 0, 1);
    params->SetIntValue(15, 0, 1);
    EXPECT_TRUE(Enabled(ControlQualityBar));
    EXPECT_TRUE(Enabled(ControlJpegFirst));
    // The id only says what to refresh. The choice still comes from the job, so asking for the BMP
    // button leaves JPEG checked.
    params->UpdateControl(ControlFormatBmp);
    EXPECT_TRUE(Checked(ControlFormatJpeg));
    params->SetIntValue(14, 0, 0);
    EXPECT_EQ(params->job.format, 0) << "no output forces BMP";
    EXPECT_TRUE(Checked(ControlFormatBmp));
    EXPECT_FALSE(Enabled(ControlFormatJpeg));
    EXPECT_FALSE(Enabled(ControlQualityBar));
    EXPECT_FALSE(Enabled(ControlQualityEdit));
}

TEST_F(ParamsPage, TheQualityTrackBarsSetTheQuality) {
    params->SetIntValue(14, 0, 1);
    params->SetIntValue(15, 0, 1);
    ASSERT_TRUE(headless::DragTrackBar(GetDlgItem(page, ControlQualityBar), 90));
    EXPECT_EQ(params->job.quality, 90);
    EXPECT_EQ(Spinner(ControlQualitySpin), 90);
    // Position 91 on the reversed bar means 101 - 91 = 10.
    ASSERT_TRUE(headless::DragTrackBar(GetDlgItem(page, ControlQualityBarReversed), 91));
    EXPECT_EQ(params->job.quality, 10);
}

TEST_F(ParamsPage, TheFrameListEditStoresWhatIsTyped) {
    HWND edit = GetDlgItem(page, ControlFrameList);
    SetWindowText(edit, "");
    // Sent one key at a time, so the edit can act on each: the x and the closing space do not
    // reach the stored list. The cast keeps a negative char from being sign-extended in WPARAM.
    for (char c : std::string("2,x4-9 ")) SendMessage(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
    EXPECT_STREQ(params->job.frameList.Text(), "2,4-9");
    EXPECT_EQ(params->changed, 1);
}

TEST_F(ParamsPage, BrowseChoosesTheOutputAndTheNameIsFittedToItsStatic) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a literal.
    char pattern[] = "/tmp/paramspageXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string longName = folder + "\\" + std::string(120, 'p') + "-end.hlgv";
    headless::SetDialogDriver([&](HWND dialog) {
        SetDlgItemText(dialog, headless::FileDialogNameEdit, longName.c_str());
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(ControlBrowse);
    auto dialogs = headless::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Panorama output file");
    EXPECT_EQ(dialogs[0].filter, "Panoramas (*.hlgv)|*.hlgv|All files (*.*)|*.*");
    EXPECT_EQ(dialogs[0].initialName, "panorama.hlgv");
    EXPECT_EQ(dialogs[0].defaultExtension, "hlgv");
    EXPECT_STREQ(params->job.outputName.Text(), longName.c_str());
    EXPECT_EQ(params->job.saveOutput, 1);
    EXPECT_TRUE(Checked(ControlSaveOutput));
    EXPECT_EQ(params->changed, 1);

    const std::string shown = Text(ControlOutputName);
    EXPECT_EQ(shown.substr(0, 3), "...") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 9), "-end.hlgv");
    HWND name = GetDlgItem(page, ControlOutputName);
    RECT client{};
    GetClientRect(name, &client);
    HDC dc = GetDC(name);
    SIZE size{};
    GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &size);
    ReleaseDC(name, dc);
    EXPECT_LE(size.cx, client.right);

    // A second browse starts in the output's folder with its file name.
    headless::SetDialogDriver(nullptr);
    // With no driver the dialog ends as cancelled. It is still recorded, after the first one,
    // because the list was last cleared in SetUp.
    Click(ControlBrowse);
    dialogs = headless::FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].initialFolder, folder);
    EXPECT_EQ(dialogs[1].initialName, std::string(120, 'p') + "-end.hlgv");
    EXPECT_STREQ(params->job.outputName.Text(), longName.c_str()) << "cancelled: unchanged";
    std::filesystem::remove_all(folder);
}

TEST_F(ParamsPage, AnOutputNameLongerThanAPathStaysInsideTheBrowseBuffer) {
    // The name is longer than MAX_PATH, 260, yet the job keeps it whole. The copy handed to the
    // dialog is cut: the folder is split off, and 259 letters plus the terminator fill the buffer,
    // which loses the extension.
    const std::string tooLong = "C:\\out\\" + std::string(400, 'n') + ".hlgv";
    params->job.outputName = tooLong.c_str();
    params->UpdateControl(ControlOutputName);
    Click(ControlBrowse);
    const auto dialogs = headless::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initialName, std::string(MAX_PATH - 1, 'n')) << "cut to the buffer";
    EXPECT_STREQ(params->job.outputName.Text(), tooLong.c_str());
    EXPECT_FALSE(Text(ControlOutputName).empty());
}

}  // namespace
