/*
 * Builds the two stringer boards, one outside each edge of the steps. Both share a side profile of
 * four corners, or five when the underside meets the floor partway along, and each corner is
 * repeated at the four x positions of the board faces. A countOnly call derives the sizes from the
 * same profile decision that the building call uses, so the two agree. Building writes the
 * vertices first, then the optional texture vertices, then the side triangles and edge quads that
 * index into both.
 */
#include "lineargen.h"

#include <algorithm>
#include <cmath>

#include "makex.h"

namespace {

constexpr float HalfPi = 1.57079632679489661923f;
}  // namespace

int BuildStringers(const PartStart& at, const Flight& f, int springFloor, float stepWidth, float depth, float width,
                   float offset, const int* mtl, int mapping, PartCounts* out, int countOnly) {
    const int n = f.n;
    const float r = f.r != 0.0f ? f.r : 0.01f;
    const float run = f.L / n, H = n * r;
    // Without the floor cut the level is so low that the max calls below have no effect.
    const float floorZ = springFloor ? f.z0 : -1e10f;
    // Number of runs from the start of the flight at which the underside crosses the floor. Depth
    // 13, offset 1 and riser 6 give 2.
    const float ratio = (depth - offset) / r;
    // The boards span runs 1 to n, so a fifth corner is added only for a crossing strictly between
    // them. The margins keep it from falling onto an end corner and leaving a flat triangle.
    const int spring = springFloor && ratio > 1.001f && ratio < n - 0.001f;
    if (countOnly) {
        // The extra corner adds four vertices, one side triangle on each of four board faces and
        // one floor quad per board: 4 + 4 = 8 faces.
        if (out) *out = {16 + 4 * spring, 24 + 4 * spring, 24 + 8 * spring};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int topEnd = 0, footTop = 1, footBottom = 2, floorPt = 3, topEndBottom = 3 + spring;
    const int points = 4 + spring;
    float py[5], pz[5];
    py[topEnd] = f.L;
    pz[topEnd] = f.z0 + offset + H;
    py[footTop] = run;
    pz[footTop] = f.z0 + offset + r;
    const float footBottomRaw = f.z0 + offset - depth + r, topEndBottomRaw = f.z0 + offset - depth + H;
    py[footBottom] = run;
    // A foot that would reach below the floor is cut off level with it.
    pz[footBottom] = std::max(footBottomRaw, floorZ);
    if (spring) {
        py[floorPt] = ratio * run;
        pz[floorPt] = floorZ;
    }
    py[topEndBottom] = f.L;
    pz[topEndBottom] = std::max(topEndBottomRaw, floorZ);
    const float xs[4] = {-width, 0.0f, stepWidth, stepWidth + width};
    // Vertices are grouped by profile corner, then by x: positions 0 and 1 belong to the first
    // board, 2 and 3 to the second.
    auto V = [&](int p, int x) { return at.vert + 4 * p + x; };
    for (int p = 0; p < points; ++p)
        for (int x = 0; x < 4; ++x) mesh.verts[V(p, x)] = Point3(xs[x], py[p], pz[p]);

    // Texture vertices.
    const int tv = at.tvert;
    const int backStrip = tv, frontStrip = tv + 4, sides = tv + 8, topStrip = sides + 2 * points,
              bottomStrip = topStrip + 4;
    if (mapping) {
        // D is the slope length of the whole flight. The boards start one run in, hence the factor
        // (n - 1) / n in the lengths below.
        const float D = static_cast<float>(std::hypot(double(f.L), double(H))), w1 = width != 0.0f ? width : 0.01f;
        // Texture lengths are measured in board widths; with zero width they stay at 1 to avoid
        // the division.
        float G = 1, E1 = 1, E2 = 1, U = 1, F = 1, K = 1;
        if (width != 0.0f) {
            // An end cut by the floor is shorter than the full depth: it measures only from its
            // top edge down to the floor.
            float e1 = topEndBottomRaw > floorZ ? depth : H + offset;
            float e2 = footBottomRaw > floorZ ? depth : offset + r;
            // An underside lying wholly on the floor is level, so its length follows L and not the
            // slope.
            float u1 = topEndBottomRaw < floorZ ? f.L : D;
            G = (n - 1) * D / (n * width);
            E1 = e1 / width;
            E2 = e2 / width;
            U = (n - 1) * u1 / (n * width);
            // F covers the level part up to the crossing and K the sloping rest. With n = 12 and a
            // ratio of 2 that is one run and 10/12 of the slope.
            F = (ratio - 1) * run / width;
            K = (n - ratio) * D / (n * width);
        }
        auto put = [&](int i, float u, float v) { mesh.tVerts[i] = UVVert(u, v, 0.0f); };
        put(backStrip, 0, 1), put(backStrip + 1, 0, 0), put(backStrip + 2, E1, 0), put(backStrip + 3, E1, 1);
        put(frontStrip, 0, 1), put(frontStrip + 1, 0, 0), put(frontStrip + 2, E2, 0), put(frontStrip + 3, E2, 1);
        // Lays the side profile flat in texture space: the foot's top corner goes to the origin,
        // the slope is turned level, and lengths are divided by the width. The foot's top ends up
        // at (0, 1) and the upper end at (-Q, 1).
        Matrix3 m;
        m.SetTrans(-Point3(-width, py[footTop], pz[footTop]));
        m.RotateX(-std::atan2(H, f.L));
        m.Translate(Point3(0.0f, 0.0f, w1));
        m.Scale(Point3(0.0f, -1.0f / w1, 1.0f / w1));
        m.RotateZ(-HalfPi);
        m.RotateX(-HalfPi);
        const float Q = (n - 1) * D / (n * w1);
        for (int p = 0; p < points; ++p) {
            Point3 q = Point3(-width, py[p], pz[p]) * m;
            mesh.tVerts[sides + 2 * p] = UVVert(q.x, q.y, q.z);
            // The opposite face of the board is seen from the other side, so u runs the other way.
            mesh.tVerts[sides + 2 * p + 1] = UVVert(Q - q.x, q.y, q.z);
        }
        put(topStrip, 0, 1), put(topStrip + 1, 0, 0), put(topStrip + 2, -G, 1), put(topStrip + 3, -G, 0);
        put(bottomStrip, 0, 1), put(bottomStrip + 1, 0, 0);
        if (spring) {
            put(bottomStrip + 2, -F, 1), put(bottomStrip + 3, -F, 0);
            put(bottomStrip + 4, -(F + K), 1), put(bottomStrip + 5, -(F + K), 0);
        } else {
            put(bottomStrip + 2, -U, 1), put(bottomStrip + 3, -U, 0);
        }
    }

    int face = at.face;
    const int sideNeg = RoleMaterial(mtl, RoleSideNegX), sidePos = RoleMaterial(mtl, RoleSidePosX);
    // Side triangles of both faces of a board: x index lo faces -x, lo + 1 faces +x (reversed).
    auto sidePair = [&](int board, int a, int b, int c, int edges) {
        for (int e = 0; e < 2; ++e, ++face) {
            const int x = 2 * board + e;
            MakeTriangle(at.totalVerts, &mesh.faces[face], V(a, x), V(b, x), V(c, x), 0, e, edges,
                         e ? sidePos : sideNeg);
            if (mapping) {
                // The last argument reverses the texture triangle just as the mesh triangle is
                // reversed.
                IndexTriple t(sides + 2 * a + e, sides + 2 * b + e, sides + 2 * c + e, e);
                mesh.tvFace[face].setTVerts(t.i, t.j, t.k);
            }
        }
    };
    // The side is a fan around footTop. Its edge bits show only the outline of the board and hide
    // the inner diagonals.
    const int lowest = spring ? floorPt : topEndBottom;
    for (int board = 0; board < 2; ++board) sidePair(board, topEnd, topEndBottom, footTop, 1 | 4);
    if (spring)
        for (int board = 0; board < 2; ++board) sidePair(board, topEndBottom, floorPt, footTop, 1);
    for (int board = 0; board < 2; ++board) sidePair(board, lowest, footBottom, footTop, 1 | 2);

    // Edge quads: p and q at the board's lower x, then q and p at its upper x.
    auto quad = [&](int board, int p, int q, int role, int smooth, int t0, int t1, int t2, int t3) {
        const int lo = 2 * board, hi = lo + 1;
        MakeEdgeQuad(at.totalVerts, &mesh.faces[face], V(p, lo), V(q, lo), V(q, hi), V(p, hi), smooth, 0, 15,
                     RoleMaterial(mtl, role));
        if (mapping) MakeTexQuad(&mesh.tvFace[face], t0, t1, t2, t3, 0);
        face += 2;
    };
    // With a floor crossing, the sloping underside starts there and not at the foot, and the level
    // part gets its own quad.
    const int lowerEnd = spring ? floorPt : footBottom;
    for (int board = 0; board < 2; ++board)
        quad(board, topEnd, footTop, RoleTop, 1, topStrip, topStrip + 2, topStrip + 3, topStrip + 1);
    for (int board = 0; board < 2; ++board)
        quad(board, footTop, footBottom, RoleFront, 2, frontStrip + 3, frontStrip, frontStrip + 1, frontStrip + 2);
    if (spring)
        for (int board = 0; board < 2; ++board)
            quad(board, footBottom, floorPt, RoleFloor, 3, bottomStrip, bottomStrip + 2, bottomStrip + 3,
                 bottomStrip + 1);
    // Skips the level part's starting pair, so the underside picture continues where the floor
    // quad ends.
    const int b0 = spring ? bottomStrip + 2 : bottomStrip;
    for (int board = 0; board < 2; ++board)
        quad(board, lowerEnd, topEndBottom, RoleUnderside, 1, b0, b0 + 2, b0 + 3, b0 + 1);
    for (int board = 0; board < 2; ++board)
        quad(board, topEndBottom, topEnd, RoleBackEnd, 2, backStrip + 3, backStrip, backStrip + 1, backStrip + 2);
    return 1;
}
