// The module's exports, declared for the code that calls them directly (the tests).
#pragma once

#include "classdesc.h"
#include "pluginexports.h"
#include "windows.h"

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID reserved);
PLUGIN_EXPORT const TCHAR* LibDescription();
PLUGIN_EXPORT int LibNumberClasses();
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i);
PLUGIN_EXPORT ULONG LibVersion();
