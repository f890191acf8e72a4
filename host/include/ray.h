// A ray: an origin and a direction (not necessarily of unit length).
#pragma once

#include "hostapi.h"
#include "point3.h"

struct HOST_API Ray {
    Point3 p;
    Point3 dir;
};
