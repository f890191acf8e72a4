/*
 * Pins down that null text acts as the empty string in construction, assignment, appending and
 * comparison, and that positions outside the string are cut to it.
 */
#include <gtest/gtest.h>

#include "cstr.h"

TEST(CStr, NullTextIsEmpty) {
    const char* missing = nullptr;
    CStr s(missing);
    EXPECT_TRUE(s.isNull());
    EXPECT_STREQ(s.data(), "");
    // Text goes in first, so that the null assignment is seen to empty it.
    s = "name";
    s = missing;
    EXPECT_EQ(s.Length(), 0);
    s += missing;
    s += "abc";
    EXPECT_TRUE(s == "abc");
    EXPECT_TRUE(CStr() == missing);
}

TEST(CStr, EditsStayInsideTheString) {
    CStr s("StraightStair");
    EXPECT_EQ(s.first('S'), 0);
    EXPECT_EQ(s.last('S'), 8);
    EXPECT_EQ(s.first('x'), -1);
    EXPECT_TRUE(s.Substr(8, 100) == "Stair");
    EXPECT_TRUE(s.Substr(-2, 4) == "St");
    EXPECT_TRUE(s.Substr(20, 1).isNull());
    s.Resize(3);
    EXPECT_TRUE(s == "Str");
    s.toUpper();
    EXPECT_TRUE(s == "STR");
    s.printf("%s.%d", "Rail", 12);
    EXPECT_TRUE(s == "Rail.12");
    EXPECT_TRUE(CStr("a") + CStr("b") == "ab");
}
