// The host's cone primitive: round Z from "Radius 1" at the base on the pivot to "Radius 2" at its
// height; a radius of 0 closes that end in a single tip vertex, any other radius gets a cap.
//
// Stand-in choices: parameters "Radius 1" (default 5), "Radius 2" (default 0), "Height" (default
// 10), "Height Segments" (default 1, clamped to 1 to 200) and "Sides" (default 16, clamped to 3 to
// 200); material ids 0 top cap, 1 bottom cap, 2 sides; both radii 0 or a zero height make no faces.
#pragma once

#include "classdesc.h"
#include "hostapi.h"
#include "simpleobject.h"

inline constexpr Class_ID CONE_CLASS_ID(0xA86C23DD, 0);

class HOST_API ConeObject : public SimpleObject {
public:
    ConeObject();
    Class_ID ClassID() override { return CONE_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Cone"; }
    const TCHAR* GetObjectName() override { return "Cone"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
