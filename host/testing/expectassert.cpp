/*
 * Turns stray assert1 reports into test failures. Before each test a listener clears old reports,
 * restores the master scale and installs a handler that offers each report to the ExpectAssert
 * objects in scope. Those objects form a linked stack through their outer pointers, so they must
 * be destroyed in reverse order of construction.
 */
#include "expectassert.h"

#include <gtest/gtest.h>

#include "assertreports.h"
#include "masterscale.h"

namespace {
ExpectAssert* innermost = nullptr;

void FailUnexpected(const AssertReport& report) {
    if (!ExpectAssert::TakeReport(report.sourceName, report.line))
        ADD_FAILURE() << "unexpected assert1 report: \"" << report.sourceName << "\", line " << report.line;
}

// Resets the host state that tests change, and installs the check, before every test.
class HostStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        ClearAssertReports();
        SetMasterScale(1.0);
        SetAssertHandler(FailUnexpected);
    }
};
}

ExpectAssert::ExpectAssert(std::string source, int l, int times)
    : sourceName(std::move(source)), line(l), remaining(times), outer(innermost) {
    innermost = this;
}

ExpectAssert::~ExpectAssert() {
    innermost = outer;
    if (remaining > 0)
        ADD_FAILURE() << "expected assert1 report did not come: \"" << sourceName << "\", line " << line
                      << " (" << remaining << " more)";
}

// A used-up expectation is passed over: with times 2, a third matching report goes to an outer
// match or fails the test.
bool ExpectAssert::TakeReport(const std::string& source, int l) {
    for (ExpectAssert* e = innermost; e; e = e->outer)
        if (e->remaining > 0 && e->sourceName == source && e->line == l) {
            --e->remaining;
            return true;
        }
    return false;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the listener.
    testing::UnitTest::GetInstance()->listeners().Append(new HostStateListener);
    return RUN_ALL_TESTS();
}
