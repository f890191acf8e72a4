// The scene's camera nodes, found by walking the node tree below the root depth first in child
// order. The walk keeps its own stack, so a deep hierarchy cannot exhaust the program's.
#pragma once

#include <functional>
#include <string>
#include <vector>

class INode;

// Calls the visitor on every node below the root (never the root itself), a node before its
// children; a visitor answering false stops the walk. True when the walk ran to the end.
bool FindCameraNode(INode* root, const std::function<bool(INode*)>& visitor);
// Whether the node's object is a camera.
bool IsCameraNode(INode* node);
// The first camera node of that exact name, null when there is none.
INode* FindCameraByName(INode* root, const char* name);
// The names of every camera node, in walk order.
std::vector<std::string> CameraNames(INode* root);
