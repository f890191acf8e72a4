// Scene objects: BaseObject (named in the user interface), Object (evaluates to geometry), and
// the geometric-object and shape kinds.
#pragma once

#include "hostapi.h"
#include "reference.h"
#include "superclass.h"
#include "wintypes.h"

class HOST_API BaseObject : public ReferenceTarget {
public:
    // The name the host gives new nodes of this object.
    virtual const TCHAR* GetObjectName() { return ""; }
};

class HOST_API Object : public BaseObject {};

class HOST_API GeomObject : public Object {
public:
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
};

class HOST_API ShapeObject : public Object {
public:
    SClass_ID SuperClassID() override { return ShapeSuperClass; }
};
