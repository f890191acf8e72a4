#include "pinholecamera.h"

#include <algorithm>
#include <cmath>

#include "cameraobject.h"
#include "inode.h"

namespace {

// Rays closer than this to the eye are clipped when the camera sets no near clip of its own.
constexpr float kDefaultNear = 0.001f;

}  // namespace

bool PinholeCamera::Aim(INode* node, TimeValue t, int w, int h, float pixelAspect) {
    auto* camera = node ? dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj) : nullptr;
    if (!camera || w <= 0 || h <= 0) return false;
    Matrix3 tm = node->GetObjectTransform(t);
    // The camera's scale must not stretch the view: only its turn and place count.
    Matrix3 frame(Normalize(tm.GetRow(0)), Normalize(tm.GetRow(1)), Normalize(tm.GetRow(2)), tm.GetTrans());
    worldToCamera = Inverse(frame);
    eye = tm.GetTrans();
    width = w;
    height = h;
    float fov = camera->GetFOV(t);
    if (!(fov > 0.0f && fov < 3.14159f)) fov = 0.7853982f;
    focal = 0.5f * static_cast<float>(w) / std::tan(0.5f * fov);
    aspect = std::isfinite(pixelAspect) && pixelAspect > 0.0f ? std::clamp(pixelAspect, 0.01f, 100.0f) : 1.0f;
    nearPlane = camera->GetManualClip() && camera->GetClipDist(t, 0) > 0.0f ? camera->GetClipDist(t, 0) : kDefaultNear;
    return true;
}

Point3 PinholeCamera::ToCamera(const Point3& world) const {
    Point3 p = world * worldToCamera;
    return {p.x, p.y, -p.z};
}

Point3 PinholeCamera::ToScreen(const Point3& c) const {
    return {0.5f * static_cast<float>(width) + focal * c.x / c.z,
            0.5f * static_cast<float>(height) - FocalY() * c.y / c.z, c.z};
}
