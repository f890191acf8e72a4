// The host's side of assert1: the reports kept since the last clear, and one handler that sees
// each report as it is made (the test support installs one that fails unexpected reports).
// Without a handler a report is also written to the debug output.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"

struct AssertReport {
    std::string sourceName;
    int line = 0;
    bool operator==(const AssertReport&) const = default;
};

typedef void (*AssertHandler)(const AssertReport& report);

HOST_API const std::vector<AssertReport>& AssertReports();
HOST_API void ClearAssertReports();
// Returns the handler it replaces; null removes the handler.
HOST_API AssertHandler SetAssertHandler(AssertHandler handler);
