// Control helpers every stair rollup uses. Each acquires the host's interface of a control and
// gives it back before returning; a control that is missing is skipped.
#pragma once

#include "windows.h"

void EnableEditSpinner(HWND page, int enable, int editId, int spinId);
void EnableCustButton(HWND page, int enable, int id);
// Up to four plain controls; an id of 0 stands for none.
void EnableControls(HWND page, int enable, int id1, int id2 = 0, int id3 = 0, int id4 = 0);

// The spinner's value, or fallback when the page or spinner is missing.
float SpinnerValue(HWND page, int spinId, float fallback);
// Shows a value without notifying the page, so no handler sees it as the user's change.
void ShowSpinnerValue(HWND page, int spinId, float value);
// Moves the value inside [low, high] with notification (the map stores it), then sets the range
// without notification.
void LimitSpinner(HWND page, int spinId, float low, float high);
