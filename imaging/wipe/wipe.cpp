// The wipe module as the host sees it: the entry function, the four exports and its one
// class. The module can be attached once per process; a second attach is refused.
#include "wipe.h"

#include "resource.h"
#include "wipefilter.h"

HINSTANCE hInstance = nullptr;

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH) {
        hInstance = nullptr;
    } else if (reason == DLL_PROCESS_ATTACH) {
        if (hInstance) {
            return FALSE;
        }
        hInstance = hinstDLL;
    }
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription()
{
    return LoadResText(IDS_LIBDESCRIPTION);
}

PLUGIN_EXPORT int LibNumberClasses()
{
    return 1;
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i)
{
    return i == 0 ? &WipeFilterClassDesc : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion()
{
    return PluginApiVersion;
}
