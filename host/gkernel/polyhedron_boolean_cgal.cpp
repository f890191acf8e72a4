// Booleans through CGAL's corefinement, kept apart because its templates compile slowly.
#include <CGAL/Polygon_mesh_processing/corefinement.h>

#include "cgal_surface.h"

namespace PMP = CGAL::Polygon_mesh_processing;
using namespace zrge_cgal;

ZrGeStatus zrgeSubtract(const ZrGePolyhedron& a, const ZrGePolyhedron& b, ZrGePolyhedron& result) {
    // Corefinement changes its inputs, so it works on surfaces of its own.
    Surface sa, sb;
    if (!toSurface(a, sa) || !boundsVolume(sa)) return ZrGeStatus::notAVolume;
    if (!toSurface(b, sb) || !boundsVolume(sb)) return ZrGeStatus::notAVolume;
    Surface out;
    try {
        if (!PMP::corefine_and_compute_difference(sa, sb, out)) return ZrGeStatus::failed;
    } catch (...) {
        return ZrGeStatus::failed;
    }
    // An empty difference is a true result (a inside b); anything else must be a sound solid.
    if (out.number_of_faces() != 0 && !boundsVolume(out)) return ZrGeStatus::notAVolume;
    fromSurface(out, result);
    return ZrGeStatus::ok;
}
