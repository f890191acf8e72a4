/*
 * Keeps a section's outline as a closed run of straight-line knots in a local plane, edits it and
 * converts it to points. Corners are known only by index, through endBottomKnot and the knot
 * count, so InsertProfileKnot and DeleteProfileKnot renumber the gable, the step and the selection
 * along with it. RefitProfile stretches an edited outline onto new corners; SplitProfile rebuilds
 * it from the side that is kept.
 */
#include "wall_profile.h"

#include <algorithm>
#include <cmath>

#include "assert1.h"
#include "plan_geometry.h"
#include "windows.h"

namespace {

Point3 toPoint3(const ZrGeVector3d& v) {
    return Point3(v.x, v.y, v.z);
}

}  // namespace

std::vector<Point3> WallProfile::knotPoints() const {
    std::vector<Point3> points;
    for (int i = 0; i < KnotCount(); ++i) points.push_back(Knot(i));
    return points;
}

// Leaves endBottomKnot, gableKnot, stepKnots and knotSel alone, so the caller has to match them to
// the new numbering.
void WallProfile::setKnotPoints(const std::vector<Point3>& points) {
    outline.NewSpline();
    for (const Point3& p : points) outline.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    outline.SetClosed();
}

void WallProfile::setKnot(int i, const Point3& p) {
    SplineKnot k = outline.GetKnot(i);
    k.SetKnot(p);
    k.SetInVec(p);
    k.SetOutVec(p);
    outline.SetKnot(i, k);
}

bool WallProfile::isCorner(int index) const {
    return index == 0 || index == endBottomKnot || index == EndTopKnot() || index == LastKnot();
}

// Corner 0 is the origin, corner 1 gives x and corner 3 gives y; corner 2 plays no part.
// planeFrame and planeMatrix hold the same frame and must change together, since ProfileToPoints
// reads the first and drawing the second.
void WallProfile::setFrame(const Point3 a[4]) {
    const ZrGePoint3d a0(a[0].x, a[0].y, a[0].z);
    ZrGeVector3d x = ZrGePoint3d(a[1].x, a[1].y, a[1].z) - a0;
    ZrGeVector3d y = ZrGePoint3d(a[3].x, a[3].y, a[3].z) - a0;
    x.normalize(ZrGeContext::gTol);
    y.normalize(ZrGeContext::gTol);
    ZrGeVector3d z = x.crossProduct(y);
    z.normalize(ZrGeContext::gTol);
    planeFrame[0] = x;
    planeFrame[1] = y;
    planeFrame[2] = z;
    planeFrame[3] = ZrGeVector3d(a0.x, a0.y, a0.z);
    planeMatrix = Matrix3(toPoint3(x), toPoint3(y), toPoint3(z), a[0]);
}

void WallProfile::InitProfileFromCorners(const Point3 a[4]) {
    setFrame(a);
    const Matrix3 toLocal = planeMatrix.Inverse();
    std::vector<Point3> knots;
    for (int i = 0; i < 4; ++i) {
        Point3 p = a[i] * toLocal;
        p.z = 0.0f;
        knots.push_back(p);
    }
    setKnotPoints(knots);
    endBottomKnot = 1;
    gableKnot = -1;
    stepKnots[0] = stepKnots[1] = stepKnots[2] = -1;
    bottomOffset = 0.0f;
    knotSel.SetSize(4);
}

