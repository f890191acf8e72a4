// Edge visibility and closedness of the wall's meshes.
#pragma once

#include "mesh.h"

// An edge is visible when its two faces meet at more than the angle (radians), when the angle is
// 0 or when it has one face only.
void SetEdgeVisibilityByAngle(Mesh& mesh, float angle);

// Every edge is run once each way: the surface is closed and consistently oriented, though the
// parts of a combined mesh may touch.
bool IsClosedSurface(const Mesh& mesh);
