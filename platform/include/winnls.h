// The system's multibyte character helpers. Multibyte text is UTF-8 (as in mbstring.h): a lead
// byte is one that begins a sequence of two or more bytes, and CharNext steps over one whole
// sequence (a byte that begins none, or a sequence cut short, counts as one).
#pragma once

#include "wintypes.h"

BOOL IsDBCSLeadByte(BYTE c);
// The next character after text; text itself at its terminator.
char* CharNextA(const char* text);
#define CharNext CharNextA
