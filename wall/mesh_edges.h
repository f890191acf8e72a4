// Edge visibility and face normals of the wall's meshes.
#pragma once

#include "mesh.h"
#include "point3.h"

Point3 FaceNormal(const Mesh& mesh, int face);
// An edge is visible when its two faces meet at more than the angle (radians), when the angle is
// 0 or when it has one face only.
void SetEdgeVisibilityByAngle(Mesh& mesh, float angle);
