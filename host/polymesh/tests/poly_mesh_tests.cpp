/*
 * Checks boolean subtraction on boxes whose corners repeat per side, so point merging has real
 * work to do. Results are converted back to triangles and judged by their enclosed volume, which
 * does not depend on how the surface was split.
 */
#include <gtest/gtest.h>

#include "poly_mesh.h"

namespace {

// A box as a triangle mesh whose corners repeat per side, as meshes with seams have them.
Mesh seamedBox(Point3 lo, Point3 hi) {
    // The bits of a corner number choose its position: bit 0 for x, bit 1 for y, bit 2 for z, so
    // corner 5 is high x, low y, high z.
    static const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    Mesh m;
    m.setNumVerts(24);
    m.setNumFaces(12);
    for (int q = 0; q < 6; ++q) {
        for (int k = 0; k < 4; ++k) {
            const int c = quads[q][k];
            m.setVert(q * 4 + k, Point3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z));
        }
        m.faces[q * 2].setVerts(q * 4, q * 4 + 1, q * 4 + 2);
        m.faces[q * 2 + 1].setVerts(q * 4, q * 4 + 2, q * 4 + 3);
    }
    return m;
}

// Sums signed tetrahedra from the origin to each face, which gives the volume only for a closed,
// consistently wound surface.
double volumeOf(const Mesh& m) {
    double v = 0;
    for (const Face& f : m.faces) {
        const Point3 &a = m.verts[f.v[0]], &b = m.verts[f.v[1]], &c = m.verts[f.v[2]];
        v += DotProd(a, CrossProd(b, c));
    }
    return v / 6.0;
}

MNMesh polyOf(const Mesh& m) {
    MNMesh p;
    p.AddTri(m);
    p.FillInMesh();
    p.PrepForBoolean();
    return p;
}

}  // namespace

TEST(PolyMesh, DifferenceOfMovedBox) {
    const MNMesh a = polyOf(seamedBox({0, 0, 0}, {10, 1, 8}));
    MNMesh b;
    b.AddTri(seamedBox({0, 0, 0}, {2, 3, 4}));
    b.FillInMesh();
    Matrix3 tm;
    // The moved box spans x 4 to 6, y -1 to 2 and z 0 to 4, so it shares 2 * 1 * 4 = 8 with the
    // first.
    tm.SetTrans(Point3(4, -1, 0));
    b.Transform(tm);
    b.PrepForBoolean();
    MNMesh c;
    ASSERT_TRUE(c.MakeBoolean(a, b, MESHBOOL_DIFFERENCE, nullptr));
    Mesh out;
    c.OutToTri(out);
    EXPECT_EQ(out.CountBadIndices(), 0);
    EXPECT_NEAR(volumeOf(out), 80.0 - 8.0, 1e-4);
    EXPECT_EQ(a.numv(), 8);  // the inputs stay as they were
}

TEST(PolyMesh, FailedBooleanLeavesTheResultAlone) {
    const MNMesh a = polyOf(seamedBox({0, 0, 0}, {10, 1, 8}));
    Mesh open = seamedBox({2, -1, 2}, {4, 2, 5});
    // Dropping one triangle leaves a hole, and the subtraction is expected to refuse an open
    // solid.
    open.faces.pop_back();
    const MNMesh b = polyOf(open);
    MNMesh c = polyOf(seamedBox({0, 0, 0}, {1, 1, 1}));
    EXPECT_FALSE(c.MakeBoolean(a, b, MESHBOOL_DIFFERENCE, nullptr));
    EXPECT_FALSE(c.MakeBoolean(a, a, MESHBOOL_UNION, nullptr));
    Mesh out;
    c.OutToTri(out);
    EXPECT_NEAR(volumeOf(out), 1.0, 1e-6);
}
