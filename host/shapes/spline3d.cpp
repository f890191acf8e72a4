/*
 * Stores and evaluates cubic Bezier splines and the shapes that own them. A segment runs from one
 * knot to the next using the first knot's outVec and the second's inVec, all as absolute points; a
 * closed spline adds a segment from the last knot to the first. Evaluation reads the stored
 * handles, so ComputeBezPoints must run after edits to corner or smooth knots. BezierShape owns
 * its splines through raw pointers and raises geomVersion when it is assigned or transformed.
 */
#include "spline3d.h"

#include "polyshape.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLengthPieces = 64;
constexpr uint32_t kMaxKnots = 1u << 20;

Point3 Bez(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float u) {
    float v = 1.0f - u;
    return a * (v * v * v) + b * (3 * v * v * u) + c * (3 * v * u * u) + d * (u * u * u);
}

// The derivative by u, not a unit vector. At u = 0 it is 3 * (b - a), hence zero when the handle
// lies on its knot.
Point3 BezTangent(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float u) {
    float v = 1.0f - u;
    return (b - a) * (3 * v * v) + (c - b) * (6 * v * u) + (d - c) * (3 * u * u);
}

bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

int Spline3D::Segments() const {
    int n = KnotCount();
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// A where outside the current knots, such as -1, appends; the return value is the index the knot
// really got.
int Spline3D::AddKnot(const SplineKnot& knot, int where) {
    if (where < 0 || where >= KnotCount()) {
        knots.push_back(knot);
        return KnotCount() - 1;
    }
    knots.insert(knots.begin() + where, knot);
    return where;
}

int Spline3D::DeleteKnot(int i) {
    if (i < 0 || i >= KnotCount()) return 0;
    knots.erase(knots.begin() + i);
    return 1;
}

// Derives handles for corner and smooth knots from knot positions alone, so the order of the loop
// doesn't matter. Bezier knots keep the handles they were given.
void Spline3D::ComputeBezPoints() {
    int n = KnotCount();
    for (int i = 0; i < n; ++i) {
        SplineKnot& k = knots[i];
        bool hasPrev = closed || i > 0;
        bool hasNext = closed || i < n - 1;
        const SplineKnot& prev = knots[(i + n - 1) % n];
        const SplineKnot& next = knots[(i + 1) % n];
        // A line type describes the segment after its knot, so the incoming side is decided by the
        // previous knot.
        bool lineIn = hasPrev && prev.ltype == LTYPE_LINE;
        bool lineOut = hasNext && k.ltype == LTYPE_LINE;
        if (k.ktype == KTYPE_BEZIER || k.ktype == KTYPE_BEZIER_CORNER) continue;
        if (k.ktype == KTYPE_CORNER) {
            // Handles on the knot itself let the curve leave and arrive without a bend.
            k.inVec = k.outVec = k.point;
            continue;
        }
        // Smooth knot: tangent along the chord of its neighbours.
        Point3 dir = (hasPrev && hasNext) ? next.point - prev.point
                     : hasNext          ? next.point - k.point
                     : hasPrev          ? k.point - prev.point
                                        : Point3();
        float len = Length(dir);
        Point3 unit = len > 0 ? dir / len : Point3();
        // Each handle reaches a third of the way to its neighbour. On the x axis with knots at 0,
        // 3 and 9, the middle knot gets inVec at 2 and outVec at 5. A side without a neighbour
        // gets length 0.
        float inLen = hasPrev ? Length(k.point - prev.point) / 3.0f : 0.0f;
        float outLen = hasNext ? Length(next.point - k.point) / 3.0f : 0.0f;
        k.inVec = lineIn ? k.point : k.point - unit * inLen;
        k.outVec = lineOut ? k.point : k.point + unit * outLen;
    }
}

// An index outside the segments returns the nearest knot's point instead of failing, and u is
// clamped to 0..1. With both handles on their knots the path is straight but the speed isn't even:
// from 0 to 10, u = 0.25 gives 1.5625.
Point3 Spline3D::InterpBezier3D(int seg, float u) const {
    int n = KnotCount();
    if (n == 0) return Point3();
    if (seg < 0 || seg >= Segments()) return knots[std::clamp(seg, 0, n - 1)].point;
    const SplineKnot& a = knots[seg];
    const SplineKnot& b = knots[(seg + 1) % n];
    return Bez(a.point, a.outVec, b.inVec, b.point, std::clamp(u, 0.0f, 1.0f));
}

Point3 Spline3D::TangentBezier3D(int seg, float u) const {
    int n = KnotCount();
    if (seg < 0 || seg >= Segments()) return Point3();
    const SplineKnot& a = knots[seg];
    const SplineKnot& b = knots[(seg + 1) % n];
    return BezTangent(a.point, a.outVec, b.inVec, b.point, std::clamp(u, 0.0f, 1.0f));
}

// Each segment takes an equal share of u, whatever its length. With 4 segments, u = 0.625 gives s
// = 2.5, the middle of segment 2.
Point3 Spline3D::InterpCurve3D(float u) const {
    int segs = Segments();
    if (segs == 0) return KnotCount() ? knots[0].point : Point3();
    float s = std::clamp(u, 0.0f, 1.0f) * segs;
    // At u = 1, s equals the segment count, so the index is held at the last segment and the local
    // parameter becomes 1.
    int seg = std::min(static_cast<int>(s), segs - 1);
    return InterpBezier3D(seg, s - seg);
}

// Adds up 64 chords, so a curved segment comes out slightly short. An index out of range yields 0,
// because InterpBezier3D then returns the same point each time.
float Spline3D::SegmentLength(int seg) const {
    float total = 0;
    Point3 last = InterpBezier3D(seg, 0);
    for (int i = 1; i <= kLengthPieces; ++i) {
        Point3 p = InterpBezier3D(seg, static_cast<float>(i) / kLengthPieces);
        total += Length(p - last);
        last = p;
    }
    return total;
}

float Spline3D::SplineLength() const {
    float total = 0;
    for (int s = 0; s < Segments(); ++s) total += SegmentLength(s);
    return total;
}

void Spline3D::Reverse() {
    std::reverse(knots.begin(), knots.end());
    for (SplineKnot& k : knots) {
        // Travelling the other way, the handle that led into a knot now leads out of it.
        std::swap(k.inVec, k.outVec);
        std::swap(k.inAux, k.outAux);
    }
    // Line types belong to the segment after a knot; after reversing they shift by one.
    int n = KnotCount();
    if (n > 1) {
        std::vector<int> types(n);
        for (int i = 0; i < n; ++i) types[i] = knots[i].ltype;
        // Knots A, B, C, D with types a, b, c, d are now D, C, B, A. Taking the type of the
        // following entry gives D c, C b, B a and A d, so each segment keeps its own type. The
        // copy in types is needed because entries are overwritten as the loop goes.
        for (int i = 0; i < n; ++i) knots[i].ltype = types[(i + 1) % n];
        if (!closed) knots[n - 1].ltype = types[0];
    }
}

// Moving the handles along with the points is enough, since an affine map of the control points
// maps the whole curve.
void Spline3D::Transform(const Matrix3* tm) {
    if (!tm) return;
    for (SplineKnot& k : knots) {
        k.point = k.point * *tm;
        k.inVec = k.inVec * *tm;
        k.outVec = k.outVec * *tm;
    }
}

// A Bezier curve stays within the hull of its control points, so this box holds the whole curve
// but may be larger than it.
Box3 Spline3D::GetBBox() const {
    Box3 box;
    for (const SplineKnot& k : knots) {
        box += k.point;
        box += k.inVec;
        box += k.outVec;
    }
    return box;
}

bool Spline3D::operator==(const Spline3D& s) const {
    if (closed != s.closed || KnotCount() != s.KnotCount()) return false;
    for (int i = 0; i < KnotCount(); ++i) {
        const SplineKnot &a = knots[i], &b = s.knots[i];
        if (a.ktype != b.ktype || a.ltype != b.ltype || !(a.point == b.point) || !(a.inVec == b.inVec) ||
            !(a.outVec == b.outVec) || a.inAux != b.inAux || a.outAux != b.outAux)
            return false;
    }
    return true;
}

// After a failed write the remaining writes are skipped and the first error is returned. The field
// order here is the layout that Load expects.
IOResult Spline3D::Save(ISave* s) {
    uint32_t n = 0;
    int32_t header[2] = {closed, KnotCount()};
    IOResult r = s->Write(header, sizeof header, &n);
    for (const SplineKnot& k : knots) {
        int32_t types[2] = {k.ktype, k.ltype};
        float pts[9] = {k.point.x, k.point.y, k.point.z, k.inVec.x, k.inVec.y,
                        k.inVec.z, k.outVec.x, k.outVec.y, k.outVec.z};
        int32_t aux[2] = {k.inAux, k.outAux};
        if (r == IO_OK) r = s->Write(types, sizeof types, &n);
        if (r == IO_OK) r = s->Write(pts, sizeof pts, &n);
        if (r == IO_OK) r = s->Write(aux, sizeof aux, &n);
    }
    return r;
}

IOResult Spline3D::Load(ILoad* l) {
    uint32_t n = 0;
    int32_t header[2] = {0, 0};
    if (l->Read(header, sizeof header, &n) != IO_OK) return IO_ERROR;
    // A knot is stored as 2 types, 9 coordinates and 2 aux values, 13 fields of 4 bytes.
    constexpr uint32_t kKnotBytes = 13 * 4;
    // The stored count is checked before memory is reserved for it: a chunk of 520 bytes can't
    // claim more than 520 / 52 = 10 knots.
    if (header[1] < 0 || static_cast<uint32_t>(header[1]) > kMaxKnots ||
        static_cast<uint32_t>(header[1]) > l->CurChunkLength() / kKnotBytes)
        return IO_ERROR;
    std::vector<SplineKnot> loaded(header[1]);
    for (SplineKnot& k : loaded) {
        int32_t types[2];
        float pts[9];
        int32_t aux[2];
        if (l->Read(types, sizeof types, &n) != IO_OK || l->Read(pts, sizeof pts, &n) != IO_OK ||
            l->Read(aux, sizeof aux, &n) != IO_OK)
            return IO_ERROR;
        k = SplineKnot(types[0], types[1], Point3(pts[0], pts[1], pts[2]), Point3(pts[3], pts[4], pts[5]),
                       Point3(pts[6], pts[7], pts[8]), aux[0], aux[1]);
        // One NaN or infinite coordinate would spread into lengths and tangents, so it rejects the
        // spline.
        if (!Finite(k.point) || !Finite(k.inVec) || !Finite(k.outVec)) return IO_ERROR;
    }
    // The members change only after every knot has been read, so a failed load keeps the old
    // spline.
    closed = header[0] ? 1 : 0;
    knots = std::move(loaded);
    return IO_OK;
}

// ---------------------------------------------------------------------------------------------

BezierShape::BezierShape(const BezierShape& s) { *this = s; }

BezierShape& BezierShape::operator=(const BezierShape& s) {
    // Assigning a shape to itself would otherwise delete the splines it is about to copy.
    if (this == &s) return *this;
    NewShape();
    for (const Spline3D* sp : s.splines) splines.push_back(new Spline3D(*sp));
    steps = s.steps;
    optimize = s.optimize;
    // The version counts this shape's own changes and isn't taken from the source.
    ++geomVersion;
    return *this;
}

BezierShape& BezierShape::operator=(const PolyShape& s) {
    NewShape();
    for (const PolyLine& line : s.lines) {
        Spline3D* spline = NewSpline();
        // Both handles lie on the point and the segment is a line, so the polyline's straight
        // edges are kept.
        for (const PolyPt& pt : line.pts) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, pt.p, pt.p, pt.p));
        spline->SetClosed(line.IsClosed() ? 1 : 0);
    }
    ++geomVersion;
    return *this;
}

BezierShape::~BezierShape() { NewShape(); }

// The shape owns the returned spline; the pointer stays good while others are added, until this
// one is deleted or the shape is cleared or reassigned.
Spline3D* BezierShape::NewSpline(int itype, int dtype, int ptype) {
    splines.push_back(new Spline3D(itype, dtype, ptype));
    return splines.back();
}

void BezierShape::DeleteSpline(int i) {
    if (i < 0 || i >= SplineCount()) return;
    delete splines[i];
    splines.erase(splines.begin() + i);
}

void BezierShape::NewShape() {
    for (Spline3D* s : splines) delete s;
    splines.clear();
}

void BezierShape::Transform(const Matrix3& tm) {
    for (Spline3D* s : splines) s->Transform(&tm);
    ++geomVersion;
}

Box3 BezierShape::BoundingBox() const {
    Box3 box;
    for (const Spline3D* s : splines) box += s->GetBBox();
    return box;
}
