// The host's cylinder primitive: round Z from the base at the pivot up to its height (down for a
// negative height), capped at both ends; a closed mesh.
//
// Stand-in choices: parameters "Radius" (default 5), "Height" (default 10), "Height Segments"
// (default 1, clamped to 1 to 200) and "Sides" (default 16, clamped to 3 to 200); material ids 0
// top cap, 1 bottom cap, 2 sides; a zero radius or height makes no faces.
#pragma once

#include "classdesc.h"
#include "hostapi.h"
#include "simpleobject.h"

inline constexpr Class_ID CYLINDER_CLASS_ID(0x0012, 0);

class HOST_API CylinderObject : public SimpleObject {
public:
    CylinderObject();
    Class_ID ClassID() override { return CYLINDER_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Cylinder"; }
    const TCHAR* GetObjectName() override { return "Cylinder"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
