/*
 * Turns a polyline and one matrix per point into a closed tube mesh. The count functions size the
 * mesh, RingTubeSection and FlightRailRings prepare the shape, and FillRingTube writes it. Counts
 * and writer must change together, because the writer moves its cursors on by RingTubeCounts.
 */
#include "ringtube.h"

#include <cmath>

#include "makex.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;
}  // namespace

int CapEdges(int j, int count, int firstMask, int lastMask) {
    if (j == count - 1) return lastMask;
    if (j == 0) return firstMask;
    return 2;
}

PartCounts RingTubeCounts(int rings, int sides) {
    // Each ring has one more texture vertex than corners, for the seam, and each cap has its own
    // set: 3 rings of 8 sides give 24 vertices, 43 texture vertices and 44 faces.
    return {rings * sides, (rings + 2) * sides + rings, 2 * rings * sides - 4};
}

PartCounts RailPairCounts(int left, int right, int rings, int sides) {
    const int rails = (left ? 1 : 0) + (right ? 1 : 0);
    const PartCounts tube = RingTubeCounts(rings, sides);
    return {rails * tube.verts, rails * tube.tverts, rails * tube.faces};
}

float MitreStretch(float angle) { return std::sqrt(1 + std::tan(angle) * std::tan(angle)); }

void FlightRailRings(Matrix3* rings, float slope) {
    rings[0].RotateX(slope);
    // The stretch comes before the tilt, so it acts along the section's own z; half the slope
    // bisects the bend.
    rings[1].Scale(Point3(1, 1, MitreStretch(slope / 2)));
    rings[1].RotateX(slope / 2);
}

std::vector<Point3> RingTubeSection(float radius, int sides) {
    std::vector<Point3> section(sides);
    for (int i = 0; i < sides; ++i) {
        // The half step puts four corners at 45, 135, 225 and 315 degrees, so a square section has
        // level and upright sides.
        const float b = (i + 0.5f) * 2 * Pi / sides;
        section[i] = Point3(radius * std::cos(b), 0.0f, -radius * std::sin(b));
    }
    return section;
}

void FillRingTube(const PartStart& at, const std::vector<Point3>& section, const Point3* P,
                  Matrix3* ring, int count, float radius, const int* mtl, int mapping, int& v0,
                  int& f0, int& t0) {
    Mesh& mesh = *at.mesh;
    const int k = static_cast<int>(section.size());
    for (int j = 0; j < count; ++j) {
        SetTranslation(ring[j], P[j].x, P[j].y, P[j].z);
        for (int i = 0; i < k; ++i) mesh.verts[v0 + j * k + i] = section[i] * ring[j];
    }
    Face* f = &mesh.faces[f0];
    TVFace* tf = mapping ? &mesh.tvFace[f0] : nullptr;
    for (int j = 0; j + 1 < count; ++j)
        for (int i = 0; i < k; ++i, f += 2) {
            // Corners wrap round to 0 but texture vertices do not: ta + 1 reaches the ring's extra
            // one, so the last quad does not run back across the texture.
            const int i1 = (i + 1) % k;
            MakeEdgeQuad(at.totalVerts, f, v0 + j * k + i, v0 + j * k + i1, v0 + (j + 1) * k + i1,
                         v0 + (j + 1) * k + i, 0, 0, 15, RoleMaterial(mtl, 2));
            if (tf) {
                const int ta = t0 + j * (k + 1) + i, tb = t0 + (j + 1) * (k + 1) + i;
                MakeTexQuad(tf, ta, ta + 1, tb + 1, tb, 0);
                tf += 2;
            }
        }
    const int caps = k - 2, end = v0 + (count - 1) * k, c0 = t0 + count * (k + 1), c1 = c0 + k;
    for (int i = 0; i < caps; ++i) {
        // The first cap is wound backwards to face away from the tube, which swaps the outline
        // edges of its first and last triangles, hence 6 before 3.
        MakeTriangle(at.totalVerts, f++, v0, v0 + i + 2, v0 + i + 1, 1, 0, CapEdges(i, caps, 6, 3),
                     RoleMaterial(mtl, 1));
        if (tf) *tf++ = TVFace(c0, c0 + i + 2, c0 + i + 1);
        MakeTriangle(at.totalVerts, f++, end, end + i + 1, end + i + 2, 1, 0, CapEdges(i, caps, 3, 6),
                     RoleMaterial(mtl, 0));
        if (tf) *tf++ = TVFace(c1, c1 + i + 1, c1 + i + 2);
    }
    if (mapping) {
        const float C = 2 * Pi * radius;
        float along = 0;
        for (int j = 0; j < count; ++j) {
            if (j > 0) along += Length(P[j] - P[j - 1]);
            // A zero radius gives no circumference to divide by, so u is then the plain length.
            const float uj = C != 0 ? along / C : along;
            for (int m = 0; m <= k; ++m)
                mesh.tVerts[t0 + j * (k + 1) + m] = UVVert(uj, static_cast<float>(k - m) / k, 0.0f);
        }
        for (int i = 0; i < k; ++i) {
            const float b = (i + 0.5f) * 2 * Pi / k;
            mesh.tVerts[c0 + i] = UVVert((std::cos(b) + 1) / 2, 0.5f - std::sin(b) / 2, 0.0f);
            mesh.tVerts[c1 + i] = UVVert(-(std::cos(b) + 1) / 2, 0.5f - std::sin(b) / 2, 0.0f);
        }
    }
    const PartCounts counts = RingTubeCounts(count, k);
    v0 += counts.verts;
    f0 += counts.faces;
    t0 += counts.tverts;
}
