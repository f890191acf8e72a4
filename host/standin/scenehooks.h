// The scene's hooks for the host's libraries below the application: they reach the scene through
// the interface's virtual functions, so they link without the application.
#pragma once

#include "interface.h"

class SceneHooks {
public:
    // The scene's root, not counted as handed out.
    static INode* Root(Interface* ip) { return ip->SceneRoot(); }
    // The node's object was deleted: its children move to the root and it leaves the scene,
    // deleted with its object.
    static void NodeDeleted(Interface* ip, INode* node) { ip->NodeDeleted(node); }
    // Every node and object deleted, the undo stacks emptied, time and selection reset.
    static void NewScene(Interface* ip) { ip->NewScene(); }
    // The node came into the scene, or its object, transform or visibility changed: the next
    // redraw displays it.
    static void NodeChanged(Interface* ip, INode* node) { ip->NodeChanged(node); }
};
