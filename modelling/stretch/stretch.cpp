// The stretch module as the host sees it: the entry function and the four exports, the modifier
// first, then its space-warp form.
#include "stretch.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "pluginexports.h"
#include "stretchmod.h"
#include "stretchwarp.h"

HINSTANCE hInstance = nullptr;
HINSTANCE hModule = nullptr;
int controlsInit = FALSE;

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    hInstance = hinstDLL;
    hModule = hinstDLL;
    if (!controlsInit) {
        controlsInit = TRUE;
        InitCommonControls();
        InitCustomControls(hInstance);
    }
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription() { return LoadResTextOnce(descriptionText); }

PLUGIN_EXPORT int LibNumberClasses() { return 2; }

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    switch (i) {
        case 0: return &stretchModDesc;
        case 1: return &stretchWarpDesc;
        default: return nullptr;
    }
}

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
