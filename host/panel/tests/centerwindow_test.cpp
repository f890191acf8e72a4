/*
 * Checks the centring on real popup windows, first over a parent and then over the screen, along
 * with the refusal of a null window.
 */
#include <gtest/gtest.h>

#include "centerwindow.h"

namespace {

HWND Window(int x, int y, int width, int height, HWND parent)
{
    // A static initialiser runs once, so repeated calls do not register the class again.
    static const bool registered = [] {
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "CenterWindowTest";
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindow("CenterWindowTest", "", WS_POPUP, x, y, width, height, parent, nullptr,
                        nullptr, nullptr);
}

TEST(CenterWindow, PutsTheWindowsCentreOnItsParentsKeepingItsSize)
{
    HWND parent = Window(100, 50, 400, 300, nullptr);
    HWND dialog = Window(0, 0, 200, 100, parent);
    ASSERT_TRUE(CenterWindow(dialog, parent));
    RECT r;
    GetWindowRect(dialog, &r);
    // The parent's centre is (300, 200); half of 200 by 100 taken off gives (200, 150).
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);

    ASSERT_TRUE(CenterWindow(dialog, nullptr));  // on the screen
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, (1024 - 200) / 2);
    EXPECT_FALSE(CenterWindow(nullptr, parent));
    // The dialog is owned by the parent, whose destruction would take it along, so it goes first.
    DestroyWindow(dialog);
    DestroyWindow(parent);
}

}  // namespace
