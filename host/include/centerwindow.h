// CenterWindow: the host's helper that puts a dialog's centre on its parent's centre (on the
// screen's when there is no parent), keeping the dialog's size.
#pragma once

#include "hostapi.h"
#include "windows.h"

HOST_API BOOL CenterWindow(HWND window, HWND parent);
