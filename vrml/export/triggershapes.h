// What the trigger helper draws: its icon, a double pyramid shared by every trigger and drawn at
// a constant size on the screen, and the volumes of its triggers in the helper's own space, where
// the target lies along -Z.
#pragma once

#include <array>

#include "matrix3.h"
#include "mesh.h"

// Half the icon's size, in object units before the screen scaling.
constexpr float kTriggerIconHalfSize = 7.0f;
// The distance to the target when the helper's Z axis has no length or it has no target.
constexpr float kDefaultTargetDistance = 10.0f;

// Six vertices and eight faces, the pyramids' base edges and their upper side edges shown; built
// on first use and kept for the module's life.
const Mesh& TriggerIconMesh();

// The distance to the target position in the units of the transform's Z axis.
float TargetDistance(const Matrix3& tm, const Point3& target);

// The rims of the line-of-sight cones, 32 points each. The viewpoint cone's apex is the target
// at (0, 0, -distance); the object cone's apex is the helper and it reaches a quarter of the way.
constexpr int kConePoints = 32;
using ConeRim = std::array<Point3, kConePoints>;
ConeRim ViewpointConeRim(float angleDegrees, float distance);
ConeRim ObjectConeRim(float angleDegrees, float distance);

// The aligned box's corners in the helper's space: the top four, then the bottom four, each in
// turn round the box. The box keeps to the world's axes whatever the helper's turn.
using BoxCorners = std::array<Point3, 8>;
BoxCorners AlignedBoxCorners(const Matrix3& tm, const Point3& size);
