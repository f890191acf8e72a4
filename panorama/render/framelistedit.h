// The frame-list edit of the parameters page takes only the characters of a frame list: digits,
// the item and range separators, and backspace; every other typed character is swallowed. The
// edit's previous procedure is kept in its user data while it is subclassed.
#pragma once

#include <windows.h>

void SubclassFrameListEdit(HWND edit);
void RestoreFrameListEdit(HWND edit);
