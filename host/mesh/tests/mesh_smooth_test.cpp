#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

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

namespace {

// Two triangles hinged on the edge (0,0,0)-(1,0,0); the second rises to height h at distance d.
Mesh Hinge(float d, float h) {
    Mesh m;
    m.setNumVerts(4);
    m.setVert(1, 1, 0, 0);
    m.setVert(2, 0.5f, -1, 0);
    m.setVert(3, 0.5f, d, h);
    m.setNumFaces(2);
    m.faces[0].setVerts(0, 2, 1);
    m.faces[1].setVerts(0, 1, 3);
    return m;
}

// A rough height field of n x n quads, with a fin on one edge (a third face there), faces of no
// area and a face naming a vertex that does not exist.
Mesh RoughField(int n) {
    Mesh m;
    m.setNumVerts((n + 1) * (n + 1) + 1);
    uint32_t seed = 12345;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            seed = seed * 1103515245u + 12345u;
            m.setVert(y * (n + 1) + x, float(x), float(y), float((seed >> 16) % 1000) / 700.0f);
        }
    const uint32_t top = uint32_t((n + 1) * (n + 1));
    m.setVert(int(top), 0.5f, 0.5f, 3.0f);
    std::vector<Face> faces;
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        Face f;
        f.setVerts(a, b, c);
        faces.push_back(f);
    };
    for (uint32_t y = 0; y < uint32_t(n); ++y)
        for (uint32_t x = 0; x < uint32_t(n); ++x) {
            const uint32_t a = y * (n + 1) + x;
            add(a, a + 1, a + n + 2);
            add(a, a + n + 2, a + n + 1);
        }
    add(0, 1, top);
    add(5, 5, 6);
    add(7, 8, 7);
    add(9, 10, top + 7);
    m.setNumFaces(int(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i) m.faces[i] = faces[i];
    return m;
}

uint64_t GroupsHash(const Mesh& m) {
    uint64_t h = 1469598103934665603ull;
    for (const Face& f : m.faces) h = (h ^ f.smGroup) * 1099511628211ull;
    return h;
}

}  // namespace

// Faces meeting at exactly the angle join; one float step below it they stay apart.
TEST(MeshSmoothing, AutoSmoothJoinsAtTheAngleItself) {
    const std::pair<float, float> hinges[] = {{1, 2e-3f}, {1, 0.01f}, {1, 0.3f}, {1, 1}, {0.2f, 3},
                                              {0, 1},     {-0.3f, 1}, {-1, 0.5f}, {-1, 0.01f}, {-1, 2e-3f}};
    for (const auto& [d, h] : hinges) {
        Mesh m = Hinge(d, h);
        const float angle = m.AngleBetweenFaces(0, 1);
        m.AutoSmooth(angle);
        EXPECT_EQ(m.faces[0].smGroup, m.faces[1].smGroup) << d << " " << h;
        m.AutoSmooth(std::nextafter(angle, 0.0f));
        EXPECT_NE(m.faces[0].smGroup, m.faces[1].smGroup) << d << " " << h;
    }
    Mesh flat = Hinge(1, 0);
    flat.AutoSmooth(0);
    EXPECT_EQ(flat.faces[0].smGroup, flat.faces[1].smGroup);
    for (float below : {-1.0f, std::nanf("")}) {
        flat.AutoSmooth(below);
        EXPECT_NE(flat.faces[0].smGroup, flat.faces[1].smGroup) << below;
    }
}

// The groups of a rough surface, pinned: how faces are joined and which bit each group gets.
TEST(MeshSmoothing, AutoSmoothGroupsOfARoughSurface) {
    struct Row { float angle; int useSel; int prevent; uint64_t hash; };
    const Row rows[] = {
        {0.1f, 0, 0, 6155937189206742160ull},  {0.5f, 0, 0, 9170789001685236438ull},
        {1.0f, 0, 0, 10186496818305524608ull}, {0.5f, 0, 1, 18369704578477228945ull},
        {1.0f, 0, 1, 16302680213997844108ull}, {0.5f, 1, 0, 3316648415749894922ull},
        {0.5f, 1, 1, 5280931090650029479ull},  {3.2f, 0, 0, 9256284700388230231ull},
    };
    for (const Row& r : rows) {
        Mesh m = RoughField(24);
        for (int f = 0; f < m.getNumFaces(); ++f) m.faces[f].smGroup = uint32_t(f % 3);
        m.faceSel.SetSize(m.getNumFaces());
        for (int f = 0; f < m.getNumFaces(); f += 3) m.faceSel.Set(f);
        m.AutoSmooth(r.angle, r.useSel, r.prevent);
        EXPECT_EQ(GroupsHash(m), r.hash) << r.angle << " " << r.useSel << " " << r.prevent;
    }
}

