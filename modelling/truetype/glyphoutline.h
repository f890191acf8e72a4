// A glyph's native outline turned into closed Bezier splines: straight records become straight
// segments, quadratic ones cubic segments (form 1 with control points at the midpoints, any other
// form the exact cubic of each quadratic piece).
#pragma once

#include "spline3d.h"
#include "windows.h"

float FixedToFloat(FIXED v);
// v times 65536 as a 16.16 value, cut toward 0.
FIXED FloatToFixed(double v);

// Appends one closed spline per contour of the outline in buffer to shape. A record whose size
// does not fit the buffer or its polygon ends the walk with false; records of unknown types are
// passed over by their size. The splines made before a failure stay in the shape.
bool ConvertGlyphOutline(const BYTE* buffer, DWORD size, BezierShape& shape, int form);
