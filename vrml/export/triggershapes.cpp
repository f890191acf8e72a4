/*
 * Computes the icon mesh, cone rims and box corners that show a trigger. Each cone function picks
 * a radius and a height by angle, so that neither grows without bound near a right angle, and
 * leaves the ring of points to one shared helper. Only the icon is kept between calls.
 */
#include "triggershapes.h"

#include <cmath>

namespace {

constexpr float kStep = 0.19634955f;  // 2 pi / 32
constexpr float kDegrees = 0.017453292f;

struct IconFace {
    uint32_t v[3];
    uint32_t vis[3];
};

// Each edge is flagged on one of its two faces: the upper faces show the base and rising edges,
// the lower ones only their descending edges.
constexpr IconFace kIconFaces[] = {
    {{1, 0, 4}, {1, 1, 0}}, {{2, 1, 4}, {1, 1, 0}}, {{3, 2, 4}, {1, 1, 0}}, {{0, 3, 4}, {1, 1, 0}},
    {{0, 1, 5}, {0, 1, 0}}, {{1, 2, 5}, {0, 1, 0}}, {{2, 3, 5}, {0, 1, 0}}, {{3, 0, 5}, {0, 1, 0}},
};

Mesh BuildIcon() {
    constexpr float h = kTriggerIconHalfSize;
    const Point3 points[] = {{h, h, 0}, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {0, 0, h}, {0, 0, -h}};
    Mesh mesh;
    mesh.setNumVerts(6);
    for (int i = 0; i < 6; ++i) mesh.setVert(i, points[i]);
    mesh.setNumFaces(8);
    for (int f = 0; f < 8; ++f) {
        const IconFace& face = kIconFaces[f];
        mesh.faces[f].setVerts(face.v[0], face.v[1], face.v[2]);
        mesh.faces[f].setEdgeVisFlags(face.vis[0], face.vis[1], face.vis[2]);
        mesh.faces[f].setSmGroup(0);
    }
    mesh.buildNormals();
    mesh.buildBoundingBox();
    return mesh;
}

ConeRim Rim(float radius, float z) {
    ConeRim rim;
    for (int i = 0; i < kConePoints; ++i) {
        const float angle = static_cast<float>(i) * kStep;
        rim[i] = Point3(radius * std::cos(angle), radius * std::sin(angle), z);
    }
    return rim;
}

}  // namespace

const Mesh& TriggerIconMesh() {
    static const Mesh icon = BuildIcon();
    return icon;
}

float TargetDistance(const Matrix3& tm, const Point3& target) {
    const float axis = Length(tm.GetRow(2));
    if (axis == 0.0f) return kDefaultTargetDistance;
    return Length(tm.GetTrans() - target) / axis;
}

ConeRim ViewpointConeRim(float angleDegrees, float distance) {
    const float a = angleDegrees * kDegrees;
    // Below 45 degrees the rim lies level with the helper; from there on the radius stays at
    // distance and the rim moves towards the apex: 60 degrees and a distance of 10 give z = 5.77 -
    // 10 = -4.23.
    if (angleDegrees < 45.0f) return Rim(distance * std::tan(a), 0.0f);
    return Rim(distance, distance / std::tan(a) - distance);
}

ConeRim ObjectConeRim(float angleDegrees, float distance) {
    const float b = angleDegrees * kDegrees, reach = distance / 4.0f;
    float radius, height;
    if (angleDegrees >= 45.0f && angleDegrees <= 135.0f) {
        radius = reach;
        height = reach / std::tan(b);
    } else {
        radius = reach * std::tan(b);
        height = reach;
    }
    // Past 90 degrees tan is negative, so at 120 the height is -0.577 reach and z comes out
    // positive, behind the helper. At 150 the radius is negative, which only starts the ring half
    // a turn round.
    return Rim(radius, angleDegrees <= 135.0f ? -height : height);
}

BoxCorners AlignedBoxCorners(const Matrix3& tm, const Point3& size) {
    const Point3 c = Point3(0, 0, 0) * tm, half = size / 2.0f;
    const Matrix3 back = Inverse(tm);
    BoxCorners corners;
    const float signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        const Point3 top(c.x + signs[k][0] * half.x, c.y + signs[k][1] * half.y, c.z + half.z);
        // The corners are laid out along the world's axes and then taken back, so tm must have an
        // inverse.
        corners[k] = top * back;
        corners[k + 4] = Point3(top.x, top.y, c.z - half.z) * back;
    }
    return corners;
}
