// The worldreader module as the host sees it: the entry function, the four exports and its one
// class, the VRML scene importer.
#include "pluginexports.h"

#include "commctrl.h"
#include "customcontrols.h"
#include "importer.h"
#include "resload.h"

namespace {

int controlsInitialised = 0;

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID)
{
    SetModuleInstance(hinstDLL);
    if (!controlsInitialised) {
        controlsInitialised = 1;
        InitCustomControls(hinstDLL);
        InitCommonControls();
    }
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription()
{
    return LoadResText(IDS_LIB_DESCRIPTION);
}

PLUGIN_EXPORT int LibNumberClasses()
{
    return 1;
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i)
{
    return i == 0 ? &WorldReaderClassDesc : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion()
{
    return PluginApiVersion;
}
