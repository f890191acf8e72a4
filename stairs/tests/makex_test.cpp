/*
 * Tests the builders that write triangles, quads, texture quads and boxes into face arrays
 * supplied by the caller. Most expectations are exact: corner order, visible edges, smoothing mask
 * and material, both plain and flipped. The box test takes MakeQuad as its reference, so it relies
 * on the table of single-face cases having pinned that builder down first. The last test covers
 * corners outside the vertex count, which are reported by an assertion and still written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "expectassert.h"
#include "makex.h"

namespace {
// One written face: corners, visible edges (as the flag bits 1, 2, 4), smoothing mask, material.
struct FaceRow {
    // Edge bit 1 joins a and b, bit 2 joins b and c, bit 4 joins c and a, all in written corner
    // order, so flipping a face moves its bits.
    uint32_t a, b, c, edges, smGroup, matId;
};

// Masks the flags down to the edge bits, so a difference in another low flag such as hidden does
// not show up in a FaceRow comparison.
FaceRow Row(const Face& f) {
    return {f.v[0], f.v[1], f.v[2], f.flags & FaceEdgeAll, f.smGroup, f.getMatID()};
}

bool operator==(const FaceRow& x, const FaceRow& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.edges == y.edges && x.smGroup == y.smGroup &&
           x.matId == y.matId;
}

// The hex setting sticks to the stream, so it goes back to decimal before the material is printed.
std::ostream& operator<<(std::ostream& o, const FaceRow& r) {
    return o << "(" << r.a << "," << r.b << "," << r.c << " edges " << r.edges << " sm 0x" << std::hex
             << r.smGroup << std::dec << " mat " << r.matId << ")";
}

struct BuilderCase {
    const char* name;
    std::function<void(Face*)> build;
    std::vector<FaceRow> faces;
};

// The vertex count handed to the builders in the table below; valid corners run from 0 to 7.
constexpr int NVerts = 8;
}

TEST(FaceBuilders, WriteCornersEdgesSmoothingAndMaterial) {
    // The smoothing number becomes one bit, taken modulo 32: 33 gives 1 << 1 = 2. The material
    // keeps its low 16 bits. A plain quad hides its diagonal: 0-2 is the third edge of both faces,
    // leaving 1 + 2 = 3, but the first edge once flipped, leaving 2 + 4 = 6. For edge quads the
    // mask bits 1, 2, 4, 8 stand for a-b, b-c, c-d, d-a, so 9 shows a-b in the first face and d-a
    // in the second.
    const BuilderCase cases[] = {
        {"triangle", [](Face* f) { MakeTriangle(NVerts, f, 0, 1, 2, 3, 0, 7, 4); }, {{0, 1, 2, 7, 1u << 3, 4}}},
        {"triangle edge a-b", [](Face* f) { MakeTriangle(NVerts, f, 0, 1, 2, 0, 0, 1, 0); }, {{0, 1, 2, 1, 1, 0}}},
        // Flipped, the visible edge still joins corners 0 and 1: it is now the third edge.
        {"triangle edge a-b flipped", [](Face* f) { MakeTriangle(NVerts, f, 0, 1, 2, 0, 1, 1, 0); }, {{0, 2, 1, 4, 1, 0}}},
        {"triangle edge b-c flipped", [](Face* f) { MakeTriangle(NVerts, f, 0, 1, 2, 0, 1, 2, 0); }, {{0, 2, 1, 2, 1, 0}}},
        {"triangle smoothing 31, material above 16 bits",
         [](Face* f) { MakeTriangle(NVerts, f, 5, 6, 7, 31, 0, 0, 0x12345); }, {{5, 6, 7, 0, 0x80000000u, 0x2345}}},
        {"triangle smoothing modulo 32", [](Face* f) { MakeTriangle(NVerts, f, 0, 1, 2, 33, 0, 0, 0); }, {{0, 1, 2, 0, 2, 0}}},
        {"quad", [](Face* f) { MakeQuad(NVerts, f, 0, 1, 2, 3, 2, 0, 6); }, {{0, 1, 2, 3, 4, 6}, {2, 3, 0, 3, 4, 6}}},
        {"quad flipped", [](Face* f) { MakeQuad(NVerts, f, 0, 1, 2, 3, 2, 1, 6); }, {{0, 2, 1, 6, 4, 6}, {2, 0, 3, 6, 4, 6}}},
        {"edge quad all edges", [](Face* f) { MakeEdgeQuad(NVerts, f, 0, 1, 2, 3, 0, 0, 15, 1); },
         {{0, 1, 2, 3, 1, 1}, {2, 3, 0, 3, 1, 1}}},
        {"edge quad a-b and d-a", [](Face* f) { MakeEdgeQuad(NVerts, f, 0, 1, 2, 3, 0, 0, 9, 1); },
         {{0, 1, 2, 1, 1, 1}, {2, 3, 0, 2, 1, 1}}},
        // Flipped, the split runs along 1-3 and each edge keeps its visibility.
        {"edge quad flipped a-b and b-c", [](Face* f) { MakeEdgeQuad(NVerts, f, 0, 1, 2, 3, 1, 1, 3, 2); },
         {{1, 0, 3, 1, 2, 2}, {3, 2, 1, 2, 2, 2}}},
        {"edge quad flipped c-d and d-a", [](Face* f) { MakeEdgeQuad(NVerts, f, 0, 1, 2, 3, 1, 1, 12, 2); },
         {{1, 0, 3, 2, 2, 2}, {3, 2, 1, 1, 2, 2}}},
    };
    for (const BuilderCase& c : cases) {
        Face faces[2];
        c.build(faces);
        // Triangle cases list one row, so the second face, which they leave unwritten, is not
        // read.
        for (size_t i = 0; i < c.faces.size(); ++i)
            EXPECT_EQ(Row(faces[i]), c.faces[i]) << c.name << ", face " << i;
    }
}

TEST(FaceBuilders, BuildersKeepTheOtherLowFlagBits) {
    Face f;
    f.Hide();
    MakeTriangle(NVerts, &f, 0, 1, 2, 0, 0, 7, 3);
    EXPECT_TRUE(f.Hidden());
    // Material 3 sits in the upper 16 bits, giving 0x00030000; the edge bits are set and the
    // hidden bit must survive.
    EXPECT_EQ(f.flags, 0x00030000u | FaceHidden | FaceEdgeAll);
}

// Texture faces have to list their corners in the same order as the mesh faces, or the mapping
// would land on the wrong vertices.
TEST(FaceBuilders, TextureQuadSplitsLikeTheEdgeQuad) {
    TVFace t[2];
    MakeTexQuad(t, 0, 1, 2, 3, 0);
    EXPECT_EQ(t[0], TVFace(0, 1, 2));
    EXPECT_EQ(t[1], TVFace(2, 3, 0));
    MakeTexQuad(t, 0, 1, 2, 3, 1);
    EXPECT_EQ(t[0], TVFace(1, 0, 3));
    EXPECT_EQ(t[1], TVFace(3, 2, 1));
}

TEST(FaceBuilders, BoxSidesInOrderAndFlipReversesEveryFace) {
    // A different smoothing number per side exposes a side written in the wrong place or with
    // another side's group.
    const int smooth[6] = {0, 1, 2, 3, 4, 5};
    const int corners[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    Face box[12], flipped[12];
    // The box starts at vertex 8 and uses eight corners, so 16 is the smallest count that admits
    // its last corner, 15.
    MakeBox(16, box, 8, smooth, 99, 0);
    MakeBox(16, flipped, 8, smooth, 99, 1);
    for (int side = 0; side < 6; ++side) {
        Face quad[2];
        const int* q = corners[side];
        MakeQuad(16, quad, 8 + q[0], 8 + q[1], 8 + q[2], 8 + q[3], side, 0, 0);
        // Side k fills faces 2k and 2k + 1.
        EXPECT_EQ(box[2 * side], quad[0]) << "side " << side;
        EXPECT_EQ(box[2 * side + 1], quad[1]) << "side " << side;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(flipped[i].smGroup, box[i].smGroup);
        // Same corner set, opposite winding: the flipped face is the original read backwards.
        const Face& o = box[i];
        const Face& r = flipped[i];
        bool reversed = false;
        // For a face (a, b, c) the accepted readings are (a, c, b), (b, a, c) and (c, b, a): the
        // starting corner may differ, only the direction counts.
        for (int shift = 0; shift < 3; ++shift)
            reversed |= r.v[0] == o.v[shift] && r.v[1] == o.v[(shift + 2) % 3] && r.v[2] == o.v[(shift + 1) % 3];
        EXPECT_TRUE(reversed) << "face " << i;
    }
}

TEST(FaceBuilders, IndexTripleAndTranslation) {
    IndexTriple t(1, 2, 3, 0);
    EXPECT_EQ((std::vector<int>{t.i, t.j, t.k}), (std::vector<int>{1, 2, 3}));
    // The last argument flips the triple by swapping its second and third index.
    t = IndexTriple(1, 2, 3, 1);
    EXPECT_EQ((std::vector<int>{t.i, t.j, t.k}), (std::vector<int>{1, 3, 2}));

    Matrix3 m = RotateZMatrix(1.0f);
    Point3 row0 = m[0];
    SetTranslation(m, 1, 2, 3);
    EXPECT_EQ(m.GetTrans(), Point3(1, 2, 3));
    EXPECT_EQ(m[0], row0);
    // With both a rotation and a translation present, only the scale can still be flagged as
    // identity.
    EXPECT_EQ(m.GetFlags(), MatrixScaleIdentity);
}

TEST(FaceBuilders, CornerOutsideTheMeshIsReportedAndWritten) {
    // The line is that of the assertion inside MakeX, one per corner, so moving code in that
    // source means updating these numbers.
    struct Case { std::function<void(Face*)> build; int line; } cases[] = {
        {[](Face* f) { MakeTriangle(3, f, 3, 1, 2, 0, 0, 0, 0); }, 49},
        {[](Face* f) { MakeTriangle(3, f, 0, 7, 2, 0, 0, 0, 0); }, 50},
        {[](Face* f) { MakeTriangle(3, f, 0, 1, -1, 0, 0, 0, 0); }, 51},
        {[](Face* f) { MakeQuad(4, f, 4, 1, 2, 3, 0, 0, 0); }, 67},
        {[](Face* f) { MakeQuad(4, f, 0, 1, 2, 9, 0, 0, 0); }, 70},
        {[](Face* f) { MakeEdgeQuad(4, f, 0, 4, 2, 3, 0, 0, 0, 0); }, 108},
        {[](Face* f) { MakeEdgeQuad(4, f, 0, 1, 4, 3, 0, 0, 0, 0); }, 109},
    };
    for (const Case& c : cases) {
        ExpectAssert expect("MakeX", c.line);
        Face faces[2];
        c.build(faces);
    }
    Face f;
    {
        ExpectAssert expect("MakeX", 51);
        MakeTriangle(2, &f, 0, 1, 2, 0, 0, 0, 0);
    }
    // The corner equals the count of 2, one past the last valid index, and is stored unchanged.
    EXPECT_EQ(f.v[2], 2u);
    // A box one vertex short: the far corner s+7 is reported by each quad that uses it.
    const int smooth[6] = {};
    Face box[12];
    // Corner 7 is the third corner of sides {4, 5, 7, 6} and {1, 3, 7, 5}, hence two reports at
    // the third corner's line, and the fourth of {3, 2, 6, 7}, hence one at the next line.
    ExpectAssert far("MakeX", 69, 2);
    ExpectAssert farD("MakeX", 70, 1);
    MakeBox(7, box, 0, smooth, 0, 0);
}
