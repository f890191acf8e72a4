// The host's box primitive: width along X, length along Y, height up Z from the base at the
// pivot, each divided into segments; a closed mesh with shared corner and edge vertices.
//
// Stand-in choices: parameters "Length", "Width", "Height" (default 10) and "Length Segments",
// "Width Segments", "Height Segments" (default 1, clamped to 1 to 200); one smoothing group and
// material id per side (1 bottom, 0 top, 4 front (-Y), 3 right (+X), 5 back, 2 left).
#pragma once

#include "classdesc.h"
#include "hostapi.h"
#include "simpleobject.h"

inline constexpr Class_ID BOXOBJ_CLASS_ID(0x0010, 0);

class HOST_API BoxObject : public SimpleObject {
public:
    BoxObject();
    Class_ID ClassID() override { return BOXOBJ_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Box"; }
    const TCHAR* GetObjectName() override { return "Box"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
