// Test support: every assert1 report that a test did not expect fails that test. A test that
// provokes a report on purpose expects it for the scope of an ExpectAssert:
//
//     ExpectAssert expect("MakeX", 49);
//     MakeTriangle(...);
//
// The expectation fails the test if the report has not come when the scope ends. A program that
// links host_testing gets the GoogleTest main with this check installed.
#pragma once

#include <string>

class ExpectAssert {
public:
    ExpectAssert(std::string sourceName, int line, int times = 1);
    ExpectAssert(const ExpectAssert&) = delete;
    ExpectAssert& operator=(const ExpectAssert&) = delete;
    ~ExpectAssert();

    // Gives a report to the expectations in scope, innermost first; false when none takes it.
    static bool TakeReport(const std::string& sourceName, int line);

private:
    std::string sourceName;
    int line;
    int remaining;
    ExpectAssert* outer;
};
