// The profile's selected knots as sub-objects: their centres and axes for the host, and their
// move or scale by the host's transform tools.
#include "direction_frame.h"
#include "generic_wall_restore.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "profile_spline_change.h"
#include "sub_object_transformer.h"
#include "subobjaxis.h"
#include "wall_object.h"
#include "wall_profile.h"

Matrix3 WallProfile::toWorld(TimeValue t, INode* node) const {
    return node ? planeMatrix * node->GetObjectTransform(t) : planeMatrix;
}

int WallProfile::ForEachSelectedKnot(SubObjAxisCallback* cb, TimeValue t, INode* node) const {
    const Matrix3 world = toWorld(t, node);
    int any = 0;
    for (int i = 0; i < KnotCount(); ++i) {
        if (!isSelected(i)) continue;
        cb->Center(Knot(i) * world, i);
        any = 1;
    }
    return any;
}

int WallProfile::ForEachSelectedKnotTM(SubObjAxisCallback* cb, TimeValue t, INode* node) const {
    const Matrix3 world = toWorld(t, node);
    Matrix3 axis;
    DirectionFrame(Normalize(world.VectorTransform(Point3(0.0f, 0.0f, 1.0f))), axis);
    int any = 0;
    for (int i = 0; i < KnotCount(); ++i) {
        if (!isSelected(i)) continue;
        axis.SetTrans(Knot(i) * world);
        cb->TM(axis, i);
        any = 1;
    }
    return any;
}

void WallProfile::MoveSelectedProfileKnots(WallObject& wall, int section, TimeValue t,
                                           SubObjectTransformer& transformer, Interface& ip) {
    Tab<INode*> nodes;
    ip.GetEditedNodes(nodes);
    if (!wall.TestAFlag(WallHeldMark) && theHold.Holding())
        theHold.Put(new GenericWallRestore(&wall, new ProfileSplineChange(section, outline)));
    // The knots are local to the profile's plane: the host's world offsets reach them through
    // the plane's frame in the world, local to world being planeMatrix, then the node.
    const Matrix3 frame = ip.UseLocalSubObjectFrame() ? Matrix3() : toWorld(t, nodes.Count() ? nodes[0] : nullptr);
    const Matrix3 inverse = frame.Inverse();
    for (int i = 1; i < KnotCount() - 1; ++i) {
        if (!isSelected(i)) continue;
        transformer.SetUp(frame);
        const Point3 p = transformer.Map(Knot(i), frame, inverse);
        MoveProfileKnot(p.x, p.y, i);
    }
}
