/*
 * Judges a triangle mesh by merging vertices that lie together, then counting the directed edges
 * between the merged ones and summing signed volumes. The Mesh overload runs this on the geometry
 * and adds the mesh's own bad-index count. Non-finite vertices end the check at once, so a caller
 * must read finite before the other fields, which then hold their starting values.
 */
#include "meshchecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

MeshReport CheckMesh(const std::vector<Point3>& verts, const std::vector<Face>& faces) {
    MeshReport report;
    float size = 0;
    for (const Point3& p : verts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) report.finite = false;
        size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    if (!report.finite) return report;
    // The floor of 1e-3 on the size keeps the tolerance above zero for a mesh at the origin; at
    // size 10 it is 1e-4.
    const float tolerance = std::max(size, 1e-3f) * 1e-5f;
    std::vector<int> welded(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        welded[i] = static_cast<int>(i);
        for (size_t j = 0; j < i; ++j)
            if (std::fabs(verts[i].x - verts[j].x) <= tolerance && std::fabs(verts[i].y - verts[j].y) <= tolerance &&
                std::fabs(verts[i].z - verts[j].z) <= tolerance) {
                welded[i] = welded[j];
                break;
            }
    }
    std::map<std::pair<int, int>, int> edges;
    for (const Face& f : faces) {
        int c[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            if (f.v[k] >= verts.size()) inside = false;
            c[k] = inside ? welded[f.v[k]] : 0;
        }
        if (!inside) {
            ++report.badIndices;
            continue;
        }
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
            ++report.degenerate;
            continue;
        }
        for (int k = 0; k < 3; ++k) ++edges[{c[k], c[(k + 1) % 3]}];
        const Point3 &a = verts[f.v[0]], &b = verts[f.v[1]], &d = verts[f.v[2]];
        // Each face adds a sixth of its corners' triple product, a signed tetrahedron to the
        // origin, so the origin's place cancels out on a closed mesh.
        report.volume += (double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                          double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                          double(a.z) * (double(b.x) * d.y - double(b.y) * d.x)) /
                         6;
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1) report.oriented = false;
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) report.closed = false;
    }
    return report;
}

MeshReport CheckMesh(const Mesh& mesh) {
    MeshReport report = CheckMesh(mesh.verts, mesh.faces);
    report.badIndices += mesh.CountBadIndices();
    return report;
}
