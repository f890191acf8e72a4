// The stand-in's assertion handler: the real host would show its assertion dialog and let the
// user go on; here the report is kept, handed to the installed handler (tests), or printed.
#include "assert1.h"

#include "assertreports.h"
#include "debugprint.h"

namespace {
std::vector<AssertReport>& Reports() {
    static std::vector<AssertReport> reports;
    return reports;
}
AssertHandler handler = nullptr;
}

void assert1(int line, const char* sourceName) {
    AssertReport report{sourceName ? sourceName : "", line};
    Reports().push_back(report);
    if (handler)
        handler(report);
    else
        DebugPrint("assertion: %s, line %d\n", report.sourceName.c_str(), report.line);
}

const std::vector<AssertReport>& AssertReports() { return Reports(); }

void ClearAssertReports() { Reports().clear(); }

AssertHandler SetAssertHandler(AssertHandler h) {
    AssertHandler old = handler;
    handler = h;
    return old;
}
