// The scene kit's formatted output to the host's system log: one entry per call, in a dialog
// when it is the first message of the import. Nothing happens while no log is attached.
#pragma once

#include <cstdio>

// The number of characters formatted (a text longer than 2000 characters is cut), or 0.
int CyPrintf(const char* format, ...);
// As CyPrintf; the stream is not used.
int CyFprintf(FILE* stream, const char* format, ...);
