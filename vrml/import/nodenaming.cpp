// Host node creation and naming: the name rule, attachment under the
// current parent, VRML 1.0 group nodes and the measuring results.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "dummyobject.h"
#include "inode.h"
#include "namemaker.h"
#include "qvnode.h"
#include "qvnodes1.h"
#include "scenebuilder.h"
#include "sceneimport.h"

void SceneBuilder::NameNewNode(ImportNode* node, QvNode* vrmlNode, const char* prefix) {
    std::string name;
    if (vrmlNode && !vrmlNode->defName.IsEmpty()) {
        name = vrmlNode->defName.Text();
        if (vrmlNode->statusFlags & NODE_USED_BY_USE) {
            char number[32];
            std::snprintf(number, sizeof number, "*%05d", useCount++);
            name += number;
        }
    } else {
        name = prefix ? prefix : "VNod";
    }
    CStr text(name);
    if (nameMaker) nameMaker->MakeNameUnique(text);
    node->SetNodeName(text);
}

void SceneBuilder::AttachToParent(ImportNode* node) {
    if (parentNode && node->GetSceneNode()) parentNode->AttachChild(node->GetSceneNode(), 0);
}

void SceneBuilder::CreateGroupNode(QvNode* group, const char* prefix, std::vector<QvNode*>& children) {
    if (children.empty()) return;
    if (measuring || suppressed > 0) {
        EnterScope();
        for (QvNode* child : children) Convert(child);
        LeaveScope();
        return;
    }
    ImportNode* node = importInterface->NewImportNode();
    if (!node) return;
    auto* dummy = new (std::nothrow) DummyObject();
    if (!dummy || node->ReferenceObject(dummy) != 1) {
        if (dummy) dummy->DeleteThis();
        return;
    }
    importInterface->AddNodeToScene(node);
    INode* sceneNode = node->GetSceneNode();
    if (!sceneNode) return;
    NameNewNode(node, group, prefix);
    const Point3 offset = ApplyAnimation(node, localTransform, nullptr, 0);
    node->SetNodePivot(-offset.x, -offset.y, -offset.z);
    Matrix3 tm;
    ToHostMatrix(localTransform, tm);
    node->SetNodeTransform(0, tm);
    if (parentNode) parentNode->AttachChild(sceneNode, 0);
    INode* previous = parentNode;
    SetParentNode(sceneNode);
    EnterScope();
    const ChildPlace outer = childPlace;
    // A separator keeps what it reads to itself: built where nothing can show it again, it goes
    // at once, so that a file of many shapes gives their memory back shape by shape.
    const bool dropping = OnlyInstance() && group->childList;
    for (childPlace = {&children, 0}; childPlace.at < children.size(); ++childPlace.at) {
        QvNode* child = children[childPlace.at];
        Convert(child);
        if (dropping && child->refCount == 1 && child->NodeClass() == &QvSeparator::nodeClass) {
            children[childPlace.at] = nullptr;
            group->childList->Drop(static_cast<int>(childPlace.at), child);
        }
    }
    childPlace = outer;
    SetParentNode(previous);
    LeaveScope();
    // The building pass is the last to read the children: where nothing can show the group
    // again, they go now rather than with the whole tree.
    if (OnlyInstance() && group->childList) group->childList->Truncate(0);
}

// A box that measured nothing has no size (its empty bounds would give a diagonal of 3.5e30).
void SceneBuilder::FinishMeasuring(int nodeFlags) {
    const double diagonal = sceneBounds.lowX <= sceneBounds.highX ? sceneBounds.Diagonal() : 0.0;
    if (nodeFlags & 1) pointSize = pointCount > 0 ? 0.002 * diagonal / std::sqrt(double(pointCount)) : 0.002;
    if (nodeFlags & (2 | 4)) sceneSize = diagonal;
}
