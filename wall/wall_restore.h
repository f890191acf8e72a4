// The undo record of a structural change of a wall: a copy of the wall's data (points, joints,
// sections, selections) from before the change, and one from after it taken at the first undo.
// Only data is copied: restoring it rebuilds the wall's parts once.
#pragma once

#include <memory>
#include <vector>

#include "bitarray.h"
#include "hold.h"
#include "point3.h"
#include "wall_joint.h"
#include "wall_section.h"

class WallObject;

struct WallSnapshot {
    explicit WallSnapshot(const WallObject& wall);
    WallSnapshot(const WallSnapshot& other);
    // The wall takes the data and is rebuilt; its level stays as it is.
    void RestoreInto(WallObject& wall) const;

    std::vector<Point3> points;
    std::vector<WallJoint> joints;
    std::vector<std::unique_ptr<WallSection>> sections;
    BitArray vertexSel;
    BitArray segmentSel;
    BitArray profileSel;
};

class WallRestore : public RestoreObj {
public:
    explicit WallRestore(WallObject* wall);
    void Restore(int isUndo) override;
    void Redo() override;
    void EndHold() override;
    CStr Description() override { return CStr("TalvuWall restore"); }

protected:
    // The wall takes the snapshot and tells its dependents.
    void put(const WallSnapshot& snapshot);

    WallObject* wall;
    WallSnapshot before;
    std::unique_ptr<WallSnapshot> after;
};

// Tells the wall's dependents that its data was put back.
void NotifyWallRestored(WallObject& wall);
