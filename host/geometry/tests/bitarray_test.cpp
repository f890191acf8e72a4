/*
 * Checks a bit array's counting, bounds handling, resizing and bitwise operators, using sizes that
 * are not multiples of 32.
 */
#include <gtest/gtest.h>

#include "bitarray.h"

TEST(BitArray, SetsCountsAndIgnoresOutside) {
    BitArray b(40);
    b.Set(0);
    b.Set(33);
    // Indexes 40 and -1 lie outside the 40 bits, so setting them changes nothing and the count
    // stays 2.
    b.Set(40);
    b.Set(-1);
    EXPECT_EQ(b.NumberSet(), 2);
    EXPECT_TRUE(b[33]);
    EXPECT_FALSE(b[40]);
    b.Clear(0);
    EXPECT_EQ(b.NumberSet(), 1);
    b.SetAll();
    EXPECT_EQ(b.NumberSet(), 40);
    b.ClearAll();
    EXPECT_FALSE(b.AnyBitSet());
}

TEST(BitArray, ResizeKeepsOrClears) {
    BitArray b(10);
    b.SetAll();
    b.SetSize(5, true);
    EXPECT_EQ(b.NumberSet(), 5);
    // Bits dropped by a shrink do not come back when the array grows again.
    b.SetSize(70, true);
    EXPECT_EQ(b.NumberSet(), 5);
    EXPECT_FALSE(b[7]);
    // Without the second argument the bits are cleared, even though the size stays 70.
    b.SetSize(70);
    EXPECT_EQ(b.NumberSet(), 0);
}

TEST(BitArray, LogicKeepsUnusedBitsClear) {
    BitArray a(35), b(35);
    a.Set(1);
    a.Set(34);
    b.Set(34);
    BitArray n = ~a;
    // Of 35 bits two were set, so the complement has 33; stray bits past the end would raise the
    // count.
    EXPECT_EQ(n.NumberSet(), 33);
    BitArray x = a;
    x ^= b;
    EXPECT_EQ(x.NumberSet(), 1);
    EXPECT_TRUE(x[1]);
    BitArray y = a;
    y &= b;
    EXPECT_EQ(y, b);
    BitArray small(3);
    small.Set(2);
    a |= small;
    // The shorter operand adds bit 2 to bits 1 and 34 and leaves the size at 35.
    EXPECT_EQ(a.NumberSet(), 3);
    EXPECT_EQ(a.GetSize(), 35);
}
