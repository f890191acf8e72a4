/*
 * Checks that lines drawn on a window's DC are recorded with the state the DC had at that moment.
 * Each LineTo starts at the DC's current point, leaves its own end there for the next, and adds a
 * record with the pen, raster mode and background mode; headless::Lines() returns the records in
 * drawing order. The fixture clears that list before and after each test, so a test counts only
 * its own lines.
 */
#include <gtest/gtest.h>

#include "headless.h"
#include "windows.h"

namespace {

class Lines : public testing::Test {
protected:
    void SetUp() override
    {
        headless::ClearLines();
        window = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        dc = GetDC(window);
    }
    void TearDown() override
    {
        ReleaseDC(window, dc);
        DestroyWindow(window);
        headless::ClearLines();
    }
    HWND window = nullptr;
    HDC dc = nullptr;
};

}  // namespace

// The rubber band as drawn: a dotted white pen in XOR mode with a transparent background, then
// the stock black pen back and the dotted one deleted.
TEST_F(Lines, RecordTheirPenModesAndEnds)
{
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    ASSERT_NE(dotted, nullptr);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    HGDIOBJ before = SelectObject(dc, dotted);
    EXPECT_EQ(before, GetStockObject(BLACK_PEN));
    // Starts at (-1, -1) so that the zeros below can only come from MoveToEx writing the DC's old
    // point.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(dc, 10, 20, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_TRUE(LineTo(dc, 30, 40));
    EXPECT_TRUE(LineTo(dc, 30, 60));  // on from where the last line ended
    EXPECT_FALSE(DeleteObject(dotted)) << "still selected";
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), dotted);
    EXPECT_TRUE(DeleteObject(dotted));
    // Drawn with the black pen, but still XOR and transparent: the modes belong to the DC and not
    // to the pen, so the three records share them.
    EXPECT_TRUE(LineTo(dc, 0, 0));

    const std::vector<headless::LineRecord> lines = headless::Lines();
    ASSERT_EQ(lines.size(), 3u);
    struct Row {
        POINT from, to;
        int style;
        COLORREF colour;
    };
    const Row rows[] = {
        {{10, 20}, {30, 40}, PS_DOT, RGB(255, 255, 255)},
        {{30, 40}, {30, 60}, PS_DOT, RGB(255, 255, 255)},
        {{30, 60}, {0, 0}, PS_SOLID, RGB(0, 0, 0)},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].window, window) << i;
        EXPECT_EQ(lines[i].from.x, rows[i].from.x) << i;
        EXPECT_EQ(lines[i].from.y, rows[i].from.y) << i;
        EXPECT_EQ(lines[i].to.x, rows[i].to.x) << i;
        EXPECT_EQ(lines[i].to.y, rows[i].to.y) << i;
        EXPECT_EQ(lines[i].style, rows[i].style) << i;
        EXPECT_EQ(lines[i].colour, rows[i].colour) << i;
        EXPECT_EQ(lines[i].rop2, R2_XORPEN) << i;
        EXPECT_EQ(lines[i].bkMode, TRANSPARENT) << i;
    }
}

TEST_F(Lines, StockObjectsStayAndBadArgumentsAreRefused)
{
    for (int which : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN}) {
        HGDIOBJ stock = GetStockObject(which);
        ASSERT_NE(stock, nullptr) << which;
        EXPECT_EQ(GetStockObject(which), stock) << which;
        // Answers TRUE though the object stays: the same handle comes back afterwards and can
        // still be selected.
        EXPECT_TRUE(DeleteObject(stock)) << which;
        EXPECT_EQ(GetStockObject(which), stock) << which;
        EXPECT_NE(SelectObject(dc, stock), nullptr) << which;
    }
    EXPECT_EQ(GetStockObject(99), nullptr);
    // 42 is no pen style, and the two modes below are outside their ranges; a refusal is null or
    // 0.
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(MoveToEx(nullptr, 1, 1, nullptr));
    // The refused LineTo left no record.
    EXPECT_TRUE(headless::Lines().empty());
}
