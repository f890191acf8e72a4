// Animation keys: the key elements of a scope written as host keys on every node made in it, and
// the routes that carry a time sensor's cycle through interpolators to the host nodes of their
// targets. Every key write runs in the host's animate mode. Position and scale keys after a style
// with spline parameters go onto TCB controllers with those parameters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "animate.h"
#include "control.h"
#include "inode.h"
#include "lightobject.h"
#include "lightscameras.h"
#include "qv2nodes.h"
#include "qvextnodes.h"
#include "qvroute.h"
#include "scenebuilder.h"
#include "sceneimport.h"

namespace {

// Keys are written with animation on, and the mode the host had comes back afterwards.
class Animate {
public:
    Animate() {
        SuspendAnimate();
        AnimateOn();
    }
    ~Animate() { ResumeAnimate(); }
    Animate(const Animate&) = delete;
    Animate& operator=(const Animate&) = delete;
};

// Ticks truncated toward zero and clamped to the host's times; false for a time that is not a
// number.
bool Ticks(double ticks, TimeValue& t) {
    if (!std::isfinite(ticks)) return false;
    t = static_cast<TimeValue>(std::clamp(ticks, -2147483647.0, 2147483647.0));
    return true;
}

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// An axis that can turn: finite and of some length.
bool Turns(const float* r) {
    return Finite(r, 4) && r[0] * r[0] + r[1] * r[1] + r[2] * r[2] > 1e-12f;
}

// 1 when the node is a key node, with its frame.
int KeyFrame(const QvNode* node, int& frame) {
    if (auto* k = dynamic_cast<const QvPositionKey*>(node))
        frame = k->frame.value;
    else if (auto* r = dynamic_cast<const QvRotationKey*>(node))
        frame = r->frame.value;
    else if (auto* s = dynamic_cast<const QvScaleKey*>(node))
        frame = s->frame.value;
    else if (auto* c = dynamic_cast<const QvColorKey*>(node))
        frame = c->frame.value;
    else if (auto* h = dynamic_cast<const QvHideKey*>(node))
        frame = h->frame.value;
    else
        return 0;
    return 1;
}

LightObject* LightOf(INode* node) {
    Object* object = node ? node->GetNodeObject() : nullptr;
    return object && object->SuperClassID() == LightSuperClass ? static_cast<LightObject*>(object) : nullptr;
}

// Hide keys toggle the visibility; each change is a step, held until the tick before it.
class HideKeys {
public:
    void Toggle(INode* node, TimeValue t) {
        if (t > lastToggle) {
            if (lastToggle == 0 && t > 1) node->SetVisibilityKey(0, value);
            node->SetVisibilityKey(t - 1, value);
        }
        value = 1.0f - value;
        node->SetVisibilityKey(t, value);
        lastToggle = t;
    }

private:
    float value = 1.0f;
    TimeValue lastToggle = 0;
};

// A frame-0 rotation of a camera, in the host's track convention, composed with the camera's own
// orientation.
AngAxis CameraStartRotation(const float* r, const CyMatrix& orientation) {
    CyMatrix key;
    key.RotVec(CyVec3(r[0], r[1], r[2]), -r[3] * 57.29577951289617);
    CyAngAxis turned;
    turned.FromMatrix(key.Times(orientation));
    const CyVec3 axis = turned.Axis();
    double angle = -turned.Angle() / 57.29577951289617;
    Point3 hostAxis(static_cast<float>(axis.x), static_cast<float>(axis.y), static_cast<float>(axis.z));
    if (angle < 0.0) {
        angle = -angle;
        hostAxis = -hostAxis;
    }
    return AngAxis(hostAxis, static_cast<float>(angle));
}

// The spline parameters of a style; false when it sets none (its keys stay linear).
bool SplineOf(const QvAnimationStyle* style, TCBParams& tcb) {
    if (!style) return false;
    tcb = TCBParams{style->tension.value, style->continuity.value, style->bias.value, style->easeTo.value,
                    style->easeFrom.value};
    for (float v : {tcb.tension, tcb.continuity, tcb.bias, tcb.easeTo, tcb.easeFrom})
        if (!std::isfinite(v)) return false;
    return !(tcb == TCBParams());
}

// A key after a style with spline parameters makes its track a TCB controller and takes them.
template <class T>
void TakeSpline(Track<T>& track, Class_ID tcbClass, TimeValue t, const QvAnimationStyle* style) {
    TCBParams tcb;
    if (!SplineOf(style, tcb)) return;
    track.SetClassID(tcbClass);
    for (int i = 0; i < track.KeyInterfaceCount(); ++i) {
        TCBKey<T> key;
        if (!track.KeyInterfaceGetKey(i, &key) || key.time != t) continue;
        key.tcb = tcb;
        track.KeyInterfaceSetKey(&key);
    }
}

// What an interpolator's route sets on its target; an event is named with or without "set_".
enum class RouteKeys { none, colour, rotation, position, scale };

bool EventIs(const char* event, const char* field) {
    if (!event) return false;
    if (std::strncmp(event, "set_", 4) == 0) event += 4;
    return std::strcmp(event, field) == 0;
}

RouteKeys KeysOf(const QvNode* from, const char* event) {
    if (dynamic_cast<const Qv2ColorInterpolator*>(from))
        return EventIs(event, "color") ? RouteKeys::colour : RouteKeys::none;
    if (dynamic_cast<const Qv2OrientationInterpolator*>(from))
        return EventIs(event, "rotation") || EventIs(event, "orientation") ? RouteKeys::rotation : RouteKeys::none;
    if (dynamic_cast<const Qv2PositionInterpolator*>(from)) {
        if (EventIs(event, "translation") || EventIs(event, "position")) return RouteKeys::position;
        return EventIs(event, "scale") ? RouteKeys::scale : RouteKeys::none;
    }
    return RouteKeys::none;
}

// The time of entry i of an interpolator, false when it is not a number.
bool EntryTime(double cycle, const QvMFFloat& key, int i, TimeValue& t) {
    return Ticks(cycle * static_cast<double>(key.values[i]) * 4800.0, t);
}

void WritePositions(const Qv2PositionInterpolator& from, Control* control, int scale) {
    const int n = std::min(from.key.count, from.keyValue.count);
    for (int i = 0; i < n; ++i) {
        TimeValue t;
        const float* v = from.keyValue.values + 3 * i;
        if (!EntryTime(from.cycleInterval, from.key, i, t) || !Finite(v, 3)) continue;
        const Point3 p(v[0], v[1], v[2]);
        const ScaleValue s(p);
        control->SetControllerValue(t, scale ? static_cast<const void*>(&s) : &p, 1, 1);
    }
}

// Each entry after the first turns on from the one before; the first, or one at key 0, is
// absolute (the first has no entry before it to turn from).
void WriteRotations(const Qv2OrientationInterpolator& from, Control* control) {
    const int n = std::min(from.key.count, from.keyValue.count);
    Quat previous;
    bool first = true;
    for (int i = 0; i < n; ++i) {
        TimeValue t;
        const float* r = from.keyValue.values + 4 * i;
        if (!EntryTime(from.cycleInterval, from.key, i, t) || !Turns(r)) continue;
        const Quat q(AngAxis(Point3(r[0], r[1], r[2]), -r[3]));
        if (first || from.key.values[i] == 0.0f) {
            control->SetControllerValue(t, &q, 1, 1);
        } else {
            AngAxis turn;
            QangAxis(previous, q, turn.angle, turn.axis);
            control->SetControllerValue(t, &turn, 1, 0);
        }
        previous = q;
        first = false;
    }
}

void WriteColours(const Qv2ColorInterpolator& from, LightObject* light) {
    const int n = std::min(from.key.count, from.keyValue.count);
    for (int i = 0; i < n; ++i) {
        TimeValue t;
        const float* c = from.keyValue.values + 3 * i;
        if (EntryTime(from.cycleInterval, from.key, i, t) && Finite(c, 3))
            light->SetRGBColor(t, Color(c[0], c[1], c[2]));
    }
}

void WriteRouteKeys(RouteKeys keys, const QvNode* from, INode* target) {
    PRSController& transform = target->GetTransformController();
    const Animate animate;
    switch (keys) {
    case RouteKeys::position:
        WritePositions(*static_cast<const Qv2PositionInterpolator*>(from), transform.GetPositionController(), 0);
        break;
    case RouteKeys::scale:
        WritePositions(*static_cast<const Qv2PositionInterpolator*>(from), transform.GetScaleController(), 1);
        break;
    case RouteKeys::rotation:
        WriteRotations(*static_cast<const Qv2OrientationInterpolator*>(from), transform.GetRotationController());
        break;
    case RouteKeys::colour:
        if (LightObject* light = LightOf(target)) WriteColours(*static_cast<const Qv2ColorInterpolator*>(from), light);
        break;
    case RouteKeys::none:
        break;
    }
}

// An interpolator takes the cycle of a time sensor: each of its routes that sets keys on a
// target either writes them now, when the target has its host node, or waits on the target.
// Every route leaves the interpolator's list, and each is owned by one list or freed.
void OnCycle(Qv2Interpolator* from, double cycle) {
    from->cycleInterval = cycle;
    while (auto* route = static_cast<QvRoute*>(from->TakeRoute())) {
        auto* target = dynamic_cast<Qv2Node*>(route->to);
        const RouteKeys keys = KeysOf(from, route->toEvent);
        if (target && keys != RouteKeys::none && cycle > 0.0 && std::isfinite(cycle)) {
            if (target->hostNode)
                WriteRouteKeys(keys, from, target->hostNode);
            else if (target->DeferRoute(route))
                continue;
        }
        FreeRoute(route);
    }
}

}  // namespace

