// The path a stair's carriages are spaced along: a straight line across the stair.
#pragma once

#include "point3.h"
#include "spacing.h"

// Replaces the record's path by a new one from a to b; the old path is freed.
void MakeSpacingPath(SpacingRecord& record, const Point3& a, const Point3& b);
// Frees the record's path.
void FreeSpacingPath(SpacingRecord& record);
