#include "profile_spline_change.h"

#include "wall_object.h"

int ProfileSplineChange::Undo(WallObject*, WallObject* target, int isUndo) {
    if (WallSection* s = target->SectionAt(section); s && isUndo) after = s->profile.outline;
    put(target, before);
    return 1;
}

int ProfileSplineChange::Redo(WallObject*, WallObject* target) {
    put(target, after);
    return 1;
}

void ProfileSplineChange::put(WallObject* target, const Spline3D& outline) {
    // The wall's lists may have changed since; a section that is gone has nothing to restore.
    WallSection* s = target->SectionAt(section);
    if (!s) return;
    s->profile.outline = outline;
    s->profile.knotSel.SetSize(s->profile.KnotCount(), true);
    s->built = 0;
    target->meshValid.SetEmpty();
}
