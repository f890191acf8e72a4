// Sounds, text helpers and private-profile (INI) files.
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
