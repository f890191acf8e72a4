// Rail-path nodes: StairPath objects in child nodes of a stair's node, named after it with
// ".LeftRail" (side 0) or ".RightRail" (side 1).
#pragma once

#include "interface.h"
#include "simpleobject.h"

class RailPathSource;

// The first direct child of parent whose object is obj (by identity), or null.
INode* FindChildNodeOf(Interface* ip, INode* parent, Object* obj);

// A new StairPath of the stair for side, its shape filled at t, in a node made by the host and
// named after stairNode, given the transform tm (animation off) and attached to stairNode
// keeping that transform.
INode* MakeRailPathNode(Interface* ip, ReferenceTarget* stair, RailPathSource* source, int side, INode* stairNode,
                        TimeValue t, const Matrix3& tm);

// Deletes every child of stairNode that shows a StairPath of that side, last child first, in one
// undo step labelled "Delete"; answers how many went.
int DeleteRailPathNodes(Interface* ip, INode* stairNode, int side);

const char* RailPathSuffix(int side);

// The rail paths a creation asked for, made once its stair has a node: a path for each side whose
// parameter is on, under the stair's node with the creation's transform; clears the request.
void MakePendingRailPathNodes(SimpleObject* stair, RailPathSource* source, int& pending, int insideParam,
                              int outsideParam, TimeValue t, const Matrix3& creationTM);