int SceneBuilder::HasAnimationKeys() const {
    int frame = 0;
    for (const BuilderElement* e = stackTops[ANIMATION_KEYS_ELEMENT]; e && e->depth >= depth; e = e->below)
        if (KeyFrame(e->payload, frame) && frame > 0) return 1;
    return 0;
}

Point3 SceneBuilder::ApplyAnimation(ImportNode* node, const CyMatrix& local, const CyMatrix* orientation, int force) {
    if (!force && !HasAnimationKeys()) return Point3();
    INode* sceneNode = node->GetSceneNode();
    if (!sceneNode) return Point3();
    PRSController& transform = sceneNode->GetTransformController();
    LightObject* light = LightOf(sceneNode);

    std::vector<const BuilderElement*> scope;
    for (const BuilderElement* e = stackTops[ANIMATION_KEYS_ELEMENT]; e && e->depth >= depth; e = e->below)
        scope.push_back(e);
    std::reverse(scope.begin(), scope.end());
    const QvAnimationStyle* style = nullptr;
    if (scope.empty() || scope.front()->subtype != ANIMATION_STYLE_SUBTYPE)
        for (const BuilderElement* e = stackTops[ANIMATION_KEYS_ELEMENT]; e && !style; e = e->below)
            style = dynamic_cast<const QvAnimationStyle*>(e->payload);

    const double ticksPerFrame = 4800.0 / (frameRate > 0.0f && std::isfinite(frameRate) ? frameRate : 30.0f);
    const Animate animate;
    HideKeys hide;
    for (const BuilderElement* e : scope) {
        if (auto* s = dynamic_cast<const QvAnimationStyle*>(e->payload)) {
            style = s;
            continue;
        }
        int frame = 0;
        TimeValue t = 0;
        if (!KeyFrame(e->payload, frame) || !Ticks(frame * ticksPerFrame, t)) continue;
        if (auto* p = dynamic_cast<const QvPositionKey*>(e->payload)) {
            const float* v = p->translation.value;
            const CyVec3 pivot =
                style ? CyVec3(style->pivotOffset.value[0], style->pivotOffset.value[1], style->pivotOffset.value[2])
                      : CyVec3();
            const CyVec3 at = CyVec3(v[0], v[1], v[2]).Plus(local.TransformVector(pivot));
            const Point3 value(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
            if (!Finite(&value.x, 3)) continue;
            transform.GetPositionController()->SetControllerValue(t, &value, 1, 1);
            TakeSpline(transform.Position(), TCBPositionClassID, t, style);
        } else if (auto* r = dynamic_cast<const QvRotationKey*>(e->payload)) {
            const float* v = r->rotation.value;
            if (!Turns(v) || frame < 0) continue;
            if (frame > 0) {
                const AngAxis turn(Point3(v[0], v[1], v[2]), v[3]);
                transform.GetRotationController()->SetControllerValue(t, &turn, 1, 0);
            } else if (!light) {
                const AngAxis start =
                    orientation ? CameraStartRotation(v, *orientation) : AngAxis(Point3(v[0], v[1], v[2]), v[3]);
                const Quat q(start);
                transform.GetRotationController()->SetControllerValue(0, &q, 1, 1);
            }
        } else if (auto* s = dynamic_cast<const QvScaleKey*>(e->payload)) {
            if (!Finite(s->scale.value, 3)) continue;
            const ScaleValue value(Point3(s->scale.value[0], s->scale.value[1], s->scale.value[2]));
            transform.GetScaleController()->SetControllerValue(t, &value, 1, 1);
            TakeSpline(transform.Scale(), TCBScaleClassID, t, style);
        } else if (auto* c = dynamic_cast<const QvColorKey*>(e->payload)) {
            if (light && Finite(c->color.value, 3))
                light->SetRGBColor(t, Color(c->color.value[0], c->color.value[1], c->color.value[2]));
        } else if (dynamic_cast<const QvHideKey*>(e->payload)) {
            hide.Toggle(sceneNode, t);
        }
    }
    if (!style) return Point3();
    const float* pivot = style->pivotOffset.value;
    return Point3(pivot[0], pivot[1], pivot[2]);
}

void SceneBuilder::TakeDeferredRoutes(Qv2Node* target) {
    while (auto* route = static_cast<QvRoute*>(target->TakeDeferredRoute())) {
        if (target->hostNode && dynamic_cast<Qv2Interpolator*>(route->from))
            WriteRouteKeys(KeysOf(route->from, route->toEvent), route->from, target->hostNode);
        FreeRoute(route);
    }
}

void ConvertTimeSensor(SceneBuilder& b, QvNode* node) {
    if (b.measuring || b.suppressed > 0) return;
    auto* sensor = static_cast<Qv2TimeSensor*>(node);
    while (auto* route = static_cast<QvRoute*>(sensor->TakeRoute())) {
        if (auto* to = dynamic_cast<Qv2Interpolator*>(route->to); to && EventIs(route->toEvent, "fraction"))
            OnCycle(to, sensor->cycleInterval.value);
        FreeRoute(route);
    }
}

void TakeTransformRoutes(SceneBuilder& b, QvNode* node, INode* hostNode) {
    auto* transform = static_cast<Qv2Node*>(node);
    transform->hostNode = hostNode;
    b.TakeDeferredRoutes(transform);
}
