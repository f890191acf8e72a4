/*
 * Runs the shared dialogs modally on templates from the module that hInstance names. Each opener
 * passes its description through lParam to a dialog procedure, which reads it once in
 * WM_INITDIALOG and ends the dialog on OK or Cancel.
 */
#include "kit/framedialogs.h"

#include "centerwindow.h"
#include "kit/moduleinstance.h"

namespace kit {

namespace {

void Centre(HWND dialog, bool arrowCursor) {
    CenterWindow(dialog, GetParent(dialog));
    if (arrowCursor) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The pointer refers to the caller's object, which outlives this use because
        // DialogBoxParam returns only after the dialog has ended.
        const auto* box = reinterpret_cast<const AboutBox*>(lParam);
        Centre(dialog, box->arrowCursor);
        SetDlgItemText(dialog, box->authorId, box->author);
        SetDlgItemText(dialog, box->noticeId, box->notice);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK ControlDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Centre(dialog, reinterpret_cast<const ControlDialog*>(lParam)->arrowCursor);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // Turns the button into 1 or 0, the values OpenControlDialog tells apart.
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

void OpenAboutBox(HWND parent, const AboutBox& box) {
    DialogBoxParam(hInstance, MAKEINTRESOURCE(box.templateId), parent, AboutDialogProc, reinterpret_cast<LPARAM>(&box));
}

BOOL OpenControlDialog(HWND parent, const ControlDialog& dialog) {
    // DialogBoxParam gives -1 when the dialog cannot be created; comparing with 1 makes that
    // FALSE, like Cancel.
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(dialog.templateId), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(&dialog)) == 1;
}

}  // namespace kit
