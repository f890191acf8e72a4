// The host's stand-ins for the door and window objects a wall takes openings for: plain boxes
// sized by their parameter blocks, in the object's own space with y up the opening and z across
// the wall.
//
// Stand-in choices:
// - "Door" (0x71AA6E16, 0x7D342624): thirteen float parameters of which "Height" (0), "Width" (1)
//   and "Depth" (12) size the box from the origin to (width, height, depth); defaults 80, 36, 8.
//   The ten between are the door's frame and panel values, kept but not built.
// - "Window" (0x253152DA, 0x1C0D409B): "Height", "Width", "Depth" size a box centred on the origin
//   in x and z and rising from 0 to the height in y; defaults 40, 30, 6.
// - A negative or non-finite size builds no faces; material id 0, one smoothing group.
#pragma once

#include "classdesc.h"
#include "hostapi.h"
#include "simpleobject.h"

inline constexpr Class_ID DOOR_CLASS_ID(0x71AA6E16, 0x7D342624);
inline constexpr Class_ID WINDOW_CLASS_ID(0x253152DA, 0x1C0D409B);

class HOST_API DoorObject : public SimpleObject {
public:
    DoorObject();
    Class_ID ClassID() override { return DOOR_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Door"; }
    const TCHAR* GetObjectName() override { return "Door"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};

class HOST_API WindowObject : public SimpleObject {
public:
    WindowObject();
    Class_ID ClassID() override { return WINDOW_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Window"; }
    const TCHAR* GetObjectName() override { return "Window"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
