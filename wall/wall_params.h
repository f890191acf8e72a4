// The wall's parameter block (version 1: default width, height, justification and the mapping
// flag) and the class's creation defaults.
#pragma once

#include "iparamb.h"

enum WallParamIndex { WallParamWidth = 0, WallParamHeight = 1, WallParamJustification = 2, WallParamMapping = 3 };

// The keyboard-entry point, as the wall's IParamArray side answers it.
constexpr int WallParamKeyboardPoint = 4;

constexpr int WallParamCount = 4;
constexpr uint32_t WallParamVersion = 1;

// Width and height animate; justification and the mapping flag are plain switches.
extern ParamBlockDescID wallParamDesc[WallParamCount];

struct WallCreationDefaults {
    float width = 5.0f;
    float height = 96.0f;
    int justification = 1;
};

// The wall class's creation defaults, living as long as the module.
extern WallCreationDefaults wallCreationDefaults;
// The typed point of the Keyboard Entry rollup.
extern Point3 wallKeyboardPoint;
