// Plan-view (x and y) predicates and intersections, the box overlap test and the opening cut
// shared by the wall's geometry.
#pragma once

#include <vector>

#include "box3.h"
#include "matrix3.h"
#include "mesh.h"
#include "point3.h"

bool IsCollinear2D(const Point3& a, const Point3& b, const Point3& c);
bool IsLeftTurn2D(const Point3& a, const Point3& b, const Point3& c);
bool SegmentsCrossProperly2D(const Point3& a, const Point3& b, const Point3& c, const Point3& d);
bool IsOnSegment2D(const Point3& a, const Point3& b, const Point3& c);
bool SegmentsIntersect2D(const Point3& a, const Point3& b, const Point3& c, const Point3& d);
// 1 with the intersection in out's x and y; 0 or 2 for parallel lines, out untouched.
int IntersectLines2D(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, Point3& out);
int IntersectSegments2D(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4, Point3& out);
bool BoxesOverlap(const Box3& a, const Box3& b);
// The mesh minus the box carried by tm. When the difference cannot be made the mesh keeps its
// faces and the answer is false.
bool CutBoxOpening(Mesh& mesh, const Box3& box, const Matrix3& tm);

struct BoxCut {
    Box3 box;
    Matrix3 tm;
};
// The mesh minus every box: boxes apart from each other go in one difference. A box that
// touches another is cut on its own, and a cut that fails (boxes that share a face or an edge
// with the mesh or each other) is tried once more with the box grown by a hair. The answer is
// the number of boxes that could not be cut; the mesh keeps the faces of every cut made.
int CutBoxOpenings(Mesh& mesh, const std::vector<BoxCut>& cuts);
