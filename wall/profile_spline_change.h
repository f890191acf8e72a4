// The change of one section's profile outline by a knot drag: the outline before the drag, and
// the one after it, taken at the first undo.
#pragma once

#include "spline3d.h"
#include "wall_change.h"

class ProfileSplineChange : public WallChange {
public:
    ProfileSplineChange(int section, const Spline3D& before) : section(section), before(before) {}
    PartID ChangeKind() override { return PART_GEOM; }
    int Undo(WallObject* wall, WallObject* target, int isUndo) override;
    int Redo(WallObject* wall, WallObject* target) override;

private:
    // The section's outline becomes outline and its body and the wall's mesh go out of date.
    void put(WallObject* target, const Spline3D& outline);

    int section;
    Spline3D before;
    Spline3D after;
};
