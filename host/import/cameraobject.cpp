#include "cameraobject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animate.h"
#include "valuechunk.h"

void CameraObject::SetFOV(TimeValue t, float radians) {
    if (Animating() && t != 0) {
        if (fovKeys.empty()) fovKeys.push_back({0, fov});
        auto at = std::lower_bound(fovKeys.begin(), fovKeys.end(), t,
                                   [](const Key& k, TimeValue time) { return k.time < time; });
        if (at != fovKeys.end() && at->time == t)
            at->value = radians;
        else
            fovKeys.insert(at, {t, radians});
        return;
    }
    float shift = radians - GetFOV(t);
    for (Key& k : fovKeys) k.value += shift;
    fov = radians;
}

float CameraObject::GetFOV(TimeValue t) const {
    if (fovKeys.empty()) return fov;
    if (t <= fovKeys.front().time) return fovKeys.front().value;
    if (t >= fovKeys.back().time) return fovKeys.back().value;
    auto after =
        std::upper_bound(fovKeys.begin(), fovKeys.end(), t, [](TimeValue time, const Key& k) { return time < k.time; });
    const Key& a = *(after - 1);
    const Key& b = *after;
    float u = static_cast<float>(t - a.time) / static_cast<float>(b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

int CameraObject::EvalCameraState(TimeValue t, Interval& valid, CameraState* state) {
    if (!fovKeys.empty()) valid &= Interval(t, t);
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
    const StoredValues values{fov, {clip[0], clip[1]}, manualClip};
    if (WriteValueChunk(s, kValues, &values, sizeof values) != IO_OK) return IO_ERROR;
    if (fovKeys.empty()) return IO_OK;
    return WriteValueChunk(s, kFovKeys, fovKeys.data(), static_cast<uint32_t>(fovKeys.size() * sizeof(Key)));
}

IOResult CameraObject::Load(ILoad* l) {
    StoredValues values{fov, {clip[0], clip[1]}, manualClip};
    std::vector<Key> keys;
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = true;
        if (l->CurChunkID() == kValues) {
            ok = ReadValueChunk(l, &values, sizeof values);
        } else if (l->CurChunkID() == kFovKeys) {
            const uint32_t length = l->CurChunkLength();
            ok = length % sizeof(Key) == 0;
            if (ok) {
                keys.resize(length / sizeof(Key));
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
    fov = values.fov;
    clip[0] = values.clip[0];
    clip[1] = values.clip[1];
    manualClip = values.manualClip ? 1 : 0;
    fovKeys = std::move(keys);
    return IO_OK;
}
