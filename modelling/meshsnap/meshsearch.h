// The searches behind the mesh snaps: the nearest face along a ray, the knots around a segment
// of an interpolated shape line, the distance from a point to a line on the screen.
#pragma once

#include "mesh.h"
#include "point3.h"
#include "polyshape.h"
#include "ray.h"

struct FaceAlongRay {
    bool found = false;
    int face = -1;
    Point3 point;
    Point3 bary;
};

// The front face that the ray meets first (the later face on a tie); hidden faces, faces seen
// from behind or edge-on and faces naming missing vertices are passed over.
FaceAlongRay NearestFaceAlongRay(const Ray& ray, const Mesh& mesh);

struct SegmentKnots {
    int first;  // the knot at or before the segment's start
    int last;   // the knot at or after its end, past the last point of a closed line wrapped
    int count;  // points from first to last, wrapping on a closed line
};

// The knots enclosing the segment from point i to point j of the line: walks over points flagged
// as interpolated, at most once round a closed line; an open line's walk stops at its ends.
SegmentKnots FindSegmentKnots(const PolyLine& line, int i, int j);

// The distance from c to the line through a and b (in x and y); b must differ from a.
float PointLineDistance2D(const Point3& c, const Point3& a, const Point3& b);
