// The axis matrix of a direction: its third row the direction, its first row horizontal.
#pragma once

#include "matrix3.h"
#include "point3.h"

// Row 0 (-d.y, d.x, 0), or (1, 0, 0) for a vertical d; row 1 d x row 0; row 2 d; no translation;
// then the rows are made unit length.
void DirectionFrame(const Point3& d, Matrix3& out);
