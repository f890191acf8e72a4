// The statements of a file read into a node tree: nodes, DEF, USE, NULL and, from version 2.0
// on, PROTO, EXTERNPROTO and ROUTE; several roots are gathered under one group.
#pragma once

#include "qvatom.h"
#include "qvfields.h"

class QvNode;
class QvReader;

int ReadVrmlFile(QvReader& reader, QvNode*& root);
int ReadStatement(QvReader& reader, StatementResult& result, int quiet);
int ReadChildStatement(QvReader& reader, QvNode*& node);
QvNode* LookupUse(QvReader& reader, int quiet);
void SkipRestOfBody(QvReader& reader);
QvNode* CreateNodeByName(QvReader& reader, QvAtom typeName, QvAtom defName, int& scopeDepth);

// Destroys a node that nothing holds (no reference, not a child): the owner of a node whose
// statement failed.
void DestroyUnowned(QvNode* node);
