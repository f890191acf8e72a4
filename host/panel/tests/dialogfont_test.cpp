/*
 * Builds a small window tree and one window outside it, sets the font on the root and asks each
 * window which font it has.
 */
#include <gtest/gtest.h>

#include "dialogfont.h"
#include "windows.h"

namespace {

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
}

// The dialog, its controls and what lies inside them all take the font; windows beside it keep
// theirs.
TEST(SetDlgFont, ReachesEveryWindowBelowTheDialog) {
    HWND dialog = CreateWindowEx(0, "STATIC", "page", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowEx(0, "BUTTON", "a", WS_CHILD, 0, 0, 10, 10, dialog, nullptr, nullptr, nullptr);
    // A child of a child, which shows that the font goes deeper than the dialog's direct controls.
    HWND inner = CreateWindowEx(0, "STATIC", "b", WS_CHILD, 0, 0, 5, 5, control, nullptr, nullptr, nullptr);
    HWND beside = CreateWindowEx(0, "STATIC", "c", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SetDlgFont(dialog, font);
    for (HWND w : {dialog, control, inner}) EXPECT_EQ(FontOf(w), font);
    EXPECT_EQ(FontOf(beside), nullptr);
    // A null dialog must change nothing; enumerating below null would reach top-level windows such
    // as the one beside.
    SetDlgFont(nullptr, font);
    EXPECT_EQ(FontOf(beside), nullptr);
    DestroyWindow(beside);
    // Takes its child windows along, so the font is deleted only after its users are gone.
    DestroyWindow(dialog);
    DeleteObject(font);
}

}  // namespace
