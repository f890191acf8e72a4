/*
 * Moves each selected node by passing the same axis, offset and flags on to its own Move.
 */
#include "interface.h"

#include "inode.h"

void Interface::MoveSceneNode(TimeValue t, const Matrix3& axis, const Point3& offset, int localOrigin,
                              int affectChildren, int pivotOnly, int ignoreLocks) {
    for (int i = 0; i < SelectedNodeCount(); ++i)
        GetSelectedNode(i)->Move(t, axis, offset, localOrigin, affectChildren, pivotOnly, ignoreLocks);
}
