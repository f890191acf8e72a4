// A corner piece where two or more sections meet at a wall point. Copies start without a body;
// assignment carries the corner's data and leaves the target's openings and body alone.
#pragma once

#include <vector>

#include "mesh.h"
#include "wall_opening.h"
#include "wall_solid_part.h"

class WallJoint : public WallSolidPart {
public:
    WallJoint() = default;
    WallJoint(const WallJoint& o)
        : WallSolidPart(o), sectionIds(o.sectionIds), point(o.point), flipped(o.flipped), mesh(o.mesh),
          openings(o.openings) {}
    WallJoint(WallJoint&&) noexcept = default;
    WallJoint& operator=(const WallJoint& o) {
        sectionIds = o.sectionIds;
        point = o.point;
        mesh = o.mesh;
        flipped = o.flipped;
        return *this;
    }
    WallJoint& operator=(WallJoint&&) noexcept = default;

    std::vector<int> sectionIds;
    int point = -1;
    unsigned char flipped = 0;
    Mesh mesh;
    unsigned char swapped = 0;
    std::vector<WallOpening> openings;
};
