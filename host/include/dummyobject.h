// The host's dummy helper: an object with no geometry that carries a place in the hierarchy.
#pragma once

#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID DummyClassID(0x876234, 0);

class HOST_API DummyObject : public Object {
public:
    Class_ID ClassID() override { return DummyClassID; }
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    void GetClassName(CStr& name) override { name = "Dummy"; }
    const TCHAR* GetObjectName() override { return "Dummy"; }
    int IsRenderable() override { return 0; }
};
