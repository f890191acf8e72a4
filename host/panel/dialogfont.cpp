/*
 * Gives a dialog and the windows nested below it one font, without asking them to redraw.
 */
#include "dialogfont.h"

namespace {

BOOL CALLBACK SetFontOf(HWND window, LPARAM font) {
    SendMessage(window, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

}  // namespace

void SetDlgFont(HWND dialog, HFONT font) {
    // EnumChildWindows takes a null parent to mean the top-level windows, so null must stop here.
    if (!dialog) return;
    SetFontOf(dialog, reinterpret_cast<LPARAM>(font));
    EnumChildWindows(dialog, SetFontOf, reinterpret_cast<LPARAM>(font));
}
