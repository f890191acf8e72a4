// The root of the host's plug-in object classes: identity and deletion. The host deletes an
// instance only through DeleteThis, so a module frees what it allocated.
#pragma once

#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "superclass.h"

class HOST_API Animatable {
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();

    virtual void GetClassName(CStr& name) { name = ""; }
    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual SClass_ID SuperClassID() = 0;
    virtual void DeleteThis() { delete this; }
};
