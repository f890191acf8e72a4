// The soundness of a built mesh: finite vertices, indices within their arrays, faces that meet
// consistently, closure and the enclosed volume. Vertices at the same place (within a small part
// of the mesh's size) count as one, since seams and caps repeat their ring points.
#pragma once

#include <vector>

#include "face.h"
#include "mesh.h"
#include "point3.h"

struct MeshReport {
    bool finite = true;
    int badIndices = 0;
    // No directed edge used twice: the faces agree on their winding.
    bool oriented = true;
    // Every edge met by exactly two faces of opposite windings.
    bool closed = true;
    // Faces whose corners meet.
    int degenerate = 0;
    // The signed volume the faces enclose: positive when they face outward.
    double volume = 0.0;
};

MeshReport CheckMesh(const std::vector<Point3>& verts, const std::vector<Face>& faces);
MeshReport CheckMesh(const Mesh& mesh);
