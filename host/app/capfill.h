// The caps of an extrusion: the closed outlines of a shape in the plane, nested as letters nest
// them (an outline inside an even number of others is solid, inside an odd number a hole), cut
// into triangles. Each hole is joined to its outline by a bridge to the nearest visible corner,
// and the joined polygon is cut ear by ear.
#pragma once

#include <array>
#include <vector>

#include "point3.h"

// Triangles as indices into the concatenated outlines (outline 0's points first), counter-
// clockwise seen from +Z. Outlines of fewer than three points are left out.
std::vector<std::array<int, 3>> FillOutlines(const std::vector<std::vector<Point3>>& outlines);
