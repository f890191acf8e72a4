// The host's assertion handler for broken invariants: it records the report (source name and
// line) and returns, so the caller goes on. See assertreports.h for the host's side.
#pragma once

#include "hostapi.h"

HOST_API void assert1(int line, const char* sourceName);
