// Keys and mouse gestures on a bound engine's window, turned into view rates and swings, and the
// avatar gestures on a movable media object held with the left button: a plain drag carries it,
// CONTROL moves it nearer or farther, SHIFT picks its cell; DELETE closes it. The modifiers of a
// drag are those of its button press; the keys' modifiers are read at the key. A release restarts
// only the cells that its press stopped. TourMode (F12) is module-wide: it survives engines.
#pragma once

#include <cstdint>

#include <windows.h>

class CGlidera;

void KeyDown(CGlidera* engine, WPARAM key, LPARAM keyData);
void KeyUp(CGlidera* engine, WPARAM key, LPARAM keyData);
void ButtonDown(CGlidera* engine, int x, int y, WPARAM flags);
void ButtonUp(CGlidera* engine, int x, int y, WPARAM flags);
void MouseMove(CGlidera* engine, int x, int y, WPARAM flags);
void RightButtonDown(CGlidera* engine, int x, int y, WPARAM flags);
void RightButtonUp(CGlidera* engine, int x, int y, WPARAM flags);
// A double click on a hot spot activates it.
void DoubleClick(CGlidera* engine, int x, int y, WPARAM flags);
// Runs a hot spot's action (or the given text) as a user's activation, under the wait cursor.
void ActivateHotSpot(CGlidera* engine, int16_t index, const char* text);
// Hover at the cursor, then two frames: mode 1 starts them, mode 2 waits for them too.
void RefreshView(CGlidera* engine, int mode);
// The animation keeps running while any media object is open.
void RunWhileMediaAreOpen(CGlidera* engine);

bool TourMode();
void SetTourMode(bool on);

// The rates of a drag at (x, y) in the rectangle, degrees per second: 169 at an edge, 0 at the
// centre, squared in between. A rectangle one pixel wide or high gives 0 along that axis.
struct DragRates {
    int pan, tilt;
};
DragRates DragRatesAt(const RECT& rectangle, int x, int y);
