/*
 * Undoes and redoes a drag by replacing the wall's points, or its points and sections, with stored
 * copies. The constructors keep the state before the drag; an Undo with isUndo set records the
 * current state before overwriting it, and Redo puts that back, so such an Undo has to come first.
 */
#include "point_move_change.h"

#include "wall_object.h"

int PointMoveChange::Undo(WallObject*, WallObject* target, int isUndo) {
    if (isUndo) after = target->points;
    target->points = before;
    return 1;
}

int PointMoveChange::Redo(WallObject*, WallObject* target) {
    target->points = after;
    return 1;
}

PointSectionMoveChange::PointSectionMoveChange(const std::vector<Point3>& points,
                                               const std::vector<std::unique_ptr<WallSection>>& sections) {
    take(before, points, sections);
}

// Sections are copied one by one because each list owns its own; a stored state stays unchanged
// while the wall is edited and can be put back repeatedly.
void PointSectionMoveChange::take(State& state, const std::vector<Point3>& points,
                                  const std::vector<std::unique_ptr<WallSection>>& sections) {
    state.points = points;
    state.sections.clear();
    for (const auto& s : sections) state.sections.push_back(std::make_unique<WallSection>(*s));
}

void PointSectionMoveChange::put(WallObject& target, const State& state) {
    target.points = state.points;
    // This destroys the wall's current sections, so pointers to them do not survive an undo or
    // redo.
    target.sections.clear();
    for (const auto& s : state.sections) target.sections.push_back(std::make_unique<WallSection>(*s));
}

int PointSectionMoveChange::Undo(WallObject*, WallObject* target, int isUndo) {
    if (isUndo) take(after, target->points, target->sections);
    put(*target, before);
    return 1;
}

int PointSectionMoveChange::Redo(WallObject*, WallObject* target) {
    put(*target, after);
    return 1;
}
