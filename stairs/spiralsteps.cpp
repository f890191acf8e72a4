/*
 * Builds the treads of a spiral stair as slabs curved round the z axis. A count-only call reports
 * the elements needed, and a later call fills the ranges that start at the indices in at. One
 * template tread is made at angle 0, then turned and lifted into place for each step. The template
 * also supplies the single set of texture vertices that all treads share.
 */
#include <cmath>
#include <vector>

#include "spiralfaces.h"
#include "spiralgen.h"

int BuildSpiralSteps(const PartStart& at, const Spiral& s, float inner, float outer, float thickness, float sweep,
                     const int* mtl, int mapping, PartCounts* out, int countOnly) {
    // u must be at least 1, because the ring angles divide by it. With u = 4 a tread has 5 rings,
    // so 20 vertices, and 36 faces: 4 for its two ends and 8 per segment.
    const int treads = s.n - 1, u = s.u, ring = 4, perTread = ring * (u + 1), facesPerTread = 8 * u + 4;
    if (countOnly) {
        // The texture count has no factor of treads: 8 for the two ends and 8 per ring serve them
        // all.
        if (out) *out = {perTread * treads, 8 * u + 16, facesPerTread * treads};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int flip = s.A < 0;
    // The template tread at angle 0: four points per ring, inner and outer below, then on top.
    std::vector<Point3> tread(perTread);
    for (int i = 0; i <= u; ++i) {
        const float a = i * sweep / u, c = std::cos(a), sn = std::sin(a);
        const float r[4] = {inner, outer, inner, outer}, z[4] = {-thickness, -thickness, 0.0f, 0.0f};
        for (int k = 0; k < ring; ++k) tread[ring * i + k] = Point3(r[k] * c, r[k] * sn, z[k]);
    }
    for (int k = 1; k <= treads; ++k) {
        // With s.n = 12 and s.A a full turn, tread 3 stands at a quarter turn, its top 3 * s.h
        // above s.base.
        const float a = k * s.A / s.n, c = std::cos(a), sn = std::sin(a), z = s.base + k * s.h;
        const int v0 = at.vert + perTread * (k - 1);
        for (int i = 0; i < perTread; ++i) {
            const Point3& p = tread[i];
            mesh.verts[v0 + i] = Point3(p.x * c - p.y * sn, p.x * sn + p.y * c, p.z + z);
        }
        Face* f = &mesh.faces[at.face + facesPerTread * (k - 1)];
        auto v = [&](int i, int corner) { return v0 + ring * i + corner; };
        MakeQuad(at.totalVerts, f, v(0, 0), v(0, 1), v(0, 3), v(0, 2), 0, flip, RoleMaterial(mtl, RoleFront));
        MakeQuad(at.totalVerts, f + 2, v(u, 1), v(u, 0), v(u, 2), v(u, 3), 0, flip, RoleMaterial(mtl, RoleBackEnd));
        f += 4;
        // Top, bottom, inner side, outer side: corner pairs of ring i, then of ring i + 1.
        const int sides[4][2] = {{2, 3}, {1, 0}, {0, 2}, {3, 1}};
        // Top and underside can share a value because they have no common edge; the sides that
        // meet them take another.
        const int smooth[4] = {1, 1, 2, 2};
        const int roles[4] = {RoleTop, RoleUnderside, RoleSideNegX, RoleSidePosX};
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < u; ++i, f += 2)
                MakeEdgeQuad(at.totalVerts, f, v(i, sides[side][0]), v(i, sides[side][1]), v(i + 1, sides[side][1]),
                             v(i + 1, sides[side][0]), smooth[side], flip, 10, RoleMaterial(mtl, roles[side]));
    }
    // Without mapping the mesh has no texture arrays to write to.
    if (!mapping || treads < 1) return 1;
    const float K = outer != inner ? 1.0f / (outer - inner) : 1.0f;
    const int tv = at.tvert;
    auto put = [&](int k, float a, float b) { mesh.tVerts[tv + k] = UVVert(a * K, b * K, 0.0f); };
    for (int c = 0; c < 4; ++c) {
        put(c, tread[c].x - inner, tread[c].z);
        const Point3& back = tread[ring * u + c];
        put(4 + c, inner - back.x, back.z);
    }
    // Per ring two texture vertices for each of top, bottom, inner and outer side.
    const int strip = 2 * (u + 1);
    const int sides[4][2] = {{2, 3}, {1, 0}, {0, 2}, {3, 1}};
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i <= u; ++i)
            for (int e = 0; e < 2; ++e) {
                const Point3& p = tread[ring * i + sides[side][e]];
                // With u = 4, strip is 10, so side 2, ring 3, second point gives 8 + 20 + 6 + 1 =
                // 35.
                const int k = 8 + side * strip + 2 * i + e;
                if (side < 2)
                    put(k, p.x - inner, p.y);
                else
                    put(k, p.z, p.y);
            }
    TVFace* first = &mesh.tvFace[at.face];
    MakeQuadTex(first, tv + 0, tv + 1, tv + 3, tv + 2, flip);
    MakeQuadTex(first + 2, tv + 5, tv + 4, tv + 6, tv + 7, flip);
    TVFace* tf = first + 4;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < u; ++i, tf += 2) {
            const int b = tv + 8 + side * strip + 2 * i;
            MakeTexQuad(tf, b, b + 1, b + 3, b + 2, flip);
        }
    // Copying from the tread before works because texture indices, unlike vertex indices, are the
    // same for every tread.
    for (int k = 2; k <= treads; ++k)
        for (int i = 0; i < facesPerTread; ++i)
            mesh.tvFace[at.face + facesPerTread * (k - 1) + i] = mesh.tvFace[at.face + facesPerTread * (k - 2) + i];
    return 1;
}
