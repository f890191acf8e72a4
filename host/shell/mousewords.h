// The words of a script that stand for the user's mouse in a viewport:
//   X,Y a click (after a move to it), move=X,Y, drag=X,Y (the left button held), dbl=X,Y a double
//   click, right a right click (where the last event was), flags=N the flags (shift 1, ctrl 2,
//   alt 4) of the events after it, view=N the viewport.
#pragma once

#include <string>
#include <vector>

#include "commandtable.h"
#include "ipoint2.h"
#include "mousedriver.h"

// The events of the words from `first` on, and the viewport when a word names one; an empty text
// on success.
std::string ParseMouseWords(const Words& words, size_t first, std::vector<standin::MouseInput>& events, int& view);
// X,Y in pixels.
bool ParseScreen(const std::string& text, IPoint2& p);
