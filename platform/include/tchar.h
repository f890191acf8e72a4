// The C runtime's text-neutral names, for TCHAR = char. _tfopen opens a name through the
// platform's path mapping (headless.h); the mode's 't' is ignored (there is no text mode).
#pragma once

#include <cstdio>

#include "io.h"
#include "wintypes.h"

#define _topen _open

FILE* _tfopen(const TCHAR* fileName, const TCHAR* mode);
