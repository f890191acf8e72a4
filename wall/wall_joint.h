// A corner piece where two or more sections meet at a wall point. Copies start without a body;
// assignment carries the corner's data and leaves the target's openings and body alone.
#pragma once

#include <memory>
#include <vector>

#include "geometry_kernel.h"
#include "ioapi.h"
#include "mesh.h"
#include "timevalue.h"
#include "wall_opening.h"
#include "wall_solid_part.h"

class WallObject;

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

    // Rebuilds the corner body of the first two sections and the planes that cut them back; a
    // corner that cannot be made leaves the body empty and cuts nothing.
    void BuildJointSolid(WallObject& wall);
    // False when b -> d -> f folds back within 5 degrees; otherwise whether it runs straight on
    // and whether it turns left.
    bool ClassifyCorner(const ZrGePoint2d& b, const ZrGePoint2d& d, const ZrGePoint2d& f, bool& collinear,
                        bool& leftTurn) const;
    // Cuts the body of that section back at this joint's plane for it, if any.
    void CutSection(int section, IGeomImp& body) const;
    Mesh& GetJointMesh(TimeValue t, int unused, WallObject& wall);
    // Chunk 7000: the point, flipped and the section indices, which the wall checks.
    IOResult SaveJoint(ISave* isave) const;
    IOResult LoadJoint(ILoad* iload);
    // As a section's: the opening with the id is replaced by one for the box, or dropped when the
    // box no longer reaches the joint; removing lowers the greater ids.
    void SetJointOpening(int id, const Box3& box, WallObject& wall, const Matrix3& tm);
    void RemoveJointOpening(int id);

    std::vector<int> sectionIds;
    int point = -1;
    // Kept in the scene file; the corner is measured from the sections themselves.
    unsigned char flipped = 0;
    Mesh mesh;
    unsigned char swapped = 0;
    std::vector<WallOpening> openings;
    // From the last build: the cut for each of the two sections it was built with.
    ZrGePlane planes[2];
    unsigned char cuts[2] = {0, 0};
    int cutSections[2] = {-1, -1};
    // What the cuts took from a section above the corner's top or below its bottom.
    std::vector<std::unique_ptr<IGeomImp>> pieces;

private:
    // A piece of a section's plan, from bottom to top, standing beside the corner body.
    void AddPiece(const ZrGePoint2d (&outline)[4], float bottom, float top);
};
