/*
 * Builds the beams under a straight flight, or one solid body, by giving each beam the same
 * stepped side outline and joining its two sides with quads. The outline is a numbered list of
 * points: step corners from the top level down, then the foot, a floor point if the underside
 * meets the floor, and the top end. A counting call returns before the mesh is touched; the
 * filling call must get the same arguments, since the same point numbering drives vertices,
 * texture vertices and faces.
 */
#include "lineargen.h"

#include <algorithm>
#include <cmath>

#include "makex.h"

namespace {

constexpr float HalfPi = 1.57079632679489661923f;

// The texture face takes the same flip as the mesh face, so that each texture corner stays with
// its vertex.
void PutTriangle(Mesh& mesh, const PartStart& at, int face, int a, int b, int c, int flip, int edges, int matId,
                 int ta, int tb, int tc, int mapping) {
    MakeTriangle(at.totalVerts, &mesh.faces[face], a, b, c, 0, flip, edges, matId);
    if (mapping) {
        IndexTriple t(ta, tb, tc, flip);
        mesh.tvFace[face].setTVerts(t.i, t.j, t.k);
    }
}

// Corner order matches the quads: p and q on one side, then q and p on the other. The length
// coordinate is 0 at q and len * g at p; across picks whether it runs in v or in u.
void PutStrip(Mesh& mesh, int tv, float len, float g, bool across) {
    if (across) {
        mesh.tVerts[tv + 0] = UVVert(0.0f, len * g, 0.0f);
        mesh.tVerts[tv + 1] = UVVert(0.0f, 0.0f, 0.0f);
        mesh.tVerts[tv + 2] = UVVert(1.0f, 0.0f, 0.0f);
        mesh.tVerts[tv + 3] = UVVert(1.0f, len * g, 0.0f);
    } else {
        mesh.tVerts[tv + 0] = UVVert(len * g, 1.0f, 0.0f);
        mesh.tVerts[tv + 1] = UVVert(0.0f, 1.0f, 0.0f);
        mesh.tVerts[tv + 2] = UVVert(0.0f, 0.0f, 0.0f);
        mesh.tVerts[tv + 3] = UVVert(len * g, 0.0f, 0.0f);
    }
}
}  // namespace

