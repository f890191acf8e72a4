// A change of one profile's knot selection, before and after, for a GenericWallRestore.
#pragma once

#include "bitarray.h"
#include "wall_change.h"

class KnotSelectionChange : public WallChange {
public:
    KnotSelectionChange(int section, const BitArray& before, const BitArray& after)
        : section(section), before(before), after(after) {}
    PartID ChangeKind() override { return PART_SELECT; }
    int Undo(WallObject*, WallObject* target, int) override { return put(*target, before); }
    int Redo(WallObject*, WallObject* target) override { return put(*target, after); }

private:
    int put(WallObject& wall, const BitArray& selection);

    int section;
    BitArray before;
    BitArray after;
};
