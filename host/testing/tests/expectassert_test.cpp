/*
 * Covers both outcomes of an ExpectAssert: a report that matches its name and line is taken, and a
 * stray, missing or surplus one fails the test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "assert1.h"
#include "assertreports.h"
#include "expectassert.h"

TEST(ExpectAssert, ExpectedReportIsTakenAndRecorded) {
    {
        // The block ends the expectation before the list is read: a taken report is still
        // recorded.
        ExpectAssert expect("MakeX", 49);
        assert1(49, "MakeX");
    }
    ASSERT_EQ(AssertReports().size(), 1u);
    EXPECT_EQ(AssertReports()[0], (AssertReport{"MakeX", 49}));
}

TEST(ExpectAssert, UnexpectedOrMissingReportFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(assert1(50, "MakeX"), "unexpected assert1 report: \"MakeX\", line 50");
    EXPECT_NONFATAL_FAILURE({ ExpectAssert expect("MakeX", 51); }, "did not come");
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectAssert expect("MakeX", 49);
            assert1(49, "MakeX");
            assert1(49, "MakeX");
        },
        "unexpected");
}
