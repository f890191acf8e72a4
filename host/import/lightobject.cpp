#include "lightobject.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "valuechunk.h"

LightObject* NewLight(int type) {
    if (type < OMNI_LIGHT || type > FSPOT_LIGHT) return nullptr;
    return new (std::nothrow) LightObject(type);
}

Class_ID LightObject::ClassID() {
    static const Class_ID ids[] = {OmniLightClassID, SpotLightClassID, DirLightClassID, FSpotLightClassID};
    return ids[type];
}

void LightObject::GetClassName(CStr& text) {
    text = GetObjectName();
}

const TCHAR* LightObject::GetObjectName() {
    static const char* const names[] = {"Omni", "Target Spot", "Directional", "Free Spot"};
    return names[type];
}

namespace {
constexpr uint16_t kLightValues = 0x0100;
constexpr uint16_t kBeamValues = 0x0110;  // scenes before it load with the defaults
constexpr uint16_t kColourKeys = 0x0120;  // only when the colour has keys

struct StoredLight {
    int32_t useLight;
    float colour[3];
    float intensity, hotspot, fallsize;
};

struct StoredBeam {
    int32_t unbounded;
    float innerSize, outerSize;
};
}  // namespace

IOResult LightObject::Save(ISave* s) {
    const Color c = colour.Static();
    const StoredLight values{useLight, {c.r, c.g, c.b}, intensity, hotspot, fallsize};
    const StoredBeam beam{unbounded, innerSize, outerSize};
    if (WriteValueChunk(s, kLightValues, &values, sizeof values) != IO_OK ||
        WriteValueChunk(s, kBeamValues, &beam, sizeof beam) != IO_OK)
        return IO_ERROR;
    if (colour.KeyCount() == 0) return IO_OK;
    return WriteValueChunk(s, kColourKeys, colour.Keys().data(),
                           static_cast<uint32_t>(colour.Keys().size() * sizeof(ColorTrack::Key)));
}

IOResult LightObject::Load(ILoad* l) {
    const Color c = colour.Static();
    StoredLight values{useLight, {c.r, c.g, c.b}, intensity, hotspot, fallsize};
    StoredBeam beam{unbounded, innerSize, outerSize};
    std::vector<ColorTrack::Key> keys;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        if (l->CurChunkID() == kLightValues) {
            ok = ReadValueChunk(l, &values, sizeof values);
        } else if (l->CurChunkID() == kBeamValues) {
            ok = ReadValueChunk(l, &beam, sizeof beam);
        } else if (l->CurChunkID() == kColourKeys) {
            const uint32_t length = l->CurChunkLength();
            ok = length % sizeof(ColorTrack::Key) == 0;
            if (ok) {
                keys.resize(length / sizeof(ColorTrack::Key));
                ok = ReadValueChunk(l, keys.data(), length);
            }
        }
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    if (r != IO_END) return IO_ERROR;
    for (float v : {values.colour[0], values.colour[1], values.colour[2], values.intensity, values.hotspot,
                    values.fallsize, beam.innerSize, beam.outerSize})
        if (!std::isfinite(v)) return IO_ERROR;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Color& k = keys[i].value;
        if (!std::isfinite(k.r) || !std::isfinite(k.g) || !std::isfinite(k.b) ||
            (i > 0 && keys[i].time <= keys[i - 1].time))
            return IO_ERROR;
    }
    useLight = values.useLight ? 1 : 0;
    colour.Assign(Color(values.colour[0], values.colour[1], values.colour[2]), std::move(keys));
    intensity = values.intensity;
    hotspot = values.hotspot;
    fallsize = values.fallsize;
    unbounded = beam.unbounded ? 1 : 0;
    innerSize = beam.innerSize;
    outerSize = beam.outerSize;
    return IO_OK;
}
