// Lights and cameras: which host object each light or camera node makes, which fields reach it,
// and how its position and direction become the node's transformation.
#include <cmath>
#include <new>

#include "cameraobject.h"
#include "inode.h"
#include "lightobject.h"
#include "lightscameras.h"
#include "qv2nodes.h"
#include "qvnodes1.h"
#include "scenebuilder.h"
#include "sceneimport.h"

namespace {

// About pi / 4, or 45 degrees; it stands in for a vertical angle that cannot be used.
constexpr double kDefaultFieldOfView = 0.785398;
constexpr double kPi = 3.14159265358979323846;

bool Finite(const CyVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

CyVec3 Vec(const float* v) {
    return CyVec3(v[0], v[1], v[2]);
}

Point3 ToPoint(const CyVec3& v) {
    return Point3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// The turn that takes the host light's own direction (0, 0, -1) to the direction rotated by L; a
// direction of no length or not finite points the light down -Z.
Matrix3 TurnToDirection(const CyMatrix& local, const CyVec3& direction) {
    CyVec3 d = local.TransformVector(direction);
    if (!Finite(d) || d.Length() < 1e-12) d.Set(0.0, 0.0, -1.0);
    d.Normalize();
    // The axis is perpendicular to both directions and the angle lies between them. For a light
    // along (1, 0, 0) the axis is (0, -1, 0) and the angle 90 degrees.
    const Point3 down(0.0f, 0.0f, -1.0f);
    const Point3 to = ToPoint(d);
    Point3 axis = CrossProd(down, to);
    // Straight up or down the cross product vanishes and gives no axis, so one perpendicular to Z
    // is taken instead: for (0, 0, 1) it is (0, 1, 0) with a half turn, for (0, 0, -1) the angle
    // is 0.
    if (Length(axis) < 0.0001f) axis = CrossProd(Point3(-1.0f, 0.0f, 0.0f), to);
    axis = Normalize(axis);
    // Rounding can push the product of two unit vectors just past 1 or -1, where acos would return
    // not-a-number; the limits prevent that.
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, DotProd(to, down))));
    return RotAngleAxisMatrix(axis, angle);
}

void SetLightValues(LightObject* light, float intensity, const float* colour, int on) {
    // A value that is not finite is not passed on, so the light keeps what the host gave it. One
    // bad colour component holds back the whole colour.
    if (std::isfinite(intensity)) light->SetIntensity(0, intensity);
    if (std::isfinite(colour[0]) && std::isfinite(colour[1]) && std::isfinite(colour[2]))
        light->SetRGBColor(0, Color(colour[0], colour[1], colour[2]));
    light->SetUseLight(on);
}

// The field of the file as the vertical angle of a 4:3 view, turned into the horizontal one; an
// angle outside (0, pi) takes the default.
float HorizontalFieldOfView(double vertical) {
    // Written as a negated test so that not-a-number, which fails both comparisons, takes the
    // default too.
    if (!(vertical > 0.0 && vertical < kPi)) vertical = kDefaultFieldOfView;
    // The widening applies to the tangent of the half angle, not to the angle itself: 0.785398
    // gives a tangent of 0.4142, times 4/3 is 0.5523, and the result is about 1.009, or 57.8
    // degrees.
    return static_cast<float>(2.0 * std::atan(std::tan(vertical / 2.0) * 1.3333333333333333));
}

// The look-at of the camera, or the unturned camera at p when the look-at has no axes (a singular
// transformation).
Matrix3 CameraMatrix(const CyVec3& p, const CyVec3& target, const CyVec3& up) {
    CyMatrix look;
    look.LookAt(p, target, up);
    Matrix3 tm;
    ToHostMatrix(look, tm);
    for (int i = 0; i < 4; ++i) {
        const Point3 row = tm.GetRow(i);
        if (!std::isfinite(row.x) || !std::isfinite(row.y) || !std::isfinite(row.z))
            return TransMatrix(Finite(p) ? ToPoint(p) : Point3());
    }
    // The first three rows are the axes, which should have length 1; one shorter than 0.5 has
    // collapsed.
    for (int i = 0; i < 3; ++i)
        if (Length(tm.GetRow(i)) < 0.5f) return TransMatrix(ToPoint(p));
    return tm;
}

// Does nothing for a VRML 1.0 node or when no host node was made, as in the measuring pass. The
// host node is stored in the VRML node before the deferred routes are taken for it.
void TakeRoutes(SceneBuilder& b, QvNode* node, ImportNode* made) {
    auto* v2 = dynamic_cast<Qv2Node*>(node);
    if (!v2 || !made || !made->GetSceneNode()) return;
    v2->hostNode = made->GetSceneNode();
    b.TakeDeferredRoutes(v2);
}

}  // namespace

