// The geometry of the perpendicular and tangent snaps, in the object's space: feet of
// perpendiculars from a reference point onto the segments of a line, and the vertices at which
// the line from the reference point runs along the line.
#pragma once

#include <functional>

#include "point3.h"
#include "polyshape.h"

// Which ends of a segment may be prolonged: those of an open line's end segments only.
enum class OpenEnd { None, First, Last, Both };

// The foot of the perpendicular from r onto the segment a-b, false when there is none: r on the
// segment's line as far as the points' single precision tells (or a segment of no length), or
// the foot beyond an end that may not be prolonged.
bool PerpendicularFoot(const Point3& a, const Point3& b, const Point3& r, OpenEnd open, Point3& foot);

// Whether the line from r to p runs along the segment from p to n (parallel or opposite within
// 0.001 of the cosine); r on p is, a segment of no length is not.
bool TangentAtVertex(const Point3& p, const Point3& n, const Point3& r);

// Each point found on the line, in segment order; lines of fewer than two points give none.
void PerpendicularPass(const PolyLine& line, const Point3& r, const std::function<void(const Point3&)>& found);
void TangentPass(const PolyLine& line, const Point3& r, const std::function<void(const Point3&)>& found);
