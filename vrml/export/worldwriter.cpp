// The worldwriter module as the host sees it: the entry function, the four exports and the class
// table in LibClassDesc order.
#include "worldwriter.h"

#include "classdescs.h"
#include "commctrl.h"
#include "customcontrols.h"
#include "resource.h"
#include "pluginexports.h"

HINSTANCE hInstance = nullptr;

namespace {
int firstAttachDone = 0;

PluginClassDescriptor* ClassAt(unsigned i) {
    PluginClassDescriptor* const table[] = {&lodClassDesc, &duduExportClassDesc, &inlineClassDesc, &triggerClassDesc};
    return i < 4 ? table[i] : nullptr;
}
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    hInstance = hinstDLL;
    if (!firstAttachDone) {
        firstAttachDone = 1;
        InitCustomControls(hInstance);
        InitCommonControls();
    }
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription() { return LoadResText(IDS_LIB_DESCRIPTION); }

PLUGIN_EXPORT int LibNumberClasses() { return 4; }

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) { return ClassAt(static_cast<unsigned>(i)); }

PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
