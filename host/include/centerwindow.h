// CenterWindow: places a window at the centre of its parent (or of the screen without one).
#pragma once

#include "hostapi.h"
#include "wintypes.h"

HOST_API void CenterWindow(HWND window, HWND parent);
