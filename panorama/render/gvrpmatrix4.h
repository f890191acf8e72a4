// A 4 x 4 matrix, all zero when made.
#pragma once

#include <array>

#include "gvrpobject.h"

class GvRpMatrix4 : public GvRpObject {
public:
    std::array<double, 16> values{};
};
