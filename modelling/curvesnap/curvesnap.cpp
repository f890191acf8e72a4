// The curvesnap module as the host sees it: the entry function, the string loader, the four exports
// and the descriptor of its one class.
#include "curvesnap.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "pluginexports.h"
#include "shapesnap.h"
#include "resource.h"

HINSTANCE hInstance = nullptr;
int controlsInit = FALSE;
ShapeSnapClassDesc shapeSnapDesc;

namespace {
TCHAR textBuffer[256];
}

const TCHAR* LoadResText(int id) {
    if (!hInstance) return nullptr;
    return LoadString(hInstance, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}

const TCHAR* ShapeSnapClassDesc::GetClassNameText() { return "ShapeSnap"; }

const TCHAR* ShapeSnapClassDesc::GetCategoryText() { return ""; }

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

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) { return i == 0 ? &shapeSnapDesc : nullptr; }

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