void WallProfile::RefitProfile(const Point3 a[4]) {
    setFrame(a);
    const Matrix3 toLocal = planeMatrix.Inverse();
    Point3 A[4];
    for (int i = 0; i < 4; ++i) {
        A[i] = a[i] * toLocal;
        A[i].z = 0.0f;
    }
    A[0].x = A[3].x = 0.0f;
    // The corners come without the offset; leaving this out would make a refit undo
    // SetProfileBottomOffset.
    for (Point3& p : A) p.y += bottomOffset;

    const std::vector<Point3> old = knotPoints();
    const int eb = endBottomKnot;
    const int et = EndTopKnot();
    const int last = LastKnot();
    const float oldLength = (old[eb] - old[0]).Length();
    auto fraction = [&](float along, int line) {
        const float f = oldLength > 0.0f ? along / oldLength : 0.0f;
        if (f < 0.0f || f > 1.0f) assert1(line, "Profile");
        return f;
    };
    // Scaling would spread the 0.001 gap that makes a side look vertical, so a knot within 0.002
    // of an old end is put 0.001 inside the new one.
    auto snap = [&](float oldX, float x) {
        if (std::fabs(oldX - old[eb].x) < 0.002f) return A[1].x - 0.001f;
        if (std::fabs(oldX - old[0].x) < 0.002f) return A[0].x + 0.001f;
        return x;
    };
    for (int i = 1; i < eb; ++i) {
        const float f = fraction(old[i].x - old[0].x, 610);
        const float dy = old[i].y - old[0].y;
        setKnot(i,
                Point3(snap(old[i].x, A[0].x + (A[1].x - A[0].x) * f), A[0].y + (A[1].y - A[0].y) * f + dy, old[i].z));
    }
    for (int i = et + 1; i < last; ++i) {
        const float f = fraction(old[et].x - old[i].x, 635);
        const float dy = old[i].y - old[et].y;
        setKnot(i,
                Point3(snap(old[i].x, A[2].x + (A[3].x - A[2].x) * f), A[2].y + (A[3].y - A[2].y) * f + dy, old[i].z));
    }
    setKnot(0, A[0]);
    setKnot(eb, A[1]);
    setKnot(et, A[2]);
    setKnot(last, A[3]);
}

// Two consecutive knots within 0.001 of each other make the result false, though the points are
// still filled in.
bool WallProfile::ProfileToPoints(std::vector<ZrGePoint3d>& points) const {
    points.clear();
    const ZrGeTol tol(0.001, 0.001);
    const ZrGePoint3d origin(planeFrame[3].x, planeFrame[3].y, planeFrame[3].z);
    bool usable = true;
    ZrGePoint3d previous;
    for (int i = 0; i < KnotCount(); ++i) {
        const ZrGePoint3d p = origin + planeFrame[0] * Knot(i).x + planeFrame[1] * Knot(i).y;
        if (points.empty() || !p.isEqualTo(points.back(), ZrGeContext::gTol)) points.push_back(p);
        if (i > 0 && p.isEqualTo(previous, tol)) usable = false;
        previous = p;
    }
    return usable && points.size() >= 4;
}

bool WallProfile::InsertProfileKnot(const Point3& point, int b, bool check) {
    const int count = KnotCount();
    if (b <= 0 || b > count) {
        // A knot before the start corner or past the end has no place in the outline.
        if (check) assert1(126, "Profile");
        return false;
    }
    // A checked insert at b == count always fails, since both neighbours are then the last knot
    // and their gap is 0.
    if (check) {
        const float p = Knot(b - 1).x;
        const float q = Knot(std::min(b, count - 1)).x;
        if (std::fabs(p - point.x) < 0.001f || std::fabs(q - point.x) < 0.001f || std::fabs(p - q) < 0.002f) {
            Beep(800, 100);
            return false;
        }
    }
    const Point3 at(point.x, point.y, 0.0f);
    outline.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, at, at, at), b);
    // Indices from b on move up one; an unset -1 stays, as b is at least 1. Inserting at
    // endBottomKnot puts the new knot in the bottom chain and pushes the corner on.
    if (endBottomKnot >= b) ++endBottomKnot;
    if (gableKnot >= b) ++gableKnot;
    for (int& s : stepKnots) {
        if (s >= b) ++s;
    }
    BitArray sel(KnotCount());
    for (int i = 0; i < knotSel.GetSize() && i < count; ++i) sel.Set(i < b ? i : i + 1, knotSel[i]);
    knotSel = sel;
    return true;
}

// Corners and indices out of range are ignored silently, so a caller that loops must check whether
// the count fell.
void WallProfile::DeleteProfileKnot(int a) {
    if (a < 0 || a >= KnotCount() || isCorner(a)) return;
    outline.DeleteKnot(a);
    if (a < endBottomKnot) --endBottomKnot;
    if (gableKnot == a)
        gableKnot = -1;
    else if (a < gableKnot)
        --gableKnot;
    // The step is adjusted through its three knots together, so losing one forgets it and the next
    // ApplyStep inserts a new step.
    if (stepKnots[0] == a || stepKnots[1] == a || stepKnots[2] == a) {
        stepKnots[0] = stepKnots[1] = stepKnots[2] = -1;
    }
    for (int& s : stepKnots) {
        if (s > a) --s;
    }
    BitArray sel(KnotCount());
    for (int i = 0; i < knotSel.GetSize() && i <= KnotCount(); ++i) {
        if (i != a && knotSel[i]) sel.Set(i < a ? i : i - 1);
    }
    knotSel = sel;
}

