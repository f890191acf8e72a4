// An open cubic Bezier path through knots, each with its in and out handle: a section's base line
// (a straight line or an arc). It carries only what the section's geometry needs of the host's
// spline until the host's shape library offers Spline3D.
#pragma once

#include <vector>

#include "point3.h"

struct PathKnot {
    Point3 point;
    Point3 in;
    Point3 out;
};

class BezierPath {
public:
    void NewSpline() { knots.clear(); }
    void AddKnot(const PathKnot& k) { knots.push_back(k); }
    int KnotCount() const { return static_cast<int>(knots.size()); }
    const PathKnot& Knot(int i) const { return knots[i]; }
    int Segments() const { return knots.size() < 2 ? 0 : static_cast<int>(knots.size()) - 1; }

    // Point at t in [0, 1] of one segment; a segment whose facing handles sit on their knots is
    // a straight line.
    Point3 InterpBezier3D(int segment, float t) const;
    // Point at u in [0, 1] over the whole path, each segment taking an equal share; u outside
    // [0, 1] gives the nearer end.
    Point3 InterpCurve3D(float u) const;
    float SplineLength() const;
    void Reverse();

private:
    std::vector<PathKnot> knots;
};
