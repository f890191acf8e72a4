// Module-wide services of the talvuwall module.
#pragma once

#include "wintypes.h"

// The module's string-table text with that id, in one 256-character buffer valid until the next
// call; null without a module handle or for a missing or empty string.
const TCHAR* LoadResText(int id);

// The module's handle, under which its dialogs are found; null before the entry function ran.
HINSTANCE ModuleHandle();
