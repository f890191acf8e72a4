// What the module's pages in the command panel share: each is registered as a panel window while
// it is open, and hands the mouse on its own space to the panel.
#pragma once

#include "interface.h"
#include "windows.h"

// A page added to the command panel and registered, null when the panel refused it.
HWND AddPanelPage(IObjParam* ip, int dialog, DLGPROC proc, int title, LPARAM param);
// Unregistered first, so that nothing reaches it as a panel window while it goes.
void RemovePanelPage(IObjParam* ip, HWND page);

// A click that activates the page, and the left button and moves on its space, go to the panel.
// True when the message was one of them.
bool PanelMouseMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

// Keys typed into an edit are the edit's, not the host's shortcuts: the host's accelerators go off
// while an edit has the focus. True when the code was a focus change.
bool EditFocusChange(IObjParam* ip, WORD code);
