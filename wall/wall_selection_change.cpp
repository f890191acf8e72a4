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

int SelectionSwapChange::Undo(WallObject*, WallObject* target, int) {
    if (BitArray* bits = WallSelection(*target, level)) *bits = before;
    return 1;
}

int SelectionSwapChange::Redo(WallObject*, WallObject* target) {
    if (BitArray* bits = WallSelection(*target, level)) *bits = after;
    return 1;
}
