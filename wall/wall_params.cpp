#include "wall_params.h"

WallCreationDefaults wallCreationDefaults;

float WallParams::GetFloat(int index, TimeValue) const {
    return index == WallParamWidth ? width : index == WallParamHeight ? height : 0.0f;
}

int WallParams::GetInt(int index, TimeValue) const {
    return index == WallParamJustification ? justification : index == WallParamMapping ? mapping : 0;
}

void WallParams::SetValue(int index, TimeValue, float value) {
    if (index == WallParamWidth) width = value;
    if (index == WallParamHeight) height = value;
}

void WallParams::SetValue(int index, TimeValue, int value) {
    if (index == WallParamJustification) justification = value;
    if (index == WallParamMapping) mapping = value;
}
