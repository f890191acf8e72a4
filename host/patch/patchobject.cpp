/*
 * Converts a triangle mesh into a patch mesh with one patch per usable face, and turns patches
 * back into flat triangles for rendering.
 */
#include "patchobject.h"

#include <algorithm>
#include <set>
#include <utility>

PatchMesh& PatchMesh::operator=(const Mesh& mesh) {
    verts = mesh.verts;
    patches.clear();
    std::set<std::pair<int, int>> distinct;
    const uint32_t count = static_cast<uint32_t>(verts.size());
    for (const Face& f : mesh.faces) {
        if (f.v[0] >= count || f.v[1] >= count || f.v[2] >= count) continue;
        const std::array<int, 3> corners{int(f.v[0]), int(f.v[1]), int(f.v[2])};
        patches.push_back(corners);
        // Ordering each pair makes 0-2 and 2-0 one edge, so a tetrahedron's 12 sides count as 6.
        for (int k = 0; k < 3; ++k) distinct.insert(std::minmax(corners[k], corners[(k + 1) % 3]));
    }
    edges = static_cast<int>(distinct.size());
    return *this;
}

Mesh* PatchObject::GetRenderMesh(TimeValue, INode*, int& needDelete) {
    // The returned mesh is a member that the next call overwrites, so the caller must not delete
    // it.
    needDelete = 0;
    flat.setNumVerts(patch.getNumVerts());
    flat.verts = patch.verts;
    flat.setNumFaces(patch.getNumPatches());
    for (int i = 0; i < patch.getNumPatches(); ++i) {
        const auto& p = patch.patches[i];
        flat.faces[i].setVerts(p[0], p[1], p[2]);
        flat.faces[i].setEdgeVisFlags(1, 1, 1);
    }
    flat.InvalidateGeomCache();
    return &flat;
}
