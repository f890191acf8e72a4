// The turn of a node that looks at a target (inode.h): its world transform with the position
// kept and the axes turned so that -Z points at the target, X level in the world's XY plane
// (looking straight up or down, X along the world's X). A target at the node's own position
// leaves the transform as it is.
#pragma once

#include "hostapi.h"
#include "matrix3.h"

HOST_API Matrix3 LookAt(const Matrix3& world, const Point3& target);
