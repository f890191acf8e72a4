// The common base of sections and joints: the solid body and whether it and the part's mesh match
// the part's data, and whether the mesh lacks the latest openings. A copied part starts with no
// body and must be built again.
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
    // Set when only the openings changed on a built part: its body stands, its mesh is cut again.
    unsigned char cutStale = 0;

protected:
    // The openings changed: a built part keeps its body and only its mesh is made again.
    void openingsChanged() {
        if (built) cutStale = 1;
    }
};
