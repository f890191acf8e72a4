/*
 * Joins pairs of small tetrahedra with CombineMeshes and checks the placement, winding, edge flags
 * and texture faces of the result. The first mesh's vertices and faces come first in the output,
 * and the second's follow with their indices shifted. Signed volume serves as the test of winding,
 * since a mesh turned inside out would count as negative.
 */
#include <gtest/gtest.h>

#include "mesh.h"

namespace {

// A closed, outward tetrahedron with its corner at the origin, volume 1/6.
Mesh Tetrahedron() {
    Mesh m;
    m.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.setNumFaces(4);
    m.faces[0].setVerts(0, 2, 1);
    m.faces[1].setVerts(0, 1, 3);
    m.faces[2].setVerts(0, 3, 2);
    m.faces[3].setVerts(1, 2, 3);
    // Marking just the first edge of every face lets a test see where that edge ends up when the
    // face is turned.
    for (Face& f : m.faces) f.setEdgeVisFlags(1, 0, 0);
    return m;
}

// Adds the signed volumes of the tetrahedra that each face spans with the origin; outward faces of
// a closed mesh give a positive total. In Tetrahedron() three faces touch the origin and add
// nothing, so face (1, 2, 3) alone gives 1/6.
double SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (const Face& f : m.faces) v += DotProd(m.verts[f.v[0]], CrossProd(m.verts[f.v[1]], m.verts[f.v[2]])) / 6.0;
    return v;
}

}  // namespace

TEST(CombineMeshes, PlacesBothMeshesAndKeepsThemOutward) {
    const Matrix3 moved = TransMatrix(Point3(5, 0, 0));
    const Matrix3 mirror = ScaleMatrix(Point3(-1, 1, 1));
    const struct {
        const char* name;
        const Matrix3 *tm1, *tm2;
        // 0 asks for the inverse of the first matrix, 1 for that of the second and -1 for neither.
        // With 1, the move by 5 takes x = 1 to -4.
        int whichInv;
        Point3 firstCorner, secondCorner;  // where vertex 1 of each lands
        bool firstTurned;
    } cases[] = {
        {"no matrices", nullptr, nullptr, -1, {1, 0, 0}, {1, 0, 0}, false},
        {"the second moved", nullptr, &moved, -1, {1, 0, 0}, {6, 0, 0}, false},
        {"the second moved by the inverse", nullptr, &moved, 1, {1, 0, 0}, {-4, 0, 0}, false},
        {"an inverse named for the mesh without a matrix", nullptr, &moved, 0, {1, 0, 0}, {6, 0, 0}, false},
        {"the first mirrored", &mirror, nullptr, -1, {-1, 0, 0}, {1, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh a = Tetrahedron(), b = Tetrahedron();
        Mesh out;
        CombineMeshes(out, a, b, c.tm1, c.tm2, c.whichInv);
        ASSERT_EQ(out.getNumVerts(), 8);
        ASSERT_EQ(out.getNumFaces(), 8);
        EXPECT_EQ(out.CountBadIndices(), 0);
        EXPECT_EQ(out.verts[1], c.firstCorner);
        EXPECT_EQ(out.verts[5], c.secondCorner);
        // If a mirrored mesh kept its old winding it would contribute -1/6, and the sum would be 0
        // instead of 2/6.
        EXPECT_NEAR(SignedVolume(out), 2.0 / 6.0, 1e-6);
        EXPECT_EQ(out.faces[4].v[0], 4u);
        // A face turned round keeps its visible edge on the same two vertices.
        const Face& f = out.faces[0];
        // Turning (0, 2, 1) into (0, 1, 2) moves the edge between vertices 0 and 2 from slot 0 to
        // slot 2.
        const int visible = c.firstTurned ? 2 : 0;
        EXPECT_TRUE(f.getEdgeVis(visible));
        EXPECT_EQ(f.flags & FaceEdgeAll, FaceEdgeA << visible);
    }
}

TEST(CombineMeshes, KeepsTextureFacesWhenEitherMeshHasThem) {
    Mesh mapped = Tetrahedron();
    mapped.tVerts = {{0.5f, 0.5f, 0}};
    mapped.setNumTVFaces(4);
    const Mesh bare = Tetrahedron();
    const struct {
        const char* name;
        const Mesh &a, &b;
        int tVerts;
        uint32_t firstOfA, firstOfB;
    } cases[] = {
        {"neither", bare, bare, 0, 0, 0},
        {"the first", mapped, bare, 2, 0, 1},
        {"the second", bare, mapped, 2, 1, 0},
        {"both", mapped, mapped, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh out;
        CombineMeshes(out, c.a, c.b);
        // When just one mesh is mapped, a single texture vertex is added for all faces of the
        // other. It follows the mapped mesh's own vertex, so the bare mesh's faces use index 1
        // whichever side it is on.
        ASSERT_EQ(out.getNumTVerts(), c.tVerts);
        if (c.tVerts == 0) {
            EXPECT_EQ(out.getNumTVFaces(), 0);
            continue;
        }
        ASSERT_EQ(out.getNumTVFaces(), 8);
        EXPECT_EQ(out.CountBadIndices(), 0);
        EXPECT_EQ(out.tvFace[0].t[0], c.firstOfA);
        EXPECT_EQ(out.tvFace[4].t[0], c.firstOfB);
    }
}

TEST(CombineMeshes, TheResultMayBeOneOfTheInputs) {
    Mesh m = Tetrahedron();
    const Mesh part = Tetrahedron();
    // The output is also the first input, so its old contents must still be readable while the
    // result is built. Two rounds take 4 vertices to 8 and then 12.
    CombineMeshes(m, m, part);
    CombineMeshes(m, m, part);
    EXPECT_EQ(m.getNumVerts(), 12);
    EXPECT_EQ(m.getNumFaces(), 12);
    EXPECT_EQ(m.CountBadIndices(), 0);
    m.buildBoundingBox();
    EXPECT_EQ(m.getBoundingBox().Max(), Point3(1, 1, 1));
}