void WallProfile::MoveProfileKnot(float x, float y, int i) {
    if (i <= 0 || i >= LastKnot() || isCorner(i)) return;
    const float p = Knot(i - 1).x;
    const float q = Knot(i + 1).x;
    if (i < endBottomKnot) {
        if (x <= p)
            x = p + 0.001f;
        else if (x >= q)
            x = q - 0.001f;
        if (y > Knot(0).y) y = Knot(0).y;
    } else {
        if (x >= p)
            x = p - 0.001f;
        else if (x <= q)
            x = q + 0.001f;
        if (y < Knot(EndTopKnot()).y) y = Knot(EndTopKnot()).y;
    }
    setKnot(i, Point3(x, y, 0.0f));
}

void WallProfile::ApplyGable(float ratio, float height) {
    if (KnotCount() < 4) return;
    if (gableKnot >= 0) {
        const Point3 apex = Knot(gableKnot);
        setKnot(gableKnot, Point3(apex.x, Knot(EndTopKnot()).y + height, apex.z));
        return;
    }
    // At ratio 0.5 this is the midpoint: (0,3) and (4,3) with height 1 give an apex at (2,4). It
    // goes in after the last top knot with a larger x, here at index 3 of a plain four-knot
    // outline.
    Point3 apex = (Knot(LastKnot()) + Knot(EndTopKnot())) * ratio;
    apex.y += height;
    apex.z = 0.0f;
    int index = endBottomKnot + 2;
    for (int i = EndTopKnot(); i < KnotCount(); ++i) {
        if (Knot(i).x > apex.x) index = i + 1;
    }
    if (!InsertProfileKnot(apex, index, false)) return;
    gableKnot = index;
    knotSel.SetSize(KnotCount());
}

void WallProfile::ApplyStep(float ratio, float depth) {
    if (KnotCount() < 4) return;
    if (stepKnots[0] >= 0) {
        // From the step's own top, which sits on the bottom line whatever its offset.
        const float bottom = Knot(stepKnots[0]).y;
        for (int k : {stepKnots[1], stepKnots[2]}) setKnot(k, Point3(Knot(k).x, bottom - depth, Knot(k).z));
        return;
    }
    // The step runs from m to the next bottom knot. With a bottom from (0,0) to (4,0), ratio 0.5
    // and depth 1, the inserts are (2,0), (2.001,-1) and (3.999,-1), and endBottomKnot goes from 1
    // to 4.
    const Point3 m = (Knot(0) + Knot(endBottomKnot)) * ratio;
    int t = 1;
    for (int i = 0; i < endBottomKnot; ++i) {
        if (Knot(i).x < m.x) t = i + 1;
    }
    InsertProfileKnot(Point3(m.x, m.y, 0.0f), t, false);
    InsertProfileKnot(Point3(m.x + 0.001f, m.y - depth, 0.0f), t + 1, false);
    // The knot that was at t before the two inserts.
    const Point3 n = Knot(t + 2);
    InsertProfileKnot(Point3(n.x - 0.001f, m.y - depth, 0.0f), t + 2, false);
    stepKnots[0] = t;
    stepKnots[1] = t + 1;
    stepKnots[2] = t + 2;
    knotSel.SetSize(KnotCount());
}

// Gives the first crossing of the chain with the vertical through probe.x, or the probe itself
// when there is none, which SplitProfile reads as no extra knot. A level segment would leave the
// vertical without height, hence the 100 each way.
Point3 WallProfile::probeChainAtX(const Point3& probe, int first, int last) const {
    for (int k = first; k < last; ++k) {
        const Point3 a = Knot(k);
        const Point3 b = Knot(k + 1);
        float top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
        if (a.y == b.y) {
            top = a.y + 100.0f;
            bottom = a.y - 100.0f;
        }
        Point3 hit;
        if (IntersectSegments2D(a, b, Point3(probe.x, top, 0.0f), Point3(probe.x, bottom, 0.0f), hit) == 1)
            return Point3(hit.x, hit.y, probe.z);
    }
    return probe;
}

