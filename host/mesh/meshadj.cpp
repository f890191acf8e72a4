/*
 * Builds mesh adjacency in two passes: the first records each undirected edge once with up to two
 * faces, and the second looks those edges up to find the face across each side.
 */
#include "meshadj.h"

#include <utility>

AdjEdgeList::AdjEdgeList(const Mesh& mesh) : vertexEdges(mesh.verts.size()) {
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = mesh.faces[f].v[k], b = mesh.faces[f].v[(k + 1) % 3];
            if (a >= mesh.verts.size() || b >= mesh.verts.size() || a == b) continue;
            if (a > b) std::swap(a, b);
            const int e = FindEdge(a, b);
            if (e < 0) {
                // Both ends store the index the new edge is about to get, so these pushes must
                // precede the one into edges.
                vertexEdges[a].push_back(EdgeCount());
                vertexEdges[b].push_back(EdgeCount());
                edges.push_back(MEdge{{a, b}, {uint32_t(f), UNDEFINED}});
            } else if (edges[e].f[1] == UNDEFINED && edges[e].f[0] != uint32_t(f)) {
                // A third face on an edge is not recorded, so its side stays UNDEFINED in
                // AdjFaceList.
                edges[e].f[1] = uint32_t(f);
            }
        }
    }
}

int AdjEdgeList::FindEdge(uint32_t a, uint32_t b) const {
    if (a > b) std::swap(a, b);
    // Only the smaller index needs this check; a larger one out of range matches no edge.
    if (a >= vertexEdges.size()) return -1;
    for (int e : vertexEdges[a]) {
        if (edges[e].v[0] == a && edges[e].v[1] == b) return e;
    }
    return -1;
}

AdjFaceList::AdjFaceList(const Mesh& mesh, const AdjEdgeList& edges) : list(mesh.faces.size()) {
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k) {
            list[f].f[k] = UNDEFINED;
            const int e = edges.FindEdge(mesh.faces[f].v[k], mesh.faces[f].v[(k + 1) % 3]);
            if (e < 0) continue;
            const MEdge& edge = edges.edges[e];
            if (edge.f[0] == uint32_t(f)) list[f].f[k] = edge.f[1];
            else if (edge.f[1] == uint32_t(f)) list[f].f[k] = edge.f[0];
        }
    }
}