// A surface large enough that the edges left between groups fill many chunks of their list,
// with its faces scattered through the list so that neighbours lie far apart in it.
TEST(MeshSmoothing, AutoSmoothGroupsOfALargeScatteredSurface) {
    struct Row { float angle; int prevent; uint64_t hash; };
    const Row rows[] = {
        {0.0f, 0, 6692106203087232392ull},  {0.1f, 0, 14227740355835755961ull},
        {0.5f, 0, 6212979618075927138ull},  {0.5f, 1, 15689565549222194891ull},
        {3.2f, 0, 14206109029847443711ull},
    };
    const Mesh field = RoughField(150);
    const std::size_t n = field.faces.size();
    for (const Row& r : rows) {
        Mesh m = field;
        for (std::size_t i = 0; i < n; ++i) m.faces[i] = field.faces[i * 7919 % n];
        m.AutoSmooth(r.angle, 0, r.prevent);
        EXPECT_EQ(GroupsHash(m), r.hash) << r.angle << " " << r.prevent;
    }
}

// A surface of more faces than one window of roots holds, in its own order and scattered, so that
// neighbouring groups lie in other windows.
TEST(MeshSmoothing, AutoSmoothGroupsOfASurfaceOfManyWindows) {
    struct Row {
        float angle;
        int prevent;
        bool scattered;
        uint64_t hash;
    };
    const Row rows[] = {
        {0.0f, 0, false, 11928784144626828223ull},
        {0.0f, 0, true, 1856888504285275747ull},
        {0.5f, 0, true, 3481549032982091318ull},
        {0.5f, 1, true, 11153378682014518525ull},
    };
    const Mesh field = RoughField(200);
    const std::size_t n = field.faces.size();
    for (const Row& r : rows) {
        Mesh m = field;
        if (r.scattered)
            for (std::size_t i = 0; i < n; ++i) m.faces[i] = field.faces[i * 7919 % n];
        m.AutoSmooth(r.angle, 0, r.prevent);
        EXPECT_EQ(GroupsHash(m), r.hash) << r.angle << " " << r.prevent << " " << r.scattered;
    }
}

namespace {

Mesh OneFace(uint32_t a, uint32_t b, uint32_t c) {
    Mesh m;
    m.setNumVerts(3);
    m.setVert(1, 1, 0, 0);
    m.setVert(2, 0, 1, 0);
    m.setNumFaces(1);
    m.faces[0].setVerts(a, b, c);
    m.faces[0].smGroup = 0x40u;
    return m;
}

}  // namespace

// Small meshes, pinned, whatever was smoothed before them on the thread: each small one again
// after each other in both orders (after 0 and -1), and after fields of n x n quads.
TEST(MeshSmoothing, AutoSmoothGroupsOfSmallMeshesInAnyOrder) {
    struct Row {
        Mesh (*make)();
        float angle;
        int useSel;
        int prevent;
        uint64_t hash;
    };
    const Row rows[] = {
        {[] { return OneFace(0, 1, 2); }, 0.5f, 0, 0, 4953162257141659110ull},
        {[] { return OneFace(0, 1, 2); }, 0.5f, 0, 1, 4953162257141659110ull},
        {[] { return OneFace(0, 0, 1); }, 0.5f, 0, 0, 4953162257141659110ull},
        {[] { return OneFace(0, 1, 7); }, 0.5f, 0, 0, 4953162257141659110ull},
        {[] { return Prism(4); }, 0.5235988f, 0, 0, 18192041204620994455ull},
        {[] { return Prism(4); }, 0.5235988f, 0, 1, 18192041204620994455ull},
        {[] { return Prism(5); }, 0.0f, 0, 0, 2686002594884712985ull},
        {[] { return Hinge(1, 0.3f); }, 1.0f, 0, 0, 11125489772821600133ull},
        {[] { return Hinge(1, 0.3f); }, 0.1f, 0, 1, 11125486474286715500ull},
        {[] { return RoughField(3); }, 0.5f, 0, 0, 2318949276838124584ull},
        {[] { return RoughField(3); }, 0.5f, 1, 1, 11564163944864855785ull},
        {[] { return RoughField(5); }, 1.0f, 0, 0, 15640171524580684877ull},
    };
    auto check = [&](const Row& r, int after) {
        Mesh m = r.make();
        m.faceSel.SetSize(m.getNumFaces());
        for (int f = 0; f < m.getNumFaces(); f += 2) m.faceSel.Set(f);
        m.AutoSmooth(r.angle, r.useSel, r.prevent);
        EXPECT_EQ(GroupsHash(m), r.hash) << (&r - rows) << " after " << after;
    };
    auto smoothOther = [](int n) {
        Mesh other = RoughField(n);
        other.AutoSmooth(0.5f, 0, 0);
    };
    for (const Row& r : rows) check(r, 0);
    for (auto r = std::rbegin(rows); r != std::rend(rows); ++r) check(*r, -1);
    for (int n : {20, 24, 60, 150}) {
        for (const Row& r : rows) {
            smoothOther(n);
            check(r, n);
        }
    }
}

