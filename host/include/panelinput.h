// Input the host takes over from modules' pages and tools: the mouse messages a rollup page passes
// on to the command panel (which scrolls the panel with a drag on a page's empty space), and the
// host's own tool cursors by number.
//
// Stand-in choices:
// - ForwardPanelMouseMessage records the page, message and both parameters, and does nothing
//   else: the stand-in's command panel does not scroll.
// - PanelMouseActivated (a click about to activate a page) is recorded among them as
//   WM_MOUSEACTIVATE with both parameters 0.
// - SystemCursor gives one shared cursor per number, the same handle at every call: 0 the arrow,
//   1 move, 2 rotate, 3 uniform scale, 4 non-uniform scale, 5 squash, 6 select; any other number
//   the arrow.
#pragma once

#include "hostapi.h"
#include "windows.h"

HOST_API void ForwardPanelMouseMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
HOST_API void PanelMouseActivated(HWND page);
HOST_API HCURSOR SystemCursor(int which);
