// A small change of a wall's data that a GenericWallRestore undoes and redoes, where a copy of
// the whole wall would cost too much.
#pragma once

#include "reference.h"

class WallObject;

class WallChange {
public:
    virtual ~WallChange() = default;
    // The part mask the wall's dependents hear after the change is undone or redone.
    virtual PartID ChangeKind() = 0;
    // isUndo: 1 when the user undoes (the change takes what redo needs), 0 on a cancel.
    virtual int Undo(WallObject* wall, WallObject* target, int isUndo) = 0;
    virtual int Redo(WallObject* wall, WallObject* target) = 0;
};
