// What a stair-path shape needs of its stair: the rail line of one side (0 left, 1 right) at a
// time, written into a shape that the stair first empties. Every stair class provides it.
#pragma once

#include "spline3d.h"
#include "timevalue.h"

class RailPathSource {
public:
    virtual void BuildRailPath(TimeValue t, BezierShape& shape, int side) = 0;

protected:
    ~RailPathSource() = default;
};

// The values the last mesh build used for the rails, which the rail line is drawn from.
struct RailPathCache {
    int valid = 0;
    int risers = 0;
    float riserHeight = 0;
    float run = 0;
    float width = 0;
    float railOffset = 0;
    float railHeight = 0;
};

// Fills shape with one straight rail from (x, run, riser height + rail height) to
// (x, risers x run, risers x riser height + rail height).
void BuildStraightRailLine(BezierShape& shape, float x, int risers, float riserHeight, float run, float railHeight);
