// A shape as lines of points: what a shape gives when it is interpolated (MakePolyShape), for
// code that works on straight pieces (snaps, hit tests).
//
// Stand-in choices for MakePolyShape of a BezierShape:
// - Each spline becomes one line: per segment its first knot (flag POLYPT_KNOT) then steps
//   points interpolated along it (flag POLYPT_INTERPOLATED); an open line ends with its last
//   knot, a closed one (flag POLYLINE_CLOSED) does not repeat its first point; a spline of one
//   knot gives that one point.
// - steps below 0 take the shape's own steps; with optimise, a straight segment (a line
//   segment, or handles at both knots) gets no interpolated points.
// - A point's aux word is the index of the segment it lies on (the last knot of an open line:
//   the last segment).
#pragma once

#include <vector>

#include "hostapi.h"
#include "point3.h"
#include "wintypes.h"

class BezierShape;

constexpr DWORD POLYPT_KNOT = 0x100;
constexpr DWORD POLYPT_INTERPOLATED = 0x200;
constexpr DWORD POLYLINE_CLOSED = 1;

class HOST_API PolyPt {
public:
    PolyPt() = default;
    PolyPt(const Point3& p, DWORD flags = 0, int aux = 0) : p(p), flags(flags), aux(aux) {}

    Point3 p;
    DWORD flags = 0;
    int aux = 0;
};

class HOST_API PolyLine {
public:
    int NumPts() const { return static_cast<int>(pts.size()); }
    PolyPt& operator[](int i) { return pts[i]; }
    const PolyPt& operator[](int i) const { return pts[i]; }
    void Append(const PolyPt& p) { pts.push_back(p); }
    bool IsClosed() const { return (flags & POLYLINE_CLOSED) != 0; }
    void Close() { flags |= POLYLINE_CLOSED; }
    void Open() { flags &= ~POLYLINE_CLOSED; }

    std::vector<PolyPt> pts;
    DWORD flags = 0;
};

class HOST_API PolyShape {
public:
    int NumLines() const { return static_cast<int>(lines.size()); }
    PolyLine& NewLine() { return lines.emplace_back(); }
    void NewShape() { lines.clear(); }

    std::vector<PolyLine> lines;
};

// The shape's splines as lines in place of what out held.
HOST_API void MakePolyShape(const BezierShape& shape, PolyShape& out, int steps, int optimise);
