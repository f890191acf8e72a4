/*
 * Rebuilds a shape as one straight spline over a flight's step edges, raised by the rail height,
 * from the first riser at one run to the last.
 */
#include "railpathsource.h"

void BuildStraightRailLine(BezierShape& shape, float x, int risers, float riserHeight, float run, float railHeight) {
    shape.NewShape();
    Spline3D* spline = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    const Point3 ends[2] = {Point3(x, run, riserHeight + railHeight),
                            Point3(x, risers * run, risers * riserHeight + railHeight)};
    for (const Point3& p : ends) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p, -1, -1));
    spline->ComputeBezPoints();
}
