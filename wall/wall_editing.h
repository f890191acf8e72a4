// The class-wide editing state: the wall between its BeginEditParams and EndEditParams, the
// interface it was given, the create panel's two parameter maps, the modify panel's level rollup
// and the hidden construction-grid node it shows at profile level.
#pragma once

#include "windows.h"

class IObjParam;
class IParamBlock;
class IParamMap;
class INode;
class WallObject;
struct WallModes;

struct WallEditing {
    WallObject* wall = nullptr;
    IObjParam* ip = nullptr;
    INode* gridNode = nullptr;
    IParamMap* parametersMap = nullptr;
    IParamMap* keyboardMap = nullptr;
    HWND levelRollup = nullptr;
    // The wall's command modes while it is modified (owned).
    WallModes* modes = nullptr;
    // Set while a wall typed in through Keyboard Entry is still open.
    int keyboardEntryInProgress = 0;
};

extern WallEditing wallEditing;

// The parameter block of the construction grid's object: its own, else its first reference that
// is a parameter block; null without a grid or block.
IParamBlock* ConstructionGridBlock();

// A wall that goes while it is edited (a reset or load of the scene deletes it) takes its pages
// and the create panel's rollups bound to it along.
void ForgetEditedWall(WallObject* wall);
