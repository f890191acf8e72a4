// The host's base of helper objects (super-class 0x50): objects that mark a place or a behaviour
// in the scene and have no geometry to render.
//
// Stand-in choices:
// - GetObjectName answers the display name, and InitDefaultNodeName offers it for a new node.
// - The object does not change with time: Object's Eval holds the object itself, valid forever.
#pragma once

#include "cstr.h"
#include "object.h"
#include "superclass.h"

class HelperObjectBase : public Object {
public:
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    int IsRenderable() override { return 0; }
    const TCHAR* GetObjectName() override { return GetObjectDisplayName(); }
    virtual const TCHAR* GetObjectDisplayName() { return ""; }
    virtual void GetObjectClassName(CStr& name) { GetClassName(name); }
    virtual void InitDefaultNodeName(CStr& name) { name = GetObjectDisplayName(); }
};
