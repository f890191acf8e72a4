/*
 * Drives the export options dialog and its two sub-dialogs without a screen and checks where the
 * choices end up: in the controls, in the exporter's fields and in the option texts stored on the
 * scene. A test usually hands Export a callback that works on the open dialog; anything it wants
 * to compare later must be copied out there, as Read does into a DialogState. The tests of the
 * sub-dialogs install the dialog driver themselves, because the same driver is entered again for
 * each dialog that opens. Stored options are read back as text through GetExportOption, so numbers
 * and switches appear as "3" or "yes".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmapmanager.h"
#include "classids.h"
#include "custcont.h"
#include "exportfixture.h"
#include "exportoptions.h"
#include "headless.h"
#include "interfacecontrols.h"
#include "resource.h"
#include "scenefile.h"

namespace {

// A copy of what the dialog showed, held as plain values so that the expectations can run after
// the window has closed. The pairs join a control id to its state.
struct DialogState {
    std::vector<std::pair<int, bool>> checks;
    std::vector<std::pair<int, bool>> enabled;
    std::string language, precision, polygons, camera, prefix, morphRate;
};

// An empty selection gives "(none)", which a test can tell from an entry with an empty text.
// CB_GETLBTEXT is not told the size of the buffer, so a list entry must fit in 300 bytes with its
// terminator.
std::string ListText(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    LRESULT sel = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return "(none)";
    char text[300] = {};
    SendMessage(list, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
    return text;
}

// GetDlgItemText is given the size, so a longer text is cut to 299 characters instead of
// overrunning.
std::string EditText(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

DialogState Read(HWND dialog) {
    DialogState s;
    const int checks[] = {
        IDC_NORMALS,       IDC_INDENT,        IDC_FIELDS,     IDC_USE_PREFIX,       IDC_MORPH_FORMS,
        IDC_EXPORT_HIDDEN, IDC_SHOW_PROGRESS, IDC_PRIMITIVES, IDC_COLOR_PER_VERTEX, IDC_VERTEX_COLORS_HOST};
    // Only the ids in this array can be asked for later through Checked, and only those in the
    // next one through Enabled.
    for (int id : checks) s.checks.push_back({id, IsDlgButtonChecked(dialog, id) == BST_CHECKED});
    const int enables[] = {IDC_FIELDS, IDC_MORPH_RATE_EDIT, IDC_VERTEX_COLORS_HOST, IDC_VERTEX_COLORS_CALC};
    for (int id : enables) s.enabled.push_back({id, IsWindowEnabled(GetDlgItem(dialog, id)) != 0});
    s.language = ListText(dialog, IDC_LANGUAGE);
    s.precision = ListText(dialog, IDC_PRECISION);
    s.polygons = ListText(dialog, IDC_POLYGON_TYPE);
    s.camera = ListText(dialog, IDC_CAMERA_LIST);
    s.prefix = EditText(dialog, IDC_TEXT_1);
    s.morphRate = EditText(dialog, IDC_MORPH_RATE_EDIT);
    return s;
}

// An id that Read did not record also gives false. Add a new control to the array in Read first,
// or an EXPECT_FALSE on it passes without having looked at anything.
bool Checked(const DialogState& s, int id) {
    for (auto& c : s.checks)
        if (c.first == id) return c.second;
    return false;
}

bool Enabled(const DialogState& s, int id) {
    for (auto& c : s.enabled)
        if (c.first == id) return c.second;
    return false;
}

}  // namespace

using ExportOptions = ExportTest;

TEST_F(ExportOptions, ANewSceneShowsTheDefaults) {
    Add(new TestCamera(), "CamA");
    Add(new TestCamera(), "CamB");
    DialogState s;
    // The last argument ends the dialog with Cancel, so this run only looks at the controls; the
    // checks at the end of the test depend on that.
    Export([&](HWND d) { s = Read(d); }, nullptr, "", true);
    EXPECT_EQ(s.language, "DUDU");
    EXPECT_EQ(s.precision, "4");
    EXPECT_EQ(s.polygons, "Triangles");
    EXPECT_EQ(s.prefix, "../maps");
    EXPECT_EQ(s.morphRate, "3");
    // No camera was chosen or stored, so the first one added is preselected.
    EXPECT_EQ(s.camera, "CamA");
    const std::pair<int, bool> expected[] = {
        {IDC_NORMALS, false},           {IDC_INDENT, true},       {IDC_FIELDS, true},
        {IDC_USE_PREFIX, true},         {IDC_MORPH_FORMS, false}, {IDC_EXPORT_HIDDEN, false},
        {IDC_SHOW_PROGRESS, true},      {IDC_PRIMITIVES, true},   {IDC_COLOR_PER_VERTEX, false},
        {IDC_VERTEX_COLORS_HOST, true},
    };
    // The control id is streamed out, since the loop would otherwise not say which control failed.
    for (auto& e : expected) EXPECT_EQ(Checked(s, e.first), e.second) << e.first;
    EXPECT_TRUE(Enabled(s, IDC_FIELDS));
    EXPECT_FALSE(Enabled(s, IDC_MORPH_RATE_EDIT));
    EXPECT_FALSE(Enabled(s, IDC_VERTEX_COLORS_CALC));
    // Cancel stores nothing.
    EXPECT_EQ(ip->SceneDataObject()->AppData().Count(), 0);
    EXPECT_EQ(ip->IsSaveRequired(), 0);
}

TEST_F(ExportOptions, TheSelectedCameraIsTheInitialView) {
    Add(new TestCamera(), "CamA");
    INode* camB = Add(new TestCamera(), "CamB");
    Export([&](HWND d) { SelectItem(d, IDC_CAMERA_LIST, "CamB"); });
    // The exporter receives the node itself while the scene keeps only its name, so both sides of
    // the choice are checked.
    EXPECT_EQ(exporter->initialViewCamera, camB);
    char buffer[kOptionBuffer];
    EXPECT_STREQ(GetExportOption(ip, OptInitialView, "", buffer), "CamB");
}

TEST_F(ExportOptions, ConfirmedOptionsReachTheExporterAndSurviveTheSceneFile) {
    Export([&](HWND d) {
        SetCheck(d, IDC_SHOW_PROGRESS, false);
        SetCheck(d, IDC_NORMALS, true);
        SetCheck(d, IDC_INDENT, false);
        SetCheck(d, IDC_EXPORT_HIDDEN, true);
        SetCheck(d, IDC_MORPH_FORMS, true);
        SetCheck(d, IDC_COLOR_PER_VERTEX, true);
        // The button is clicked rather than set, so the dialog gets the notification a user's
        // click would send. The host button is expected to be off afterwards.
        SendMessage(GetDlgItem(d, IDC_VERTEX_COLORS_CALC), BM_CLICK, 0, 0);
        SelectItem(d, IDC_LANGUAGE, "VRML 1.0");
        SelectItem(d, IDC_PRECISION, "6");
        SelectItem(d, IDC_POLYGON_TYPE, "Ngons");
        // The quotes inside the prefix must come through the dialog, the exporter and the saved
        // scene unchanged, without escaping.
        SetDlgItemText(d, IDC_TEXT_1, "http://maps/\"x\"");
        ISpinnerControl* spin = GetISpinner(GetDlgItem(d, IDC_MORPH_RATE_SPIN));
        // TRUE asks the spinner to notify the dialog of the new value. The control got from
        // GetISpinner has to be given back with ReleaseISpinner.
        spin->SetValue(12, TRUE);
        ReleaseISpinner(spin);
    });
    EXPECT_EQ(exporter->genNormals, 1);
    EXPECT_EQ(exporter->indentOutput, 0);
    EXPECT_EQ(exporter->exportHidden, 1);
    EXPECT_EQ(exporter->showProgress, 0);
    EXPECT_EQ(exporter->vrml10Only, 1);
    EXPECT_EQ(exporter->precision, 6);
    // The list texts reach the exporter as numbers: "Ngons" arrives as 2, and "6" in the precision
    // list as 6.
    EXPECT_EQ(exporter->polygonType, 2);
    EXPECT_EQ(exporter->vertexColorsFromHost, 0);
    EXPECT_EQ(exporter->colorPerVertex, 1);
    EXPECT_STREQ(exporter->urlPrefix, "http://maps/\"x\"");
    EXPECT_EQ(ip->IsSaveRequired(), 1);
    char buffer[kOptionBuffer];
    EXPECT_STREQ(GetExportOption(ip, OptUpAxis, "", buffer), "Y");
    EXPECT_STREQ(GetExportOption(ip, OptLanguage, "", buffer), "VRML 1.0");
    AppDataChunk* chunk =
        ip->SceneDataObject()->GetAppDataChunk(DuduExportClassID, SceneExportSuperClass, OptPrecision);
    ASSERT_NE(chunk, nullptr);
    // The stored chunk counts the terminator: "6" takes two bytes, and the memcmp below compares
    // both.
    EXPECT_EQ(chunk->length, 2u);
    EXPECT_EQ(std::memcmp(chunk->data, "6", 2), 0);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    // Clearing the scene between saving and loading, and checking that no chunk is left, shows
    // that the values read below come from the bytes and not from what was there before.
    standin::ResetScene(ip);
    EXPECT_EQ(ip->SceneDataObject()->AppData().Count(), 0);
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    DialogState s;
    Export([&](HWND d) { s = Read(d); }, nullptr, "", true);
    EXPECT_EQ(s.language, "VRML 1.0");
    EXPECT_EQ(s.precision, "6");
    EXPECT_EQ(s.polygons, "Ngons");
    EXPECT_EQ(s.prefix, "http://maps/\"x\"");
    EXPECT_EQ(s.morphRate, "12");
    EXPECT_TRUE(Checked(s, IDC_NORMALS));
    EXPECT_FALSE(Checked(s, IDC_INDENT));
    // VRML 1.0 was chosen, so the fields box is disabled, yet it keeps its check mark.
    EXPECT_TRUE(Checked(s, IDC_FIELDS));
    EXPECT_FALSE(Enabled(s, IDC_FIELDS));
    EXPECT_TRUE(Enabled(s, IDC_MORPH_RATE_EDIT));
    EXPECT_FALSE(Checked(s, IDC_VERTEX_COLORS_HOST));
}

TEST_F(ExportOptions, ConfirmingMarksTheSceneModifiedEvenWithoutChanges) {
    Export();
    EXPECT_EQ(ip->IsSaveRequired(), 1);
    char buffer[kOptionBuffer];
    // Confirming writes the untouched defaults too, so a scene that had no options now holds "yes"
    // and "3" as texts.
    EXPECT_STREQ(GetExportOption(ip, OptIndent, "", buffer), "yes");
    EXPECT_STREQ(GetExportOption(ip, OptMorphRate, "", buffer), "3");
}

TEST_F(ExportOptions, SwitchingToVrml10DisablesFieldsButKeepsItsCheck) {
    // Starts as true, the opposite of what is expected, so the test fails if the callback is not
    // run. The state is read inside the callback because the window exists only while the dialog
    // is open.
    bool enabled = true;
    Export([&](HWND d) {
        SelectItem(d, IDC_LANGUAGE, "VRML 1.0");
        enabled = IsWindowEnabled(GetDlgItem(d, IDC_FIELDS)) != 0;
    });
    EXPECT_FALSE(enabled);
    char buffer[kOptionBuffer];
    EXPECT_STREQ(GetExportOption(ip, OptFields, "", buffer), "yes");
    EXPECT_EQ(exporter->writeFieldDecls, 1);
}

TEST_F(ExportOptions, AStoredCameraThatIsGoneLeavesNoInitialView) {
    Add(new TestCamera(), "CamA");
    // The stored name matches no node. Although CamA is there, the dialog must not fall back to it
    // as it does in a new scene.
    SetExportOption(ip, OptInitialView, "Vanished");
    std::string camera;
    Export([&](HWND d) { camera = ListText(d, IDC_CAMERA_LIST); });
    EXPECT_EQ(camera, "(none)");
    EXPECT_EQ(exporter->initialViewCamera, nullptr);
    char buffer[kOptionBuffer];
    // Confirming with nothing selected in the list leaves the stored name alone instead of
    // emptying it.
    EXPECT_STREQ(GetExportOption(ip, OptInitialView, "", buffer), "Vanished");
}

TEST_F(ExportOptions, StoredTextsAreBoundedAndNeedNoTerminator) {
    // The block is handed over with the chunk and is not freed here. Its 400 bytes hold no
    // terminator, so the read must stop by itself: 259 characters come back, followed by a
    // terminator of its own.
    char* block = static_cast<char*>(std::malloc(400));
    std::memset(block, 'p', 400);
    ip->SceneDataObject()->AddAppDataChunk(DuduExportClassID, SceneExportSuperClass, OptPrefix, 400, block);
    char buffer[kOptionBuffer];
    EXPECT_EQ(std::string(GetExportOption(ip, OptPrefix, "", buffer)), std::string(259, 'p'));
    char* shortBlock = static_cast<char*>(std::malloc(2));
    std::memcpy(shortBlock, "ab", 2);
    // This chunk has the same ids as the one before, and the read must now find it: "ab" and not a
    // row of p's. With no terminator in the block, the end can only come from the length of 2.
    ip->SceneDataObject()->AddAppDataChunk(DuduExportClassID, SceneExportSuperClass, OptPrefix, 2, shortBlock);
    EXPECT_STREQ(GetExportOption(ip, OptPrefix, "", buffer), "ab");
    SetExportOption(ip, OptWorldInfo, std::string(500, 'i').c_str());
    EXPECT_EQ(std::string(GetExportOption(ip, OptWorldInfo, "", buffer)), std::string(259, 'i'));
    // Nothing was stored under this option, so the caller's default comes back.
    EXPECT_STREQ(GetExportOption(ip, OptWorldTitle, "untitled", buffer), "untitled");
}

TEST_F(ExportOptions, WorldInfoDialogStoresTitleAndInfo) {
    headless::SetDialogDriver(nullptr);
    exporter = std::make_unique<DUDUExport>();
    // Counts the dialogs in the order they open, not how deeply they are nested: 0 is the options
    // dialog, 1 the first world info dialog and 2 the second. The first two sends below enter this
    // driver again, so the level is kept in a local of each call.
    int depth = 0;
    headless::SetDialogDriver([&](HWND d) {
        int level = depth++;
        if (level == 0) {
            SendMessage(d, WM_COMMAND, IDC_WORLD_INFO, 0);
            SendMessage(d, WM_COMMAND, IDC_WORLD_INFO, 0);
            // The options dialog itself is cancelled, yet the title and info must stay: the world
            // info dialog stores them on its own OK.
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        } else if (level == 1) {
            SetDlgItemText(d, IDC_TEXT_1, "My World");
            SetDlgItemText(d, IDC_TEXT_2, "About it");
            SendMessage(d, WM_COMMAND, IDOK, 0);
        } else {
            // Typed and then cancelled, so this text must not replace "My World".
            SetDlgItemText(d, IDC_TEXT_1, "Not kept");
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        }
    });
    exporter->DoExport(file.c_str(), nullptr, ip, FALSE);
    headless::SetDialogDriver(nullptr);
    char buffer[kOptionBuffer];
    EXPECT_STREQ(GetExportOption(ip, OptWorldTitle, "", buffer), "My World");
    EXPECT_STREQ(GetExportOption(ip, OptWorldInfo, "", buffer), "About it");
}

TEST_F(ExportOptions, SamplingDialogKeepsItsChoicesAndRates) {
    headless::SetDialogDriver(nullptr);
    exporter = std::make_unique<DUDUExport>();
    int depth = 0;
    // Both flags start as the opposite of what is expected, so a dialog that did not open cannot
    // pass by accident.
    bool rateEnabled = true, morphEnabled = false;
    int shownRate = 0, morphShown = 0;
    headless::SetDialogDriver([&](HWND d) {
        int level = depth++;
        if (level == 0) {
            SendMessage(d, WM_COMMAND, IDC_SAMPLING, 0);
            SendMessage(d, WM_COMMAND, IDC_SAMPLING, 0);
            // Read after both sampling dialogs have closed, so it shows whether the open options
            // dialog took over the rate of 7 stored by the first of them.
            ISpinnerControl* morph = GetISpinner(GetDlgItem(d, IDC_MORPH_RATE_SPIN));
            morphShown = morph->GetIVal();
            ReleaseISpinner(morph);
            SendMessage(d, WM_COMMAND, IDOK, 0);
        } else if (level == 1) {
            // A new scene: both custom, at 10 and 3.
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_SAMPLE_CUSTOM_1), BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_SAMPLE_CUSTOM_2), BST_CHECKED);
            ISpinnerControl* rate = GetISpinner(GetDlgItem(d, IDC_SAMPLE_RATE_SPIN_1));
            shownRate = rate->GetIVal();
            ISpinnerControl* morph = GetISpinner(GetDlgItem(d, IDC_SAMPLE_RATE_SPIN_2));
            // FALSE asks for no notification, so the dialog has to pick the 7 up from the spinner
            // itself.
            morph->SetValue(7, FALSE);
            SendMessage(GetDlgItem(d, IDC_SAMPLE_ONCE_1), BM_CLICK, 0, 0);
            rateEnabled = IsWindowEnabled(GetDlgItem(d, IDC_SAMPLE_RATE_EDIT_1)) != 0;
            morphEnabled = IsWindowEnabled(GetDlgItem(d, IDC_SAMPLE_RATE_EDIT_2)) != 0;
            ReleaseISpinner(rate);
            ReleaseISpinner(morph);
            SendMessage(d, WM_COMMAND, IDOK, 0);
        } else {
            // The choice goes back to custom but is cancelled, so "once" from the first dialog
            // must remain stored.
            SendMessage(GetDlgItem(d, IDC_SAMPLE_CUSTOM_1), BM_CLICK, 0, 0);
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        }
    });
    exporter->DoExport(file.c_str(), nullptr, ip, FALSE);
    headless::SetDialogDriver(nullptr);
    EXPECT_EQ(shownRate, 10);
    EXPECT_FALSE(rateEnabled);
    EXPECT_TRUE(morphEnabled);
    // The options dialog shows the morph rate the sampling dialog stored, and keeps it.
    EXPECT_EQ(morphShown, 7);
    char buffer[kOptionBuffer];
    EXPECT_STREQ(GetExportOption(ip, OptSampling1, "", buffer), "once");
    EXPECT_STREQ(GetExportOption(ip, OptSampling2, "", buffer), "custom");
    // The rate is stored although sampling once does not let it be edited, so it is still there
    // when custom is chosen again.
    EXPECT_STREQ(GetExportOption(ip, OptSamplingRate1, "", buffer), "10");
    EXPECT_STREQ(GetExportOption(ip, OptMorphRate, "", buffer), "7");
    EXPECT_EQ(exporter->sampleOnce1, 1);
    EXPECT_EQ(exporter->morphFormsPerSecond, 7);
}

TEST_F(ExportOptions, HelpOpensTheHelpFileInTheHostsHelpFolder) {
    TheManager->SetDir(APP_HELP_DIR, "C:\\orvex\\help");
    // The list of recorded help calls lives outside the test, so it is emptied for the count of
    // one below to hold.
    headless::ClearHelpCalls();
    Export([](HWND d) { SendMessage(d, WM_COMMAND, IDC_HELP_BUTTON, 0); }, nullptr, "", true);
    // Put back before the checks, because the ASSERT can leave the test early and the manager is
    // shared with other tests.
    TheManager->SetDir(APP_HELP_DIR, "");
    const std::vector<headless::HelpRecord> calls = headless::HelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "C:\\orvex\\help\\worldhelp.hlp");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTENTS));
}
