/*
 * Wraps the host's calls for adding and removing a command panel page, and sorts the messages a
 * page receives into those for the panel and the rest.
 */
#include "panelpage.h"

#include "kit/moduleinstance.h"
#include "panelinput.h"

HWND AddPanelPage(IObjParam* ip, int dialog, DLGPROC proc, int title, LPARAM param) {
    HWND page = ip->AddRollupPage(hInstance, MAKEINTRESOURCE(dialog), proc, LoadResText(title), param);
    if (page) ip->RegisterPanelWindow(page);
    return page;
}

void RemovePanelPage(IObjParam* ip, HWND page) {
    ip->UnregisterPanelWindow(page);
    ip->DeleteRollupPage(page);
}

bool PanelMouseMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEACTIVATE) {
        PanelMouseActivated(page);
        return true;
    }
    // WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP have consecutive values, so the range covers
    // just these three.
    if (msg >= WM_MOUSEMOVE && msg <= WM_LBUTTONUP) {
        ForwardPanelMouseMessage(page, msg, wParam, lParam);
        return true;
    }
    return false;
}

bool EditFocusChange(IObjParam* ip, WORD code) {
    // A null ip skips the switching but not the answer.
    if (code == EN_SETFOCUS && ip) ip->DisableAccelerators();
    if (code == EN_KILLFOCUS && ip) ip->EnableAccelerators();
    return code == EN_SETFOCUS || code == EN_KILLFOCUS;
}
