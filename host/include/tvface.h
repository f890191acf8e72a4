// A texture face: three indices into a mesh's texture vertices, corner for corner with its Face.
#pragma once

#include <cstdint>

#include "hostapi.h"

class HOST_API TVFace {
public:
    uint32_t t[3] = {0, 0, 0};

    TVFace() = default;
    TVFace(uint32_t a, uint32_t b, uint32_t c) : t{a, b, c} {}

    void setTVerts(uint32_t a, uint32_t b, uint32_t c) { t[0] = a; t[1] = b; t[2] = c; }
    uint32_t getTVert(int i) const { return t[i]; }

    bool operator==(const TVFace&) const = default;
};
