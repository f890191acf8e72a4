/*
 * Maps a level number to the matching selection of a wall, and undoes or redoes a selection change
 * by writing the stored bits over that selection. Both directions act on the target wall, not on
 * the first argument.
 */
#include "wall_selection_change.h"

#include "wall_object.h"

BitArray* WallSelection(WallObject& wall, int level) {
    switch (level) {
    case 1:
        return &wall.vertexSel;
    case 2:
        return &wall.segmentSel;
    case 3:
        return &wall.profileSel;
    default:
        return nullptr;
    }
}

namespace {

int FirstSet(const BitArray& bits) {
    for (int i = 0; i < bits.GetSize(); ++i)
        if (bits[i]) return i;
    return -1;
}

// The profile selection takes the construction grid with it.
void Put(WallObject& target, int level, const BitArray& bits) {
    // An empty selection passes -1 to FollowGrid; several profiles pass the lowest index.
    if (level == 3) target.FollowGrid(FirstSet(bits));
    if (BitArray* selection = WallSelection(target, level)) *selection = bits;
}

}  // namespace

int SelectionSwapChange::Undo(WallObject*, WallObject* target, int) {
    Put(*target, level, before);
    return 1;
}

int SelectionSwapChange::Redo(WallObject*, WallObject* target) {
    Put(*target, level, after);
    return 1;
}
