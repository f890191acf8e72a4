// The meshsnap module as the host sees it: the entry function, the string loader, the four exports
// and the descriptor of its one class.
#include "meshsnap.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "pluginexports.h"
#include "meshsnapsnap.h"
#include "resource.h"

HINSTANCE hInstance = nullptr;
int controlsInit = FALSE;
MeshsnapSnapClassDesc meshsnapSnapDesc;

namespace {
TCHAR textBuffer[256];
}

const TCHAR* LoadResText(int id) {
    if (!hInstance) return nullptr;
    return LoadString(hInstance, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}

const TCHAR* MeshsnapSnapClassDesc::GetClassNameText() { return "MeshsnapSnap"; }

const TCHAR* MeshsnapSnapClassDesc::GetCategoryText() { return ""; }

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

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) { return i == 0 ? &meshsnapSnapDesc : nullptr; }

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
