// Files and folders on real files, through the one path mapping (headless.h): every name may be a
// Windows name (drive letter, backslashes, any case) or a Linux one.
//
// Choices where the real platform leaves room:
// - Names the platform gives back (current folder, full, short and temporary names) are mapped
//   Linux paths with slashes; given back to any call they reach the same file, and two names of
//   one file give one full path name.
// - There are no short names, as on a volume with them turned off: GetShortPathName gives the
//   mapped name of an existing file and cAlternateFileName stays empty.
// - Sharing modes are accepted and not enforced; a directory cannot be opened with CreateFile
//   (ERROR_ACCESS_DENIED). FILE_ATTRIBUTE_READONLY is a file without its owner's write bit: such a
//   file cannot be opened for writing, deleted or replaced (ERROR_ACCESS_DENIED). Other attributes
//   of new files are ignored; a file is FILE_ATTRIBUTE_NORMAL unless it is read-only.
// - FindFirstFile lists the folder's entries (with "." and "..") sorted without case. '*' stands
//   for any run of characters and '?' for exactly one, matched without case; "*.*" matches every
//   name, a pattern ending in ".*" also matches the name without extension, and one ending in
//   '.' matches names without a dot.
// - The current folder is the process's own (chdir), so every relative name follows it.
// - GetTempPath gives "<TMPDIR or /tmp>/headless-<uid>/", created with mode 0700 if missing;
//   an existing one is made 0700, and one that is not a folder of the user fails with
//   ERROR_ACCESS_DENIED. GetTempFileName names "<prefix's first 3 characters><4 hex digits>.TMP".
// - SetFilePointer and GetFileSize clear the last error on success, so that a low part of
//   0xFFFFFFFF reads unambiguously. Overlapped input and output is not provided
//   (ERROR_INVALID_PARAMETER).
// - A missing name fails with ERROR_FILE_NOT_FOUND where its folder exists and with
//   ERROR_PATH_NOT_FOUND where it does not; other failures of the file system get the platform's
//   nearest code (winerror.h).
// - MoveFileEx takes MOVEFILE_REPLACE_EXISTING only; it moves within one file system
//   (ERROR_NOT_SAME_DEVICE otherwise).
#pragma once

#include "wintypes.h"

typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATA, *LPWIN32_FIND_DATA;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define MOVEFILE_REPLACE_EXISTING 0x00000001

HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                  LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL CloseHandle(HANDLE object);

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA found);
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA found);
BOOL FindClose(HANDLE search);

DWORD GetFileAttributes(LPCSTR fileName);
BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectory(LPCSTR pathName);
BOOL DeleteFile(LPCSTR fileName);
BOOL MoveFileEx(LPCSTR existingName, LPCSTR newName, DWORD flags);

// The path calls return the length without the null, or, when the buffer is too small, the size
// it needs with the null (leaving the buffer untouched).
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR pathName);
DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size);
DWORD GetTempPath(DWORD size, LPSTR buffer);
// With unique 0, a new empty file of an unused number is created and its number returned;
// otherwise the name of that number is only formed. The buffer holds MAX_PATH characters.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);
