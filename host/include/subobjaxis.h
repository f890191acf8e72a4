// The host's sub-object centre and axis protocol: while the user works at a sub-object level, the
// host asks the object for the centres and the axis matrices of its selected sub-objects, which
// the object reports one by one to this callback, each with the sub-object's index.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"

class HOST_API SubObjAxisCallback {
public:
    virtual ~SubObjAxisCallback() = default;
    // A centre in world space.
    virtual void Center(Point3 c, int id) = 0;
    // An axis matrix: rows the axes, translation the centre, in world space.
    virtual void TM(Matrix3 tm, int id) = 0;
};
