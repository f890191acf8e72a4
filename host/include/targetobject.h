// The host's target helper, the point a target camera or target spot looks at, and the target
// camera. A node looks at its target through the node's target link (inode.h).
//
// Stand-in choices: the target draws nothing and renders nothing; the target camera is the free
// camera with its own class id, saved and loaded as the free camera is. The scene file does not
// keep target links.
#pragma once

#include "cameraobject.h"
#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID TargetClassID(0x1020, 0);
inline constexpr Class_ID LookAtCameraClassID(0x1002, 0);

class HOST_API TargetObject : public Object {
public:
    Class_ID ClassID() override { return TargetClassID; }
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    void GetClassName(CStr& name) override { name = "Target"; }
    const TCHAR* GetObjectName() override { return "Target"; }
    int IsRenderable() override { return 0; }
};

class HOST_API TargetCameraObject : public CameraObject {
public:
    Class_ID ClassID() override { return LookAtCameraClassID; }
    void GetClassName(CStr& name) override { name = "Target Camera"; }
};
