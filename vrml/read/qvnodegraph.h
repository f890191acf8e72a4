// Walks of the node graph a file read: a node's children, the nodes its node fields hold and the
// roots attached to its inline nodes.
#pragma once

class QvNode;

// 1 when `target` is `from` or lies below it; each node is visited once, without recursion.
int NodeReaches(QvNode* from, const QvNode* target);
