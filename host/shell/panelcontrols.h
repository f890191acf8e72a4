// The controls of the open rollups as the shell's commands find and press them.
#pragma once

#include <string>

#include "interface.h"

// The control with that dialog id on the first open rollup that has one; null with an error text
// when the id is no number, no rollup has it or it is disabled.
HWND FindPanelControl(IObjParam* ip, const std::string& id, std::string& error);
// A user's click on it: a custom button's, or BM_CLICK.
void PressPanelControl(HWND control);
