// Edge visibility of the wall's meshes.
#pragma once

#include "mesh.h"

// An edge is visible when its two faces meet at more than the angle (radians), when the angle is
// 0 or when it has one face only.
void SetEdgeVisibilityByAngle(Mesh& mesh, float angle);
