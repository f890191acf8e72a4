// Where a stair class keeps, in its own block, the parameters that every stair's rollups and
// carriage spacing work on, and the rise rules that differ between the classes.
#pragma once

#include "carriagespacing.h"

struct StairParamIndices {
    int stepType;
    int genStringers;
    int genCarriage;
    int genInsideRail;
    int genOutsideRail;
    int genInsidePath;
    int genOutsidePath;
    int stepWidth;
    int stepHeightType;
    int totalHeight;
    int stepHeight;
    int stepCount;
    int stepThickness;
    int stepDepthX;
    int stepDepth;
    int genMapping;
    int stringerDepth;
    int stringerWidth;
    int stringerOffset;
    int stringerSpringFloor;
    int carriageHeight;
    int carriageWidth;
    int carriageSpringFloor;
    int railingHeight;
    int railingOffs;
    int railingSegments;
    int railingRadius;
    CarriageSpacingParams spacing;
};

struct StairRiseRules {
    // The least riser count a reconciliation derives, and the riser-count spinner's low end.
    int minRisers;
    // A pin press reconciles with the overall height's absolute value.
    bool pinAbsoluteHeight;
    // The step-thickness and stringer-offset limits follow every pin but the riser height's;
    // otherwise only the overall-height pin that set a new riser height.
    bool pinLimitsUnlessRiserPinned;
};
