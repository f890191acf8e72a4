// Texture coordinates by projection through a mapping gizmo: planar and box.
#include <cmath>

#include "mesh.h"

namespace {

struct Projection {
    int u, v, w;  // the gizmo axes that give u, v and w
    float uSign;  // -1 where the side seen from outside would be mirrored
};

// The gizmo's side a face is projected onto, by its normal in gizmo space.
Projection BoxSide(const Point3& n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return {1, 2, 0, n.x >= 0.0f ? 1.0f : -1.0f};
    if (ay >= az) return {0, 2, 1, n.y >= 0.0f ? -1.0f : 1.0f};
    return {0, 1, 2, n.z >= 0.0f ? 1.0f : -1.0f};
}

float Coordinate(float s, float tile, int flip) {
    const float t = 0.5f * (s + 1.0f);
    return (flip ? 1.0f - t : t) * tile;
}

}  // namespace

bool Mesh::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int,
                       const Matrix3& tm, int) {
    if (type != MAP_PLANAR && type != MAP_BOX) return false;
    const bool mirrored = DotProd(CrossProd(tm.GetRow(0), tm.GetRow(1)), tm.GetRow(2)) < 0.0f;
    std::vector<UVVert> uvs;
    std::vector<TVFace> uvFaces;
    uvs.reserve(faces.size() * 3);
    uvFaces.reserve(faces.size());
    for (const Face& f : faces) {
        Point3 q[3];
        for (int c = 0; c < 3; ++c) q[c] = f.v[c] < verts.size() ? verts[f.v[c]] * tm : Point3();
        Projection side{0, 1, 2, 1.0f};
        if (type == MAP_BOX) {
            const Point3 n = CrossProd(q[1] - q[0], q[2] - q[0]);
            side = BoxSide(mirrored ? -n : n);
        }
        const uint32_t first = static_cast<uint32_t>(uvs.size());
        for (const Point3& p : q)
            uvs.emplace_back(Coordinate(side.uSign * p[side.u], utile, uflip), Coordinate(p[side.v], vtile, vflip),
                             Coordinate(p[side.w], wtile, wflip));
        uvFaces.emplace_back(first, first + 1, first + 2);
    }
    tVerts = std::move(uvs);
    tvFace = std::move(uvFaces);
    return true;
}
