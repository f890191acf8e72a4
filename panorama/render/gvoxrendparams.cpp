/*
 * Passes a renderer's parameter-page calls on to two borrowed objects: time, node, viewport and
 * prompt requests go to the host interface, page requests to the rollup window. The constructor
 * rejects a null for either, so the other methods use both pointers unchecked.
 */
#include "gvoxrendparams.h"

#include "PanoramaStrings.h"
#include "ResString.h"
#include "interface.h"
#include "rollup.h"

GvOxRendParams::GvOxRendParams(Interface* ip, IRollupWindow* rollup) : ip(ip), rollup(rollup) {
    if (!ip || !rollup) {
        // Static, so that the text outlives the unwinding of this constructor and can still be
        // read where it is caught.
        static const ResString text(StringRendParamsIncomplete);
        throw text.Text();
    }
}

TimeValue GvOxRendParams::GetTime() {
    return ip->CurrentTime();
}

INode* GvOxRendParams::GetINodeByName(const TCHAR* name) {
    return ip->GetINodeByName(name);
}

ViewExp* GvOxRendParams::GetViewport(int i) {
    return ip->GetViewport(i);
}

int GvOxRendParams::SetPickMode(HostPickModeCallback*, HWND, int, DWORD) {
    return 0;
}

HWND GvOxRendParams::AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                                   LPARAM param, DWORD flags) {
    return rollup->AppendRollup(module, dialogTemplate, proc, title, param, flags);
}

void GvOxRendParams::DeleteRollupPage(HWND page) {
    // The handle goes to a panel index and back, so a page for which the rollup returns no window
    // deletes nothing.
    if (HWND found = rollup->GetPanelDlg(rollup->GetPanelIndex(page))) rollup->DeleteRollup(found);
}

void GvOxRendParams::RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    rollup->RollupMouseMessage(window, message, wParam, lParam);
}

void GvOxRendParams::ShowPrompt(const TCHAR* text) {
    ip->ShowPrompt(text);
}

int GvOxRendParams::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
    return 0;
}
