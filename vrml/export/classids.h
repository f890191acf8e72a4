// Class ids the exporter recognises: its own classes and the host's (with those of the host's
// camera and light headers).
#pragma once

#include "cameraobject.h"
#include "classid.h"
#include "lightobject.h"

inline constexpr Class_ID LodClassID(0x538C1715, 0);
inline constexpr Class_ID DuduExportClassID(0x08150CF5, 0);
inline constexpr Class_ID InlineClassID(0x6E4933EA, 0);
inline constexpr Class_ID TriggerClassID(0x0A187AC4, 0);
inline constexpr Class_ID DummyClassID(0x876234, 0);
inline constexpr Class_ID TargetCameraClassID(0x1002, 0);
inline constexpr Class_ID TargetSpotClassID(0x1012, 0);
inline constexpr Class_ID FreeDirectionalClassID(0x1015, 0);
inline constexpr Class_ID TargetObjectClassID(0x1020, 0);
inline constexpr Class_ID SphereClassID(0x11, 0);
inline constexpr Class_ID CylinderClassID(0x12, 0);
inline constexpr Class_ID ConeClassID(0xA86C23DD, 0);
inline constexpr Class_ID BoxClassID(0x10, 0);
