/*
 * Loads the carriage parameters into a spacing record and runs the spacing tool on a stair, with
 * its dialog or silently.
 */
#include "carriagespacing.h"

#include <algorithm>

#include "point3.h"
#include "spacingpath.h"

void FillCarriageSpacing(SpacingRecord& record, IParamBlock* pb, const CarriageSpacingParams& params,
                         TimeValue t, float stepWidth, float carriageWidth) {
    record.objectWidth = carriageWidth;
    record.startOffset = pb->GetFloat(params.internalOffset, t);
    record.endOffset = pb->GetFloat(params.externalOffset, t);
    record.spacing = pb->GetFloat(params.spacing, t);
    // The caller must have set maxCount already, as it caps the count here.
    record.count = std::min(pb->GetInt(params.count, t), record.maxCount);
    record.lockMode = pb->GetInt(params.lockOffsets, t);
    record.spacingMode = pb->GetInt(params.spacingMode, t);
    // The path is one carriage width short of the step: 40 wide with carriages of 4 gives 36.
    MakeSpacingPath(record, Point3(0, 0, 0), Point3(0, 0, stepWidth - carriageWidth));
}

void RunCarriageSpacingTool(SpacingCallback* stair, int& silentRun, bool silent, bool widthChanged) {
    if (!silent) {
        if (RunSpacingTool(stair) == 0) stair->ApplySpacing();
        return;
    }
    if (widthChanged) stair->record.spacingMode = 1;
    // The flag is up only during the tool's run, whose result is not consulted here.
    silentRun = 1;
    RunSpacingTool(stair);
    silentRun = 0;
    stair->ApplySpacing();
}
