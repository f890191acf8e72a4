// Cubic Bezier splines: a Spline3D is a chain of knots, each with its point and its in and out
// handles; a BezierShape holds several splines. Segment i runs from knot i to knot i + 1 (and from
// the last knot back to the first when the spline is closed).
//
// Stand-in choices:
// - ComputeBezPoints sets the handles from the knot types: a corner knot and the ends of a line
//   segment get handles at the knot itself, a smooth (auto) knot handles along the chord of its
//   neighbours at a third of each neighbouring segment; Bezier knots keep the handles given.
// - Lengths are measured on 64 straight pieces per segment.
// - Saved form (chunk data written through ISave, read back by Load): closed flag, knot count,
//   then per knot its type, line type, point, in and out handles and two auxiliary values.
#pragma once

#include <vector>

#include "box3.h"
#include "hostapi.h"
#include "ioapi.h"
#include "matrix3.h"
#include "point3.h"

class PolyShape;

constexpr int KTYPE_AUTO = 0;
constexpr int KTYPE_CORNER = 1;
constexpr int KTYPE_BEZIER = 2;
constexpr int KTYPE_BEZIER_CORNER = 3;
constexpr int LTYPE_CURVE = 0;
constexpr int LTYPE_LINE = 1;
constexpr int PARM_UNIFORM = 0;

class HOST_API SplineKnot {
public:
    SplineKnot() = default;
    SplineKnot(int ktype, int ltype, const Point3& p, const Point3& in, const Point3& out,
               int inAux = -1, int outAux = -1)
        : ktype(ktype), ltype(ltype), point(p), inVec(in), outVec(out), inAux(inAux), outAux(outAux) {}

    int Ktype() const { return ktype; }
    void SetKtype(int t) { ktype = t; }
    int Ltype() const { return ltype; }
    void SetLtype(int t) { ltype = t; }
    Point3 Knot() const { return point; }
    void SetKnot(const Point3& p) { point = p; }
    Point3 InVec() const { return inVec; }
    void SetInVec(const Point3& p) { inVec = p; }
    Point3 OutVec() const { return outVec; }
    void SetOutVec(const Point3& p) { outVec = p; }
    int GetInAux() const { return inAux; }
    int GetOutAux() const { return outAux; }

private:
    friend class Spline3D;
    int ktype = KTYPE_CORNER;
    int ltype = LTYPE_CURVE;
    Point3 point;
    Point3 inVec;
    Point3 outVec;
    int inAux = -1;
    int outAux = -1;
};

class HOST_API Spline3D {
public:
    explicit Spline3D(int itype = KTYPE_CORNER, int dtype = KTYPE_CORNER, int ptype = PARM_UNIFORM)
        : initialType(itype), drawType(dtype), paramType(ptype) {}

    int KnotCount() const { return static_cast<int>(knots.size()); }
    int Segments() const;
    int Closed() const { return closed; }
    void SetClosed(int c = 1) { closed = c ? 1 : 0; }
    void SetOpen() { closed = 0; }

    // Inserts before position where (-1 appends); returns the new knot's index.
    int AddKnot(const SplineKnot& knot, int where = -1);
    int DeleteKnot(int i);
    void NewSpline() { knots.clear(); closed = 0; }
    SplineKnot GetKnot(int i) const { return knots[i]; }
    void SetKnot(int i, const SplineKnot& k) { knots[i] = k; }
    Point3 GetKnotPoint(int i) const { return knots[i].point; }
    void SetKnotPoint(int i, const Point3& p) { knots[i].point = p; }
    Point3 GetInVec(int i) const { return knots[i].inVec; }
    void SetInVec(int i, const Point3& p) { knots[i].inVec = p; }
    Point3 GetOutVec(int i) const { return knots[i].outVec; }
    void SetOutVec(int i, const Point3& p) { knots[i].outVec = p; }
    int GetKnotType(int i) const { return knots[i].ktype; }
    int GetLineType(int i) const { return knots[i].ltype; }

    void ComputeBezPoints();
    // Point on segment seg at u in [0, 1].
    Point3 InterpBezier3D(int seg, float u) const;
    // Point at fraction u of the whole spline's parameter (segments equally weighted).
    Point3 InterpCurve3D(float u) const;
    Point3 TangentBezier3D(int seg, float u) const;
    float SegmentLength(int seg) const;
    float SplineLength() const;
    void Reverse();
    void Transform(const Matrix3* tm);
    Box3 GetBBox() const;

    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

    bool operator==(const Spline3D& s) const;

private:
    int initialType;
    int drawType;
    int paramType;
    int closed = 0;
    std::vector<SplineKnot> knots;
};

class HOST_API BezierShape {
public:
    BezierShape() = default;
    BezierShape(const BezierShape& s);
    BezierShape& operator=(const BezierShape& s);
    // Each line becomes a spline of corner knots joined by line segments, closed as the line is.
    BezierShape& operator=(const PolyShape& s);
    ~BezierShape();

    int SplineCount() const { return static_cast<int>(splines.size()); }
    Spline3D* GetSpline(int i) { return i >= 0 && i < SplineCount() ? splines[i] : nullptr; }
    Spline3D* NewSpline(int itype = KTYPE_CORNER, int dtype = KTYPE_CORNER, int ptype = PARM_UNIFORM);
    void DeleteSpline(int i);
    // Empties the shape (the real host's NewShape).
    void NewShape();
    void UpdateSels() {}
    void InvalidateGeomCache() { ++geomVersion; }
    int GeomVersion() const { return geomVersion; }
    void Transform(const Matrix3& tm);
    Box3 BoundingBox() const;
    // Keeps the box of every knot and handle, which GetBoundingBox answers until the next build.
    void BuildBoundingBox() { builtBox = BoundingBox(); }
    Box3 GetBoundingBox() const { return builtBox; }

    // Interpolation steps per segment (-1: adaptive) and whether straight pieces are optimised.
    int steps = 6;
    int optimize = 0;

    std::vector<Spline3D*> splines;

private:
    int geomVersion = 0;
    Box3 builtBox;
};
