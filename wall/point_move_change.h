// The changes of a sub-object drag, before and after (the after half taken at the first undo):
// the points of a vertex drag, and the points with every section of a segment drag, whose arc
// points move too.
#pragma once

#include <memory>
#include <vector>

#include "point3.h"
#include "wall_change.h"
#include "wall_section.h"

class PointMoveChange : public WallChange {
public:
    explicit PointMoveChange(const std::vector<Point3>& before) : before(before) {}
    PartID ChangeKind() override { return PART_GEOM; }
    int Undo(WallObject* wall, WallObject* target, int isUndo) override;
    int Redo(WallObject* wall, WallObject* target) override;

private:
    std::vector<Point3> before;
    std::vector<Point3> after;
};

class PointSectionMoveChange : public WallChange {
public:
    PointSectionMoveChange(const std::vector<Point3>& points,
                           const std::vector<std::unique_ptr<WallSection>>& sections);
    PartID ChangeKind() override { return PART_GEOM; }
    int Undo(WallObject* wall, WallObject* target, int isUndo) override;
    int Redo(WallObject* wall, WallObject* target) override;

private:
    struct State {
        std::vector<Point3> points;
        std::vector<std::unique_ptr<WallSection>> sections;
    };
    static void take(State& state, const std::vector<Point3>& points,
                     const std::vector<std::unique_ptr<WallSection>>& sections);
    static void put(WallObject& target, const State& state);

    State before;
    State after;
};
