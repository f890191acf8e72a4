// A deformer maps one point at a time; a modifier hands one to an object's Deform, which runs it
// over every point of the object.
#pragma once

#include "hostapi.h"
#include "point3.h"

class HOST_API Deformer {
public:
    virtual ~Deformer() = default;
    // The new position of point index, given where it is now.
    virtual Point3 MapPoint(int index, Point3 p) = 0;
};
