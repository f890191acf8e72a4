#include "interface.h"

void Interface::MoveSceneNode(TimeValue t, const Matrix3& axis, const Point3& offset, int, int, int, int) {
    const Point3 by = axis.VectorTransform(offset);
    for (int i = 0; i < SelectedNodeCount(); ++i) {
        INode* node = GetSelectedNode(i);
        Matrix3 tm = node->GetNodeTM(t);
        tm.SetTrans(tm.GetTrans() + by);
        node->SetNodeTM(t, tm);
    }
}
