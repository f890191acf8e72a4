/*
 * Runs two modal dialogs over settings that belong to the caller. Each Open function keeps its
 * dialog's state on its own stack and passes it through lParam; WM_INITDIALOG stores the pointer
 * in the window's user data, where later messages find it, and WM_DESTROY clears it. The control
 * dialog logs in to the recorder while it initialises and holds that link until it is destroyed.
 * It opens the setup dialog when "wsd.ini" is missing or on request, and then connects with the
 * new settings. The setup dialog changes the settings on OK only.
 */
#include "wsddialogs.h"

#include <string>

#include "centerwindow.h"
#include "custcont.h"
#include "kit/moduleinstance.h"
#include "recorderlink.h"
#include "resource.h"

namespace {

struct ControlState {
    explicit ControlState(WsdSettings* s) : settings(s) {}
    WsdSettings* settings;
    RecorderLink link;
    // True only after a complete login. A link that was opened but whose login failed leaves it
    // false while the dialog stays up.
    bool connected = false;
};

const int transportButtons[] = {IDC_PLAY, IDC_REW, IDC_STOP};

// False when the library could not be prepared at all; a failed login leaves the dialog open
// with the transport buttons disabled.
bool Connect(HWND dialog, ControlState& state)
{
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const RecorderLink::Opened opened = state.link.Open(dialog, state.settings->hostName);
    state.connected = opened == RecorderLink::Opened::Ready;
    if (state.connected) {
        LogResourceText(SYSLOG_DEBUG, false, IDS_CONNECTED, state.settings->hostName);
    } else {
        LogResourceText(SYSLOG_ERROR, true, IDS_CANNOT_CONNECT, state.settings->hostName);
    }
    // The buttons are set in both directions, because Connect runs again after a setup and may
    // turn a failed login into a working one or the reverse.
    for (int id : transportButtons) {
        EnableWindow(GetDlgItem(dialog, id), state.connected ? TRUE : FALSE);
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return opened == RecorderLink::Opened::Ready || opened == RecorderLink::Opened::LoginFailed;
}

void ShowStartFrame(HWND dialog, int frame)
{
    SetDlgItemText(dialog, IDC_START_FRAME, std::to_string(frame).c_str());
}

// Each command ends in a newline. Any other id gives null, so callers pass only the three
// transport ids.
const char* TransportCommand(int id)
{
    switch (id) {
    case IDC_REW:
        return "g 0\n";
    case IDC_PLAY:
        return "play\n";
    case IDC_STOP:
        return "stop\n";
    }
    return nullptr;
}

INT_PTR CALLBACK ControlProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, hence the test for null in the cases below.
    auto* state = reinterpret_cast<ControlState*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<ControlState*>(lParam);
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        // The setup dialog opens only when there is no "wsd.ini". Its OK fills the same settings
        // object, so the file need not be read again; its Cancel ends this dialog too.
        if (!ReadWsdIni(*state->settings) && !OpenWsdSetupDialog(dialog, *state->settings)) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (!Connect(dialog, *state)) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        ShowStartFrame(dialog, state->settings->startFrame);
        CheckDlgButton(dialog, IDC_CHROMA, state->settings->chroma ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        if (!state) {
            break;
        }
        switch (LOWORD(wParam)) {
        case IDC_REW:
        case IDC_PLAY:
        case IDC_STOP:
            state->link.Command(TransportCommand(LOWORD(wParam)));
            return TRUE;
        case IDC_CURRENT:
            // This button is not among the transport buttons that Connect disables, so it has to
            // check for a login itself.
            if (state->connected) {
                state->settings->startFrame = state->link.QueryFrame();
                ShowStartFrame(dialog, state->settings->startFrame);
            }
            return TRUE;
        case IDC_SETUP:
            if (OpenWsdSetupDialog(dialog, *state->settings)) {
                // A new login on a newly prepared link, with the new settings.
                state->link.Close();
                // The result is not used here: unlike at the start, a link that cannot be prepared
                // leaves the dialog open with its transport buttons disabled, and the user can try
                // another setup.
                Connect(dialog, *state);
            }
            return TRUE;
        case IDOK: {
            char text[65] = {};
            GetDlgItemText(dialog, IDC_START_FRAME, text, sizeof(text));
            int frame = 0;
            // Text that does not start with a number from 0 to 99999 leaves the start frame as it
            // was, and the dialog still ends with OK. "120" gives 120, "abc" changes nothing.
            if (ParseFrameNumber(text, sizeof(text), frame)) {
                state->settings->startFrame = frame;
            }
            state->settings->chroma = IsDlgButtonChecked(dialog, IDC_CHROMA) == BST_CHECKED ? 1 : 0;
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (state) {
            // The state lives on the stack of OpenWsdControlDialog, so the link is closed and the
            // window's pointer cleared before that function returns. Messages after this one then
            // see null.
            state->link.Close();
            state->connected = false;
        }
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    return FALSE;
}

struct SetupState {
    WsdSettings* settings;
    // Obtained in WM_INITDIALOG and released in WM_DESTROY. It stays null when the control gives
    // no spinner, and OK then keeps the old highest frame.
    ISpinnerControl* spinner = nullptr;
};

INT_PTR CALLBACK SetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<SetupState*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<SetupState*>(lParam);
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        SetDlgItemText(dialog, IDC_HOST_NAME, state->settings->hostName);
        CheckRadioButton(dialog, IDC_NTSC, IDC_PAL, state->settings->ntsc ? IDC_NTSC : IDC_PAL);
        state->spinner = GetISpinner(GetDlgItem(dialog, IDC_MAX_FRAMES_SPIN));
        if (state->spinner) {
            state->spinner->SetLimits(1, MaxFramesLimit, FALSE);
            state->spinner->SetScale(1.0f);
            state->spinner->LinkToEdit(GetDlgItem(dialog, IDC_MAX_FRAMES_EDIT), EDITTYPE_INT);
            state->spinner->SetValue(state->settings->highest, FALSE);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (!state) {
            break;
        }
        switch (LOWORD(wParam)) {
        case IDOK: {
            // As large as the host name field of the settings, so a longer entry is cut to 259
            // characters and its terminator.
            char name[HostNameSize] = {};
            GetDlgItemText(dialog, IDC_HOST_NAME, name, sizeof(name));
            state->settings->SetHostName(name);
            state->settings->SetSystem(IsDlgButtonChecked(dialog, IDC_NTSC) == BST_CHECKED);
            if (state->spinner) {
                state->settings->highest = state->spinner->GetIVal();
            }
            WriteWsdIni(*state->settings);
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (state) {
            ReleaseISpinner(state->spinner);
            state->spinner = nullptr;
        }
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

BOOL OpenWsdControlDialog(HWND parent, WsdSettings& settings)
{
    ControlState state(&settings);
    // DialogBoxParam returns -1 when the dialog cannot be created; comparing with 1 turns that and
    // Cancel alike into FALSE.
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlProc,
                          reinterpret_cast<LPARAM>(&state)) == 1
               ? TRUE
               : FALSE;
}

INT_PTR OpenWsdSetupDialog(HWND parent, WsdSettings& settings)
{
    SetupState state{&settings};
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_SETUP), parent, SetupProc,
                          reinterpret_cast<LPARAM>(&state));
}
