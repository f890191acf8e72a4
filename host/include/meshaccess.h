// The host's access to a mesh's snap data, which the snaps read from the mesh.
//
// Stand-in choices for BuildSnapData: a vertex may be snapped when it is not hidden and lies in
// front of the eye through the window's transform; a face's edge may be snapped when the face
// is not hidden, the edge is visible and both its vertices are shown and in front of the eye; an
// edge that faces share is marked in the first of them only, so that it is snapped once.
// With verts 0 no vertex may be snapped; with edges 0 no edge. It fails (0, the arrays emptied)
// when a face names a vertex outside the mesh.
#pragma once

#include "hostapi.h"

class GraphicsWindow;
class Mesh;

class HOST_API MeshAccess {
public:
    explicit MeshAccess(Mesh* mesh) : mesh(mesh) {}

    int BuildSnapData(GraphicsWindow* gw, int verts, int edges);

private:
    Mesh* mesh;
};
