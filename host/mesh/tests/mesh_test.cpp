/*
 * Checks the basic operations of Mesh and Face on small meshes whose answers can be worked out by
 * hand. Each test builds its own data, so no state passes from one to the next. The counts are set
 * first, because vertices and faces are then written by index into arrays that must already be
 * long enough. The barycentric and ray tests run tables of cases through a single loop.
 */
#include <gtest/gtest.h>

#include "mesh.h"

TEST(Mesh, SetCountsKeepOrReset) {
    Mesh m;
    ASSERT_TRUE(m.setNumVerts(3));
    m.setVert(0, 1, 2, 3);
    // Growing with the keep argument set preserves vertex 0. The later call without it resets the
    // vertices even though the count stays at 5.
    ASSERT_TRUE(m.setNumVerts(5, true));
    EXPECT_EQ(m.getVert(0), Point3(1, 2, 3));
    ASSERT_TRUE(m.setNumVerts(5));
    EXPECT_EQ(m.getVert(0), Point3());
    EXPECT_FALSE(m.setNumFaces(-1));
    EXPECT_TRUE(m.setNumFaces(2));
    EXPECT_TRUE(m.setNumTVerts(4));
    EXPECT_TRUE(m.setNumTVFaces(2));
    EXPECT_EQ(m.getNumFaces(), 2);
    EXPECT_EQ(m.getNumTVFaces(), 2);
}

TEST(Mesh, BoundingBoxAndIndexCheck) {
    Mesh m;
    m.setNumVerts(3);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 4, 0, 0);
    m.setVert(2, 0, 2, 1);
    m.buildBoundingBox();
    EXPECT_EQ(m.getBoundingBox().Max(), Point3(4, 2, 1));
    // The matrix moves the box by (1, 1, 1), so its lowest corner goes from the origin to (1, 1,
    // 1).
    EXPECT_EQ(m.getBoundingBox(TransMatrix(Point3(1, 1, 1))).Min(), Point3(1, 1, 1));

    m.setNumFaces(1);
    m.faces[0].setVerts(0, 1, 3);
    m.setNumTVFaces(1);
    // One bad index is the face's vertex 3, as three vertices allow only 0 to 2. The other three
    // are the corners of the texture face, which have no texture vertices to refer to.
    EXPECT_EQ(m.CountBadIndices(), 4);
}

TEST(Face, FlagWordLayout) {
    Face f;
    f.setEdgeVisFlags(1, 0, 4);
    EXPECT_EQ(f.flags, FaceEdgeA | FaceEdgeC);
    f.Hide();
    f.setMatID(0x1234);
    // The material ID fills the upper 16 bits of the word, above the edge and hidden flags, so
    // 0x1234 appears as 0x12340000.
    EXPECT_EQ(f.flags, 0x12340000u | FaceEdgeA | FaceEdgeC | FaceHidden);
    // Any nonzero argument makes an edge visible. All three edge bits are replaced, while the
    // hidden flag and the material ID have to survive.
    f.setEdgeVisFlags(0, 2, 0);
    EXPECT_EQ(f.flags, 0x12340000u | FaceEdgeB | FaceHidden);
    EXPECT_EQ(f.getMatID(), 0x1234);
}

TEST(Mesh, BarycentricCoordinatesOfPointsInAndAroundAFace) {
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 4, 0, 0);
    m.setVert(2, 0, 4, 0);
    m.setVert(3, 8, 0, 0);
    m.setNumFaces(3);
    m.faces[0].setVerts(0, 1, 2);
    m.faces[1].setVerts(0, 1, 3);  // no area
    m.faces[2].setVerts(0, 1, 9);  // a vertex outside the mesh
    const struct {
        int face;
        Point3 p, expected;
    } rows[] = {
        {0, Point3(0, 0, 0), Point3(1, 0, 0)},
        {0, Point3(4, 0, 0), Point3(0, 1, 0)},
        {0, Point3(2, 0, 0), Point3(0.5f, 0.5f, 0)},    // on an edge: one coordinate 0
        {0, Point3(1, 1, 7), Point3(0.5f, 0.25f, 0.25f)},  // above the face: its projection
        {0, Point3(4, 4, 0), Point3(-1, 1, 1)},          // outside: a negative coordinate
        {1, Point3(1, 0, 0), Point3(-1, -1, -1)},
        {2, Point3(1, 0, 0), Point3(-1, -1, -1)},
        {3, Point3(1, 0, 0), Point3(-1, -1, -1)},
        {-1, Point3(1, 0, 0), Point3(-1, -1, -1)},
    };
    for (const auto& r : rows) {
        // The result (-1, -1, -1) stands for a face without area, a bad vertex index or a bad face
        // number. It cannot be confused with real coordinates, which add up to 1, as in (-1, 1,
        // 1).
        const Point3 b = m.BaryCoords(r.face, r.p);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], r.expected[i], 1e-6f) << "face " << r.face << " corner " << i;
    }
}

// Rays against the box 0..2 on every axis: the nearest face ahead of the origin, its distance in
// direction lengths and its outward normal; rays that miss, point away or start past it find none.
TEST(Mesh, IntersectRayFindsTheNearestFaceAhead) {
    static const int faces[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                                     {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
    Mesh box;
    box.setNumVerts(8);
    box.setNumFaces(12);
    // The bits of k choose the corner: bit 0 is x, bit 1 is y and bit 2 is z, so vertex 5 lies at
    // (2, 0, 2).
    for (int k = 0; k < 8; ++k) box.setVert(k, Point3(k & 1 ? 2 : 0, k & 2 ? 2 : 0, k & 4 ? 2 : 0));
    for (int f = 0; f < 12; ++f) box.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
    struct Row {
        Ray ray;
        int hit;
        float at;
        Point3 normal;
    };
    // The rays that hit all meet a side at its centre or elsewhere on the diagonal shared by its
    // two triangles, so a hit exactly on an edge must count. Doubling the direction halves the
    // distance: 8 units are 4 lengths of (0, 0, -2).
    const Row rows[] = {
        {{Point3(1, 1, 10), Point3(0, 0, -1)}, 1, 8.0f, Point3(0, 0, 1)},
        {{Point3(1, 1, 10), Point3(0, 0, -2)}, 1, 4.0f, Point3(0, 0, 1)},
        {{Point3(-5, 0.5f, 1.5f), Point3(1, 0, 0)}, 1, 5.0f, Point3(-1, 0, 0)},
        {{Point3(1, 1, 1), Point3(0, 1, 0)}, 1, 1.0f, Point3(0, 1, 0)},
        {{Point3(1, 1, 10), Point3(0, 0, 1)}, 0, 0.0f, Point3()},
        {{Point3(5, 5, 10), Point3(0, 0, -1)}, 0, 0.0f, Point3()},
        {{Point3(1, 1, 10), Point3(0, 0, 0)}, 0, 0.0f, Point3()},
    };
    for (const Row& r : rows) {
        float at = -1.0f;
        Point3 normal;
        EXPECT_EQ(box.IntersectRay(r.ray, at, normal), r.hit);
        if (!r.hit) continue;
        EXPECT_NEAR(at, r.at, 1e-5);
        EXPECT_NEAR(Length(normal - r.normal), 0.0f, 1e-5);
    }
}
