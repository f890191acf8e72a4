// Module handles. A module's HINSTANCE is its load address. LoadLibrary runs the module's
// DllMain(hinst, DLL_PROCESS_ATTACH, 0) as the real loader does; a FALSE result closes the
// module again and LoadLibrary returns null.
#pragma once

#include "wintypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

typedef INT_PTR (*FARPROC)();

HMODULE LoadLibrary(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandle(LPCSTR moduleName);
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

DWORD GetLastError();
void SetLastError(DWORD error);
