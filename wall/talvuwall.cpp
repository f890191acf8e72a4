// The talvuwall module as the host sees it: the entry function and the four exports.
#include "talvuwall.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "pluginexports.h"
#include "wall_class_desc.h"
#include "windows.h"

namespace {

HINSTANCE moduleHandle = nullptr;
int controlsInitialised = 0;
TCHAR textBuffer[256];

}  // namespace

const TCHAR* LoadResText(int id) {
    if (moduleHandle == nullptr) return nullptr;
    return LoadString(moduleHandle, id, textBuffer, sizeof textBuffer) > 0 ? textBuffer : nullptr;
}

HINSTANCE ModuleHandle() {
    return moduleHandle;
}

// Windows also calls this for threads and at unload, and the reason is not looked at, so the flag
// keeps the control set-up to the first call.
PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, ULONG, LPVOID) {
    moduleHandle = instance;
    if (!controlsInitialised) {
        controlsInitialised = 1;
        InitCustomControls(instance);
        InitCommonControls();
    }
    return TRUE;
}

// The text sits in the shared buffer, so the next LoadResText overwrites it.
PLUGIN_EXPORT const TCHAR* LibDescription() {
    return LoadResText(1);
}

PLUGIN_EXPORT int LibNumberClasses() {
    return 1;
}

// The valid indices must match LibNumberClasses: with a count of 1, only 0 has a descriptor.
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return i == 0 ? &WallClassDesc : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
