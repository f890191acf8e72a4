#include "knot_selection_change.h"

#include "wall_object.h"

int KnotSelectionChange::put(WallObject& wall, const BitArray& selection) {
    // The wall's lists may have changed since; a section that is gone has nothing to restore.
    WallSection* s = wall.SectionAt(section);
    if (!s) return 1;
    WallProfile& profile = s->profile;
    profile.knotSel = selection;
    profile.knotSel.SetSize(profile.KnotCount(), true);
    return 1;
}
