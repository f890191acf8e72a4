/*
 * Out-of-range positions and counts given to Tab are cut to the list.
 */
#include <gtest/gtest.h>

#include "tab.h"

TEST(Tab, InsertAndDeleteStayInRange) {
    Tab<int> t;
    int values[] = {1, 2, 3};
    EXPECT_EQ(t.Append(3, values), 0);
    EXPECT_EQ(t.Insert(99, 1, values), 3);
    EXPECT_EQ(t.Insert(-5, 1, values + 2), 0);
    EXPECT_EQ(t.Count(), 5);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[4], 1);
    // The list is now 3, 1, 2, 3, 1, so this removes the last two.
    EXPECT_EQ(t.Delete(3, 10), 3);
    EXPECT_EQ(t.Delete(7, 1), 3);
    t.Sort([](const int* a, const int* b) { return *a - *b; });
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[2], 3);
}
