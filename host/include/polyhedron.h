// The geometry kernel's closed triangle solids: the polyhedral operations behind the solid modeler
// and the polygon-mesh booleans. The computational geometry (CGAL) stays inside the kernel's own
// sources; callers see plain points and index triples.
#pragma once

#include <array>
#include <vector>

#include "geometry_kernel.h"

enum class ZrGeStatus {
    ok,
    tooFewPoints,
    zeroArea,
    zeroVector,
    selfCrossing,
    notAVolume,   // an input or a result that is not closed or does not bound a volume
    failed,       // the kernel could not compute the result
};

struct HOST_API ZrGePolyhedron {
    std::vector<ZrGePoint3d> points;
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside

    bool isEmpty() const { return triangles.empty(); }
    void clear();
    // Row-vector transform: p' = (x, y, z, 1) times the four rows (the last row the translation).
    // A mirroring transform turns the triangles round so that they stay outward.
    void transformBy(const double rows[4][3]);

    // Closed, free of self-intersections and bounding a volume with outward triangles.
    bool isClosedVolume() const;
    double volume() const;
    void bounds(ZrGePoint3d& lo, ZrGePoint3d& hi) const;
};

// The prism swept by a closed planar outline (wound either way, convex or not) along a vector.
HOST_API ZrGeStatus zrgeExtrude(const ZrGePoint3d* outline, int count, const ZrGeVector3d& vector,
                       ZrGePolyhedron& result);

// Removes the part of the solid on the side the plane's normal points to and closes the cut.
// The solid is left unchanged unless the status is ok; a solid wholly on that side becomes empty.
HOST_API ZrGeStatus zrgeClipByPlane(ZrGePolyhedron& solid, const ZrGePlane& plane);

// a minus b into result; a and b are not changed; result is untouched unless the status is ok.
HOST_API ZrGeStatus zrgeSubtract(const ZrGePolyhedron& a, const ZrGePolyhedron& b, ZrGePolyhedron& result);
