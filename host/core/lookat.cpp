/*
 * Turns a matrix so that its negative z axis points at a target, and keeps a node and its look-at
 * target linked in both directions.
 */
#include "lookat.h"

#include "inode.h"

Matrix3 LookAt(const Matrix3& world, const Point3& target) {
    const Point3 position = world.GetTrans();
    const Point3 towards = target - position;
    // Written negated so that a NaN distance also returns the matrix unturned.
    if (!(Length(towards) > 1e-6f)) return world;
    const Point3 z = -Normalize(towards);
    Point3 up(0, 0, 1);
    // Looking straight up or down, z is parallel to up and their cross product has no direction.
    if (CrossProd(up, z).LengthSquared() < 1e-8f) up = Point3(0, 1, 0);
    const Point3 x = Normalize(CrossProd(up, z));
    const Point3 y = CrossProd(z, x);
    return Matrix3(x, y, z, position);
}

bool INode::SetTarget(INode* node) {
    if (node) {
        if (node == this || node->target) return false;
        for (INode* above = node->parent; above; above = above->parent)
            if (above == this) return false;
    }
    if (target) target->lookAtSource = nullptr;
    // A target has one looker; the former one loses its link.
    if (node && node->lookAtSource) node->lookAtSource->target = nullptr;
    target = node;
    if (node) node->lookAtSource = this;
    NotifyTransformChanged();
    return true;
}

int INode::GetTargetTransform(TimeValue t, Matrix3& tm) {
    if (!target) return 0;
    tm = target->GetNodeTransform(t);
    return 1;
}