namespace {

// A fan of n triangles around one shared vertex, rising and falling around it, closed or open.
Mesh Fan(int n, bool closed) {
    Mesh m;
    m.setNumVerts(n + 1);
    m.setVert(n, 0, 0, 1);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * i / n;
        m.setVert(i, std::cos(a), std::sin(a), 0.3f * float(i % 3));
    }
    const int count = closed ? n : n - 1;
    m.setNumFaces(count);
    for (int i = 0; i < count; ++i) m.faces[i].setVerts(uint32_t(n), uint32_t(i), uint32_t((i + 1) % n));
    return m;
}

// The bits of every corner normal, in face and corner order.
uint64_t NormalsHash(Mesh& m) {
    m.checkNormals(1);
    uint64_t h = 1469598103934665603ull;
    for (int f = 0; f < m.getNumFaces(); ++f)
        for (int k = 0; k < 3; ++k) {
            const Point3 n = m.getNormal(f, k);
            for (float c : {n.x, n.y, n.z}) {
                uint32_t bits;
                std::memcpy(&bits, &c, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
    return h;
}

}  // namespace

// Many faces at one vertex, and so many corners to sort there, rising and falling around it.
TEST(MeshSmoothing, AutoSmoothGroupsOfAFan) {
    struct Row {
        int faces;
        bool closed;
        float angle;
        int prevent;
        uint64_t hash;
    };
    const Row rows[] = {
        {5000, true, 0.0f, 0, 2865782957385127993ull},
        {5000, false, 0.3f, 0, 2824593570576132682ull},
        {5000, true, 0.3f, 1, 2989338886579006966ull},
        {300, true, 1.0f, 0, 1068659829408243579ull},
    };
    for (const Row& r : rows) {
        Mesh m = Fan(r.faces, r.closed);
        m.AutoSmooth(r.angle, 0, r.prevent);
        EXPECT_EQ(GroupsHash(m), r.hash) << r.faces << " " << r.angle << " " << r.prevent;
    }
}

// Corner normals, pinned to the bit: creases between groups, faces in several groups, flat faces,
// faces of no area, indices beyond the vertices, many faces at one vertex, faces in another order,
// and large meshes; each small mesh again after each other in both orders and after large ones.
TEST(MeshNormals, CornerNormalsOfMeshesInAnyOrder) {
    struct Row {
        Mesh (*make)();
        uint64_t hash;
    };
    const Row rows[] = {
        {[] { return OneFace(0, 1, 2); }, 13485487320481473721ull},
        {[] { return OneFace(0, 0, 1); }, 16357866887873635513ull},
        {[] { return OneFace(0, 1, 7); }, 16357866887873635513ull},
        {[] {
             Mesh m = Prism(16);
             m.AutoSmooth(0.5235988f);
             return m;
         },
         5802793828973811530ull},
        {[] {
             Mesh m = Prism(5);
             for (int f = 0; f < m.getNumFaces(); ++f) m.faces[f].smGroup = uint32_t(f % 4) | (f % 7 == 0 ? 8u : 0u);
             return m;
         },
         6775470333917487958ull},
        {[] {
             Mesh m = Hinge(1, 0.3f);
             for (Face& f : m.faces) f.smGroup = 1;
             return m;
         },
         9314641645684446316ull},
        {[] {
             Mesh m = Fan(40, true);
             for (int f = 0; f < m.getNumFaces(); ++f) m.faces[f].smGroup = f < 30 ? 1u : 3u;
             return m;
         },
         7014113432996969159ull},
        {[] {
             Mesh m = Fan(7, false);
             for (Face& f : m.faces) f.smGroup = 2;
             return m;
         },
         7591140545062078255ull},
        {[] {
             Mesh m = RoughField(5);
             for (int f = 0; f < m.getNumFaces(); ++f) m.faces[f].smGroup = uint32_t(f % 3);
             return m;
         },
         4729911042557127800ull},
        {[] {
             Mesh m = RoughField(24);
             m.AutoSmooth(0.5f);
             const std::size_t n = m.faces.size();
             const std::vector<Face> faces = m.faces;
             for (std::size_t i = 0; i < n; ++i) m.faces[i] = faces[i * 31 % n];
             return m;
         },
         10624642158845867171ull},
        {[] {
             Mesh m = RoughField(150);
             m.AutoSmooth(0.5f);
             return m;
         },
         2614645559739908076ull},
        {[] {
             Mesh m = Fan(5000, true);
             for (int f = 0; f < m.getNumFaces(); ++f) m.faces[f].smGroup = 1u << (f / 700);
             return m;
         },
         203848009361515543ull},
    };
    auto check = [&](const Row& r, int after) {
        Mesh m = r.make();
        EXPECT_EQ(NormalsHash(m), r.hash) << (&r - rows) << " after " << after;
    };
    for (const Row& r : rows) check(r, 0);
    for (auto r = std::rbegin(rows); r != std::rend(rows); ++r) check(*r, -1);
    for (int large : {10, 11}) {
        for (const Row& r : rows) {
            Mesh other = rows[large].make();
            other.checkNormals(1);
            check(r, large);
        }
    }
}