int BuildCarriage(const PartStart& at, const Flight& f, int springFloor, int count, float firstX, float width,
                  float spacing, float thickness, float depth, float, const int* mtl, int mapping,
                  PartCounts* out, int countOnly) {
    const int n = f.n, k = count;
    const float r = f.r != 0.0f ? f.r : 0.01f;
    const float run = f.L / n;
    const float floorZ = springFloor ? f.z0 : -1e10f;
    // The underside climbs r per run from thickness + depth below z0 at y = run, so it reaches z0
    // at y = ratio * run. With thickness 1, depth 6 and r 7 the ratio is 2. A crossing too near
    // the foot or the top end gets no point of its own, which avoids sliver faces.
    float ratio = (thickness + depth + r) / r;
    const int spring = springFloor && ratio > 1.001f && ratio < n - 0.001f;
    if (!spring) ratio = 0.0f;
    const int points = 2 * (n - 1) + 2 + spring;
    if (countOnly) {
        // Vertices and faces grow with the beam count, but texture vertices do not: all beams
        // share one set. For n = 3, one beam and no floor point that is 12 vertices, 32 texture
        // vertices and 20 faces.
        if (out) *out = {k * (4 * n + 2 * spring), 4 * n + 20 + 4 * spring, k * (8 * n - 4 + 4 * spring)};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int back0 = 0;  // back corner of level v is point 2 (n - 1 - v), its front corner the next
    auto back = [&](int v) { return back0 + 2 * (n - 1 - v); };
    auto front = [&](int v) { return back(v) + 1; };
    // For n = 3 the step corners are points 0 to 3 and the foot is 4; the top end is 5, or 6 when
    // a floor point takes 5.
    const int foot = 2 * (n - 1), floorPt = foot + 1, topEnd = foot + 1 + spring;
    auto lower = [&](int v) { return v == 1 ? foot : back(v - 1); };
    // The side triangles fan out from this point. With a floor point the outline bends there, and
    // a fan from the top end would cut that corner off.
    const int apex = spring ? floorPt : topEnd;

    // Profile (y, z) of point p, then the beams' vertices point by point, two per beam.
    const float footZ = std::max(f.z0 - thickness - depth, floorZ);
    // With a floor, foot and top end are held at z0 or higher; without one, floorZ is too low to
    // matter.
    const float topZ = std::max(f.z0 + (n - 1) * r - thickness - depth, floorZ);
    auto level = [&](int p) { return n - 1 - p / 2; };
    auto py = [&](int p) -> float {
        if (p < foot) return (p % 2 == 0 ? level(p) + 1 : level(p)) * run;
        if (p == foot) return run;
        return p == topEnd ? f.L : ratio * run;
    };
    auto pz = [&](int p) -> float {
        if (p < foot) return f.z0 + level(p) * r - thickness;
        if (p == foot) return footZ;
        return p == topEnd ? topZ : floorZ;
    };
    const float c = std::max(width, 0.01f);
    auto V = [&](int p, int b, int e) { return at.vert + p * 2 * k + 2 * b + e; };
    for (int p = 0; p < points; ++p)
        for (int b = 0; b < k; ++b) {
            float xb = firstX + b * spacing;
            mesh.verts[V(p, b, 0)] = Point3(xb, py(p), pz(p));
            mesh.verts[V(p, b, 1)] = Point3(xb + c, py(p), pz(p));
        }

    // Texture vertices: side pairs per profile point, then the strips.
    const int tv = at.tvert;
    const int treadStrip = tv + 2 * points, frontStrip = treadStrip + 4, footStrip = frontStrip + 4;
    const int underStrip = footStrip + 4, backStrip = underStrip + (spring ? 6 : 4);
    if (mapping) {
        // One beam width is one texture unit, and the lower limit on c keeps this division finite.
        const float g = 1.0f / c;
        Matrix3 m;
        Point3 front1(firstX, py(front(1)), pz(front(1)));
        // Flattens the side into texture space with the front corner of level 1 at (0, 1). The
        // opposite side negates u because it is seen from the other direction.
        m.SetTrans(-front1);
        m.RotateZ(-HalfPi);
        m.RotateX(-HalfPi);
        m.Scale(Point3(-g, g, 0.0f));
        m.Translate(Point3(0.0f, 1.0f, 0.0f));
        for (int p = 0; p < points; ++p) {
            Point3 q = Point3(firstX, py(p), pz(p)) * m;
            mesh.tVerts[tv + 2 * p] = UVVert(q.x, q.y, 0.0f);
            mesh.tVerts[tv + 2 * p + 1] = UVVert(-q.x, q.y, 0.0f);
        }
        auto dist = [&](int a, int b) { return std::hypot(py(a) - py(b), pz(a) - pz(b)); };
        const bool body = spacing == CarriageBodyMode;
        PutStrip(mesh, treadStrip, run, g, body);
        PutStrip(mesh, frontStrip, r, g, body);
        PutStrip(mesh, footStrip, dist(front(1), foot), g, body);
        if (spring) {
            float A = g * dist(floorPt, topEnd), B = g * dist(foot, floorPt);
            // Floor part and sloped part share the middle pair at A, so the texture runs on
            // unbroken around the bend, from 0 at the top end to A + B at the foot.
            const float strip[6][2] = {{A + B, 1}, {A, 1}, {A, 0}, {A + B, 0}, {0, 1}, {0, 0}};
            for (int i = 0; i < 6; ++i) mesh.tVerts[underStrip + i] = UVVert(strip[i][0], strip[i][1], 0.0f);
        } else {
            PutStrip(mesh, underStrip, dist(foot, topEnd), g, false);
        }
        PutStrip(mesh, backStrip, dist(topEnd, back(n - 1)), g, false);
    }
    auto T = [&](int p, int e) { return tv + 2 * p + e; };

    int face = at.face;
    const int sideNeg = RoleMaterial(mtl, RoleSideNegX), sidePos = RoleMaterial(mtl, RoleSidePosX);
    for (int v = n - 1; v >= 1; --v) {
        const int lo = lower(v);
        // Only fan edges on the outline are flagged: apex to foot at the lowest level, and top
        // corner to apex at the highest. With a floor point the latter is interior, and the extra
        // triangle after this loop closes the side.
        const int apexEdges = (v == 1 ? 1 : 0) | (v == n - 1 && !spring ? 4 : 0);
        for (int b = 0; b < k; ++b) {
            for (int e = 0; e < 2; ++e, ++face)
                PutTriangle(mesh, at, face, V(back(v), b, e), V(lo, b, e), V(front(v), b, e), e, 6,
                            e ? sidePos : sideNeg, T(back(v), e), T(lo, e), T(front(v), e), mapping);
            for (int e = 0; e < 2; ++e, ++face)
                PutTriangle(mesh, at, face, V(apex, b, e), V(lo, b, e), V(back(v), b, e), e, apexEdges,
                            e ? sidePos : sideNeg, T(apex, e), T(lo, e), T(back(v), e), mapping);
        }
    }
    if (spring)
        for (int b = 0; b < k; ++b)
            for (int e = 0; e < 2; ++e, ++face)
                PutTriangle(mesh, at, face, V(floorPt, b, 0 + e), V(back(n - 1), b, e), V(topEnd, b, e), e, 6,
                            e ? sidePos : sideNeg, T(floorPt, e), T(back(n - 1), e), T(topEnd, e), mapping);

    // Quads between the two sides of a beam: p and q at x_b, then q and p at x_b + c.
    auto quad = [&](int b, int p, int q, int role, int smooth, int t0, int t1, int t2, int t3) {
        // Takes two faces and moves the shared face counter on, so the order of the calls fixes
        // the face numbers.
        MakeEdgeQuad(at.totalVerts, &mesh.faces[face], V(p, b, 0), V(q, b, 0), V(q, b, 1), V(p, b, 1), smooth, 0, 15,
                     RoleMaterial(mtl, role));
        if (mapping) MakeTexQuad(&mesh.tvFace[face], t0, t1, t2, t3, 0);
        face += 2;
    };
    for (int v = n - 1; v >= 1; --v)
        for (int b = 0; b < k; ++b) {
            quad(b, back(v), front(v), RoleTop, 1, treadStrip, treadStrip + 1, treadStrip + 2, treadStrip + 3);
            const int strip = v == 1 ? footStrip : frontStrip;
            quad(b, front(v), lower(v), RoleFront, 2, strip, strip + 1, strip + 2, strip + 3);
        }
    if (spring)
        for (int b = 0; b < k; ++b)
            quad(b, foot, floorPt, RoleFloor, 3, underStrip, underStrip + 1, underStrip + 2, underStrip + 3);
    for (int b = 0; b < k; ++b) {
        if (spring)
            quad(b, floorPt, topEnd, RoleUnderside, 1, underStrip + 1, underStrip + 4, underStrip + 5, underStrip + 2);
        else
            quad(b, foot, topEnd, RoleUnderside, 1, underStrip, underStrip + 1, underStrip + 2, underStrip + 3);
    }
    for (int b = 0; b < k; ++b)
        quad(b, topEnd, back(n - 1), RoleBackEnd, 2, backStrip, backStrip + 1, backStrip + 2, backStrip + 3);
    return 1;
}
