// The spherify module as the host sees it: the entry function, the string loader and the four
// exports. Every index of LibClassDesc gives the one class.
#include "spherify.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "resource.h"
#include "spherifymod.h"
#include "pluginexports.h"

HINSTANCE hInstance = nullptr;
int controlsInit = FALSE;

namespace {
TCHAR textBuffer[256];
}

const TCHAR* LoadResText(int id) {
    if (!hInstance) return nullptr;
    return LoadString(hInstance, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    hInstance = hinstDLL;
    if (!controlsInit) {
        controlsInit = TRUE;
        InitCustomControls(hInstance);
        InitCommonControls();
    }
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription() { return LoadResText(IDS_LIB_DESCRIPTION); }

PLUGIN_EXPORT int LibNumberClasses() { return 1; }

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int) { return &spherifyModDesc; }

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
