// The module-wide node-name dictionary: every node that carries a DEF name, with its name. It
// lives for one import (FreeNodeDictionaries at its end, which also frees the interned names).
#pragma once

#include <cstdint>

#include "qvatom.h"

class QvNode;

void FreeNodeDictionaries();
void AddNodeName(QvNode* node, QvAtom name);
void RemoveNodeName(QvNode* node, QvAtom name);
// A node a field created and then replaced by a later value of the field: other fields may
// still name it through USE, so it lives until the end of the import. The field's reference on
// it passes to this list.
void KeepDisplacedNode(QvNode* node);
// 1 while the node of that serial carries a DEF name, that is, has not been destroyed since it
// was named; the node is not read, so its address may be that of a destroyed node.
int IsNamedNodeAlive(const QvNode* node, uint64_t serial);
