/*
 * Builds the round handrails of a straight flight, each a tube of m sides closed by a flat cap at
 * both ends. A countOnly call reports sizes alone, and they must match what a building call writes
 * from at.vert, at.tvert and at.face on. The building call tilts one ring of points square to the
 * slope, copies it to both ends of each rail and joins the copies. Both rails share one set of
 * texture vertices.
 */
#include "lineargen.h"

#include <cmath>
#include <vector>

#include "makex.h"

namespace {

constexpr float TwoPi = 6.28318530717958647692f;
}  // namespace

int BuildStraightRailings(const PartStart& at, const Flight& f, float leftX, float rightX, float height, float radius,
                          int segments, const int* mtl, int mapping, PartCounts* out, int countOnly) {
    const int m = segments;
    const float railX[2] = {leftX, rightX};
    const int rails = (leftX >= RailAbsentBelow) + (rightX >= RailAbsentBelow);
    if (countOnly) {
        // With m = 3 a rail takes 6 vertices and 8 faces: 2m for the tube and m - 2 for each cap.
        if (out) *out = {2 * m * rails, 4 * m + 2, (4 * m - 4) * rails};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const float slope = std::atan2(f.n * f.r, f.L);
    std::vector<Point3> ring(m);
    Matrix3 tilt = RotateXMatrix(slope);
    for (int i = 0; i < m; ++i) {
        // The half step puts flats, not corners, at top and bottom when m is 4: the first point
        // lies at 45 degrees.
        float a = (i + 0.5f) * TwoPi / m;
        ring[i] = Point3(radius * std::cos(a), 0.0f, -radius * std::sin(a)) * tilt;
    }
    const int tv = at.tvert, column0 = tv, column1 = tv + m + 1, caps = tv + 2 * m + 2, capsBack = caps + m;
    int vert = at.vert, face = at.face;
    for (int side = 0; side < 2; ++side) {
        const float x = railX[side];
        if (x < RailAbsentBelow) continue;
        // The rail starts one run in. It climbs (n - 1) * r over (n - 1) * L / n, the slope of the
        // whole flight, so the tilted ring fits it.
        const Point3 start(x, f.L / f.n, f.z0 + f.r + height), end(x, f.L, f.z0 + f.n * f.r + height);
        const int s = vert, e = vert + m;
        for (int i = 0; i < m; ++i) {
            mesh.verts[s + i] = ring[i] + start;
            mesh.verts[e + i] = ring[i] + end;
        }
        vert += 2 * m;
        for (int i = 0; i < m; ++i, face += 2) {
            // Vertices wrap to close the tube, but texture columns run on to index m, because the
            // seam needs both v = 1 and v = 0.
            int j = (i + 1) % m;
            MakeEdgeQuad(at.totalVerts, &mesh.faces[face], s + i, s + j, e + j, e + i, 0, 0, 15, RoleMaterial(mtl, 2));
            if (mapping) MakeTexQuad(&mesh.tvFace[face], column0 + i, column0 + i + 1, column1 + i + 1, column1 + i, 0);
        }
        for (int j = 0; j < m - 2; ++j, face += 2) {
            const bool first = j == 0 && m > 3, last = j == m - 3;
            // Bits 1, 2 and 4 show a triangle's first, second and third edge. With m = 5 the start
            // cap gets 6, 2, 3, which hides the fan's inner edges.
            const int startEdges = last ? 3 : first ? 6 : 2, endEdges = last ? 6 : first ? 3 : 2;
            MakeTriangle(at.totalVerts, &mesh.faces[face], s, s + j + 2, s + j + 1, 1, 0, startEdges,
                         RoleMaterial(mtl, 1));
            MakeTriangle(at.totalVerts, &mesh.faces[face + 1], e, e + j + 1, e + j + 2, 1, 0, endEdges,
                         RoleMaterial(mtl, 0));
            if (mapping) {
                mesh.tvFace[face].setTVerts(caps, caps + j + 2, caps + j + 1);
                mesh.tvFace[face + 1].setTVerts(capsBack, capsBack + j + 1, capsBack + j + 2);
            }
        }
    }
    if (!mapping) return 1;
    const float C = TwoPi * radius;
    const float length = static_cast<float>(std::hypot(double(f.L), double(f.n) * f.r));
    // The repeat along the rail is counted in circumferences; a zero radius would divide by zero.
    const float S = C != 0.0f ? length / C : length;
    for (int i = 0; i <= m; ++i) {
        float v = static_cast<float>(m - i) / m;
        mesh.tVerts[column0 + i] = UVVert(0.0f, v, 0.0f);
        mesh.tVerts[column1 + i] = UVVert(S, v, 0.0f);
    }
    for (int i = 0; i < m; ++i) {
        float a = (i + 0.5f) * TwoPi / m;
        float u = (std::cos(a) + 1.0f) / 2.0f, v = 0.5f - std::sin(a) / 2.0f;
        mesh.tVerts[caps + i] = UVVert(u, v, 0.0f);
        // Negative u mirrors the picture for the cap that faces the other way.
        mesh.tVerts[capsBack + i] = UVVert(-u, v, 0.0f);
    }
    return 1;
}
