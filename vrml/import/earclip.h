// Ear clipping of one polygon given by its corners in three dimensions. The sharpest ear is cut
// first; a polygon left with no ear loses its remaining corners. The polygon is projected onto
// the plane of its Newell normal, only reflex corners are tested against an ear, and they are
// found through a grid, so a polygon of many thousand corners is cut in about linear time.
#pragma once

#include <array>
#include <vector>

#include "linalg.h"

// Appends each triangle as three positions in the corner list, in the polygon's order.
void ClipEars(const std::vector<CyVec3>& corners, std::vector<std::array<int, 3>>& triangles);
