// The host's select-by-name dialog (Interface::RunSelectByNameDialog).
#include <dlfcn.h>

#include <vector>

#include "interface.h"
#include "selectbyname.h"

namespace {

// The application library's own handle, under which its resources are registered.
HINSTANCE AppLibrary() {
    // dladdr finds the module that contains anchor, a static of this library, and its load address
    // serves as the instance handle; null if the lookup fails.
    Dl_info info{};
    static const int anchor = 0;
    return dladdr(&anchor, &info) ? static_cast<HINSTANCE>(info.dli_fbase) : nullptr;
}

struct SelectByName {
    Interface* ip;
    HostSelectByNameCallback* callback;
    // Entry i is the node on row i of the list box, so both must grow in step and the list must
    // not sort its rows.
    std::vector<INode*> listed;
    Tab<INode*> chosen;
};

bool Listed(HostSelectByNameCallback* cb, INode* node) {
    // Hidden or frozen nodes drop out before the callback's filter sees them, unless it asks for
    // them.
    if ((node->IsNodeHidden() || node->IsFrozen()) && !cb->ShowHiddenAndFrozen()) return false;
    return !cb->UseFilter() || cb->Filter(node);
}

void Fill(HWND dialog, SelectByName& run) {
    HostSelectByNameCallback* cb = run.callback;
    SetWindowText(dialog, cb->DialogTitle());
    SetDlgItemText(dialog, IDOK, cb->ButtonText());
    HWND list = GetDlgItem(dialog, IDC_NODE_LIST);
    if (cb->SingleSelect()) SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) & ~LBS_EXTENDEDSEL);
    for (INode* node : run.ip->AllNodes()) {
        if (!Listed(cb, node)) continue;
        const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetNodeName()));
        run.listed.push_back(node);
        if (!cb->DoCustomHilite() || !cb->DoHilite(node)) continue;
        // The two kinds of list box take different messages: LB_SETCURSEL has the row in wParam,
        // LB_SETSEL in lParam.
        if (cb->SingleSelect())
            SendMessage(list, LB_SETCURSEL, at, 0);
        else
            SendMessage(list, LB_SETSEL, TRUE, at);
    }
}

void Choose(HWND dialog, SelectByName& run) {
    HWND list = GetDlgItem(dialog, IDC_NODE_LIST);
    // LB_GETSEL is positive for a selected row, zero for an unselected one and negative on error.
    for (int i = 0; i < static_cast<int>(run.listed.size()); ++i)
        if (SendMessage(list, LB_GETSEL, i, 0) > 0) run.chosen.Append(1, &run.listed[i]);
}

INT_PTR CALLBACK SelectByNameProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores it; messages can arrive before that, so IDOK checks it.
    auto* run = reinterpret_cast<SelectByName*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        Fill(dialog, *reinterpret_cast<SelectByName*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && run) {
            Choose(dialog, *run);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

int Interface::RunSelectByNameDialog(HostSelectByNameCallback* callback) {
    if (!callback) return 0;
    // It may live on the stack because DialogBoxParam does not return until the dialog has ended.
    SelectByName run{this, callback, {}, {}};
    const INT_PTR answer = DialogBoxParam(AppLibrary(), MAKEINTRESOURCE(IDD_SELECT_BY_NAME), MainWindow(),
                                          SelectByNameProc, reinterpret_cast<LPARAM>(&run));
    if (answer != IDOK) return 0;
    // A callback with its own Process gets the nodes and the selection is not touched here;
    // otherwise they replace the selection, and choosing none empties it.
    if (callback->UseProc()) {
        callback->Process(run.chosen);
    } else {
        ClearNodeSelection(0);
        for (int i = 0; i < run.chosen.Count(); ++i) SelectNode(run.chosen[i], 0);
    }
    return 1;
}
