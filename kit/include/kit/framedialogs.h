// The about box and the control dialog the image modules share. Each opens its template from the
// module's resources, centred on its parent; what differs between modules is named here.
#pragma once

#include "windows.h"

namespace kit {

struct AboutBox {
    int templateId;
    // The static controls that show the author and the notice.
    int authorId;
    int noticeId;
    const char* author;
    const char* notice;
    // Whether opening the box puts up the arrow cursor.
    bool arrowCursor = true;
};

struct ControlDialog {
    int templateId;
    bool arrowCursor = true;
};

// Runs until OK or Cancel ends it.
void OpenAboutBox(HWND parent, const AboutBox& box);
// TRUE when OK ended the dialog, FALSE for Cancel.
BOOL OpenControlDialog(HWND parent, const ControlDialog& dialog);

}  // namespace kit
