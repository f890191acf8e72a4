/*
 * Works out how objects spread along a path's first spline, either a count from a fixed spacing or
 * a spacing from a fixed count, and writes the answer into the callback's record.
 */
#include "spacing.h"

#include <algorithm>
#include <cmath>

#include "simplespline.h"

namespace {
int dialogs = 0;
}

int SpacingDialogCount() { return dialogs; }

int RunSpacingTool(SpacingCallback* cb) {
    if (!cb || !cb->record.path) return -1;
    SpacingRecord& r = cb->record;
    Spline3D* spline = r.path->shape.GetSpline(0);
    if (!spline) return -1;
    if (!cb->IsSilent()) ++dialogs;
    float length = spline->SplineLength();
    r.pathLength = length;
    float run = std::max(0.0f, length - r.startOffset - r.endOffset);
    int maxCount = std::max(1, r.maxCount);
    if (r.spacingMode == 1) {
        float step = r.spacing + r.objectWidth;
        // A run of 100 with spacing 8 and width 2 fits floor(100 / 10) + 1 = 11 objects, the extra
        // one standing at the start. The value stays a double until it is clamped, since a tiny
        // step could exceed the range of int.
        double fit = step > 0 ? std::floor(run / step) + 1.0 : 1.0;
        r.count = static_cast<int>(std::clamp(fit, 1.0, static_cast<double>(maxCount)));
    } else {
        r.count = std::clamp(r.count, 1, maxCount);
        // Five objects leave four gaps, so a run of 100 gives 25; a single object has no gap to
        // divide by.
        r.spacing = r.count > 1 ? run / static_cast<float>(r.count - 1) : 0.0f;
    }
    return 0;
}
