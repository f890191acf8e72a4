// The host's omni, directional and spot lights as PointLight, DirectionalLight and SpotLight: the
// hierarchy form inside the node's separator, and the static form with world values written once
// at the top for lights that nothing animates.
#include <algorithm>
#include <vector>

#include "classids.h"
#include "decomp.h"
#include "duduexport.h"
#include "lightobject.h"

namespace {

// Radians in one degree: the host gives cone angles in degrees, while VRML takes them in radians.
constexpr float kDegree = 0.017453292f;

// The superclass test guards the static cast, so a missing object or one of another kind gives
// null.
LightObject* Light(Object* object) {
    return object && object->SuperClassID() == LightSuperClass ? static_cast<LightObject*>(object) : nullptr;
}

Point3 AsPoint(const Color& c) {
    return Point3(c.r, c.g, c.b);
}

// VRML's cut-off runs from the axis to the edge of the cone: half the host's full falloff.
float CutOffAngle(LightObject* light, TimeValue t) {
    // A falloff of 90 degrees gives a half angle of 45, written as about 0.785 radians.
    return light->GetFallsize(t) / 2.0f * kDegree;
}

// The share of the cone outside the hotspot, 0 when there is no cone.
float DropOffRate(LightObject* light, TimeValue t) {
    const float falloff = light->GetFallsize(t), hotspot = light->GetHotspot(t);
    // Written as a negation so that a NaN falloff also leaves here, and the division below never
    // meets a zero divisor.
    if (!(falloff > 0.0f)) return 0.0f;
    // A hotspot of 30 in a falloff of 40 gives 1 - 0.75 = 0.25; a hotspot wider than the falloff
    // would go negative and is held at 0.
    return std::clamp(1.0f - hotspot / falloff, 0.0f, 1.0f);
}

const char* OnText(LightObject* light) {
    return light->GetUseLight() ? "TRUE" : "FALSE";
}

}  // namespace

// Tests the superclass, so light classes for which WriteTopLevelLight writes nothing count as
// well; a node without an object gives 0.
int DUDUExport::IsLightNode(INode* node) {
    Object* object = node->EvalWorldState(startTime).obj;
    return object && object->SuperClassID() == LightSuperClass;
}

// Expects a light object. The location stays at the local origin because the enclosing separator
// already places the light; a world position here would be applied twice.
int DUDUExport::WritePointLight(INode* node, Object* object, int level) {
    LightObject* light = Light(object);
    Line(level, "DEF %s PointLight {\n", NodeName(node));
    Line(level + 1, "intensity %s\n", numbers.Number(light->GetIntensity(startTime)));
    Line(level + 1, "color %s\n", numbers.Triple2(AsPoint(light->GetRGBColor(startTime))));
    Line(level + 1, "location 0 0 0\n");
    Line(level + 1, "on %s\n", OnText(light));
    Line(level, "}\n");
    return 1;
}

int DUDUExport::WriteDirectionalLight(INode* node, Object* object, int level) {
    LightObject* light = Light(object);
    Line(level, "DEF %s DirectionalLight {\n", NodeName(node));
    Line(level + 1, "intensity %s\n", numbers.Number(light->GetIntensity(startTime)));
    // The local axis the light shines along; the separator's rotation turns it into the world.
    Line(level + 1, "direction %s\n", numbers.Direction(Point3(0, 0, -1)));
    Line(level + 1, "color %s\n", numbers.Triple2(AsPoint(light->GetRGBColor(startTime))));
    Line(level + 1, "on %s\n", OnText(light));
    Line(level, "}\n");
    return 1;
}

int DUDUExport::WriteSpotLight(INode* node, Object* object, int level) {
    LightObject* light = Light(object);
    Line(level, "DEF %s SpotLight {\n", NodeName(node));
    Line(level + 1, "intensity %s\n", numbers.Number(light->GetIntensity(startTime)));
    Line(level + 1, "color %s\n", numbers.Triple2(AsPoint(light->GetRGBColor(startTime))));
    Line(level + 1, "location 0 0 0\n");
    Line(level + 1, "direction %s\n", numbers.Direction(Point3(0, 0, -1)));
    Line(level + 1, "cutOffAngle %s\n", numbers.Number(CutOffAngle(light, startTime)));
    Line(level + 1, "dropOffRate %s\n", numbers.Number(DropOffRate(light, startTime)));
    Line(level + 1, "on %s\n", OnText(light));
    Line(level, "}\n");
    return 1;
}

// No transform encloses a light written here, so its position and direction must be in world
// space, taken at startTime.
void DUDUExport::WriteTopLevelLight(INode* node, Object* object) {
    LightObject* light = Light(object);
    const Class_ID id = object->ClassID();
    const bool spot = id == TargetSpotClassID || id == FSpotLightClassID;
    const bool directional = id == DirLightClassID || id == FreeDirectionalClassID;
    // A light of any other class has no VRML node chosen for it and is left out.
    if (!light || (!spot && !directional && id != OmniLightClassID)) return;
    const Matrix3 world = node->GetNodeTM(startTime);
    AffineParts parts;
    // Splits the world matrix so that the direction is turned by the rotation part alone; scaling
    // in the node or its parents would otherwise skew it.
    decomp_affine(world, &parts);
    Matrix3 turn;
    parts.q.MakeMatrix(turn);
    const Point3 direction = turn.VectorTransform(Point3(0, 0, -1));
    Line(1, "DEF %s %s {\n", NodeName(node), spot ? "SpotLight" : directional ? "DirectionalLight" : "PointLight");
    Line(2, "intensity %s\n", numbers.Number(light->GetIntensity(startTime)));
    Line(2, "color %s\n", numbers.Triple2(AsPoint(light->GetRGBColor(startTime))));
    // DirectionalLight has no location field, and PointLight below has no direction field.
    if (!directional) Line(2, "location %s\n", numbers.Position(world.GetTrans()));
    if (!(id == OmniLightClassID)) Line(2, "direction %s\n", numbers.Direction(direction));
    if (spot) {
        Line(2, "cutOffAngle %s\n", numbers.Number(CutOffAngle(light, startTime)));
        Line(2, "dropOffRate %s\n", numbers.Number(DropOffRate(light, startTime)));
    }
    Line(2, "on %s\n", OnText(light));
    Line(1, "}\n");
}

void DUDUExport::TopLevelPrePass(INode* top) {
    // Depth first with a stack of its own, parents before children, children in order.
    std::vector<INode*> pending{top};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        Object* object = node->EvalWorldState(startTime).obj;
        // Inserting at the front reverses the order of the walk, so a nested node comes before the
        // one that holds it: visiting A and then its child B leaves B, A.
        if (object && object->ClassID() == LodClassID) lodNodes.insert(lodNodes.begin(), node);
        if (IsLightNode(node) && !IsAnimatedNode(node)) WriteTopLevelLight(node, object);
        // Pushed from last to first because the stack hands back the latest entry: child 0 is
        // visited next, with its whole subtree before child 1.
        for (int i = node->ChildCount() - 1; i >= 0; --i) pending.push_back(node->ChildNodeAt(i));
    }
}
