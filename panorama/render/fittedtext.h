// A file name shown in a static control too narrow for it: its end is kept and the cut beginning
// is marked by three dots. The parameters page and the progress dialog's information page both
// show output names so.
#pragma once

#include <windows.h>

void ShowFittedText(HWND control, const char* name);
