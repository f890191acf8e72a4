/*
 * Walks a node tree with an explicit stack, and answers camera lookups by handing that walk small
 * visitors. The search by name stops it at the first match, while the listing of names lets it run
 * to the end.
 */
#include "cameranodes.h"

#include <cstring>
#include <utility>

#include "inode.h"
#include "object.h"
#include "superclass.h"

bool FindCameraNode(INode* root, const std::function<bool(INode*)>& visitor)
{
    if (!root) {
        return true;
    }
    // Each entry is a node and the index of its next child to visit.
    std::vector<std::pair<INode*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        // Both names refer into the stack entry, so the increment below is remembered there. They
        // dangle once the emplace further down reallocates, which is why nothing uses them after
        // it.
        auto& [node, next] = stack.back();
        if (next >= node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        INode* child = node->GetChildNode(next++);
        if (!child) {
            continue;
        }
        if (!visitor(child)) {
            return false;
        }
        stack.emplace_back(child, 0);
    }
    return true;
}

bool IsCameraNode(INode* node)
{
    Object* object = node->GetNodeObject();
    return object && object->SuperClassID() == CameraSuperClass;
}

INode* FindCameraByName(INode* root, const char* name)
{
    INode* found = nullptr;
    FindCameraNode(root, [&](INode* node) {
        if (std::strcmp(node->GetNodeName(), name) == 0 && IsCameraNode(node)) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<std::string> CameraNames(INode* root)
{
    std::vector<std::string> names;
    FindCameraNode(root, [&](INode* node) {
        if (IsCameraNode(node)) {
            names.emplace_back(node->GetNodeName());
        }
        return true;
    });
    return names;
}
