// The wall's insertion manager, which keeps the openings for the doors and windows linked to the
// wall. Provisional: it holds the wall's scene node, its reference 0, until the manager's
// references to the inserted objects are built.
#pragma once

class INode;

class InsertibleManager {
public:
    INode* node = nullptr;
};
