// The closed meshes of the host's round primitives: a stack of rings about Z, lowest first, each
// ring of the same number of sides; a ring of radius 0 at either end is a single point (a pole or
// a tip), and an end ring of some radius gets a flat cap fanned from its centre.
//
// Faces run counter-clockwise seen from outside. Sides take smoothing group 1, the top cap 2 and
// the bottom cap 4; quads show their two outer edges, caps only their rim.
#pragma once

#include <vector>

#include "mesh.h"

struct RingLevel {
    float radius;
    float z;
};

struct RingStackIds {
    MtlID side, top, bottom;
};

// Levels must rise in z; fewer than two levels, fewer than three sides or a stack that encloses
// no volume leaves the mesh empty.
void BuildRingStack(Mesh& mesh, const std::vector<RingLevel>& levels, int sides, RingStackIds ids);

// Levels of a frustum from radius r1 at z 0 to radius r2 at z height in equal steps, rising in z
// whatever the sign of height; negative or non-finite sizes count as their magnitude or 0.
std::vector<RingLevel> FrustumLevels(float r1, float r2, float height, int heightSegments);
