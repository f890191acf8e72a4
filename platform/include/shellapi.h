// The shell's program and document launcher. Recorded (headless.h), never run: a missing file gives
// SE_ERR_FNF, any other the scripted launch result, above 32 for success as the real call reports.
#pragma once

#include "wintypes.h"

#define SE_ERR_FNF 2

HINSTANCE ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       INT showCommand);
