/*
 * Builds closed round meshes from a list of rings. FrustumLevels spaces rings between two radii;
 * BuildRingStack turns rings into vertices, joins neighbours with triangles and caps the open
 * ends. Vertices and faces are gathered in local arrays and reach the mesh at the end, so refused
 * input leaves it empty.
 */
#include "ringstack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float Size(float v) {
    return std::isfinite(v) ? std::fabs(v) : 0.0f;
}

}  // namespace

std::vector<RingLevel> FrustumLevels(float r1, float r2, float height, int heightSegments) {
    r1 = Size(r1);
    r2 = Size(r2);
    const float h = std::isfinite(height) ? height : 0.0f;
    std::vector<RingLevel> levels;
    for (int k = 0; k <= heightSegments; ++k) {
        const float f = static_cast<float>(k) / heightSegments;
        levels.push_back({r1 + (r2 - r1) * f, h * f});
    }
    // A height of -10 in two steps gives z 0, -5, -10; reversed, the lowest comes first and r1
    // still belongs to z 0.
    if (h < 0) std::reverse(levels.begin(), levels.end());
    return levels;
}

void BuildRingStack(Mesh& mesh, const std::vector<RingLevel>& levels, int sides, RingStackIds ids) {
    mesh.FreeAll();
    const size_t n = levels.size();
    // Written as a negated comparison so that a NaN height is refused too.
    if (n < 2 || sides < 3 || !(levels.back().z > levels.front().z)) return;
    if (std::none_of(levels.begin(), levels.end(), [](const RingLevel& l) { return l.radius > 0; })) return;

    // First vertex of each level; a point level has one vertex, a ring one per side.
    std::vector<Point3> verts;
    std::vector<int> first;
    std::vector<bool> point;
    for (size_t k = 0; k < n; ++k) {
        first.push_back(static_cast<int>(verts.size()));
        // Just the two ends may become a point; an inner ring of radius 0 keeps all its vertices,
        // on one spot.
        point.push_back(levels[k].radius <= 0 && (k == 0 || k == n - 1));
        if (point.back()) {
            verts.emplace_back(0.0f, 0.0f, levels[k].z);
            continue;
        }
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * std::numbers::pi * i / sides;
            verts.emplace_back(static_cast<float>(levels[k].radius * std::cos(a)),
                               static_cast<float>(levels[k].radius * std::sin(a)), levels[k].z);
        }
    }
    // The index wraps, so the last side closes on the ring's first vertex: with 8 sides, i = 8
    // gives vertex 0.
    auto at = [&](size_t k, int i) { return point[k] ? first[k] : first[k] + i % sides; };

    std::vector<Face> faces;
    auto add = [&](int a, int b, int c, uint32_t ab, uint32_t bc, uint32_t ca, uint32_t group, MtlID id) {
        Face f;
        f.setVerts(a, b, c);
        f.setEdgeVisFlags(ab, bc, ca);
        f.setSmGroup(group);
        f.setMatID(id);
        faces.push_back(f);
    };
    for (size_t k = 0; k + 1 < n; ++k)
        for (int i = 0; i < sides; ++i) {
            const int lo0 = at(k, i), lo1 = at(k, i + 1), up0 = at(k + 1, i), up1 = at(k + 1, i + 1);
            // A quad is split along lo0 to up1, and that edge is hidden. Next to a point level one
            // of the triangles would have two equal corners, so it is left out.
            if (!point[k]) add(lo0, lo1, up1, 1, 1, 0, 1, ids.side);
            if (!point[k + 1]) add(up1, up0, lo0, 1, 1, 0, 1, ids.side);
        }
    if (!point[0]) {
        const int centre = static_cast<int>(verts.size());
        verts.emplace_back(0.0f, 0.0f, levels.front().z);
        // The rim is taken backwards, i + 1 before i, so the bottom cap faces down; the top cap
        // runs forwards.
        for (int i = 0; i < sides; ++i) add(centre, at(0, i + 1), at(0, i), 0, 1, 0, 4, ids.bottom);
    }
    if (!point[n - 1]) {
        const int centre = static_cast<int>(verts.size());
        verts.emplace_back(0.0f, 0.0f, levels.back().z);
        for (int i = 0; i < sides; ++i) add(centre, at(n - 1, i), at(n - 1, i + 1), 0, 1, 0, 2, ids.top);
    }
    mesh.setNumVerts(static_cast<int>(verts.size()));
    mesh.verts = verts;
    mesh.setNumFaces(static_cast<int>(faces.size()));
    mesh.faces = faces;
    mesh.buildBoundingBox();
}
