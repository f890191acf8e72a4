// The host's free camera: field of view (horizontal, radians) and clipping distances.
//
// Stand-in choices: the field of view is a track (control.h), animatable like a parameter (see
// iparamb.h): set while animating at a time other than 0 it makes keys (the first adds one at 0
// with the value before it), set with animation off it moves every key by the difference; between
// keys it is interpolated linearly, outside them the end key's value holds. The clipping distances
// sit in two slots, CAM_HITHER_CLIP (near; slot 0 reads and writes it too) and CAM_YON_CLIP (far);
// they count only while manual clipping is on. The scene file keeps the field
// of view with its keys, the clipping distances and the manual-clip switch; a loaded value that is
// not finite, or keys out of time order, refuse the file. EvalCameraState gives the values at a
// time; its validity is the time alone while the field of view has keys, else unchanged.
#pragma once

#include "control.h"
#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID FreeCameraClassID(0x1001, 0);

enum CameraClipSlot { CAM_HITHER_CLIP = 1, CAM_YON_CLIP = 2 };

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

    void SetFOV(TimeValue t, float radians) { fov.Set(t, radians, Animating()); }
    float GetFOV(TimeValue t) const { return fov.Value(t); }
    int NumFOVKeys() const { return fov.KeyCount(); }
    Control* GetFOVController() { return &fov; }
    void SetClipDist(TimeValue, int which, float distance) { clip[which == CAM_YON_CLIP ? 1 : 0] = distance; }
    float GetClipDist(TimeValue, int which) const { return clip[which == CAM_YON_CLIP ? 1 : 0]; }
    void SetManualClip(int on) { manualClip = on ? 1 : 0; }
    int GetManualClip() const { return manualClip; }
    // The camera at t into state; 1.
    int EvalCameraState(TimeValue t, Interval& valid, CameraState* state);

    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

private:
    FloatTrack fov{FloatTrackClassID, 0.7853982f};
    float clip[2] = {1.0f, 1000.0f};
    int manualClip = 0;
};
