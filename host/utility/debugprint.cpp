/*
 * Writes printf-style text to stderr; a null format writes nothing.
 */
#include "debugprint.h"

#include <cstdarg>
#include <cstdio>

void DebugPrint(const char* format, ...) {
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
