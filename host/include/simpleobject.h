// A procedural geometric object whose mesh is rebuilt from its parameters: the host calls
// UpdateMesh before it uses the mesh, and BuildMesh runs when the mesh is not valid at that time.
// BuildMesh fills mesh and narrows ivalid to the validity of what it read.
#pragma once

#include "hostapi.h"
#include "interval.h"
#include "mesh.h"
#include "object.h"
#include "timevalue.h"

class HOST_API SimpleObject : public GeomObject {
public:
    Mesh mesh;
    Interval ivalid;
    // 1 while the object's creation procedure runs (first click to last).
    int creation = 0;

    virtual void BuildMesh(TimeValue t) = 0;
    void UpdateMesh(TimeValue t);
};
