// The host's solid modeler: bodies made by extrusion and wall corners, cut by planes, moved and
// written out as triangle meshes. Failures are thrown as Quarvel::ErrorCode values; a failed
// operation leaves the body as it was.
// Stand-in choices: a body is one closed, outward triangle solid, checked after every operation;
// MakeExtrusion sweeps without taper or twist (scale 1, twist 0) and takes no inner outlines;
// ToMesh gives every face material id 0, no smoothing group and all edges visible, and ignores its
// last two arguments.
#pragma once

#include "geometry_kernel.h"
#include "hostapi.h"
#include "matrix3.h"
#include "mesh.h"
#include "timevalue.h"

namespace Quarvel {

enum ErrorCode {
    eTooFewPoints = 1,
    eZeroArea,
    eZeroVector,
    eSelfCrossing,
    eNotAVolume,
    eFailed,
    eUnsupported,      // a taper, a twist or inner outlines
    eDegenerateCorner, // coinciding or collinear corner points, or a width or height of 0
};

}  // namespace Quarvel

class HOST_API IGeomImp {
public:
    virtual ~IGeomImp();

    // Removes the part on the side the plane's normal points to and closes the cut.
    virtual void CutByPlane(const ZrGePlane& plane) = 0;
    // The prism swept by the closed outline along vector. The outline may be convex or not and
    // wound either way; normal must not lie in the outline's plane.
    virtual void MakeExtrusion(const ZrGePoint3d* points, const ZrGePoint3d* innerOutlines, int count,
                               const ZrGeVector3d& normal, const ZrGeVector3d& vector,
                               const ZrGePoint3d& fixedPoint, double scale, double twist) = 0;
    // The corner piece where two sections meet at d, from z 0 up to height, and the planes at which
    // the two sections' bodies are to be cut back. b-d and d-f are the sections' reference lines in
    // plan; their bodies lie left of b -> d -> f (side 1) or right (side 0) at their widths and end
    // square at d or before it. Both bodies are cut back square before the place where they
    // cross, and the corner fills from the cuts to the mitre, so the three meet without overlap
    // or gap. A plane's normal points to the side it removes.
    virtual void MakeWallCorner(const ZrGePoint2d& b, const ZrGePoint2d& d, const ZrGePoint2d& f,
                                int side, double width0, double width1, double height,
                                ZrGePlane& plane0, ZrGePlane& plane1, unsigned char& cut0,
                                unsigned char& cut1) = 0;
    virtual void TransformBy(const Matrix3& tm) = 0;
    virtual void ToMesh(TimeValue t, Mesh& mesh, int reserved, int reserved2) = 0;
    // Empties the body.
    virtual void Reset(int how) = 0;
};

// A new empty body, owned by the caller.
HOST_API IGeomImp* CreateQuarvelBody();
