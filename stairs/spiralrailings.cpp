/*
 * Generates the spiral stair's helical handrails and its centre pole as capped tubes. With
 * countOnly set, a builder only reports its sizes and touches no mesh; otherwise it writes from
 * the offsets in PartStart. Both passes need the same arguments, and each count formula must match
 * the loops below it. The rails turn one section about the z axis and flip their faces for a
 * negative angle, while the pole stacks two rings.
 */
#include <cmath>
#include <vector>

#include "ringtube.h"
#include "spiralfaces.h"
#include "spiralgen.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;
}  // namespace

int BuildSpiralRailings(const PartStart& at, const Spiral& s, float insideRadius, float outsideRadius, float height,
                        float tubeRadius, int sides, const int* mtl, int mapping, PartCounts* out, int countOnly) {
    const float radii[2] = {insideRadius, outsideRadius};
    // The rail starts one tread into the turn, at grid step u, and ends at step n x u: 12 risers
    // with 2 segments give 23 rings, for steps 2 to 24.
    const int m = s.u * (s.n - 1) + 1;
    int rails = 0;
    // An absent rail takes no room, so this test must agree with the one that skips a rail in the
    // build loop.
    for (float r : radii) rails += r >= SpiralRailAbsentBelow;
    if (countOnly) {
        // These are the sizes of RingTubeCounts times the rails: one rail of 23 rings and 8 sides
        // has 184 vertices, 223 texture vertices and 364 faces.
        if (out) *out = {rails * sides * m, rails * (m * (sides + 1) + 2 * sides), 2 * rails * (sides * m - 2)};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int flip = s.A < 0;
    const float H = s.n * s.h;
    const int N = s.n * s.u;
    int v0 = at.vert, f0 = at.face, t0 = at.tvert;
    std::vector<Point3> section(sides);
    for (float r : radii) {
        if (r < SpiralRailAbsentBelow) continue;
        // The section stands perpendicular to the helix at this radius.
        float pitch = std::atan2(H, s.A * r);
        // With a positive radius and a negative angle atan2 answers more than 90 degrees. Taking
        // off Pi keeps the cosine positive, so the section stays upright: a rise of 100 over -100
        // gives 135, then -45 degrees.
        if (s.A < 0) pitch -= Pi;
        const float cp = std::cos(pitch), sp = std::sin(pitch);
        for (int i = 0; i < sides; ++i) {
            const float phi = (i + 0.5f) * 2.0f * Pi / sides;
            const float x = tubeRadius * std::cos(phi), z = -tubeRadius * std::sin(phi);
            // Section x points away from the axis, y along the turn and z up, so the tilt mixes
            // only y and z.
            section[i] = Point3(x, -z * sp, z * cp);
        }
        for (int j = 0; j < m; ++j) {
            const int g = s.u + j;
            const float theta = s.A * g / N, c = std::cos(theta), sn = std::sin(theta);
            // At the first ring g / N x H is one riser height, at the last the full n x h; the
            // rail height and base come on top.
            const Point3 centre(r * c, r * sn, static_cast<float>(g) / N * H + height + s.base);
            for (int i = 0; i < sides; ++i) {
                const Point3& p = section[i];
                mesh.verts[v0 + j * sides + i] = Point3(p.x * c - p.y * sn, p.x * sn + p.y * c, p.z) + centre;
            }
        }
        Face* f = &mesh.faces[f0];
        TVFace* tf = mapping ? &mesh.tvFace[f0] : nullptr;
        const int caps = sides - 2;
        for (int j = 0; j + 1 < m; ++j)
            for (int i = 0; i < sides; ++i, f += 2) {
                const int i1 = (i + 1) % sides;
                MakeEdgeQuad(at.totalVerts, f, v0 + j * sides + i, v0 + j * sides + i1, v0 + (j + 1) * sides + i1,
                             v0 + (j + 1) * sides + i, 0, flip, 15, RoleMaterial(mtl, 2));
                if (tf) {
                    // A ring has sides + 1 texture vertices, so the last quad ends on the seam's
                    // own vertex while its corners wrap to 0.
                    const int a = t0 + j * (sides + 1) + i, b = t0 + (j + 1) * (sides + 1) + i;
                    MakeTexQuad(tf, a, a + 1, b + 1, b, flip);
                    tf += 2;
                }
            }
        const int last = v0 + (m - 1) * sides;
        // The start cap's texture vertices follow those of the wall, and the end cap's come sides
        // further on.
        const int capT = t0 + m * (sides + 1);
        for (int j = 0; j < caps; ++j, ++f) {
            MakeTriangle(at.totalVerts, f, v0, v0 + j + 2, v0 + j + 1, 1, flip, CapEdges(j, caps, 6, 3),
                         RoleMaterial(mtl, 1));
            if (tf) SetTexTriangle(*tf++, capT, capT + j + 2, capT + j + 1, flip);
        }
        for (int j = 0; j < caps; ++j, ++f) {
            MakeTriangle(at.totalVerts, f, last, last + j + 1, last + j + 2, 1, flip, CapEdges(j, caps, 3, 6),
                         RoleMaterial(mtl, 0));
            if (tf) SetTexTriangle(*tf++, capT + sides, capT + sides + j + 1, capT + sides + j + 2, flip);
        }
        if (mapping) {
            // This is the helix length unrolled as a slope, cut to the part the rail covers: a
            // turn of 300 and a rise of 400 make 500, and 10 risers leave 450.
            const float L = static_cast<float>(std::hypot(double(s.A) * r, double(H)) * (s.n - 1) / s.n);
            float along = tubeRadius != 0.0f ? L / (2.0f * Pi * tubeRadius) : L;
            // Since v rises with the corner index, u must run negative on unflipped faces, or the
            // texture would be mirrored. Flipped faces need the opposite sign, as do the caps
            // through mirror.
            if (s.A >= 0) along = -along;
            for (int j = 0; j < m; ++j)
                for (int i = 0; i <= sides; ++i)
                    mesh.tVerts[t0 + j * (sides + 1) + i] =
                        UVVert(static_cast<float>(j) / (m - 1) * along, static_cast<float>(i) / sides, 0.0f);
            const float mirror = s.A < 0 ? -1.0f : 1.0f;
            for (int i = 0; i < sides; ++i) {
                const float phi = (i + 0.5f) * 2.0f * Pi / sides;
                const float cu = 0.5f + 0.5f * mirror * std::cos(phi), cv = 0.5f - 0.5f * std::sin(phi);
                mesh.tVerts[capT + i] = UVVert(cu, cv, 0.0f);
                mesh.tVerts[capT + sides + i] = UVVert(-cu, cv, 0.0f);
            }
        }
        v0 += sides * m;
        f0 += 2 * (sides * m - 2);
        // The texture cursor moves even without mapping, in step with the counts, which do not
        // depend on it.
        t0 += m * (sides + 1) + 2 * sides;
    }
    return 1;
}

int BuildCenterPole(const PartStart& at, float radius, float height, float base, int sides, const int* mtl, int mapping,
                    PartCounts* out, int countOnly) {
    if (countOnly) {
        // The wall has sides + 1 columns of two texture vertices and each cap has sides more: 8
        // sides give 16 vertices, 34 texture vertices and 28 faces.
        if (out) *out = {2 * sides, 4 * sides + 2, 4 * sides - 4};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int v0 = at.vert;
    for (int i = 0; i < sides; ++i) {
        const float a = i * 2.0f * Pi / sides;
        const float x = radius * std::cos(a), y = radius * std::sin(a);
        mesh.verts[v0 + i] = Point3(x, y, base);
        mesh.verts[v0 + sides + i] = Point3(x, y, base + height);
    }
    Face* f = &mesh.faces[at.face];
    TVFace* tf = mapping ? &mesh.tvFace[at.face] : nullptr;
    const int t0 = at.tvert, bottomT = t0 + 2 * (sides + 1), topT = bottomT + sides;
    for (int i = 0; i < sides; ++i, f += 2) {
        const int i1 = (i + 1) % sides;
        MakeEdgeQuad(at.totalVerts, f, v0 + i, v0 + i1, v0 + sides + i1, v0 + sides + i, 0, 0, 15,
                     RoleMaterial(mtl, 2));
        if (tf) {
            MakeTexQuad(tf, t0 + 2 * i, t0 + 2 * (i + 1), t0 + 2 * (i + 1) + 1, t0 + 2 * i + 1, 0);
            tf += 2;
        }
    }
    const int caps = sides - 2;
    for (int j = 0; j < caps; ++j, ++f) {
        // The bottom fan runs backwards so that it faces down; the top fan runs forwards.
        MakeTriangle(at.totalVerts, f, v0, v0 + j + 2, v0 + j + 1, 1, 0, CapEdges(j, caps, 6, 3), RoleMaterial(mtl, 1));
        if (tf) SetTexTriangle(*tf++, bottomT, bottomT + j + 2, bottomT + j + 1, 0);
    }
    for (int j = 0; j < caps; ++j, ++f) {
        MakeTriangle(at.totalVerts, f, v0 + sides, v0 + sides + j + 1, v0 + sides + j + 2, 1, 0,
                     CapEdges(j, caps, 3, 6), RoleMaterial(mtl, 0));
        if (tf) SetTexTriangle(*tf++, topT, topT + j + 1, topT + j + 2, 0);
    }
    if (mapping) {
        // A pole of no radius has nothing to scale its caps by.
        const float k = radius > 0.0f ? 1.0f / (2.0f * radius) : 1.0f;
        for (int i = 0; i <= sides; ++i) {
            // The texture goes round three times, and its height is measured in diameters: radius
            // 5 and height 100 give v = 10.
            mesh.tVerts[t0 + 2 * i] = UVVert(3.0f * i / sides, 0.0f, 0.0f);
            mesh.tVerts[t0 + 2 * i + 1] = UVVert(3.0f * i / sides, height * k, 0.0f);
        }
        for (int i = 0; i < sides; ++i) {
            // Both caps read the bottom ring, whose x and y the top ring shares, so the vertices
            // must already be written.
            const Point3& p = mesh.verts[v0 + i];
            mesh.tVerts[bottomT + i] = UVVert(p.x * k, p.y * k, 0.0f);
            mesh.tVerts[topT + i] = UVVert(-p.x * k, p.y * k, 0.0f);
        }
    }
    return 1;
}
