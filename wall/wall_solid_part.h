// The common base of sections and joints: the solid body and whether it and the part's mesh match
// the part's data. A copied part starts with no body and must be built again.
#pragma once

#include <memory>

#include "solid_modeler.h"

class WallSolidPart {
public:
    WallSolidPart() = default;
    WallSolidPart(const WallSolidPart&) {}
    WallSolidPart& operator=(const WallSolidPart&) { return *this; }
    // Moving a part within its list keeps its body.
    WallSolidPart(WallSolidPart&&) noexcept = default;
    WallSolidPart& operator=(WallSolidPart&&) noexcept = default;
    virtual ~WallSolidPart() = default;

    std::unique_ptr<IGeomImp> solid;
    unsigned char built = 0;
};
