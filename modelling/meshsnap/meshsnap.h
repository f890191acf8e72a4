// Module-wide state of the meshsnap module: its handle and its string loader.
#pragma once

#include "windows.h"

extern HINSTANCE hInstance;
extern int controlsInit;

// The text of a string-table id in the module's one 256-byte buffer, valid until the next call;
// null before the module handle is set or for an id the table lacks.
const TCHAR* LoadResText(int id);
