// The wall's four parameters (default width, height, justification and the mapping flag) and the
// class's creation defaults.
//
// Provisional: the host has no parameter blocks yet. WallParams holds the four values by the
// block's indices, without animation or time; when the host's IParamBlock lands, the wall makes its
// block with CreateParameterBlock (version 1, the four entries of its description) as reference 0
// and this class goes.
#pragma once

#include "timevalue.h"

enum WallParamIndex { WallParamWidth = 0, WallParamHeight = 1, WallParamJustification = 2, WallParamMapping = 3 };

class WallParams {
public:
    float GetFloat(int index, TimeValue t) const;
    int GetInt(int index, TimeValue t) const;
    void SetValue(int index, TimeValue t, float value);
    void SetValue(int index, TimeValue t, int value);

private:
    float width = 0.0f;
    float height = 0.0f;
    int justification = 0;
    int mapping = 0;
};

struct WallCreationDefaults {
    float width = 5.0f;
    float height = 96.0f;
    int justification = 1;
};

// The wall class's creation defaults, living as long as the module.
extern WallCreationDefaults wallCreationDefaults;
