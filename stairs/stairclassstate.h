// The statics every stair class keeps: its creation defaults and the two creation-state values
// that its BuildMesh reads.
#pragma once

#include "creationdefaults.h"

struct StairClassState {
    CreationDefaults defaults;
    // 1 after the final creation click until the next BuildMesh makes the rail-path nodes.
    int railPathsPending = 0;
    // 0 idle, 1 or 2 while the creation procedure runs.
    int creationPhase = 0;

    // The descriptor's ResetClassDefaults: built-in values, scaled, and no creation under way.
    void Reset() {
        defaults.Reset();
        railPathsPending = 0;
        creationPhase = 0;
    }
};
