// The level-of-detail helper's icon: an octahedron frame around the block letters "LOD", which
// read in the XZ plane through the frame's middle; and the range circles drawn around it.
#pragma once

#include <array>

#include "mesh.h"

// 84 vertices and 157 faces, scaled by the icon size.
void BuildLODIcon(Mesh& mesh, float size);

// Three circles of 32 points each about the origin, in the YZ, XZ and XY planes.
constexpr int kRangeCirclePoints = 32;
using RangeCircles = std::array<Point3, 3 * kRangeCirclePoints>;
RangeCircles MakeRangeCircles(float radius);
