// The small dialogs of an export: the progress window (131), the about box (130), the
// world-information dialog (129) and the sampling choices (127).
#pragma once

#include "windows.h"

class DUDUExport;

// The progress window and its bar, for a walk over `nodes` nodes; Close destroys them. Reports
// go nowhere once the user has closed the window.
void OpenProgressWindow(unsigned nodes);
void ProgressNodeName(const char* name);
void ProgressStep();
void CloseProgressWindow();
HWND ProgressWindow();
HWND ProgressBar();

INT_PTR ShowAboutBox(HWND owner);
// Edits options 17 and 18 of the exporter's scene; 1 when confirmed.
INT_PTR ShowWorldInfo(HWND owner, LPARAM exporter);
// Edits options 12 to 15 (sampling once or at a rate) and copies them into the exporter; 1 when
// confirmed.
INT_PTR ShowSampling(HWND owner, DUDUExport* exporter);
