/*
 * Filters the characters typed into an edit control by replacing its window procedure. The
 * replaced procedure waits in the edit's user data, where the filter finds it to pass messages on,
 * so nothing else may use that slot until the restore.
 */
#include "framelistedit.h"

#include "PanoramaStrings.h"
#include "ResString.h"

namespace {

bool IsFrameListCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '\b' || c == ResString(StringFrameItemSeparator).Text()[0] ||
           c == ResString(StringFrameRangeSeparator).Text()[0];
}

LRESULT CALLBACK FrameListEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_USERDATA));
    if (message == WM_CHAR && !IsFrameListCharacter(static_cast<char>(wParam))) return 0;
    // User data is still empty between the two calls of the subclassing, hence the default
    // procedure.
    return previous ? CallWindowProc(previous, edit, message, wParam, lParam)
                    : DefWindowProc(edit, message, wParam, lParam);
}

}  // namespace

void SubclassFrameListEdit(HWND edit) {
    // Subclassing twice would store the filter as its own predecessor and make it call itself
    // without end.
    if (!edit || GetWindowLongPtr(edit, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(FrameListEditProc)) return;
    const LONG_PTR previous = SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameListEditProc));
    SetWindowLongPtr(edit, GWLP_USERDATA, previous);
}

void RestoreFrameListEdit(HWND edit) {
    if (!edit || GetWindowLongPtr(edit, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(FrameListEditProc)) return;
    SetWindowLongPtr(edit, GWLP_WNDPROC, GetWindowLongPtr(edit, GWLP_USERDATA));
    SetWindowLongPtr(edit, GWLP_USERDATA, 0);
}
