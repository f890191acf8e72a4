/*
 * Asks FormatMessage for the texts of system error codes and checks both wording and returned
 * length. The second test covers refusals, where the result is 0 and the reason is left in the
 * thread's last error.
 */
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

TEST(SystemMessages, WordTheFileErrorsEndingInALineBreak)
{
    struct Case {
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
        {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
        {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
        {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
    };
    for (const Case& c : cases) {
        char buffer[256];
        const DWORD length =
            FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                          c.code, 0, buffer, sizeof buffer, nullptr);
        EXPECT_EQ(std::string(buffer), c.text) << c.code;
        // The length includes the line break but not the terminating null.
        EXPECT_EQ(length, std::string(c.text).size()) << c.code;
    }
}

TEST(SystemMessages, RefuseUnknownCodesAndShortBuffers)
{
    struct Case {
        DWORD flags;
        DWORD code;
        DWORD size;
        DWORD error;
    };
    // "Access is denied." and its line break make 19 characters, so size 19 lacks the place for
    // the null. Without a source flag there is nowhere to take the text from.
    const Case cases[] = {
        {FORMAT_MESSAGE_FROM_SYSTEM, 99999, 256, ERROR_MR_MID_NOT_FOUND},
        {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_ACCESS_DENIED, 19, ERROR_INSUFFICIENT_BUFFER},
        {0, ERROR_ACCESS_DENIED, 256, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // The preset text shows that a refused call leaves the buffer alone.
        char buffer[256] = "untouched";
        SetLastError(0);
        EXPECT_EQ(FormatMessage(c.flags, nullptr, c.code, 0, buffer, c.size, nullptr), 0u);
        EXPECT_EQ(GetLastError(), c.error) << c.code;
        EXPECT_STREQ(buffer, "untouched");
    }
    // Twenty bytes are the smallest buffer that holds the 19 characters and the null.
    char exact[20];
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, exact,
                            sizeof exact, nullptr),
              19u);
}

}  // namespace
