/*
 * Moves a window so that its centre lies on its parent's, or on a fixed screen rectangle when
 * there is no usable parent rectangle.
 */
#include "centerwindow.h"

namespace {

// The screen the stand-in's windows live on.
constexpr RECT Screen = {0, 0, 1024, 768};

}  // namespace

BOOL CenterWindow(HWND window, HWND parent)
{
    RECT own;
    if (!window || !GetWindowRect(window, &own)) {
        return FALSE;
    }
    RECT around = Screen;
    if (parent && !GetWindowRect(parent, &around)) {
        around = Screen;
    }
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    // A parent from 100 to 500 and a width of 200 give (100 + 500 - 200) / 2 = 200.
    const LONG x = (around.left + around.right - width) / 2;
    const LONG y = (around.top + around.bottom - height) / 2;
    return MoveWindow(window, x, y, width, height, FALSE);
}
