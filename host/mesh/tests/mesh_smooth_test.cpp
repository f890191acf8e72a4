#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mesh.h"
#include "meshadj.h"

namespace {

// A closed prism of n sides around the z axis, radius 1, height 1, faces outward.
Mesh Prism(int n) {
    Mesh m;
    m.setNumVerts(2 * n + 2);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * i / n;
        m.setVert(i, std::cos(a), std::sin(a), 0);
        m.setVert(n + i, std::cos(a), std::sin(a), 1);
    }
    m.setVert(2 * n, 0, 0, 0);
    m.setVert(2 * n + 1, 0, 0, 1);
    m.setNumFaces(4 * n);
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        const uint32_t j = (i + 1) % n, N = n;
        m.faces[4 * i].setVerts(i, j, N + j);
        m.faces[4 * i + 1].setVerts(i, N + j, N + i);
        m.faces[4 * i + 2].setVerts(2 * N, j, i);
        m.faces[4 * i + 3].setVerts(2 * N + 1, N + i, N + j);
    }
    return m;
}

std::set<uint32_t> Groups(const Mesh& m) {
    std::set<uint32_t> g;
    for (const Face& f : m.faces) g.insert(f.smGroup);
    return g;
}

}  // namespace

TEST(MeshAdjacency, ClosedPrismHasTwoFacesPerEdgeAndOpenTriangleNone) {
    const Mesh box = Prism(4);
    const AdjEdgeList edges(box);
    EXPECT_EQ(edges.EdgeCount(), 10 + 16 - 2);  // Euler: V - E + F = 2
    for (const MEdge& e : edges.edges) EXPECT_NE(e.f[1], UNDEFINED);
    const AdjFaceList faces(box, edges);
    for (const AdjFace& f : faces.list)
        for (uint32_t n : f.f) EXPECT_NE(n, UNDEFINED);

    Mesh tri;
    tri.setNumVerts(3);
    tri.setVert(1, 1, 0, 0);
    tri.setVert(2, 0, 1, 0);
    tri.setNumFaces(1);
    tri.faces[0].setVerts(0, 1, 2);
    const AdjEdgeList open(tri);
    EXPECT_EQ(open.EdgeCount(), 3);
    const AdjFaceList around(tri, open);
    for (uint32_t n : around.list[0].f) EXPECT_EQ(n, UNDEFINED);
    EXPECT_EQ(open.FindEdge(2, 1), open.FindEdge(1, 2));
    EXPECT_EQ(open.FindEdge(0, 0), -1);
}

TEST(MeshSmoothing, AutoSmoothByAngle) {
    // groups: distinct bits; groups that touch nowhere (opposite sides, the two caps) may share.
    struct Row { int sides; float angle; int prevent; std::size_t groups; bool sidesShare; };
    const Row rows[] = {
        {16, 0.5235988f, 0, 2, true},   // 22.5 degree steps smooth at 30; caps apart
        {4, 0.5235988f, 0, 3, false},   // a box: six flat groups, opposite ones sharing a bit
        {4, 0.5235988f, 1, 3, false},
        {4, 3.2f, 0, 1, true},          // past 180 degrees everything joins
    };
    for (const Row& r : rows) {
        Mesh m = Prism(r.sides);
        m.AutoSmooth(r.angle, 0, r.prevent);
        const std::set<uint32_t> groups = Groups(m);
        EXPECT_EQ(groups.size(), r.groups) << r.sides << " " << r.angle;
        EXPECT_EQ(m.faces[0].smGroup == m.faces[4].smGroup, r.sidesShare);
        // Two faces of one side quad always share.
        EXPECT_EQ(m.faces[0].smGroup, m.faces[1].smGroup);
        for (const Face& f : m.faces) EXPECT_EQ(__builtin_popcount(f.smGroup), 1);
        // Faces across a sharp edge share no bit.
        const AdjEdgeList edges(m);
        for (const MEdge& e : edges.edges) {
            if (m.AngleBetweenFaces(e.f[0], e.f[1]) > r.angle) {
                EXPECT_EQ(m.faces[e.f[0]].smGroup & m.faces[e.f[1]].smGroup, 0u);
            }
        }
    }
}

TEST(MeshSmoothing, AutoSmoothLeavesUnselectedFaces) {
    Mesh m = Prism(16);
    for (Face& f : m.faces) f.smGroup = 0x80000000u;
    m.faceSel.SetSize(m.getNumFaces());
    m.faceSel.Set(0);
    m.faceSel.Set(4);
    m.AutoSmooth(0.5235988f, 1, 0);
    EXPECT_EQ(m.faces[0].smGroup, m.faces[4].smGroup);
    EXPECT_NE(m.faces[0].smGroup, 0x80000000u);
    EXPECT_EQ(m.faces[1].smGroup, 0x80000000u);
}

TEST(MeshSmoothing, CornerNormalsFollowGroups) {
    Mesh m = Prism(16);
    m.AutoSmooth(0.5235988f);
    m.checkNormals(1);
    // Side corners on the bottom ring point straight out; cap corners point down.
    for (int i = 0; i < 16; ++i) {
        const Point3 n = m.getNormal(4 * i, 0);
        const Point3 radial = m.verts[m.faces[4 * i].v[0]];
        EXPECT_NEAR(n.x, radial.x, 1e-4f);
        EXPECT_NEAR(n.y, radial.y, 1e-4f);
        EXPECT_NEAR(n.z, 0.0f, 1e-4f);
        EXPECT_NEAR(m.getNormal(4 * i + 2, 1).z, -1.0f, 1e-5f);
    }
    // A flat face (group 0) has its face normal at every corner.
    for (Face& f : m.faces) f.smGroup = 0;
    m.checkNormals(1);
    const Point3 fn = m.getFaceNormal(0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Length(m.getNormal(0, k) - fn), 0.0f, 1e-6f);
    EXPECT_NEAR(m.AngleBetweenFaces(0, 2), 1.5707963f, 1e-5f);
}
