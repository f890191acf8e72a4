// SetDlgFont: gives a dialog and every control in it one font, as the host's pages show theirs.
//
// Stand-in choices:
// - WM_SETFONT without a redraw goes to the dialog, then to each window below it, depth first;
//   a null dialog does nothing.
#pragma once

#include "hostapi.h"
#include "windows.h"

HOST_API void SetDlgFont(HWND dialog, HFONT font);
