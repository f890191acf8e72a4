// The host's free camera: field of view (horizontal, radians) and clipping distances.
#pragma once

#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID FreeCameraClassID(0x1001, 0);

class HOST_API CameraObject : public Object {
public:
    Class_ID ClassID() override { return FreeCameraClassID; }
    SClass_ID SuperClassID() override { return CameraSuperClass; }
    void GetClassName(CStr& name) override { name = "Free Camera"; }
    const TCHAR* GetObjectName() override { return "Camera"; }
    int IsRenderable() override { return 0; }

    void SetFOV(TimeValue, float radians) { fov = radians; }
    float GetFOV(TimeValue) const { return fov; }
    void SetClipDist(TimeValue, int which, float distance) { clip[which ? 1 : 0] = distance; }
    float GetClipDist(TimeValue, int which) const { return clip[which ? 1 : 0]; }
    void SetManualClip(int on) { manualClip = on ? 1 : 0; }
    int GetManualClip() const { return manualClip; }

private:
    float fov = 0.7853982f;
    float clip[2] = {1.0f, 1000.0f};
    int manualClip = 0;
};
