// A change of one of the wall's three sub-object selections, before and after, for a
// GenericWallRestore.
#pragma once

#include "bitarray.h"
#include "wall_change.h"

class SelectionSwapChange : public WallChange {
public:
    // level: 1 the vertex, 2 the segment, 3 the profile selection.
    SelectionSwapChange(int level, const BitArray& before, const BitArray& after)
        : level(level), before(before), after(after) {}
    PartID ChangeKind() override { return PART_SELECT; }
    int Undo(WallObject* wall, WallObject* target, int isUndo) override;
    int Redo(WallObject* wall, WallObject* target) override;

private:
    int level;
    BitArray before;
    BitArray after;
};

// The selection of the level (1 to 3); null for any other.
BitArray* WallSelection(WallObject& wall, int level);
