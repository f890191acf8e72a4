// What the host gets from vistacast: the entry function and the four exports.
#include "FaceBitmap.h"
#include "GvOxPanClassDesc.h"
#include "PanoramaStrings.h"
#include "ResString.h"
#include "ResourceCheck.h"
#include "pluginexports.h"

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    // The last render's face bitmap goes while the host's bitmap manager is still there.
    if (reason == DLL_PROCESS_DETACH) theFaceBitmap.Release();
    return PluginModuleEntry(module, reason, reserved);
}

PLUGIN_EXPORT const TCHAR* LibDescription() {
    static ResString description(StringDescription);
    return description.Text();
}

PLUGIN_EXPORT int LibNumberClasses() {
    return 1;
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return i == 0 ? &thePanClassDesc : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
