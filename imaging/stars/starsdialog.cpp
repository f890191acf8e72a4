// The starfield's control dialog: seven spinners bound to their edits, the scale, source and
// compositing radio buttons, the motion blur check box, the database file name and the scene's
// cameras.
#include <cstring>
#include <string>

#include "cameranodes.h"
#include "centerwindow.h"
#include "custcont.h"
#include "interface.h"
#include "kit/moduleinstance.h"
#include "resource.h"
#include "starsfilter.h"

namespace {

// These values index spinnerRows, the dialog state's spinners and the value and field lists built
// later, so a new entry must go into the same place in each. SpinnerCount stays last to give the
// array sizes.
enum Spinner { Dimmest, Brightest, Size, Amount, Dimming, Seed, Count, SpinnerCount };

// Limits are floats in every row; the largest, 1000000, is still exact in a float, so the cast
// back to int loses nothing.
struct SpinnerRow {
    int spinner;
    int edit;
    float low;
    float high;
    bool whole;
};

const SpinnerRow spinnerRows[SpinnerCount] = {
    {IDC_DIMMEST_SPIN, IDC_DIMMEST_EDIT, 0, 255, true},
    {IDC_BRIGHTEST_SPIN, IDC_BRIGHTEST_EDIT, 0, 255, true},
    {IDC_SIZE_SPIN, IDC_SIZE_EDIT, 0.001f, 100, false},
    {IDC_AMOUNT_SPIN, IDC_AMOUNT_EDIT, 0, 100, true},
    {IDC_DIMMING_SPIN, IDC_DIMMING_EDIT, 0, 100, true},
    {IDC_SEED_SPIN, IDC_SEED_EDIT, 0, 99999, true},
    {IDC_COUNT_SPIN, IDC_COUNT_EDIT, 1, 1000000, true},
};

// Lives from WM_INITDIALOG to WM_DESTROY. It holds the spinner interfaces until they are released
// there, but only borrows the settings, which belong to the filter.
struct DialogState {
    StarsConfig* config;
    ISpinnerControl* spinners[SpinnerCount];
};

// Whole-number rows pass their limits and value as int and link the edit as an integer field; the
// size row uses floats and a scale of 0.1. A null spinner is handed back, so callers must test for
// it.
ISpinnerControl* BindSpinner(HWND dialog, const SpinnerRow& row, float value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, row.spinner));
    if (spinner) {
        if (row.whole) {
            spinner->SetLimits(static_cast<int>(row.low), static_cast<int>(row.high), FALSE);
        } else {
            spinner->SetLimits(row.low, row.high, FALSE);
        }
        spinner->SetScale(row.whole ? 1.0f : 0.1f);
        spinner->LinkToEdit(GetDlgItem(dialog, row.edit),
                            row.whole ? EDITTYPE_INT : EDITTYPE_FLOAT);
        if (row.whole) {
            spinner->SetValue(static_cast<int>(value), FALSE);
        } else {
            spinner->SetValue(value, FALSE);
        }
    }
    return spinner;
}

// Seed and count serve random stars, the file name the database, so one side is enabled while the
// other is not. The choice is read from the settings and not from the buttons, so callers must
// store it first.
void EnableSeedControls(HWND dialog, const DialogState& state)
{
    const bool random = state.config->database == 0;
    for (ISpinnerControl* spinner : {state.spinners[Seed], state.spinners[Count]}) {
        if (spinner) {
            spinner->Enable(random ? 1 : 0);
        }
    }
    EnableWindow(GetDlgItem(dialog, IDC_DATABASE_NAME), random ? FALSE : TRUE);
}

// The scene's cameras, the one the settings name selected (the first when none is).
void FillCameraList(HWND dialog, const StarsConfig& config)
{
    HWND list = GetDlgItem(dialog, IDC_CAMERA);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    Interface* ip = GetCOREInterface();
    INode* root = ip->RootNode();
    // The names are copied as strings, so the list stays valid after the root is released on the
    // next line.
    const std::vector<std::string> names = CameraNames(root);
    ip->ReleaseTempNode(root);
    int selected = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
        if (names[i] == config.camera && selected == 0) {
            selected = static_cast<int>(i);
        }
    }
    // With no cameras nothing is selected, and TakeCamera then leaves the stored name as it is.
    if (!names.empty()) {
        SendMessage(list, CB_SETCURSEL, selected, 0);
    }
}

