/*
 * Undoes and redoes a change to a wall by putting back whole snapshots of its data. A WallRestore
 * has to be constructed before the change, as its constructor copies the state to return to. The
 * first Restore copies the changed state for Redo, then puts the old one.
 */
#include "wall_restore.h"

#include "wall_object.h"

namespace {

// The host's message after a record put data back.
constexpr RefMessage DataRestoredMessage = 258;

std::vector<std::unique_ptr<WallSection>> CopySections(const std::vector<std::unique_ptr<WallSection>>& list) {
    std::vector<std::unique_ptr<WallSection>> copies;
    copies.reserve(list.size());
    for (const auto& s : list) copies.push_back(std::make_unique<WallSection>(*s));
    return copies;
}

}  // namespace

WallSnapshot::WallSnapshot(const WallObject& wall)
    : points(wall.points), joints(wall.joints), sections(CopySections(wall.sections)), vertexSel(wall.vertexSel),
      segmentSel(wall.segmentSel), profileSel(wall.profileSel) {}

// A vector of unique_ptr cannot be copied, so the sections are cloned one by one.
WallSnapshot::WallSnapshot(const WallSnapshot& other)
    : points(other.points), joints(other.joints), sections(CopySections(other.sections)), vertexSel(other.vertexSel),
      segmentSel(other.segmentSel), profileSel(other.profileSel) {}

void WallSnapshot::RestoreInto(WallObject& wall) const {
    wall.points = points;
    wall.joints = joints;
    // Cloned again, so the snapshot stays intact for the next undo or redo.
    wall.sections = CopySections(sections);
    wall.vertexSel = vertexSel;
    wall.segmentSel = segmentSel;
    wall.profileSel = profileSel;
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

void NotifyWallRestored(WallObject& wall) {
    wall.NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM | PART_SELECT, REFMSG_CHANGE, NOTIFY_ALL, 1);
    wall.NotifyDependents(ForeverInterval, 0, DataRestoredMessage, NOTIFY_ALL, 1);
}

WallRestore::WallRestore(WallObject* wall) : wall(wall), before(*wall) {}

void WallRestore::put(const WallSnapshot& snapshot) {
    snapshot.RestoreInto(*wall);
    NotifyWallRestored(*wall);
}

void WallRestore::Restore(int) {
    // Must come before put, which overwrites the changed state.
    if (!after) after = std::make_unique<WallSnapshot>(*wall);
    put(before);
}

void WallRestore::Redo() {
    // Does nothing until Restore has run once.
    if (after) put(*after);
}

void WallRestore::EndHold() {
    wall->ClearAFlag(WallHeldMark);
}
