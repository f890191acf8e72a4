/*
 * Centres a window over its parent, or over a 1024 by 768 area without one: width 200 gives x =
 * 412.
 */
#include "centerwindow.h"

#include "windows.h"

void CenterWindow(HWND window, HWND parent) {
    RECT w{}, p{0, 0, 1024, 768};
    if (!GetWindowRect(window, &w)) return;
    if (parent) GetWindowRect(parent, &p);
    int width = w.right - w.left, height = w.bottom - w.top;
    int x = p.left + ((p.right - p.left) - width) / 2;
    int y = p.top + ((p.bottom - p.top) - height) / 2;
    MoveWindow(window, x, y, width, height, FALSE);
}
