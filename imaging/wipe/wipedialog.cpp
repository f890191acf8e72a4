// The wipe's control dialog: direction and mode, kept in the dialog until OK.
#include "centerwindow.h"
#include "kit/moduleinstance.h"
#include "resource.h"
#include "wipefilter.h"

namespace {

// The dialog's working copy. It is made in WM_INITDIALOG, hangs on the window's user data and is
// deleted in WM_DESTROY; the filter is only pointed to and must outlive the dialog.
struct DialogValues {
    WipeFilter* filter;
    WipeConfig config;
};

void ShowWipeIcons(HWND dialog, bool push)
{
    ShowWindow(GetDlgItem(dialog, IDC_PUSH_ICON_IN), push ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_PUSH_ICON_OUT), push ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_POP_ICON_IN), push ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_POP_ICON_OUT), push ? SW_HIDE : SW_SHOW);
}

}  // namespace

INT_PTR CALLBACK WipeFilter::ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    auto* values = reinterpret_cast<DialogValues*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG: {
        auto* filter = reinterpret_cast<WipeFilter*>(lParam);
        values = new DialogValues{filter, filter->config};
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(values));
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        // The stored direction is itself a button id, so it serves here unconverted; changing the
        // resource ids would break saved settings.
        CheckRadioButton(dialog, IDC_LEFT_TO_RIGHT, IDC_RIGHT_TO_LEFT, values->config.direction);
        CheckRadioButton(dialog, IDC_PUSH, IDC_POP, values->config.push ? IDC_PUSH : IDC_POP);
        ShowWipeIcons(dialog, values->config.push != 0);
        return TRUE;
    }
    case WM_COMMAND:
        // There is no working copy before WM_INITDIALOG or after WM_DESTROY.
        if (!values) {
            break;
        }
        switch (LOWORD(wParam)) {
        case IDC_LEFT_TO_RIGHT:
        case IDC_RIGHT_TO_LEFT:
            values->config.direction = LOWORD(wParam);
            return TRUE;
        case IDC_PUSH:
        case IDC_POP:
            // Reads the button's state, not the id that sent the command, so the check mark must
            // have moved before this message arrives.
            values->config.push = IsDlgButtonChecked(dialog, IDC_PUSH) == BST_CHECKED ? 1 : 0;
            ShowWipeIcons(dialog, values->config.push != 0);
            return TRUE;
        case IDOK:
            // Copies the whole block, so version and sourceCheck pass through unchanged.
            // OpenControlDialog takes the 1 below as OK.
            values->filter->config = values->config;
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        delete values;
        // Cleared so that a later message finds null and not the deleted copy.
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    return FALSE;
}
