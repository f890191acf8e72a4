/*
 * Evaluates an imported camera at a given time and stores it in scene chunks. The static values go
 * in one chunk; an animated field of view adds its keys and, where the track needs them, its TCB
 * parameters. Loading gathers the chunks into local values, checks them, and changes the camera
 * only once everything has been accepted.
 */
#include "cameraobject.h"

#include <cmath>
#include <cstdint>

#include "trackchunks.h"
#include "valuechunk.h"

int CameraObject::EvalCameraState(TimeValue t, Interval& valid, CameraState* state) {
    // With keys the field of view can differ at the next tick, so the result is declared valid for
    // time t alone; without keys the caller's interval is left as it was.
    if (fov.KeyCount() > 0) valid &= Interval(t, t);
    if (state) *state = {GetFOV(t), clip[0], clip[1], manualClip};
    return 1;
}

namespace {
constexpr uint16_t kValues = 0x0100;
constexpr uint16_t kFovKeys = 0x0110;
constexpr uint16_t kFovTCB = 0x0111;  // after it, only for a TCB field-of-view track

// This layout is what goes to the file byte for byte, so changing a field changes the format.
struct StoredFovKey {
    int32_t time;
    float fov;
};

struct StoredValues {
    float fov;
    float clip[2];
    int32_t manualClip;
};
}  // namespace

IOResult CameraObject::Save(ISave* s) {
    const StoredValues values{fov.Static(), {clip[0], clip[1]}, manualClip};
    if (WriteValueChunk(s, kValues, &values, sizeof values) != IO_OK) return IO_ERROR;
    if (fov.KeyCount() == 0) return IO_OK;
    std::vector<StoredFovKey> stored;
    for (const FloatTrack::Key& k : fov.Keys()) stored.push_back({k.time, k.value});
    if (WriteValueChunk(s, kFovKeys, stored.data(), static_cast<uint32_t>(stored.size() * sizeof(StoredFovKey))) !=
        IO_OK)
        return IO_ERROR;
    return WriteTCBTrack(s, kFovTCB, fov);
}

IOResult CameraObject::Load(ILoad* l) {
    // Seeded with the camera's present values, so a file without the values chunk leaves them as
    // they are.
    StoredValues values{fov.Static(), {clip[0], clip[1]}, manualClip};
    std::vector<StoredFovKey> stored;
    std::vector<TCBParams> tcb;
    bool tcbRead = false;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        if (l->CurChunkID() == kValues) {
            ok = ReadValueChunk(l, &values, sizeof values);
        } else if (l->CurChunkID() == kFovKeys) {
            const uint32_t length = l->CurChunkLength();
            // The key count comes from the chunk length. At 8 bytes a key, 24 bytes give three
            // keys and 20 bytes are refused.
            ok = length % sizeof(StoredFovKey) == 0;
            if (ok) {
                stored.resize(length / sizeof(StoredFovKey));
                ok = ReadValueChunk(l, stored.data(), length);
            }
        } else if (l->CurChunkID() == kFovTCB) {
            ok = ReadTCBChunk(l, tcb);
            tcbRead = true;
        }
        // Closed before the result is tested, so a failed read also leaves the chunk closed.
        // Unknown ids come here unread and are skipped.
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    if (r != IO_END) return IO_ERROR;
    const auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(values.fov) || !finite(values.clip[0]) || !finite(values.clip[1])) return IO_ERROR;
    std::vector<FloatTrack::Key> keys;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Key times must rise strictly: 0, 160, 160 fails at the third key.
        if (!finite(stored[i].fov) || (i > 0 && stored[i].time <= stored[i - 1].time)) return IO_ERROR;
        keys.push_back({stored[i].time, stored[i].fov});
    }
    // Built aside, because the TCB parameters can still be refused after the keys are assigned.
    FloatTrack loaded(FloatTrackClassID);
    loaded.Assign(values.fov, std::move(keys));
    if (tcbRead && !AssignTCBTrack(loaded, TCBFloatClassID, tcb)) return IO_ERROR;
    fov = loaded;
    clip[0] = values.clip[0];
    clip[1] = values.clip[1];
    manualClip = values.manualClip ? 1 : 0;
    return IO_OK;
}
