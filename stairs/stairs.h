// Module-wide state of the stairs module: its handle, kept by the entry function, and the
// string loader every user-visible text goes through.
#pragma once

#include "windows.h"

extern HINSTANCE hInstance;
// Set by the first call of the entry function, which initialises the controls only then.
extern int controlsInit;

// The string with this id in the module's one 256-character buffer, valid until the next call;
// null without a module handle or for a missing or empty string.
const TCHAR* LoadResText(int id);
