// Dragging the wall's selected vertices, segments (or their arc handles) and profile knots with
// the host's Move and Scale tools: each mouse move carries them through a transformer; the first
// move of a drag keeps what it changes for undo.
#include <set>

#include "generic_wall_restore.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "point_move_change.h"
#include "sub_object_transformer.h"
#include "tab.h"
#include "wall_editing.h"
#include "wall_object.h"

namespace {

bool Selected(const BitArray& bits, int i) {
    return i < bits.GetSize() && bits[i];
}

// The first move of a drag puts its record while the hold records; true when it did.
bool HoldChange(WallObject& wall, WallChange* change) {
    if (wall.TestAFlag(WallHeldMark) || !theHold.Holding()) {
        delete change;
        return false;
    }
    theHold.Put(new GenericWallRestore(&wall, change));
    return true;
}

}  // namespace

void WallObject::Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL) {
    WallMoveTransform move(val);
    TransformSubObjects(move, t, partm, tmAxis);
}

void WallObject::Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL) {
    handleHit = 0;
    WallScaleTransform scale(val);
    TransformSubObjects(scale, t, partm, tmAxis);
}

void WallObject::TransformSubObjects(SubObjectTransformer& transformer, TimeValue t, const Matrix3&,
                                     const Matrix3& axis) {
    Interface* ip = GetCOREInterface();
    Tab<INode*> nodes;
    ip->GetEditedNodes(nodes);
    INode* node = nodes.Count() ? nodes[0] : nullptr;
    // Only the modify panel, where this wall's level page is open, moves sub-objects.
    const bool modifying = node && wallEditing.wall == this && wallEditing.levelRollup;
    bool held = TestAFlag(WallHeldMark);
    if (modifying && (level == 1 || level == 2)) {
        if (!held)
            held = HoldChange(*this, level == 1 ? static_cast<WallChange*>(new PointMoveChange(points))
                                                : new PointSectionMoveChange(points, sections));
        const Matrix3 m = node->GetObjectTransform(t) * axis.Inverse();
        const Matrix3 inverse = m.Inverse();
        transformer.SetUp(m);
        std::set<int> moving;
        if (level == 1) {
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                if (Selected(vertexSel, i)) moving.insert(i);
        } else if (handleHit) {
            for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
                if (!sections[s]->handleSelected) continue;
                sections[s]->MoveArcPoint(transformer, m);
                WallCommand(WallCmdRefitSection, s, nullptr, Matrix3());
            }
        } else {
            for (int s = 0; s < static_cast<int>(sections.size()); ++s)
                if (Selected(segmentSel, s)) moving.insert({sections[s]->startPoint, sections[s]->endPoint});
        }
        for (int i : moving) {
            const Point3 p = transformer.Map(points[i], m, inverse);
            WallCommand(WallCmdSetPoint, i, &p, Matrix3());
        }
    } else if (modifying && level == 3) {
        for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
            if (!Selected(profileSel, s)) continue;
            sections[s]->profile.MoveSelectedProfileKnots(*this, s, t, transformer, *ip);
            WallCommand(WallCmdRefitSection, s, nullptr, Matrix3());
        }
        held = held || theHold.Holding();
    }
    if (held) SetAFlag(WallHeldMark);
    meshValid.SetEmpty();
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}
