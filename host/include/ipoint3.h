// A point of three integer coordinates, as snap markers give their pixel offsets.
#pragma once

#include "hostapi.h"

class HOST_API IPoint3 {
public:
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr IPoint3() = default;
    constexpr IPoint3(int px, int py, int pz) : x(px), y(py), z(pz) {}
    constexpr bool operator==(const IPoint3&) const = default;
};
