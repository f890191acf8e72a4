/*
 * Builds the separate box treads of a straight flight as part of a larger mesh. A caller first
 * asks for counts, sizes the mesh arrays from them, then calls again with the start positions to
 * fill. One template box is copied to each tread's place, and all treads share a single set of
 * texture vertices.
 */
#include "lineargen.h"

#include <vector>

#include "makex.h"

namespace {

// Corners of the template tread, and the texture vertex of each corner on each side.
Point3 TemplateCorner(int i, float width, float thickness, float depth) {
    // Bit 0 of i picks the far x side, bit 1 the top, and 4 or more the back: corner 5 is (width,
    // depth, -thickness). The top lies at z = 0, so a tread's height is that of its walking
    // surface.
    return Point3((i & 1) ? width : 0.0f, i >= 4 ? depth : 0.0f, (i & 2) ? 0.0f : -thickness);
}
}  // namespace

int BuildStepRun(const PartStart& at, const Flight& f, float width, float thickness, float depth, const int* mtl,
                 int mapping, PartCounts* out, int countOnly) {
    // The last riser ends at the upper level and gets no tread, so 10 risers give 9 treads and 1
    // riser gives none.
    const int treads = f.n - 1;
    if (countOnly) {
        // Texture vertices stay at 24, four for each of six sides, however many treads there are.
        if (out) *out = {8 * treads, 24, 12 * treads};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    std::vector<Point3> box(8);
    for (int i = 0; i < 8; ++i) box[i] = TemplateCorner(i, width, thickness, depth);
    for (int j = 1; j <= treads; ++j) {
        // With n = 10, L = 300 and r = 18, tread 3 starts at y = 90 and z0 + 54.
        Point3 move(0.0f, f.L * j / f.n, f.z0 + (static_cast<float>(j) / f.n) * (f.n * f.r));
        int s = at.vert + 8 * (j - 1);
        for (int i = 0; i < 8; ++i) mesh.verts[s + i] = box[i] + move;
        Face* face = &mesh.faces[at.face + 12 * (j - 1)];
        // Corners run counterclockwise seen from outside, so normals point outward. The texture
        // faces below must keep this order of sides.
        MakeQuad(at.totalVerts, face, s + 0, s + 1, s + 3, s + 2, 0, 0, RoleMaterial(mtl, RoleFront));
        MakeQuad(at.totalVerts, face + 2, s + 5, s + 4, s + 6, s + 7, 0, 0, RoleMaterial(mtl, RoleBackEnd));
        MakeEdgeQuad(at.totalVerts, face + 4, s + 2, s + 3, s + 7, s + 6, 1, 0, 15, RoleMaterial(mtl, RoleTop));
        MakeEdgeQuad(at.totalVerts, face + 6, s + 1, s + 0, s + 4, s + 5, 1, 0, 15, RoleMaterial(mtl, RoleUnderside));
        MakeEdgeQuad(at.totalVerts, face + 8, s + 0, s + 2, s + 6, s + 4, 2, 0, 15, RoleMaterial(mtl, RoleSideNegX));
        MakeEdgeQuad(at.totalVerts, face + 10, s + 3, s + 1, s + 5, s + 7, 2, 0, 15, RoleMaterial(mtl, RoleSidePosX));
    }
    if (!mapping || treads < 1) return 1;
    // One texture unit spans the tread's width; a zero width falls back to 1 to avoid dividing by
    // zero.
    const float s = width != 0.0f ? 1.0f / width : 1.0f;
    const int tv = at.tvert;
    auto put = [&](int k, float u, float v) { mesh.tVerts[tv + k] = UVVert(u, v, 0.0f); };
    for (int c = 0; c < 4; ++c) {
        put(c, box[c].x * s, box[c].z * s);
        // The back negates x so that the texture is not mirrored when seen from behind.
        put(4 + c, -box[c].x * s, box[c].z * s);
    }
    // Corners are listed in rows, hence the +0, +1, +3, +2 order below: top gives 2, 3, 7, 6,
    // matching its mesh face.
    const int top[4] = {2, 3, 6, 7}, bottom[4] = {1, 0, 5, 4}, left[4] = {0, 2, 4, 6}, right[4] = {3, 1, 7, 5};
    for (int k = 0; k < 4; ++k) {
        put(8 + k, box[top[k]].x * s, box[top[k]].y * s);
        put(12 + k, box[bottom[k]].x * s, box[bottom[k]].y * s);
        put(16 + k, box[left[k]].z * s, box[left[k]].y * s);
        put(20 + k, box[right[k]].z * s, box[right[k]].y * s);
    }
    TVFace* first = &mesh.tvFace[at.face];
    MakeTexQuad(first, tv + 0, tv + 1, tv + 3, tv + 2, 0);
    MakeTexQuad(first + 2, tv + 5, tv + 4, tv + 6, tv + 7, 0);
    MakeTexQuad(first + 4, tv + 8, tv + 9, tv + 11, tv + 10, 0);
    MakeTexQuad(first + 6, tv + 12, tv + 13, tv + 15, tv + 14, 0);
    MakeTexQuad(first + 8, tv + 16, tv + 17, tv + 19, tv + 18, 0);
    MakeTexQuad(first + 10, tv + 20, tv + 21, tv + 23, tv + 22, 0);
    // Coordinates come from the unmoved template, so later treads can reuse the first one's
    // texture faces.
    for (int j = 2; j <= treads; ++j)
        for (int k = 0; k < 12; ++k) mesh.tvFace[at.face + 12 * (j - 1) + k] = first[k];
    return 1;
}
