// The host's sphere primitive: centred on the pivot, poles on Z, a closed mesh of triangles at the
// poles and quads between.
//
// Stand-in choices: parameters "Radius" (default 5) and "Segments" (default 16, clamped to 4 to
// 200) round the equator, with half as many bands from pole to pole; one smoothing group, material
// id 0; a radius of 0 or not finite makes no faces.
#pragma once

#include "classdesc.h"
#include "hostapi.h"
#include "simpleobject.h"

inline constexpr Class_ID SPHERE_CLASS_ID(0x0011, 0);

class HOST_API SphereObject : public SimpleObject {
public:
    SphereObject();
    Class_ID ClassID() override { return SPHERE_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Sphere"; }
    const TCHAR* GetObjectName() override { return "Sphere"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
