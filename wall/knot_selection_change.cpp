#include "knot_selection_change.h"

#include "wall_object.h"

void KnotSelectionChange::put(const BitArray& selection) {
    // The wall's lists may have changed since; a section that is gone has nothing to restore.
    if (section < 0 || section >= static_cast<int>(wall->sections.size())) return;
    WallProfile& profile = wall->sections[section]->profile;
    profile.knotSel = selection;
    profile.knotSel.SetSize(profile.KnotCount(), true);
}
