/*
 * Creates, finds and deletes the scene nodes that hold a stair's rail paths. A pending request
 * makes one child node under the stair's node for each side whose parameter is set, filled through
 * the stair's own BuildRailPath. Deletion recognises such children by object type, class id and
 * side, not by node name.
 */
#include "railpathnodes.h"

#include <string>

#include "animate.h"
#include "hold.h"
#include "railpathsource.h"
#include "stairpath.h"

const char* RailPathSuffix(int side) { return side == 0 ? ".LeftRail" : ".RightRail"; }

INode* FindChildNodeOf(Interface*, INode* parent, Object* obj) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (INode* child = parent->ChildNodeAt(i); child && child->GetNodeObject() == obj) return child;
    return nullptr;
}

INode* MakeRailPathNode(Interface* ip, ReferenceTarget* stair, RailPathSource* source, int side, INode* stairNode,
                        TimeValue t, const Matrix3& tm) {
    auto* path = new StairPath(stair, side);
    source->BuildRailPath(t, path->shape, side);
    for (int channel = 0; channel < NUM_OBJ_CHANS; ++channel) path->UpdateValidity(channel, ForeverInterval);
    INode* node = ip->CreateObjectNode(path);
    node->SetNodeName((std::string(stairNode->GetNodeName()) + RailPathSuffix(side)).c_str());
    // With animation on, setting the transform at time t could record a key, so it is switched off
    // around the call and then restored.
    SuspendAnimate();
    AnimateOff();
    node->SetNodeTransform(t, tm);
    ResumeAnimate();
    stairNode->AttachChild(node, 1);
    return node;
}

int DeleteRailPathNodes(Interface* ip, INode* stairNode, int side) {
    int deleted = 0;
    // Runs backwards because deleting a child shifts the ones after it.
    for (int i = stairNode->ChildCount() - 1; i >= 0; --i) {
        INode* child = stairNode->ChildNodeAt(i);
        auto* path = child ? dynamic_cast<StairPath*>(child->GetNodeObject()) : nullptr;
        if (!path || path->ClassID() != StairPathClassId || path->RailSide() != side) continue;
        // The undo record opens at the first match, so several deletions undo as one step and
        // finding none leaves no record.
        if (deleted++ == 0) theHold.Begin();
        ip->DeleteSceneNode(child, 1);
    }
    if (deleted) theHold.Accept("Delete");
    return deleted;
}

void MakePendingRailPathNodes(SimpleObject* stair, RailPathSource* source, int& pending, int insideParam,
                              int outsideParam, TimeValue t, const Matrix3& creationTM) {
    if (!pending) return;
    // Cleared before anything is created, so the request is used up even when the stair has no
    // node directly under the root.
    pending = 0;
    Interface* ip = GetCOREInterface();
    INode* root = ip->RootNode();
    if (INode* node = FindChildNodeOf(ip, root, stair)) {
        if (stair->pblock->GetInt(insideParam, t)) MakeRailPathNode(ip, stair, source, 0, node, t, creationTM);
        if (stair->pblock->GetInt(outsideParam, t)) MakeRailPathNode(ip, stair, source, 1, node, t, creationTM);
    }
    ip->ReleaseTempNode(root);
}
