// What the wall's rollup pages share: the set-up of their check-kind buttons and spinners, the
// wall a page shows, and the mouse messages every level page passes on to the host.
#pragma once

#include "windows.h"

class WallObject;

// The host's edit kinds of the pages' spinners.
enum WallEditKind { WallEditFloat = 2, WallEditInt = 3, WallEditUniverse = 5 };

// The page's wall, kept in its user data from its start.
WallObject* PageWall(HWND page);
void SetPageWall(HWND page, WallObject* wall);

// A custom button of check kind with the highlight colour; a page without it reports the line
// (none for line 0).
void SetUpCheckButton(HWND page, int id, int line);
// Links the spinner to its edit field with the kind, sets its limits and value, automatic step.
void SetUpSpinner(HWND page, int editId, int spinId, WallEditKind kind, float low, float high, float value);
// The spinner's value; 0 when the page has none.
float SpinnerValue(HWND page, int spinId);
// Shows a value without telling the page.
void ShowSpinnerValue(HWND page, int spinId, float value);

// The level pages pass the mouse messages 0x200 to 0x202 on to the host; true when it was one.
bool ForwardMouse(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
