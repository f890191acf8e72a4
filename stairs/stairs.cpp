// The stairs module as the host sees it: the entry function, the four exports and the class
// table in LibClassDesc order.
#include "stairs.h"

#include <iterator>

#include "commctrl.h"
#include "customcontrols.h"
#include "ltypestair.h"
#include "spiralstair.h"
#include "stairpath.h"
#include "stairsexports.h"
#include "straightstair.h"
#include "utypestair.h"

HINSTANCE hInstance = nullptr;
int controlsInit = FALSE;

namespace {
PluginClassDescriptor* const classTable[] = {
    &spiralStairDesc, &straightStairDesc, &lTypeStairDesc, &uTypeStairDesc, &stairPathDesc,
};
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

PLUGIN_EXPORT const TCHAR* LibDescription() { return " Stair Library "; }

PLUGIN_EXPORT int LibNumberClasses() { return static_cast<int>(std::size(classTable)); }

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return static_cast<unsigned>(i) < std::size(classTable) ? classTable[i] : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
