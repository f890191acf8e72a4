#include "generic_wall_restore.h"

#include "assert1.h"
#include "wall_object.h"

void GenericWallRestore::Restore(int isUndo) {
    if (!wall || !change) {
        assert1(58, "Undo");
        return;
    }
    change->Undo(wall, wall, isUndo);
    changed();
}

void GenericWallRestore::Redo() {
    if (!wall || !change) {
        assert1(80, "Undo");
        return;
    }
    change->Redo(wall, wall);
    changed();
}

// A selection changes no geometry: only an outline or a point move needs the refit.
void GenericWallRestore::changed() {
    if (change->ChangeKind() & PART_GEOM) {
        wall->RefitAllSections();
        wall->meshValid.SetEmpty();
    }
    wall->NotifyDependents(ForeverInterval, change->ChangeKind(), REFMSG_CHANGE, NOTIFY_ALL, 1);
}

void GenericWallRestore::EndHold() {
    if (wall) wall->ClearAFlag(WallHeldMark);
}
