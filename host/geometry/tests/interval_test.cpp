/*
 * Checks the limits of the two special intervals, intersection and emptiness.
 */
#include <gtest/gtest.h>

#include "interval.h"

TEST(Interval, ForeverNeverAndIntersection) {
    EXPECT_EQ(ForeverInterval.Start(), TimeValue(0x80000000));
    EXPECT_EQ(ForeverInterval.End(), 0x7FFFFFFF);
    EXPECT_EQ(NeverInterval.Start(), TimeValue(0x80000000));
    EXPECT_EQ(NeverInterval.End(), TimeValue(0x80000000));
    EXPECT_TRUE(ForeverInterval.InInterval(0));
    // Start equals End here, yet the interval holds no time at all, not even TimeNegInfinity.
    EXPECT_FALSE(NeverInterval.InInterval(TimeNegInfinity));
    EXPECT_TRUE(NeverInterval.Empty());

    Interval a(0, 4800), b(2400, 9600);
    // An intersection takes the later start and the earlier end: 2400 and 4800.
    EXPECT_EQ(a & b, Interval(2400, 4800));
    EXPECT_EQ(a & ForeverInterval, a);
    // The later start, 5000, lies past the earlier end, 4800, so nothing is left.
    EXPECT_TRUE((a & Interval(5000, 6000)).Empty());
    EXPECT_TRUE((a & NeverInterval).Empty());
    EXPECT_TRUE(ForeverInterval.InInterval(a));
    EXPECT_EQ(TicksPerSecond, 4800);
}
