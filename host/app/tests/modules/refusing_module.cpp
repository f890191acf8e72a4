// A module whose entry function refuses the attach.
#include "pluginexports.h"
#include "windows.h"

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return FALSE; }
PLUGIN_EXPORT const TCHAR* LibDescription() { return "refusing"; }
PLUGIN_EXPORT int LibNumberClasses() { return 0; }
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int) { return nullptr; }
PLUGIN_EXPORT ULONG LibVersion() { return PluginApiVersion; }
