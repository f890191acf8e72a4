// Answering a module's dialog as a user would, for the commands that fill one (export, filter).
#pragma once

#include <string>

#include "windows.h"

struct ControlSetting {
    int id = 0;
    std::string value;
};

// Sets one control: a check box or radio button "on" or "off" (clicked when it differs), a combo
// box the item whose text begins with the value (with the selection-change notice), a spinner
// its number, any other control the text. An empty text when the control took the value, else
// the error.
std::string SetDialogControl(HWND dialog, const ControlSetting& setting);
