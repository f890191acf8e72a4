// What every part of the worldwriter module shares: the module handle and the string loader.
#pragma once

#include "windows.h"

extern HINSTANCE hInstance;

// The string-table text with the given id in one static 256-byte buffer, valid until the next
// call; null when the module handle is not set or the string is missing.
const TCHAR* LoadResText(int id);
