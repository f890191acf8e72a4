// Module-wide handles of the deliverable, set by its entry function and read everywhere.
#pragma once

#include <windows.h>

// The plug-in module itself, stored on every call of the entry function.
extern HINSTANCE PluginModule;
// The loaded resource module vistacastres; null until loaded.
extern HMODULE ResourceModule;
