// WM_COPYDATA: a block of bytes sent to a window of any thread or program.
#pragma once

#include "wintypes.h"

#define WM_COPYDATA 0x004A

typedef struct tagCOPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;
