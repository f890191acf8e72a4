/*
 * Builds a cylinder mesh from four parameters held in a parameter block. The constructor fills in
 * defaults, Clone replaces the copy's default block with a clone of this one's, and BuildMesh
 * reads the values at one time and passes them on as rings.
 */
#include "cylinderobject.h"

#include <algorithm>

#include "ringstack.h"

namespace {
// Block indices, shared by cylinderDesc and cylinderNames; their order has to match.
enum { kRadius, kHeight, kHeightSegs, kSides };

ParamBlockDescID cylinderDesc[] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_FLOAT, nullptr, 1, 1},
    {TYPE_INT, nullptr, 1, 2},
    {TYPE_INT, nullptr, 1, 3},
};

const char* const cylinderNames[] = {"Radius", "Height", "Height Segments", "Sides"};
}  // namespace

CylinderObject::CylinderObject() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(cylinderDesc, 4, 0));
    pblock->SetValue(kRadius, 0, 5.0f);
    pblock->SetValue(kHeight, 0, 10.0f);
    pblock->SetValue(kHeightSegs, 0, 1);
    pblock->SetValue(kSides, 0, 16);
}

CStr CylinderObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < 4 ? cylinderNames[i] : "");
}

RefTargetHandle CylinderObject::Clone(RemapDir& remap) {
    auto* copy = new CylinderObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void CylinderObject::BuildMesh(TimeValue t) {
    float radius = 0, height = 0;
    int heightSegs = 0, sides = 0;
    pblock->GetValue(kRadius, t, radius, ivalid);
    pblock->GetValue(kHeight, t, height, ivalid);
    pblock->GetValue(kHeightSegs, t, heightSegs, ivalid);
    pblock->GetValue(kSides, t, sides, ivalid);
    // A cylinder is a frustum with equal radii; out-of-range counts are clamped here, so 0 height
    // segments build as 1.
    BuildRingStack(mesh, FrustumLevels(radius, radius, height, std::clamp(heightSegs, 1, 200)),
                   std::clamp(sides, 3, 200), {2, 0, 1});
}
