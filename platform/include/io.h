// The C runtime's descriptor calls, on names through the platform's path mapping (headless.h).
// The flags have the platform's values; _O_BINARY and _O_TEXT change nothing (there is no text
// mode). A descriptor is a Linux one, so it may be handed to calls such as gzdopen.
#pragma once

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

// The permission of a file that _O_CREAT makes: without _S_IWRITE it is read-only.
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

// Returns -1 and sets errno on failure.
int _open(const char* fileName, int flags, ...);
int _close(int descriptor);
