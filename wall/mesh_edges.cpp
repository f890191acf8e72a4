#include "mesh_edges.h"

#include <algorithm>
#include <map>

#include "meshadj.h"

namespace {

// Position of the edge from a to b in the face: 0 for v0-v1, 1 for v1-v2, 2 for v2-v0, whichever
// way round the edge is named.
int EdgeIndexInFace(const Face& face, uint32_t a, uint32_t b) {
    for (int k = 0; k < 3; ++k) {
        const uint32_t p = face.v[k], q = face.v[(k + 1) % 3];
        if ((p == a && q == b) || (p == b && q == a)) return k;
    }
    return 0;
}

}  // namespace

void SetEdgeVisibilityByAngle(Mesh& mesh, float angle) {
    const AdjEdgeList edges(mesh);
    for (const MEdge& e : edges.edges) {
        const bool visible =
            angle == 0.0f || e.f[1] == UNDEFINED || mesh.AngleBetweenFaces(int(e.f[0]), int(e.f[1])) > angle;
        for (uint32_t f : e.f) {
            if (f == UNDEFINED) continue;
            Face& face = mesh.faces[f];
            face.setEdgeVis(EdgeIndexInFace(face, e.v[0], e.v[1]), visible);
        }
    }
}

bool IsClosedSurface(const Mesh& mesh) {
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (const Face& f : mesh.faces)
        for (int i = 0; i < 3; ++i) ++edges[{f.v[i], f.v[(i + 1) % 3]}];
    return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
        const auto back = edges.find({e.first.second, e.first.first});
        return e.second == 1 && back != edges.end() && back->second == 1;
    });
}
