/*
 * Builds a sphere mesh from a radius and a segment count kept in a parameter block. BuildMesh
 * turns them into rings of latitude and leaves the joining to BuildRingStack.
 */
#include "sphereobject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ringstack.h"

namespace {
// Indexes into the parameter block, sphereDesc and sphereNames, so all three keep this order.
enum { kRadius, kSegments };

ParamBlockDescID sphereDesc[] = {{TYPE_FLOAT, nullptr, 1, 0}, {TYPE_INT, nullptr, 1, 1}};

const char* const sphereNames[] = {"Radius", "Segments"};
}  // namespace

SphereObject::SphereObject() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(sphereDesc, 2, 0));
    pblock->SetValue(kRadius, 0, 5.0f);
    pblock->SetValue(kSegments, 0, 16);
}

CStr SphereObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < 2 ? sphereNames[i] : "");
}

RefTargetHandle SphereObject::Clone(RemapDir& remap) {
    auto* copy = new SphereObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void SphereObject::BuildMesh(TimeValue t) {
    float radius = 0;
    int segs = 0;
    pblock->GetValue(kRadius, t, radius, ivalid);
    pblock->GetValue(kSegments, t, segs, ivalid);
    // At least 4 segments give two bands, so the division by bands below is never by zero.
    segs = std::clamp(segs, 4, 200);
    radius = std::isfinite(radius) ? std::fabs(radius) : 0.0f;

    // Pole to pole in bands of equal latitude; the poles themselves are single points.
    const int bands = segs / 2;
    std::vector<RingLevel> levels;
    for (int j = 0; j <= bands; ++j) {
        // With 4 segments j runs 0, 1, 2 and the latitude goes -90, 0, 90 degrees.
        const double lat = std::numbers::pi * (static_cast<double>(j) / bands - 0.5);
        // The cosine at the poles is not exactly zero in floating point, so the radius there is
        // set to 0.
        const bool pole = j == 0 || j == bands;
        levels.push_back(
            {pole ? 0.0f : static_cast<float>(radius * std::cos(lat)), static_cast<float>(radius * std::sin(lat))});
    }
    BuildRingStack(mesh, levels, segs, {0, 0, 0});
}
