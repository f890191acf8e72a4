// The host's patch object and its patch mesh, which a geometric object converts itself to.
//
// Stand-in choices: the patch mesh keeps counts and corners only. Made from a triangle mesh it
// takes every vertex and one triangular patch per face; its edges are the mesh's distinct edges,
// and it counts two vectors per edge and three interior vectors per patch, as a cubic triangular
// patch has. A face with a corner outside the vertices makes no patch. The patch object renders
// its patches as flat triangles.
#pragma once

#include <array>
#include <vector>

#include "hostapi.h"
#include "mesh.h"
#include "object.h"

class HOST_API PatchMesh {
public:
    PatchMesh& operator=(const Mesh& mesh);

    int getNumVerts() const { return static_cast<int>(verts.size()); }
    int getNumPatches() const { return static_cast<int>(patches.size()); }
    int getNumEdges() const { return edges; }
    int getNumVecs() const { return 2 * edges + 3 * getNumPatches(); }

    std::vector<Point3> verts;
    std::vector<std::array<int, 3>> patches;

private:
    int edges = 0;
};

class HOST_API PatchObject : public GeomObject {
public:
    Class_ID ClassID() override { return patchObjectClassID; }
    void GetClassName(CStr& name) override { name = "Editable Patch"; }
    const TCHAR* GetObjectName() override { return "Patch"; }
    Mesh* GetRenderMesh(TimeValue t, INode* node, int& needDelete) override;

    PatchMesh patch;

private:
    Mesh flat;
};
