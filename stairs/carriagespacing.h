// The carriage spacing every stair class runs the same way: the spacing record filled from the
// class's carriage parameters, and the host's spacing tool run on the stair.
#pragma once

#include "iparamb.h"
#include "spacing.h"

// Where a class keeps its carriage spacing values in its block.
struct CarriageSpacingParams {
    int internalOffset;
    int externalOffset;
    int spacing;
    int count;
    int lockOffsets;
    int spacingMode;
};

// Fills the record from the block and makes its path across the stair: carriages of the given
// width spaced over the step width.
void FillCarriageSpacing(SpacingRecord& record, IParamBlock* pb, const CarriageSpacingParams& params,
                         TimeValue t, float stepWidth, float carriageWidth);

// Runs the tool on the stair. Silently (when a width changed, or to refresh) the tool takes the
// record as it is, in count mode when widthChanged, and the stair applies it; otherwise the tool
// shows its dialog and the stair applies the record when the tool returns 0.
void RunCarriageSpacingTool(SpacingCallback* stair, int& silentRun, bool silent, bool widthChanged);
