// The statics every stair class keeps: its creation defaults and the creation phase that its
// BuildMesh reads. A request for rail paths after creation belongs to the stair being created,
// not to its class, so that another stair of the class cannot consume it.
#pragma once

#include "creationdefaults.h"

struct StairClassState {
    CreationDefaults defaults;
    // 0 idle, 1 or 2 while the creation procedure runs; every end of creation clears it.
    int creationPhase = 0;

    // The descriptor's ResetClassDefaults: built-in values, scaled, and no creation under way.
    void Reset() {
        defaults.Reset();
        creationPhase = 0;
    }
};
