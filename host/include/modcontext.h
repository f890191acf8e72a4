// What the host keeps for one application of a modifier to one object: the transform from the
// object's space to the modifier's context space and the object's bounding box in that space, both
// taken when the modifier was applied and kept (and saved) with the modified object.
//
// Stand-in choices: a context owns copies of its transform and box; either may be absent (null),
// as for the binding of a node to a space warp, which carries neither.
#pragma once

#include "box3.h"
#include "hostapi.h"
#include "matrix3.h"

class HOST_API ModContext {
public:
    ModContext() = default;
    ModContext(const Matrix3* tm, const Box3* box);
    ModContext(const ModContext& from);
    ModContext& operator=(const ModContext& from);
    ~ModContext();

    Matrix3* tm = nullptr;
    Box3* box = nullptr;
};
