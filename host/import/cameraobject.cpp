#include "cameraobject.h"

#include <cmath>
#include <cstdint>

#include "valuechunk.h"

int CameraObject::EvalCameraState(TimeValue t, Interval& valid, CameraState* state) {
    if (fov.KeyCount() > 0) valid &= Interval(t, t);
    if (state) *state = {GetFOV(t), clip[0], clip[1], manualClip};
    return 1;
}

namespace {
constexpr uint16_t kValues = 0x0100;
constexpr uint16_t kFovKeys = 0x0110;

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
    return WriteValueChunk(s, kFovKeys, fov.Keys().data(),
                           static_cast<uint32_t>(fov.Keys().size() * sizeof(FloatTrack::Key)));
}

IOResult CameraObject::Load(ILoad* l) {
    StoredValues values{fov.Static(), {clip[0], clip[1]}, manualClip};
    std::vector<FloatTrack::Key> keys;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        if (l->CurChunkID() == kValues) {
            ok = ReadValueChunk(l, &values, sizeof values);
        } else if (l->CurChunkID() == kFovKeys) {
            const uint32_t length = l->CurChunkLength();
            ok = length % sizeof(FloatTrack::Key) == 0;
            if (ok) {
                keys.resize(length / sizeof(FloatTrack::Key));
                ok = ReadValueChunk(l, keys.data(), length);
            }
        }
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    if (r != IO_END) return IO_ERROR;
    const auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(values.fov) || !finite(values.clip[0]) || !finite(values.clip[1])) return IO_ERROR;
    for (size_t i = 0; i < keys.size(); ++i)
        if (!finite(keys[i].value) || (i > 0 && keys[i].time <= keys[i - 1].time)) return IO_ERROR;
    fov.Assign(values.fov, std::move(keys));
    clip[0] = values.clip[0];
    clip[1] = values.clip[1];
    manualClip = values.manualClip ? 1 : 0;
    return IO_OK;
}
