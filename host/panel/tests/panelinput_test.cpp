#include <gtest/gtest.h>

#include <set>

#include "controldrivers.h"
#include "panelinput.h"

// One cursor per tool number, the same at every call; numbers outside give the arrow.
TEST(SystemCursor, GivesOneCursorPerTool) {
    std::set<HCURSOR> seen;
    for (int i = 0; i <= 6; ++i) {
        HCURSOR c = SystemCursor(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(SystemCursor(i), c);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(SystemCursor(7), SystemCursor(0));
    EXPECT_EQ(SystemCursor(-1), LoadCursor(nullptr, IDC_ARROW));
}

// The forwarded messages and activations are kept in order with their page and parameters.
TEST(ForwardPanelMouseMessage, RecordsEachMessage) {
    ClearForwardedPanelMouseMessages();
    HWND page = reinterpret_cast<HWND>(0x10);
    ForwardPanelMouseMessage(page, WM_LBUTTONDOWN, 1, MAKELPARAM(2, 3));
    ForwardPanelMouseMessage(page, WM_MOUSEMOVE, 0, MAKELPARAM(4, 5));
    PanelMouseActivated(page);
    const auto& sent = ForwardedPanelMouseMessages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].page, page);
    EXPECT_EQ(sent[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(sent[0].wParam, 1u);
    EXPECT_EQ(sent[1].lParam, MAKELPARAM(4, 5));
    EXPECT_EQ(sent[2].page, page);
    EXPECT_EQ(sent[2].msg, static_cast<UINT>(WM_MOUSEACTIVATE));
    ClearForwardedPanelMouseMessages();
    EXPECT_TRUE(ForwardedPanelMouseMessages().empty());
}
