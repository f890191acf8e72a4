/*
 * Asks for a name in a modal dialog. DetachNameDialog hands the address of a local string to the
 * procedure, which keeps it in the window's user data and overwrites it on OK.
 */
#include "detach_name_dialog.h"

#include "interface.h"
#include "talvuwall.h"
#include "windows.h"

namespace {

constexpr int DetachDialog = 1050;
constexpr int NameField = 1055;

INT_PTR CALLBACK DetachNameProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* name = reinterpret_cast<std::string*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        name = reinterpret_cast<std::string*>(lParam);
        SetDlgItemText(dialog, NameField, name->c_str());
        SendDlgItemMessage(dialog, NameField, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dialog, NameField));
        // FALSE tells Windows that the focus was set here; TRUE would let it choose the control.
        return FALSE;
    }
    // Messages that arrive before WM_INITDIALOG find no string yet.
    if (msg != WM_COMMAND || !name) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        char text[255] = {};
        GetDlgItemText(dialog, NameField, text, sizeof text);
        if (text[0]) *name = text;
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int DetachNameDialog(Interface* ip, std::string& name) {
    std::string shown(ip->MakeUniqueNodeName(name.c_str()));
    // DialogBoxParam gives -1 or 0 when it fails, which counts as Cancel and leaves name alone.
    if (DialogBoxParam(ModuleHandle(), MAKEINTRESOURCE(DetachDialog), GetActiveWindow(), DetachNameProc,
                       reinterpret_cast<LPARAM>(&shown)) != 1)
        return 0;
    name = shown;
    return 1;
}
