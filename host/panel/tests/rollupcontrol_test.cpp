/*
 * Exercises the rollup window control inside a modeless dialog. The fixture creates the dialog and
 * takes the control's interface, and afterwards releases the interface before it destroys the
 * dialog. The tests append pages from a dialog template and check their order, open state, removal
 * and window lifetime, then the answers for handles, indices and templates that lead to no page.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "custcont.h"
#include "customcontrols.h"
#include "rollup.h"

namespace {

constexpr int IDD_BOX = 200;
constexpr int IDD_ROLLUP_HOST = 201;
constexpr int IDC_ROLLUP = 1010;

// Answering TRUE to WM_INITDIALOG lets Windows set the default focus; FALSE for other messages
// leaves them to the dialog manager.
INT_PTR CALLBACK Plain(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

// A modeless dialog whose rollup window control receives pages.
class RollupControl : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the dialog is created: a template naming an unregistered window class
        // makes CreateDialogParam fail.
        InitCustomControls(GetModuleHandle(nullptr));
        dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_ROLLUP_HOST), nullptr, Plain, 0);
        ASSERT_NE(dialog, nullptr);
        rollup = GetIRollup(GetDlgItem(dialog, IDC_ROLLUP));
        ASSERT_NE(rollup, nullptr);
    }
    void TearDown() override {
        ReleaseIRollup(rollup);
        // PagesGoWithTheDialog destroys the dialog itself, so the handle may already be dead here.
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    HWND Append(const char* title, DWORD flags = 0) {
        return rollup->AppendRollup(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_BOX), Plain, title, 0, flags);
    }

    HWND dialog = nullptr;
    IRollupWindow* rollup = nullptr;
};

TEST_F(RollupControl, KeepsPagesInOrderAndDeletesOne) {
    HWND first = Append("First");
    HWND second = Append("Second", APPENDROLL_CLOSED);
    HWND third = Append("Third");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetParent(second), rollup->GetHwnd());
    EXPECT_EQ(rollup->GetNumPanels(), 3);
    EXPECT_EQ(rollup->GetPanelIndex(third), 2);
    EXPECT_EQ(rollup->GetPanelTitle(1), "Second");
    EXPECT_EQ(rollup->IsPanelOpen(1), 0);
    EXPECT_EQ(rollup->IsPanelOpen(0), 1);
    // Removing the middle page closes the gap: the third page moves from index 2 to 1.
    rollup->DeleteRollup(second);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(rollup->GetNumPanels(), 2);
    EXPECT_EQ(rollup->GetPanelDlg(1), third);
    EXPECT_EQ(rollup->GetPanelIndex(second), -1);
    EXPECT_EQ(rollup->GetPanelDlg(5), nullptr);
    EXPECT_EQ(rollup->GetPanelIndex(first), 0);
}

TEST_F(RollupControl, PagesGoWithTheDialog) {
    HWND page = Append("Page");
    ASSERT_NE(page, nullptr);
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(page));
}

TEST_F(RollupControl, OnlyTheControlHasAPageList) {
    EXPECT_EQ(GetIRollup(dialog), nullptr);
    EXPECT_EQ(GetIRollup(GetDlgItem(dialog, 2)), nullptr);
    EXPECT_EQ(GetIRollup(nullptr), nullptr);
    // A template that cannot be loaded must yield no window and leave the page count at 0.
    EXPECT_EQ(rollup->AppendRollup(GetModuleHandle(nullptr), MAKEINTRESOURCE(999), Plain, "None", 0, 0), nullptr);
    EXPECT_EQ(rollup->GetNumPanels(), 0);
}

}  // namespace
