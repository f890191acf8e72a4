#include "cameraobject.h"

#include <algorithm>

#include "animate.h"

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
