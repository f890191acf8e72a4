// Sounds, text helpers, global and local memory, the memory status, the program launcher and
// private-profile (INI) files.
//
// GlobalMemoryStatus reads the machine's memory (physical: total and available; the page file:
// physical and swap together) and the process's address space: its total is that of the
// processor's user space (2^47 bytes on 64-bit machines, 2^31 on 32-bit ones) and what is
// available is that less the process's mapped size. The load is the percentage of physical memory
// in use. Where the system tells nothing, the values are 0.
//
// Global and local memory blocks are real heap blocks; a fixed block's handle is its address, a
// moveable block's handle is a table entry that locking turns into the address (with a lock count,
// as the real platform keeps). WinExec is recorded (headless.h), never run; a program that is not
// there fails with ERROR_FILE_NOT_FOUND.
//
// INI files follow the platform's rules: section and key names match without case; a write
// replaces the value of an existing key where it stands (or appends the key to its section, or the
// section to the file, creating the file); a null key deletes the section and a null value the key;
// a null section name lists the section names and a null key name the keys of a section, each
// string null-terminated and the list ended by a second null; values lose the blanks around them
// and one pair of enclosing quotes. A result too long for the buffer is truncated: a single string
// to size-1 characters (the call returns size-1), a list to size-2 (the call returns size-2, the
// last string cut and followed by two nulls). A file name without a folder lies in the Windows
// folder (headless.h). Lines beginning with ';' are comments: never returned, kept on writes.
// Written files have CR LF line ends; files are read with either.
#pragma once

#include "wintypes.h"

// Recorded (headless.h), never sounded.
BOOL Beep(DWORD frequency, DWORD duration);

int MulDiv(int number, int numerator, int denominator);

// The system's text for an error code, as the platform words it (ending in CR LF). Only
// FORMAT_MESSAGE_FROM_SYSTEM into the caller's buffer is offered, inserts never filled; an
// unknown code or a buffer too small returns 0 (GetLastError: ERROR_MR_MID_NOT_FOUND or
// ERROR_INSUFFICIENT_BUFFER), otherwise the characters written before the terminating null.
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                    LPSTR buffer, DWORD size, void* arguments);

typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;
void GlobalMemoryStatus(LPMEMORYSTATUS status);

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
LPVOID LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
SIZE_T LocalSize(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);

// Returns the scripted launch result (above 31 for success).
UINT WinExec(LPCSTR commandLine, UINT showCommand);

int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR keysAndValues, LPCSTR fileName);
