#include "knot_selection_change.h"

#include "wall_object.h"

void KnotSelectionChange::put(const BitArray& selection) {
    // The wall's lists may have changed since; a section that is gone has nothing to restore.
    WallSection* s = wall->SectionAt(section);
    if (!s) return;
    WallProfile& profile = s->profile;
    profile.knotSel = selection;
    profile.knotSel.SetSize(profile.KnotCount(), true);
}
