// The undo record that carries one WallChange of a wall.
#pragma once

#include <memory>

#include "hold.h"
#include "wall_change.h"

class GenericWallRestore : public RestoreObj {
public:
    // Takes the change.
    GenericWallRestore(WallObject* wall, WallChange* change) : wall(wall), change(change) {}
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    // The drag this record covers is over: the next one records afresh.
    void EndHold() override;
    CStr Description() override { return CStr("Generic wall restore"); }

private:
    // Refits the wall after the change and tells its dependents.
    void changed();

    WallObject* wall;
    std::unique_ptr<WallChange> change;
};
