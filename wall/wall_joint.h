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

    bool JointHasSection(int section) const;
    // Mode 0 adds the value to every section id, mode 1 to the point; mode 2 lowers by one every
    // section id above the value.
    void RenumberJoint(int value, int mode);

    std::vector<int> sectionIds;
    int point = -1;
    unsigned char flipped = 0;
    Mesh mesh;
    unsigned char swapped = 0;
    std::vector<WallOpening> openings;
};
