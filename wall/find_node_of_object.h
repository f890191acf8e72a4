// The scene node that shows an object: the only node among its dependents, else the first whose
// object (below any modifier stack) is the object; null when none is.
#pragma once

class INode;
class ReferenceTarget;

INode* FindNodeOfObject(ReferenceTarget* object);
