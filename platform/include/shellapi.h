// The shell's program and document launcher. Recorded (headless.h), never run: the result is the
// scripted launch result, above 32 for success as the real call reports it.
#pragma once

#include "wintypes.h"

HINSTANCE ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       INT showCommand);
