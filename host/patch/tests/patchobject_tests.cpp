#include <gtest/gtest.h>

#include "patchobject.h"

namespace {

Mesh Tetrahedron() {
    static const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 1, 0, 0);
    m.setVert(2, 0, 1, 0);
    m.setVert(3, 0, 0, 1);
    m.setNumFaces(4);
    for (int f = 0; f < 4; ++f) m.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
    return m;
}

}  // namespace

// A patch mesh made from a mesh: its vertices, one patch per face, the distinct edges and the
// vectors they and the patches carry; a face that names no vertex makes no patch.
TEST(PatchMesh, TakesTheMeshesCornersAndCountsItsParts) {
    struct Row {
        const char* name;
        Mesh mesh;
        int verts, patches, edges;
    };
    Mesh broken = Tetrahedron();
    broken.faces[3].setVerts(2, 0, 9);
    const Row rows[] = {
        {"empty", Mesh(), 0, 0, 0},
        {"tetrahedron", Tetrahedron(), 4, 4, 6},
        {"a face out of range", broken, 4, 3, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatchMesh patch;
        patch = r.mesh;
        EXPECT_EQ(patch.getNumVerts(), r.verts);
        EXPECT_EQ(patch.getNumPatches(), r.patches);
        EXPECT_EQ(patch.getNumEdges(), r.edges);
        EXPECT_EQ(patch.getNumVecs(), 2 * r.edges + 3 * r.patches);
    }
}

// The patch object renders its patches as flat triangles of the same corners.
TEST(PatchObject, RendersItsPatchesFlat) {
    PatchObject obj;
    obj.patch = Tetrahedron();
    int needDelete = 1;
    Mesh* mesh = obj.GetRenderMesh(0, nullptr, needDelete);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(needDelete, 0);
    EXPECT_EQ(mesh->getNumFaces(), 4);
    EXPECT_EQ(mesh->getNumVerts(), 4);
    EXPECT_EQ(mesh->faces[1].v[2], 3u);
    EXPECT_EQ(obj.ClassID(), patchObjectClassID);
}
