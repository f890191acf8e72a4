// The kernel's seam to CGAL, included only by the kernel's two CGAL sources.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

#include "polyhedron.h"

namespace zrge_cgal {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;

// Builds a surface from the triangles, merging coinciding points; false when the triangles do not
// form a polygon mesh (an index out of range, an edge shared by more than two triangles).
bool toSurface(const ZrGePolyhedron& in, Surface& out);
void fromSurface(const Surface& in, ZrGePolyhedron& out);
// Closed, triangulated, free of self-intersections and bounding a volume, outward.
bool boundsVolume(const Surface& s);

}  // namespace zrge_cgal
