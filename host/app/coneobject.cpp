/*
 * Builds a cone or frustum mesh from five parameters held in a parameter block. The constructor
 * creates the block with its defaults, and BuildMesh reads it at one time, narrowing ivalid with
 * each read, before the levels go to BuildRingStack.
 */
#include "coneobject.h"

#include <algorithm>

#include "ringstack.h"

namespace {
// These values are block indices, so coneDesc, coneNames and the literal 5 in the constructor and
// GetParameterName must change with them.
enum { kRadius1, kRadius2, kHeight, kHeightSegs, kSides };

ParamBlockDescID coneDesc[] = {
    {TYPE_FLOAT, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 1}, {TYPE_FLOAT, nullptr, 1, 2},
    {TYPE_INT, nullptr, 1, 3},   {TYPE_INT, nullptr, 1, 4},
};

const char* const coneNames[] = {"Radius 1", "Radius 2", "Height", "Height Segments", "Sides"};
}  // namespace

ConeObject::ConeObject() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(coneDesc, 5, 0));
    pblock->SetValue(kRadius1, 0, 5.0f);
    pblock->SetValue(kRadius2, 0, 0.0f);
    pblock->SetValue(kHeight, 0, 10.0f);
    pblock->SetValue(kHeightSegs, 0, 1);
    pblock->SetValue(kSides, 0, 16);
}

CStr ConeObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < 5 ? coneNames[i] : "");
}

RefTargetHandle ConeObject::Clone(RemapDir& remap) {
    auto* copy = new ConeObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void ConeObject::BuildMesh(TimeValue t) {
    float radius1 = 0, radius2 = 0, height = 0;
    int heightSegs = 0, sides = 0;
    pblock->GetValue(kRadius1, t, radius1, ivalid);
    pblock->GetValue(kRadius2, t, radius2, ivalid);
    pblock->GetValue(kHeight, t, height, ivalid);
    pblock->GetValue(kHeightSegs, t, heightSegs, ivalid);
    pblock->GetValue(kSides, t, sides, ivalid);
    // The clamps affect the mesh alone: a stored 2 sides stays 2 but builds as 3.
    BuildRingStack(mesh, FrustumLevels(radius1, radius2, height, std::clamp(heightSegs, 1, 200)),
                   std::clamp(sides, 3, 200), {2, 0, 1});
}
