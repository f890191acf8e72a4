// The resource module vistacastres beside the plug-in, loaded once and checked by its version.
#pragma once

#include <windows.h>

#include "ResString.h"

// 1 when both files carry a version resource and their fixed file versions are equal in both
// words, else 0. The paths are taken by value and freed with them.
int CompareFileVersions(ResString fileA, ResString fileB);

// The module's entry function: stores the handle, initialises the common controls once, and on
// its first call loads and checks the resource module; refuses every call once the check failed.
BOOL PluginModuleEntry(HINSTANCE module, DWORD reason, LPVOID reserved);
