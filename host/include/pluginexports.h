// The exports every module gives the host, and the interface version it must report.
// PLUGIN_EXPORT gives them C linkage and default visibility in a module built hidden. The host
// finds them by name in each module; they are declared here for the module's own code and tests.
#pragma once

#include "classdesc.h"
#include "wintypes.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// 2500, the host release, in the high 16 bits, then the bytes 5 and 0.
constexpr ULONG PluginApiVersion = 0x09C40500;

typedef const TCHAR* (*LibDescriptionFunction)();
typedef int (*LibNumberClassesFunction)();
typedef PluginClassDescriptor* (*LibClassDescFunction)(int i);
typedef ULONG (*LibVersionFunction)();

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID reserved);
PLUGIN_EXPORT const TCHAR* LibDescription();
PLUGIN_EXPORT int LibNumberClasses();
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i);
PLUGIN_EXPORT ULONG LibVersion();
