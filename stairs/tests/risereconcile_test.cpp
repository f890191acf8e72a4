#include <gtest/gtest.h>

#include "risereconcile.h"

// Each row: pinned type, edited value, stored (H, r, n), expected (H, r, n) and which were set.
TEST(RiseReconciliation, Table) {
    struct Row {
        int type;
        RiseEdit edited;
        Rise in;
        Rise out;
        bool setH, setR, setN;
    } rows[] = {
        // Overall pinned: a typed riser height derives the count, then the riser height.
        {0, RiseEdit::RiserHeight, {72, 7, 12}, {72, 7.2f, 10}, false, true, true},
        {0, RiseEdit::RiserHeight, {72, 0.01f, 12}, {72, 72.0f / 512, 512}, false, true, true},
        {0, RiseEdit::RiserHeight, {72, 100, 12}, {72, 24, 3}, false, true, true},
        {0, RiseEdit::RiserHeight, {72, 0, 8}, {72, 9, 8}, false, true, true},
        {0, RiseEdit::RiserHeight, {72, 0, 900}, {72, 72.0f / 512, 512}, false, true, true},
        {0, RiseEdit::Overall, {90, 6, 12}, {90, 7.5f, 12}, false, true, false},
        {0, RiseEdit::RiserCount, {72, 6, 8}, {72, 9, 8}, false, true, false},
        // Riser height pinned.
        {1, RiseEdit::Overall, {100, 7, 12}, {98, 7, 14}, true, false, true},
        {1, RiseEdit::RiserCount, {72, 7, 10}, {70, 7, 10}, true, false, false},
        {1, RiseEdit::RiserHeight, {72, 5, 12}, {60, 5, 12}, true, false, false},
        // Count pinned.
        {2, RiseEdit::RiserHeight, {72, 5, 12}, {60, 5, 12}, true, false, false},
        {2, RiseEdit::Overall, {96, 6, 12}, {96, 8, 12}, false, true, false},
        {2, RiseEdit::RiserCount, {72, 6, 9}, {72, 8, 9}, false, true, false},
    };
    for (const Row& row : rows) {
        RiseChange c = ReconcileRise(row.type, row.edited, row.in, 3);
        SCOPED_TRACE(testing::Message() << "type " << row.type << " H " << row.in.H << " r " << row.in.r << " n "
                                        << row.in.n);
        EXPECT_FLOAT_EQ(c.rise.H, row.out.H);
        EXPECT_FLOAT_EQ(c.rise.r, row.out.r);
        EXPECT_EQ(c.rise.n, row.out.n);
        EXPECT_EQ(c.setH, row.setH);
        EXPECT_EQ(c.setR, row.setR);
        EXPECT_EQ(c.setN, row.setN);
    }
}

// A pin reconciles H with n x r, also when it is the pin already pressed; H counts by its size.
TEST(RiseReconciliation, Pins) {
    struct Row {
        int previous, pressed;
        Rise in;
        Rise out;
        bool setH, setR;
    } rows[] = {
        {0, 0, {80, 6, 12}, {80, 80.0f / 12, 12}, false, true},
        {1, 0, {-80, 6, 12}, {80, 80.0f / 12, 12}, false, true},
        {0, 1, {80, 6, 12}, {72, 6, 12}, true, false},
        {1, 1, {80, 6, 12}, {72, 6, 12}, true, false},
        {1, 2, {80, 6, 12}, {72, 6, 12}, true, false},
        {0, 2, {80, 6, 12}, {80, 80.0f / 12, 12}, false, true},
        {2, 0, {72, 6, 12}, {72, 6, 12}, false, false},
    };
    for (const Row& row : rows) {
        RiseChange c = ReconcilePin(row.previous, row.pressed, row.in, 3, true);
        SCOPED_TRACE(testing::Message() << row.previous << " -> " << row.pressed);
        EXPECT_FLOAT_EQ(c.rise.H, row.out.H);
        EXPECT_FLOAT_EQ(c.rise.r, row.out.r);
        EXPECT_EQ(c.setH, row.setH);
        EXPECT_EQ(c.setR, row.setR);
        EXPECT_FALSE(c.setN);
    }
}

// Stairs of two flights derive at least 4 risers: 20 over a riser height of 10 gives 4, not 2;
// the upper bound stays 512, and a zero count becomes the minimum before any division.
TEST(RiseReconciliation, MinimumCountOfTwoFlights) {
    const struct {
        int type;
        RiseEdit edited;
        Rise in;
        int minRisers;
        Rise out;
    } rows[] = {
        {0, RiseEdit::RiserHeight, {20, 10, 12}, 4, {20, 5, 4}},
        {0, RiseEdit::RiserHeight, {20, 10, 12}, 3, {20, 20.0f / 3, 3}},
        {1, RiseEdit::Overall, {10, 6, 12}, 4, {24, 6, 4}},
        {0, RiseEdit::RiserHeight, {72, 0.01f, 12}, 4, {72, 72.0f / 512, 512}},
        {0, RiseEdit::Overall, {72, 6, 0}, 4, {72, 18, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "H " << row.in.H << " r " << row.in.r << " min " << row.minRisers);
        RiseChange c = ReconcileRise(row.type, row.edited, row.in, row.minRisers);
        EXPECT_FLOAT_EQ(c.rise.H, row.out.H);
        EXPECT_FLOAT_EQ(c.rise.r, row.out.r);
        EXPECT_EQ(c.rise.n, row.out.n);
    }
    EXPECT_EQ(DeriveRiserCount(20, 10, 12, 4), 4);
    EXPECT_EQ(DeriveRiserCount(35, 10, 12, 4), 4);
    EXPECT_EQ(DeriveRiserCount(45, 10, 12, 4), 5);
    EXPECT_EQ(DeriveRiserCount(72, 0, 2, 4), 4);
}

// Without the absolute height a pin keeps a negative overall height as read.
TEST(RiseReconciliation, PinWithTheHeightAsRead) {
    RiseChange c = ReconcilePin(1, 0, {-80, 6, 12}, 3, false);
    EXPECT_FLOAT_EQ(c.rise.H, -80.0f);
    EXPECT_FLOAT_EQ(c.rise.r, -80.0f / 12);
    EXPECT_TRUE(c.setR);
    c = ReconcilePin(0, 1, {-72, 6, 12}, 3, false);
    EXPECT_FLOAT_EQ(c.rise.H, 72.0f);
    EXPECT_TRUE(c.setH);
}
