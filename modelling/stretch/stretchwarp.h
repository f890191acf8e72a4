// The stretch space warp: the stretch modifier wrapped as a modifier-based space warp.
#pragma once

#include "simpleosmtowsm.h"
#include "stretchmod.h"

inline constexpr Class_ID StretchWarpClassID(0x000100B0, 0x98FE71A2);

class StretchWarpObject : public SimpleOSMToWSMObject {
public:
    StretchWarpObject() = default;
    explicit StretchWarpObject(StretchMod* mod) : SimpleOSMToWSMObject(mod) {}

    void GetClassName(CStr& name) override { name = GetObjectName(); }
    Class_ID ClassID() override { return StretchWarpClassID; }
    SClass_ID SuperClassID() override { return SpaceWarpObjectSuperClass; }
    RefTargetHandle Clone(RemapDir& remap) override;
    const TCHAR* GetObjectName() override;
};

// The factory of the space warp's class: loading, the wrapped modifier comes back from the scene;
// otherwise a new one.
void* CreateStretchWarp(BOOL loading);
