// Module handles and resources. A module's HINSTANCE is its load address (the address of its ELF
// header). LoadLibrary runs the module's DllMain(hinst, DLL_PROCESS_ATTACH, 0) as the real loader
// does; a FALSE result closes the module again and LoadLibrary returns null. Loads are counted;
// the last FreeLibrary runs DllMain(hinst, DLL_PROCESS_DETACH, 0) and closes the module.
//
// Module names go through the platform's path mapping (see headless.h). A name without a folder
// is looked for in the main program's folder, then the current folder, then as dlopen would; a
// name without an extension gets ".so", and a missing "x.dll" is looked for as "x.so".
// GetModuleFileName gives the Linux path of the module.
//
// Resources are those of the module's .rc file, registered under its HINSTANCE (a null HINSTANCE
// means the main program). Resource names are ids (MAKEINTRESOURCE) or names, matched without
// case; "#123" is the id 123.
#pragma once

#include "wintypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

typedef INT_PTR (*FARPROC)();

#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

HMODULE LoadLibrary(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandle(LPCSTR moduleName);
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Raw resource bytes. RT_BITMAP data is the bitmap file without its BITMAPFILEHEADER, as the real
// resource compiler stores it; RT_ICON and RT_CURSOR data are the whole .ico and .cur files.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);

DWORD GetLastError();
void SetLastError(DWORD error);
