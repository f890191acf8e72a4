#include "mesh_edges.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

Point3 FaceNormal(const Mesh& mesh, int face) {
    const Face& f = mesh.faces[face];
    const Point3& a = mesh.verts[f.v[0]];
    return Normalize(CrossProd(mesh.verts[f.v[1]] - a, mesh.verts[f.v[2]] - a));
}

void SetEdgeVisibilityByAngle(Mesh& mesh, float angle) {
    // Each undirected edge with the faces (and their edge positions) that use it.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<std::pair<int, int>>> edges;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = mesh.faces[f].v[k], b = mesh.faces[f].v[(k + 1) % 3];
            if (a > b) std::swap(a, b);
            edges[{a, b}].push_back({f, k});
        }
    }
    for (const auto& [edge, users] : edges) {
        bool visible = angle == 0.0f || users.size() != 2;
        if (!visible) {
            const float cosine = DotProd(FaceNormal(mesh, users[0].first), FaceNormal(mesh, users[1].first));
            visible = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) > angle;
        }
        for (const auto& [face, k] : users) mesh.faces[face].setEdgeVis(k, visible);
    }
}
