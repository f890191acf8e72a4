/*
 * Builds a straight two-knot spline for a spacing record, which owns its path and is left null
 * once that is freed.
 */
#include "spacingpath.h"

#include "simplespline.h"

void FreeSpacingPath(SpacingRecord& record) {
    if (record.path) record.path->DeleteThis();
    record.path = nullptr;
}

void MakeSpacingPath(SpacingRecord& record, const Point3& a, const Point3& b) {
    auto* path = new SplineShape;
    path->shape.NewShape();
    Spline3D* spline = path->shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    for (const Point3& p : {a, b}) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p, -1, -1));
    spline->ComputeBezPoints();
    // The old path goes only once its replacement is complete.
    FreeSpacingPath(record);
    record.path = path;
}
