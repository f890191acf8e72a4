// What the wall leaves for the loader to finish: the link to its scene node.
#pragma once

#include "ioapi.h"

class WallObject;

// Fills the insertion manager's node once every object is loaded: the node the file named when
// it is the wall's own, otherwise the scene node that holds the wall.
class WallPostLoadCallback : public PostLoadCallback {
public:
    explicit WallPostLoadCallback(WallObject* wall) : wall(wall) {}
    void proc(ILoad* iload) override;

    WallObject* wall;
    void* node = nullptr;
};
