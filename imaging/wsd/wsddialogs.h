// The driver's dialogs: the control dialog (transport buttons, start frame, chroma filtering),
// which holds a link of its own while it is open, and the setup dialog ("wsd.ini").
#pragma once

#include "windows.h"
#include "wsdsettings.h"

// 1 after OK (start frame and chroma filtering taken), 0 after Cancel or when no link could be
// prepared.
BOOL OpenWsdControlDialog(HWND parent, WsdSettings& settings);
// 1 after OK (settings taken and written to "wsd.ini"), 0 after Cancel.
INT_PTR OpenWsdSetupDialog(HWND parent, WsdSettings& settings);
