/*
 * Writes triangles, quads and boxes into faces the caller has already allocated, and texture quads
 * to match. The mesh builders check their corners and then pass through one writer, which sets
 * vertices, edge visibility, smoothing group and material together. With flip a builder reorders
 * its corners, so the edge flags have to be reordered with them.
 */
#include "makex.h"

#include "assert1.h"

namespace {
const char SourceName[] = "MakeX";

// A negative corner is as far out of range as one at or above the count: Face holds it unsigned.
void CheckCorner(int nverts, int corner, int line) {
    if (static_cast<unsigned>(corner) >= static_cast<unsigned>(nverts))
        assert1(line, SourceName);
}

void WriteFace(Face& f, int a, int b, int c, int ea, int eb, int ec, int smooth, int matId) {
    f.setVerts(a, b, c);
    f.setEdgeVisFlags(ea, eb, ec);
    // Only the low five bits of the group count, so group 33 sets the same bit as group 1.
    f.setSmGroup(uint32_t(1) << (smooth & 31));
    f.setMatID(static_cast<MtlID>(matId));
}
}

IndexTriple::IndexTriple(int32_t a, int32_t b, int32_t c, int flip) : i(a), j(flip ? c : b), k(flip ? b : c) {}

void MakeTriangle(int nverts, Face* f, int a, int b, int c, int smooth, int flip, int edges, int matId) {
    // The number passed with each check tells in the report which corner was out of range.
    CheckCorner(nverts, a, 49);
    CheckCorner(nverts, b, 50);
    CheckCorner(nverts, c, 51);
    if (flip)
        WriteFace(*f, a, c, b, edges & 4, edges & 2, edges & 1, smooth, matId);
    else
        WriteFace(*f, a, b, c, edges & 1, edges & 2, edges & 4, smooth, matId);
}

void MakeQuad(int nverts, Face* f, int a, int b, int c, int d, int smooth, int flip, int matId) {
    CheckCorner(nverts, a, 67);
    CheckCorner(nverts, b, 68);
    CheckCorner(nverts, c, 69);
    CheckCorner(nverts, d, 70);
    if (flip) {
        // The hidden diagonal a-c now comes first in both triangles, so the zero flag moves to the
        // front.
        WriteFace(f[0], a, c, b, 0, 1, 1, smooth, matId);
        WriteFace(f[1], c, a, d, 0, 1, 1, smooth, matId);
    } else {
        WriteFace(f[0], a, b, c, 1, 1, 0, smooth, matId);
        WriteFace(f[1], c, d, a, 1, 1, 0, smooth, matId);
    }
}

void MakeEdgeQuad(int nverts, Face* f, int a, int b, int c, int d, int smooth, int flip, int edges, int matId) {
    CheckCorner(nverts, a, 107);
    CheckCorner(nverts, b, 108);
    CheckCorner(nverts, c, 109);
    CheckCorner(nverts, d, 110);
    if (flip) {
        // The split moves to b-d: b-a keeps mask 1, a-d takes 8, d-c takes 4 and c-b takes 2.
        WriteFace(f[0], b, a, d, edges & 1, edges & 8, 0, smooth, matId);
        WriteFace(f[1], d, c, b, edges & 4, edges & 2, 0, smooth, matId);
    } else {
        WriteFace(f[0], a, b, c, edges & 1, edges & 2, 0, smooth, matId);
        WriteFace(f[1], c, d, a, edges & 4, edges & 8, 0, smooth, matId);
    }
}

// Corner order must stay the same as in MakeEdgeQuad, or the texture would land on the wrong
// vertices.
void MakeTexQuad(TVFace* tf, int e, int f, int g, int h, int flip) {
    if (flip) {
        tf[0].setTVerts(f, e, h);
        tf[1].setTVerts(h, g, f);
    } else {
        tf[0].setTVerts(e, f, g);
        tf[1].setTVerts(g, h, e);
    }
}

void MakeBox(int nverts, Face* f, int s, const int* smooth, int, int flip) {
    // Without flip, each side lists its corners so that it faces out of the box.
    const int sides[6][4] = {
        {s, s + 2, s + 3, s + 1},     {s + 4, s + 5, s + 7, s + 6}, {s, s + 1, s + 5, s + 4},
        {s + 1, s + 3, s + 7, s + 5}, {s + 3, s + 2, s + 6, s + 7}, {s + 2, s, s + 4, s + 6},
    };
    for (int side = 0; side < 6; ++side) {
        const int* q = sides[side];
        MakeQuad(nverts, f + 2 * side, q[0], q[1], q[2], q[3], smooth[side], flip, 0);
    }
}

void SetTranslation(Matrix3& m, float x, float y, float z) {
    m.SetRow(3, Point3(x, y, z));
    m.ClearFlag(MatrixTranslationIdentity);
}
