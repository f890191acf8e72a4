// The host's free camera: field of view (horizontal, radians) and clipping distances.
//
// Stand-in choices: the field of view is animatable like a parameter (see iparamb.h): set while
// animating at a time other than 0 it makes keys (the first adds one at 0 with the value before
// it), set with animation off it moves every key by the difference; between keys it is
// interpolated linearly, outside them the end key's value holds. The scene file keeps the field
// of view with its keys, the clipping distances and the manual-clip switch; a loaded value that is
// not finite, or keys out of time order, refuse the file. EvalCameraState gives the values at a
// time; its validity is the time alone while the field of view has keys, else unchanged.
#pragma once

#include <vector>

#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID FreeCameraClassID(0x1001, 0);

// What a camera is at one time.
struct CameraState {
    float fov = 0.7853982f;  // horizontal, radians
    float nearClip = 1.0f;
    float farClip = 1000.0f;
    int manualClip = 0;
};

class HOST_API CameraObject : public Object {
public:
    Class_ID ClassID() override { return FreeCameraClassID; }
    SClass_ID SuperClassID() override { return CameraSuperClass; }
    void GetClassName(CStr& name) override { name = "Free Camera"; }
    const TCHAR* GetObjectName() override { return "Camera"; }
    int IsRenderable() override { return 0; }

    void SetFOV(TimeValue t, float radians);
    float GetFOV(TimeValue t) const;
    int NumFOVKeys() const { return static_cast<int>(fovKeys.size()); }
    void SetClipDist(TimeValue, int which, float distance) { clip[which ? 1 : 0] = distance; }
    float GetClipDist(TimeValue, int which) const { return clip[which ? 1 : 0]; }
    void SetManualClip(int on) { manualClip = on ? 1 : 0; }
    int GetManualClip() const { return manualClip; }
    // The camera at t into state; 1.
    int EvalCameraState(TimeValue t, Interval& valid, CameraState* state);

    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

private:
    struct Key {
        TimeValue time;
        float value;
    };
    float fov = 0.7853982f;
    std::vector<Key> fovKeys;  // by time
    float clip[2] = {1.0f, 1000.0f};
    int manualClip = 0;
};
