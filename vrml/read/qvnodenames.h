// The module-wide node-name dictionary: every DEF name with the nodes that carry it. It lives
// for one import (FreeNodeDictionaries at its end, which also frees the interned names).
#pragma once

#include "qvatom.h"

class QvNode;

void CreateNodeDictionary();
void FreeNodeDictionaries();
void AddNodeName(QvNode* node, QvAtom name);
void RemoveNodeName(QvNode* node, QvAtom name);
// A node a field created and then replaced by a later value of the field: other fields may
// still name it through USE, so it lives until the end of the import. The field's reference on
// it passes to this list.
void KeepDisplacedNode(QvNode* node);
// 1 while the node carries a DEF name, that is, has not been destroyed since it was named.
int IsNamedNodeAlive(const QvNode* node);
