/*
 * Flattens the lights under a node into a list once, in the constructor, and then shades faces
 * from that list without looking at the scene again. Gather stores world positions, unit
 * directions and cone cosines, so Shade has just dot products left to do per light. When lights
 * are off, nothing is gathered and Shade returns the plain diffuse colour.
 */
#include "scenelights.h"

#include <algorithm>
#include <cmath>

#include "inode.h"
#include "interface.h"
#include "lightobject.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

SceneLights::SceneLights(INode* root, TimeValue t, const Point3& eyePoint, bool lightsOn)
    : eye(eyePoint), lit(lightsOn) {
    if (!lit) return;
    if (Interface* ip = GetCOREInterface()) ambient = ip->GetAmbient(t);
    Gather(root, t);
    if (lights.empty()) lights.push_back({Kind::Omni, eye, Point3(), Color(1, 1, 1)});
}

void SceneLights::Gather(INode* node, TimeValue t) {
    if (!node) return;
    auto* light = dynamic_cast<LightObject*>(node->EvalWorldState(t).obj);
    if (light && light->GetUseLight() && !node->IsNodeHidden()) {
        Matrix3 tm = node->GetObjectTransform(t);
        Light l;
        l.position = tm.GetTrans();
        // Row 2 is the node's z axis in the world; a light shines along its negative, and
        // Normalize removes any node scale.
        l.direction = Normalize(-tm.GetRow(2));
        l.colour = light->GetRGBColor(t) * light->GetIntensity(t);
        switch (light->Type()) {
        case OMNI_LIGHT:
            l.kind = Kind::Omni;
            break;
        case DIR_LIGHT:
            l.kind = Kind::Directional;
            break;
        default:
            l.kind = Kind::Spot;
            float falloff = std::clamp(light->GetFallsize(t), 0.0f, 179.0f);
            // The hotspot never exceeds the falloff, so cosHotspot >= cosFalloff and Shade's
            // division cannot meet a zero: with equal cones one of its two tests settles every
            // value of c first.
            float hotspot = std::clamp(light->GetHotspot(t), 0.0f, falloff);
            l.cosHotspot = std::cos(0.5f * hotspot * kDegreesToRadians);
            l.cosFalloff = std::cos(0.5f * falloff * kDegreesToRadians);
            break;
        }
        lights.push_back(l);
    }
    for (int i = 0; i < node->ChildCount(); ++i) Gather(node->ChildNodeAt(i), t);
}

Color SceneLights::Shade(const Surface& surface, const Point3& centre, Point3 normal) const {
    if (!lit) return surface.diffuse;
    if (DotProd(normal, eye - centre) < 0.0f) normal = -normal;
    Color received;
    for (const Light& light : lights) {
        Point3 toLight = light.kind == Kind::Directional ? -light.direction : Normalize(light.position - centre);
        float lambert = DotProd(normal, toLight);
        if (lambert <= 0.0f) continue;
        float cone = 1.0f;
        if (light.kind == Kind::Spot) {
            float c = DotProd(-toLight, light.direction);
            if (c <= light.cosFalloff) continue;
            // With cosines 0.87 and 0.71 for hotspot and falloff, c = 0.79 gives 0.08 / 0.16, half
            // the light.
            if (c < light.cosHotspot) cone = (c - light.cosFalloff) / (light.cosHotspot - light.cosFalloff);
        }
        received += light.colour * (lambert * cone);
    }
    float self = std::clamp(surface.selfIllumination, 0.0f, 1.0f);
    Color c = surface.diffuse * self + (surface.ambient * ambient + surface.diffuse * received) * (1.0f - self);
    c.ClampMinMax();
    return c;
}
