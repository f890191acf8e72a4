// The thin closed solids that stand for lines and points, which the host cannot render: a
// triangular prism round each line segment and a small tetrahedron at each point, both sized by
// the builder's point size r and both outward.
#pragma once

#include <vector>

#include "face.h"
#include "point3.h"

inline constexpr int kPrismVertices = 6, kPrismFaces = 8;
inline constexpr int kTetrahedronVertices = 4, kTetrahedronFaces = 4;

// Appends the prism of radius r round the segment from start to end, grown by r past both ends;
// a segment not longer than r, or with a point that is not finite, makes nothing and gives false.
bool AppendSegmentPrism(std::vector<Point3>& verts, std::vector<Face>& faces, const Point3& start, const Point3& end,
                        double r, MtlID id);

// Appends the tetrahedron of size r about the point; a point that is not finite makes nothing.
bool AppendPointTetrahedron(std::vector<Point3>& verts, std::vector<Face>& faces, const Point3& p, double r, MtlID id);