// The selected camera's name into the settings, when one is selected.
void TakeCamera(HWND dialog, StarsConfig& config)
{
    HWND list = GetDlgItem(dialog, IDC_CAMERA);
    const LRESULT index = SendMessage(list, CB_GETCURSEL, 0, 0);
    // The reported length leaves out the terminator, so a name of 255 characters fits the 256-byte
    // field and one of 256 is refused, leaving the old name in place.
    if (index == CB_ERR ||
        SendMessage(list, CB_GETLBTEXTLEN, index, 0) >= LRESULT(sizeof(config.camera))) {
        return;
    }
    SendMessage(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(config.camera));
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void ReadBack(HWND dialog, const DialogState& state)
{
    StarsConfig& config = *state.config;
    config.logarithmic = Checked(dialog, IDC_LINEAR) ? 0 : 1;
    config.database = Checked(dialog, IDC_RANDOM) ? 0 : 1;
    config.foreground = Checked(dialog, IDC_BACKGROUND) ? 0 : 1;
    config.motionBlur = Checked(dialog, IDC_MOTION_BLUR) ? 1 : 0;
    // Listed in the order of Spinner; the null stands at Size, the one float, and sends the loop
    // to its other branch.
    int32_t* const whole[SpinnerCount] = {&config.dimmest,    &config.brightest, nullptr,
                                          &config.blurAmount, &config.dimming,   &config.seed,
                                          &config.count};
    for (int i = 0; i < SpinnerCount; ++i) {
        // Without its spinner a setting keeps the value it had.
        if (!state.spinners[i]) {
            continue;
        }
        if (whole[i]) {
            *whole[i] = state.spinners[i]->GetIVal();
        } else {
            config.size = state.spinners[i]->GetFVal();
        }
    }
    GetDlgItemText(dialog, IDC_DATABASE_NAME, config.databaseName, sizeof(config.databaseName));
    TakeCamera(dialog, config);
    // Runs last so that the values just read from the controls are brought into range.
    BoundStarsConfig(config);
}

}  // namespace

INT_PTR CALLBACK StarsFilter::ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        // The dialog must be created with the filter as its parameter. The filter's settings are
        // edited in place: the star source and camera as soon as they change, the rest on OK.
        StarsConfig& config = reinterpret_cast<StarsFilter*>(lParam)->config;
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        FillCameraList(dialog, config);
        CheckRadioButton(dialog, IDC_LINEAR, IDC_LOGARITHMIC,
                         config.logarithmic ? IDC_LOGARITHMIC : IDC_LINEAR);
        CheckRadioButton(dialog, IDC_RANDOM, IDC_CUSTOM, config.database ? IDC_CUSTOM : IDC_RANDOM);
        CheckRadioButton(dialog, IDC_BACKGROUND, IDC_FOREGROUND,
                         config.foreground ? IDC_FOREGROUND : IDC_BACKGROUND);
        CheckDlgButton(dialog, IDC_MOTION_BLUR, config.motionBlur ? BST_CHECKED : BST_UNCHECKED);
        const float values[SpinnerCount] = {static_cast<float>(config.dimmest),
                                            static_cast<float>(config.brightest),
                                            config.size,
                                            static_cast<float>(config.blurAmount),
                                            static_cast<float>(config.dimming),
                                            static_cast<float>(config.seed),
                                            static_cast<float>(config.count)};
        state = new DialogState{&config, {}};
        for (int i = 0; i < SpinnerCount; ++i) {
            state->spinners[i] = BindSpinner(dialog, spinnerRows[i], values[i]);
        }
        SetDlgItemText(dialog, IDC_DATABASE_NAME, config.databaseName);
        // Stored once the spinners are in the state. Filling the controls above can already send
        // WM_COMMAND, which the null test below ignores.
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        EnableSeedControls(dialog, *state);
        return TRUE;
    }
    case WM_COMMAND:
        if (!state) {
            break;
        }
        switch (LOWORD(wParam)) {
        case IDC_RANDOM:
        case IDC_CUSTOM:
            state->config->database = Checked(dialog, IDC_RANDOM) ? 0 : 1;
            EnableSeedControls(dialog, *state);
            return TRUE;
        case IDC_CAMERA:
            // Other combo box notifications are taken as handled without touching the settings.
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                TakeCamera(dialog, *state->config);
            }
            return TRUE;
        case IDOK:
            ReadBack(dialog, *state);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (state) {
            // The interfaces are released before the state that lists them is freed, and the
            // pointer is cleared so that later messages find no state.
            for (ISpinnerControl* spinner : state->spinners) {
                ReleaseISpinner(spinner);
            }
            delete state;
        }
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    return FALSE;
}
