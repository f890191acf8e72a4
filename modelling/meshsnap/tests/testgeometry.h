// Meshes and lines for the mesh snaps' tests.
#pragma once

#include <cmath>

#include "mesh.h"
#include "polyshape.h"

// A sphere of radius r about the origin, faces counter-clockwise seen from outside, every edge
// visible.
inline Mesh Sphere(float r, int segments = 16, int rings = 8) {
    Mesh m;
    m.setNumVerts(2 + segments * (rings - 1));
    m.setVert(0, 0, 0, r);
    m.setVert(1, 0, 0, -r);
    for (int ring = 1; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            const float polar = 3.14159265f * float(ring) / float(rings),
                        around = 6.2831853f * float(s) / float(segments);
            m.setVert(2 + (ring - 1) * segments + s, r * std::sin(polar) * std::cos(around),
                      r * std::sin(polar) * std::sin(around), r * std::cos(polar));
        }
    auto at = [&](int ring, int s) { return uint32_t(2 + (ring - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s) {
        m.faces.emplace_back().setVerts(0, at(1, s), at(1, s + 1));
        for (int ring = 1; ring + 1 < rings; ++ring) {
            m.faces.emplace_back().setVerts(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
            m.faces.emplace_back().setVerts(at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
        }
        m.faces.emplace_back().setVerts(1, at(rings - 1, s + 1), at(rings - 1, s));
    }
    for (Face& f : m.faces) f.setEdgeVisFlags(1, 1, 1);
    return m;
}

// A box from (-w/2, -l/2, 0) to (w/2, l/2, h), two faces a side with the diagonals hidden,
// counter-clockwise seen from outside.
inline Mesh Box(float w, float l, float h) {
    Mesh m;
    m.setNumVerts(8);
    for (int i = 0; i < 8; ++i) m.setVert(i, (i & 1 ? 0.5f : -0.5f) * w, (i & 2 ? 0.5f : -0.5f) * l, i & 4 ? h : 0.0f);
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    for (const auto& q : quads) {
        Face& a = m.faces.emplace_back();
        a.setVerts(q[0], q[1], q[2]);
        a.setEdgeVisFlags(1, 1, 0);
        Face& b = m.faces.emplace_back();
        b.setVerts(q[0], q[2], q[3]);
        b.setEdgeVisFlags(0, 1, 1);
    }
    return m;
}

// A line through the points, each a knot unless listed as interpolated.
inline PolyLine Line(std::initializer_list<Point3> points, std::initializer_list<int> interpolated, bool closed) {
    PolyLine line;
    for (const Point3& p : points) line.Append(PolyPt(p, POLYPT_KNOT));
    for (int i : interpolated) line[i].flags = POLYPT_INTERPOLATED;
    if (closed) line.Close();
    return line;
}