void WallProfile::SplitProfile(float a, bool keepSecond) {
    if (KnotCount() < 4) return;
    // Taken now because endBottomKnot is rewritten below while the old knots are still being read.
    const int eb = endBottomKnot;
    const int et = EndTopKnot();
    const int last = LastKnot();
    const Point3 k0 = Knot(0), ke = Knot(eb);
    const Point3 g(a * (ke.x - k0.x), a * (ke.y - k0.y) + bottomOffset, a * (ke.z - k0.z));
    const Point3 i(g.x, Knot(last).y, g.z);
    const Point3 bb = probeChainAtX(g, 0, eb);
    const Point3 bt = probeChainAtX(i, et, last);
    const float side = keepSecond ? 1.0f : -1.0f;
    // An edited chain can miss the straight line at the cut, which then needs an extra knot 0.001
    // inside the kept side. Under a gable from (0,3) to (2,4), a cut at x 1 has i at (1,3) and bt
    // at (1,3.5); keeping the second side adds (1.001,3.5).
    const bool splitBottom = (bb - g).Length() > 0.001f;
    const bool splitTop = (bt - i).Length() > 0.001f;
    const Point3 bottomSplit(g.x + side * 0.001f, bb.y, bb.z);
    const Point3 topSplit(i.x + side * 0.001f, bt.y, bt.z);

    auto kept = [&](const Point3& p) { return std::fabs(p.x - g.x) > 0.001f && (keepSecond ? p.x > g.x : p.x < g.x); };
    std::vector<Point3> bottomKept, topKept;
    for (int k = 1; k < eb; ++k) {
        if (kept(Knot(k))) bottomKept.push_back(Knot(k));
    }
    for (int k = et + 1; k < last; ++k) {
        if (kept(Knot(k))) topKept.push_back(Knot(k));
    }

    std::vector<Point3> next;
    if (keepSecond) {
        next.push_back(g);
        if (splitBottom) next.push_back(bottomSplit);
        next.insert(next.end(), bottomKept.begin(), bottomKept.end());
        next.push_back(ke);
        endBottomKnot = static_cast<int>(next.size()) - 1;
        next.push_back(Knot(et));
        next.insert(next.end(), topKept.begin(), topKept.end());
        if (splitTop) next.push_back(topSplit);
        next.push_back(i);
    } else {
        next.push_back(k0);
        next.insert(next.end(), bottomKept.begin(), bottomKept.end());
        if (splitBottom) next.push_back(bottomSplit);
        next.push_back(g);
        endBottomKnot = static_cast<int>(next.size()) - 1;
        next.push_back(i);
        if (splitTop) next.push_back(topSplit);
        next.insert(next.end(), topKept.begin(), topKept.end());
        next.push_back(Knot(last));
    }
    setKnotPoints(next);
    // The gable and step knots of the old outline may be gone or renumbered.
    gableKnot = -1;
    stepKnots[0] = stepKnots[1] = stepKnots[2] = -1;
    RemoveRedundantKnots();
    knotSel.SetSize(KnotCount());
}

// Drops a knot whose x is within 0.001 of both neighbours. Corners must be skipped:
// DeleteProfileKnot refuses them, and stepping i back without a deletion would loop forever.
void WallProfile::RemoveRedundantKnots() {
    if (KnotCount() == 4 || KnotCount() <= 2) return;
    for (int i = 1; i < KnotCount() - 1; ++i) {
        if (i == endBottomKnot || i == EndTopKnot()) continue;
        if (std::fabs(Knot(i).x - Knot(i - 1).x) < 0.001f && std::fabs(Knot(i).x - Knot(i + 1).x) < 0.001f) {
            DeleteProfileKnot(i);
            --i;
        }
    }
}

// The offset is absolute: going from 0.5 to 0.2 lowers every knot, the top included, by 0.3.
void WallProfile::SetProfileBottomOffset(float offset) {
    const float change = offset - bottomOffset;
    for (int i = 0; i < KnotCount(); ++i) setKnot(i, Knot(i) + Point3(0.0f, change, 0.0f));
    bottomOffset = offset;
}
