// The host's standard lights: omni, target spot, directional and free spot, one class each,
// with the values an importer or the renderer sets and reads; the scene file keeps them all (a
// value that is not finite refuses the file).
#pragma once

#include "color.h"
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
    void SetRGBColor(TimeValue, const Color& c) { colour = c; }
    Color GetRGBColor(TimeValue) const { return colour; }
    void SetIntensity(TimeValue, float f) { intensity = f; }
    float GetIntensity(TimeValue) const { return intensity; }
    void SetHotspot(TimeValue, float degrees) { hotspot = degrees; }
    float GetHotspot(TimeValue) const { return hotspot; }
    void SetFallsize(TimeValue, float degrees) { fallsize = degrees; }
    float GetFallsize(TimeValue) const { return fallsize; }

    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

private:
    int type;
    int useLight = 1;
    Color colour{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float hotspot = 43.0f;
    float fallsize = 45.0f;
};

// A new light of that type, null for another type.
HOST_API LightObject* NewLight(int type);
