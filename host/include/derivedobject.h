// A modifier stack as a module makes one: a derived object over an object, with modifiers added
// on top of it, which a node then references in place of the object.
//
// Stand-in choices: every modifier goes on top of the stack whatever the position asked for, and
// without a context it gets the host's usual one (the identity transform and the box of what the
// stack gives below it at time 0).
#pragma once

#include "hostapi.h"
#include "modcontext.h"
#include "modifier.h"
#include "object.h"

class HOST_API IDerivedObject : public Object {
public:
    virtual void AddModifier(Modifier* mod, ModContext* mc = nullptr, int before = 0) = 0;
};

// A new derived object over obj (none when null).
HOST_API IDerivedObject* CreateDerivedObject(Object* obj = nullptr);
