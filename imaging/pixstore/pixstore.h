// Module-wide state of the pixstore module: its handle, kept by the entry function, and the
// string loader.
#pragma once

#include "classdesc.h"
#include "pluginexports.h"
#include "windows.h"

extern HINSTANCE hInstance;

// The string with this id in the module's one 256-character buffer, valid until the next call;
// null without a module handle or for a missing string.
const TCHAR* LoadResText(int id);

