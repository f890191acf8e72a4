// Three numbers: a position, or orientation angles in radians.
#pragma once

#include <cstdint>

#include "gvrpobject.h"

class GvRpTriple : public GvRpObject {
public:
    GvRpTriple(double x, double y, double z) : x(x), y(y), z(z) {}

    // x for 0, y for 1, z for 2 and 0 for any other index.
    double Get(int32_t index) const;

    double x;
    double y;
    double z;
};
