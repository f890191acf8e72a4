// The host's standard lights: omni, target spot, directional and free spot, one class each,
// with the values an importer or the renderer sets and reads; the scene file keeps them all (a
// value that is not finite, or colour keys out of time order, refuse the file).
//
// Stand-in choices:
// - The colour is a track (control.h): set while animating it makes keys like a parameter.
// - A directional light's beam is a cylinder: its inner (hotspot) and outer (falloff) sizes are
//   diameters in world units; an unbounded light lights the whole scene, not only its beam. The
//   renderer uses neither yet.
// - SetUseLight switches the light on and off; a light that is off keeps its other values.
#pragma once

#include "color.h"
#include "control.h"
#include "hostapi.h"
#include "object.h"

enum LightType { OMNI_LIGHT = 0, TSPOT_LIGHT = 1, DIR_LIGHT = 2, FSPOT_LIGHT = 3 };

inline constexpr Class_ID OmniLightClassID(0x1011, 0);
inline constexpr Class_ID SpotLightClassID(0x1012, 0);
inline constexpr Class_ID DirLightClassID(0x1013, 0);
inline constexpr Class_ID FSpotLightClassID(0x1014, 0);

class HOST_API LightObject : public Object {
public:
    explicit LightObject(int lightType) : type(lightType) {}

    Class_ID ClassID() override;
    SClass_ID SuperClassID() override { return LightSuperClass; }
    void GetClassName(CStr& name) override;
    const TCHAR* GetObjectName() override;
    int IsRenderable() override { return 0; }

    int Type() const { return type; }
    void SetUseLight(int on) { useLight = on ? 1 : 0; }
    int GetUseLight() const { return useLight; }
    void SetRGBColor(TimeValue t, const Color& c) { colour.Set(t, c, Animating()); }
    Color GetRGBColor(TimeValue t) const { return colour.Value(t); }
    Control* GetColorController() { return &colour; }
    void SetIntensity(TimeValue, float f) { intensity = f; }
    float GetIntensity(TimeValue) const { return intensity; }
    void SetHotspot(TimeValue, float degrees) { hotspot = degrees; }
    float GetHotspot(TimeValue) const { return hotspot; }
    void SetFallsize(TimeValue, float degrees) { fallsize = degrees; }
    float GetFallsize(TimeValue) const { return fallsize; }
    void SetLightInnerSize(TimeValue, float size) { innerSize = size; }
    float GetLightInnerSize(TimeValue) const { return innerSize; }
    void SetLightOuterSize(TimeValue, float size) { outerSize = size; }
    float GetLightOuterSize(TimeValue) const { return outerSize; }
    void SetLightUnbounded(int on) { unbounded = on ? 1 : 0; }
    int GetLightUnbounded() const { return unbounded; }

    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

private:
    int type;
    int useLight = 1;
    ColorTrack colour{ColorTrackClassID, Color(1.0f, 1.0f, 1.0f)};
    float intensity = 1.0f;
    float hotspot = 43.0f;
    float fallsize = 45.0f;
    float innerSize = 10.0f;
    float outerSize = 12.0f;
    int unbounded = 0;
};

// A new light of that type, null for another type.
HOST_API LightObject* NewLight(int type);
