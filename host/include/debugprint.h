// The host's debug output, printf-style; the stand-in writes it to standard error.
#pragma once

#include "hostapi.h"

HOST_API void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
