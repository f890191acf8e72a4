// The C runtime's text-neutral names, for TCHAR = char. _tfopen opens a name through the
// platform's path mapping (headless.h); the mode's 't' is ignored (there is no text mode).
#pragma once

#include <cstdio>

#include "io.h"
#include "wintypes.h"

#define _topen _open

FILE* _tfopen(const TCHAR* fileName, const TCHAR* mode);

// Buffer sizes of the parts of a split path, each with its terminator.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path into its drive ("c:"), its folder with its trailing separator ('\' or '/'), its
// name and its extension from the last dot on; a part that is absent is empty and any output may
// be null. Each part is cut to its buffer's size above (at a whole character).
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
#define _tsplitpath _splitpath
