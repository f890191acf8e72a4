// The contrast filter's control dialog: the key and two spinners from -1 to 1.
#include "centerwindow.h"
#include "contrastfilter.h"
#include "custcont.h"
#include "kit/moduleinstance.h"
#include "resource.h"

namespace {

// Lives from WM_INITDIALOG to WM_DESTROY in the window's user data. It owns the two spinner
// interfaces but only points at the filter's config, which must outlive the dialog.
struct DialogState {
    ContrastConfig* config;
    ISpinnerControl* contrast;
    ISpinnerControl* brightness;
};

// The limits are the range that ReadConfigBlock also keeps. The spinner is null if the control
// yields none; otherwise the caller has to release it.
ISpinnerControl* BindSpinner(HWND dialog, int spinnerId, int editId, float value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinnerId));
    if (spinner) {
        spinner->SetLimits(-1.0f, 1.0f, FALSE);
        spinner->SetScale(0.01f);
        spinner->LinkToEdit(GetDlgItem(dialog, editId), EDITTYPE_FLOAT);
        spinner->SetValue(value, FALSE);
    }
    return spinner;
}

}  // namespace

INT_PTR CALLBACK ContrastFilter::ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                   LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        ContrastConfig& config = reinterpret_cast<ContrastFilter*>(lParam)->config;
        CenterWindow(dialog, GetParent(dialog));
        CheckRadioButton(dialog, IDC_ABSOLUTE, IDC_DERIVED,
                         config.absolute == 1 ? IDC_ABSOLUTE : IDC_DERIVED);
        state = new DialogState{
            &config, BindSpinner(dialog, IDC_CONTRAST_SPIN, IDC_CONTRAST_EDIT, config.contrast),
            BindSpinner(dialog, IDC_BRIGHTNESS_SPIN, IDC_BRIGHTNESS_EDIT, config.brightness)};
        // Stored only after both spinners are filled, so a command sent while they are being set
        // up finds no state and is ignored.
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        return TRUE;
    }
    case WM_COMMAND:
        if (!state) {
            break;
        }
        // The config is written here alone, so Cancel has nothing to undo. The value given to
        // EndDialog is what OpenControlDialog compares with 1.
        if (LOWORD(wParam) == IDOK) {
            state->config->absolute =
                IsDlgButtonChecked(dialog, IDC_ABSOLUTE) == BST_CHECKED ? 1 : 0;
            if (state->contrast) {
                state->config->contrast = state->contrast->GetFVal();
            }
            if (state->brightness) {
                state->config->brightness = state->brightness->GetFVal();
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (state) {
            ReleaseISpinner(state->contrast);
            ReleaseISpinner(state->brightness);
            delete state;
        }
        // Later messages to the window read this pointer again, so it must not keep pointing at
        // the deleted state.
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    return FALSE;
}