// Takes over the object: the new node refers to it, or it is deleted here, so callers must not
// free it after a null result. Callers run UpdateTransforms first, because the animation is
// applied with localTransform as it stands.
ImportNode* SceneBuilder::CreateObjectNode(Object* object, const Matrix3& tm, QvNode* vrmlNode, const char* prefix,
                                           const CyMatrix* orientation) {
    ImportNode* node = importInterface->NewImportNode();
    if (!node || node->ReferenceObject(object) != 1) {
        object->DeleteThis();
        return nullptr;
    }
    NameNewNode(node, vrmlNode, prefix);
    node->SetNodeTransform(0, tm);
    importInterface->AddNodeToScene(node);
    ApplyAnimation(node, localTransform, orientation, 0);
    AttachToParent(node);
    return node;
}

ImportNode* SceneBuilder::CreateDirectionalLight(const CyVec3& direction, float intensity, const float* colour, int on,
                                                 QvNode* node) {
    // While measuring, the light and camera creators return before they ask the host for an
    // object, so only the building pass adds them to the scene.
    if (measuring) return nullptr;
    LightObject* light = importInterface->NewLightObject(DIR_LIGHT);
    if (!light) return nullptr;
    UpdateTransforms();
    Matrix3 tm = TurnToDirection(localTransform, direction);
    // A directional light has no location in the file, so it is put at the origin of its local
    // space.
    tm.Translate(ToPoint(localTransform.TransformPoint(CyVec3())));
    SetLightValues(light, intensity, colour, on);
    light->SetLightUnbounded(1);
    // The light's extent follows the scene, with the outer size 2 units beyond the inner: a
    // sceneSize of 300 gives 100 and 102.
    light->SetLightInnerSize(0, static_cast<float>(sceneSize / 3.0));
    light->SetLightOuterSize(0, static_cast<float>(2.0 + sceneSize / 3.0));
    return CreateObjectNode(light, tm, node, "VDLt", nullptr);
}

ImportNode* SceneBuilder::CreatePointLight(const CyVec3& location, const float* colour, float intensity, int on,
                                           QvNode* node) {
    if (measuring) return nullptr;
    LightObject* light = importInterface->NewLightObject(OMNI_LIGHT);
    if (!light) return nullptr;
    UpdateTransforms();
    Matrix3 tm;
    ToHostMatrix(localTransform, tm);
    // The location is applied before the local transformation, so it is scaled and turned with it:
    // under a scale of 2, (1, 0, 0) ends up 2 units from the local origin.
    tm.PreTranslate(ToPoint(location));
    SetLightValues(light, intensity, colour, on);
    return CreateObjectNode(light, tm, node, "VOLt", nullptr);
}

ImportNode* SceneBuilder::CreateSpotLight(const CyVec3& location, const float* colour, float intensity,
                                          const CyVec3& direction, int on, QvNode* node) {
    if (measuring) return nullptr;
    LightObject* light = importInterface->NewLightObject(FSPOT_LIGHT);
    if (!light) return nullptr;
    UpdateTransforms();
    Matrix3 tm = TurnToDirection(localTransform, direction);
    // The matrix holds only the turn, so the location is carried through the whole local
    // transformation separately and then set.
    tm.SetTrans(ToPoint(localTransform.TransformPoint(location)));
    SetLightValues(light, intensity, colour, on);
    return CreateObjectNode(light, tm, node, "VSLt", nullptr);
}

ImportNode* SceneBuilder::CreateCamera(const CyVec3& position, const float* orientation, double fieldOfView,
                                       double nearDistance, double farDistance, QvNode* node, const char* description) {
    if (measuring) return nullptr;
    CameraObject* camera = importInterface->NewCameraObject();
    if (!camera) return nullptr;
    UpdateTransforms();
    // Manual clipping needs 0 < near < far with far finite. A distance of 0, a reversed pair or
    // not-a-number turns it off, and neither distance is set.
    const int clipping = nearDistance > 0.0 && nearDistance < farDistance && std::isfinite(farDistance);
    camera->SetManualClip(clipping);
    if (clipping) {
        camera->SetClipDist(0, CAM_HITHER_CLIP, static_cast<float>(nearDistance));
        camera->SetClipDist(0, CAM_YON_CLIP, static_cast<float>(farDistance));
    }
    const CyVec3 p = localTransform.TransformPoint(position);
    // An orientation about no axis, or not finite, leaves the camera unturned.
    CyMatrix turn;
    const CyVec3 axis = Vec(orientation);
    // The first three values are the axis and the fourth the angle in radians; the factor turns it
    // into degrees, so 1.5708 becomes about 90.
    if (Finite(axis) && axis.Length() >= 1e-12 && std::isfinite(orientation[3]))
        turn.RotVec(axis, orientation[3] * 57.29577951289617);
    // The camera's own turn acts first, then the local transformation. An unturned VRML camera
    // looks down -Z with +Y up, so those two directions are carried through to give a target one
    // step ahead and the up vector.
    const CyMatrix v = localTransform.Times(turn);
    const CyVec3 target = p.Plus(v.TransformVector(CyVec3(0.0, 0.0, -1.0)));
    const CyVec3 up = v.TransformVector(CyVec3(0.0, 1.0, 0.0));
    const Matrix3 tm = CameraMatrix(p, target, up);
    camera->SetFOV(0, HorizontalFieldOfView(fieldOfView));
    // A viewpoint with a description is named after it; without one the fixed prefix serves.
    const char* prefix = description && *description ? description : "VPCa";
    // The turn is passed on for the animation; the lights pass null there.
    return CreateObjectNode(camera, tm, node, prefix, &turn);
}

