/*
 * Creates the four kinds of light, names them by type, and stores their settings in scene chunks.
 * A light's type selects its entry in the class id and name tables and is not part of the saved
 * data, so the object must already have the right type when it is loaded. Loading reads into local
 * copies, checks numbers and key order, and assigns the members last, so a refused file leaves the
 * light unchanged.
 */
#include "lightobject.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "trackchunks.h"
#include "valuechunk.h"

LightObject* NewLight(int type) {
    // ClassID and GetObjectName index their four-entry tables by type with no check of their own,
    // so this range test is what keeps those lookups in bounds. A null result means a bad type or
    // no memory.
    if (type < OMNI_LIGHT || type > FSPOT_LIGHT) return nullptr;
    return new (std::nothrow) LightObject(type);
}

Class_ID LightObject::ClassID() {
    // The order must follow the light type constants, as must the names in GetObjectName.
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
constexpr uint16_t kColourTCB = 0x0121;   // after it, only for a TCB colour track

// Written to the file as raw bytes, like the two structs below, so field order and sizes are part
// of the format.
struct StoredLight {
    int32_t useLight;
    float colour[3];
    float intensity, hotspot, fallsize;
};

struct StoredColourKey {
    int32_t time;
    float colour[3];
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
    // Without keys the static colour saved above is complete, and the key and TCB chunks are left
    // out.
    if (colour.KeyCount() == 0) return IO_OK;
    std::vector<StoredColourKey> stored;
    for (const ColorTrack::Key& k : colour.Keys()) stored.push_back({k.time, {k.value.r, k.value.g, k.value.b}});
    if (WriteValueChunk(s, kColourKeys, stored.data(),
                        static_cast<uint32_t>(stored.size() * sizeof(StoredColourKey))) != IO_OK)
        return IO_ERROR;
    return WriteTCBTrack(s, kColourTCB, colour);
}

IOResult LightObject::Load(ILoad* l) {
    const Color c = colour.Static();
    StoredLight values{useLight, {c.r, c.g, c.b}, intensity, hotspot, fallsize};
    // Both structs start from the light's present values, so a chunk that is absent from the file
    // changes nothing.
    StoredBeam beam{unbounded, innerSize, outerSize};
    std::vector<StoredColourKey> stored;
    std::vector<TCBParams> tcb;
    bool tcbRead = false;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        if (l->CurChunkID() == kLightValues) {
            ok = ReadValueChunk(l, &values, sizeof values);
        } else if (l->CurChunkID() == kBeamValues) {
            ok = ReadValueChunk(l, &beam, sizeof beam);
        } else if (l->CurChunkID() == kColourKeys) {
            const uint32_t length = l->CurChunkLength();
            // A key takes 16 bytes, a time and three floats: 48 bytes give three keys, while 40
            // bytes are refused before anything is resized.
            ok = length % sizeof(StoredColourKey) == 0;
            if (ok) {
                stored.resize(length / sizeof(StoredColourKey));
                ok = ReadValueChunk(l, stored.data(), length);
            }
        } else if (l->CurChunkID() == kColourTCB) {
            ok = ReadTCBChunk(l, tcb);
            // Remembers that the chunk was there, since an empty parameter list would look the
            // same as none.
            tcbRead = true;
        }
        // Runs for failed and unknown chunks too, so opens and closes stay paired on the way out.
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    if (r != IO_END) return IO_ERROR;
    // One NaN or infinity in any float refuses the whole light, before it can reach shading or
    // track evaluation.
    for (float v : {values.colour[0], values.colour[1], values.colour[2], values.intensity, values.hotspot,
                    values.fallsize, beam.innerSize, beam.outerSize})
        if (!std::isfinite(v)) return IO_ERROR;
    std::vector<ColorTrack::Key> keys;
    for (size_t i = 0; i < stored.size(); ++i) {
        const float* k = stored[i].colour;
        // Times must rise strictly, so duplicates are refused as well: 0, 160, 160 fails at index
        // 2. The first key has no predecessor to compare with.
        if (!std::isfinite(k[0]) || !std::isfinite(k[1]) || !std::isfinite(k[2]) ||
            (i > 0 && stored[i].time <= stored[i - 1].time))
            return IO_ERROR;
        keys.push_back({stored[i].time, Color(k[0], k[1], k[2])});
    }
    // A separate track takes the keys first and the TCB parameters second; the light's own colour
    // is replaced only when both have been accepted.
    ColorTrack loaded(ColorTrackClassID);
    loaded.Assign(Color(values.colour[0], values.colour[1], values.colour[2]), std::move(keys));
    if (tcbRead && !AssignTCBTrack(loaded, TCBPoint3ClassID, tcb)) return IO_ERROR;
    // Any nonzero value in the file becomes 1, so the member holds only 0 or 1 after a load;
    // unbounded is treated the same way.
    useLight = values.useLight ? 1 : 0;
    colour = loaded;
    intensity = values.intensity;
    hotspot = values.hotspot;
    fallsize = values.fallsize;
    unbounded = beam.unbounded ? 1 : 0;
    innerSize = beam.innerSize;
    outerSize = beam.outerSize;
    return IO_OK;
}
