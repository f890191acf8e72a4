// The module-wide state every module keeps: its handle, set by the entry function, and its string
// loader. Each module links the kit into itself, so each has its own.
#pragma once

#include "windows.h"

extern HINSTANCE hInstance;
// Whether the entry function has initialised the controls yet.
extern int controlsInit;

// The string with this id in the module's one 256-character buffer, valid until the next call;
// null without a module handle or for a missing string.
const TCHAR* LoadResText(int id);
