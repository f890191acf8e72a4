// Adjacency of a Mesh: its undirected edges with the faces on either side, and for each face the
// face across each of its three edges.
//
// Stand-in choices: an edge used by more than two faces keeps the first two in face order; the
// later faces see no neighbour across it. Edges are listed in the order faces first use them.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi.h"
#include "mesh.h"

constexpr uint32_t UNDEFINED = 0xFFFFFFFF;

struct HOST_API MEdge {
    uint32_t v[2];  // v[0] < v[1]
    uint32_t f[2];  // UNDEFINED where the edge has no face
};

class HOST_API AdjEdgeList {
public:
    explicit AdjEdgeList(const Mesh& mesh);
    int EdgeCount() const { return static_cast<int>(edges.size()); }
    // Index of the edge between two vertices, or -1.
    int FindEdge(uint32_t a, uint32_t b) const;

    std::vector<MEdge> edges;
    // For each vertex, the edges that touch it.
    std::vector<std::vector<int>> vertexEdges;
};

struct HOST_API AdjFace {
    uint32_t f[3];  // across edge k (from corner k to corner k + 1); UNDEFINED at a border
};

class HOST_API AdjFaceList {
public:
    AdjFaceList(const Mesh& mesh, const AdjEdgeList& edges);
    std::vector<AdjFace> list;
};
