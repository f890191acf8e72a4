// The turn of a node that looks at a target (inode.h): its world transform with the position
// kept and the axes turned so that -Z points at the target and +Y is as near the world's +Z as
// it can be (looking straight up or down, the world's +Y takes the place of up). A target at the
// node's own position leaves the transform as it is.
#pragma once

#include "hostapi.h"
#include "matrix3.h"

HOST_API Matrix3 LookAt(const Matrix3& world, const Point3& target);
