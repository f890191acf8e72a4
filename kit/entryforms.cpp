/*
 * Keeps the module handle current for the rest of the kit, and sets up the requested controls at
 * most once.
 */
#include "kit/entryforms.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "kit/moduleinstance.h"

namespace kit {

namespace {

void InitialiseOnce(Controls controls) {
    if (controlsInit || controls == Controls::None) {
        return;
    }
    // A detach does not clear this flag, so a later attach skips the initialisers. Controls::None
    // returns before it is set.
    controlsInit = TRUE;
    InitCustomControls(hInstance);
    if (controls == Controls::CustomAndCommon) {
        InitCommonControls();
    }
}

}  // namespace

BOOL AttachOnce(HINSTANCE hinstDLL, DWORD reason, Controls controls) {
    if (reason == DLL_PROCESS_DETACH) {
        hInstance = nullptr;
    } else if (reason == DLL_PROCESS_ATTACH) {
        if (hInstance) {
            return FALSE;
        }
        hInstance = hinstDLL;
        InitialiseOnce(controls);
    }
    return TRUE;
}

BOOL KeepEveryHandle(HINSTANCE hinstDLL, Controls controls) {
    hInstance = hinstDLL;
    InitialiseOnce(controls);
    return TRUE;
}

}  // namespace kit
