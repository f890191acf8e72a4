/*
 * Flattens Bezier splines into polylines. Each segment contributes its starting knot and then
 * evenly spaced parameter samples, and open splines get their last knot at the end. Points are
 * tagged as knot or interpolated and carry their segment index.
 */
#include "polyshape.h"

#include "spline3d.h"

namespace {

bool Straight(const Spline3D& s, int seg) {
    const int next = (seg + 1) % s.KnotCount();
    if (s.GetLineType(seg) == LTYPE_LINE) return true;
    // Handles lying on their own knots also give a straight path, whatever the line type says.
    return s.GetOutVec(seg) == s.GetKnotPoint(seg) && s.GetInVec(next) == s.GetKnotPoint(next);
}

}  // namespace

void MakePolyShape(const BezierShape& shape, PolyShape& out, int steps, int optimise) {
    out.NewShape();
    // A negative steps asks for the shape's own setting, which is itself raised to 0 if negative.
    if (steps < 0) steps = shape.steps < 0 ? 0 : shape.steps;
    for (const Spline3D* s : shape.splines) {
        PolyLine& line = out.NewLine();
        if (s->Closed()) line.Close();
        const int segments = s->Segments();
        for (int seg = 0; seg < segments; ++seg) {
            line.Append(PolyPt(s->GetKnotPoint(seg), POLYPT_KNOT, seg));
            if (optimise && Straight(*s, seg)) continue;
            // Dividing by steps + 1 keeps both end knots out of the samples: 3 steps give u =
            // 0.25, 0.5 and 0.75.
            for (int i = 1; i <= steps; ++i)
                line.Append(PolyPt(s->InterpBezier3D(seg, float(i) / float(steps + 1)), POLYPT_INTERPOLATED, seg));
        }
        if (segments == 0 && s->KnotCount() > 0)
            line.Append(PolyPt(s->GetKnotPoint(0), POLYPT_KNOT, 0));
        else if (segments > 0 && !s->Closed())
            line.Append(PolyPt(s->GetKnotPoint(s->KnotCount() - 1), POLYPT_KNOT, segments - 1));
    }
}