void ConvertLight(SceneBuilder& b, QvNode* node) {
    if (auto* light = dynamic_cast<QvLight*>(node)) {
        const int subtype = dynamic_cast<QvDirectionalLight*>(node) ? DIRECTIONAL_LIGHT_SUBTYPE
                            : dynamic_cast<QvPointLight*>(node)     ? POINT_LIGHT_SUBTYPE
                                                                    : SPOT_LIGHT_SUBTYPE;
        // A VRML 1.0 light is also part of the traversal state, so its element is pushed even when
        // suppression keeps the light itself from being made. The VRML 2.0 lights below push
        // nothing.
        b.PushElement(LIGHT_ELEMENT, node, subtype);
        if (b.suppressed > 0) return;
        const float* c = light->color.value;
        const float i = light->intensity.value;
        const int on = light->on.value;
        if (auto* d = dynamic_cast<QvDirectionalLight*>(node))
            b.CreateDirectionalLight(Vec(d->direction.value), i, c, on, node);
        else if (auto* p = dynamic_cast<QvPointLight*>(node))
            b.CreatePointLight(Vec(p->location.value), c, i, on, node);
        else if (auto* s = dynamic_cast<QvSpotLight*>(node))
            b.CreateSpotLight(Vec(s->location.value), c, i, Vec(s->direction.value), on, node);
        return;
    }
    if (b.suppressed > 0) return;
    ImportNode* made = nullptr;
    if (auto* d = dynamic_cast<Qv2DirectionalLight*>(node))
        made = b.CreateDirectionalLight(Vec(d->direction.value), d->intensity.value, d->color.value, d->on.value, node);
    else if (auto* p = dynamic_cast<Qv2PointLight*>(node))
        made = b.CreatePointLight(Vec(p->location.value), p->color.value, p->intensity.value, p->on.value, node);
    else if (auto* s = dynamic_cast<Qv2SpotLight*>(node))
        made = b.CreateSpotLight(Vec(s->location.value), s->color.value, s->intensity.value, Vec(s->direction.value),
                                 s->on.value, node);
    TakeRoutes(b, node, made);
}

void ConvertCamera(SceneBuilder& b, QvNode* node) {
    // An orthographic camera only enters the traversal state; no host camera is made for it.
    if (dynamic_cast<QvOrthographicCamera*>(node)) {
        b.PushElement(CAMERA_ELEMENT, node, ORTHOGRAPHIC_CAMERA_SUBTYPE);
        return;
    }
    if (auto* c = dynamic_cast<QvPerspectiveCamera*>(node)) {
        b.PushElement(CAMERA_ELEMENT, node, PERSPECTIVE_CAMERA_SUBTYPE);
        b.CreateCamera(Vec(c->position.value), c->orientation.value, c->heightAngle.value, c->nearDistance.value,
                       c->farDistance.value, node, nullptr);
        return;
    }
    auto* v = dynamic_cast<Qv2Viewpoint*>(node);
    if (!v) return;
    b.UpdateTransforms();
    // The length of the transformed X unit vector stands for the scale of the whole
    // transformation. At a scale of 2, an avatarHalfSize of 0.25 puts the near plane at 0.5.
    const double scale = b.WorldTransform().TransformVector(CyVec3(1.0, 0.0, 0.0)).Length();
    const double nearDistance = scale * b.avatarHalfSize;
    // Without a positive visibility limit the far plane lies at 20 times the scene size, so a
    // sceneSize of 50 gives 1000; the scale is not applied to it.
    const double farDistance = b.visibilityLimit > 0.0 ? scale * b.visibilityLimit : b.sceneSize * 20.0;
    ImportNode* made = b.CreateCamera(Vec(v->position.value), v->orientation.value, v->fieldOfView.value, nearDistance,
                                      farDistance, node, v->description.value.Text());
    TakeRoutes(b, node, made);
}
