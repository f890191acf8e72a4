/*
 * Cuts a convex polygon down to the part the view shows and slices that part into trapezoids with
 * level tops and bottoms. Outcodes settle the polygons that lie wholly outside or inside; the
 * others are cut at the near plane, divided by depth, tested for facing the viewer and cut at the
 * four screen borders. The near cut has to come before the division, which needs a positive depth.
 * The count is written only when a polygon reaches the final slicing, so callers must set it to 0
 * beforehand.
 */
#include "warp/FrustumClipper.h"

#include <cmath>

namespace warp {

namespace {

constexpr double NearPlane = 0.001;
constexpr double Tiny = 1e-24;

// A stage buffer: a convex polygon gains at most one vertex per plane, so each stage has room for
// one more than the one before; a polygon that would overflow it is not convex and is refused.
template <int Capacity>
struct Polygon {
    ClipVertex v[Capacity];
    int n = 0;
    bool Add(const ClipVertex& p) {
        if (n == Capacity) {
            return false;
        }
        v[n++] = p;
        return true;
    }
};

// One bit per plane; a point is in view when |x| < z, |y| < z and z > NearPlane. A point exactly
// on a plane counts as outside, and the negated comparisons put a NaN depth outside as well.
int Outcode(const ClipVertex& p) {
    int code = 0;
    if (p.x <= -p.z) code |= 1;
    if (!(p.z > p.x)) code |= 2;
    if (p.y >= p.z) code |= 4;
    if (-p.y >= p.z) code |= 8;
    if (!(p.z > NearPlane)) code |= 16;
    return code;
}

// Depth, s and t stay undivided, so along a projected edge they no longer change in proportion to
// x and y; CutEdge allows for that.
ClipVertex Projected(const ClipVertex& p) {
    return {p.x / p.z, p.y / p.z, p.z, p.s, p.t};
}

// Positive when the corners run clockwise on a screen whose y grows downwards: (-1,-1), (1,-1),
// (1,1) gives 4. Three corners are enough for a convex polygon; if they lie in one line the result
// is 0 and the polygon is refused.
bool FacesViewer(const ClipVertex* p, int n) {
    if (n < 3) {
        return false;
    }
    return (p[2].x - p[1].x) * (p[0].y - p[1].y) - (p[2].y - p[1].y) * (p[0].x - p[1].x) > 0;
}

template <int In, int Out>
bool ClipNear(const Polygon<In>& in, Polygon<Out>& out) {
    for (int i = 0; i < in.n; ++i) {
        const ClipVertex& a = in.v[i];
        const ClipVertex& b = in.v[(i + 1) % in.n];
        const bool aIn = a.z > NearPlane, bIn = b.z > NearPlane;
        if (aIn && !out.Add(a)) {
            return false;
        }
        if (aIn != bIn) {
            // Linear interpolation is exact here because nothing has been divided by depth yet.
            // From z = 2 to z = -2, u is 0.49975 and the cut lands on z = 0.001.
            const double u = (NearPlane - a.z) / (b.z - a.z);
            const ClipVertex cross{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z),
                                   a.s + u * (b.s - a.s), a.t + u * (b.t - a.t)};
            if (!out.Add(cross)) {
                return false;
            }
        }
    }
    return true;
}

// One side plane in screen space. inside tells a vertex's side; cut gives (f, g) for an edge.
template <int In, int Out, class Inside, class Cut>
bool ClipSide(const Polygon<In>& in, Polygon<Out>& out, Inside inside, Cut cut) {
    for (int i = 0; i < in.n; ++i) {
        const ClipVertex& a = in.v[i];
        const ClipVertex& b = in.v[(i + 1) % in.n];
        const bool aIn = inside(a);
        if (aIn && !out.Add(a)) {
            return false;
        }
        // A vertex exactly on the border counts as outside but comes back as the cut point of each
        // edge that joins it to an inside neighbour, so it may appear twice in a row.
        if (aIn != inside(b)) {
            double f = 0, g = 0;
            cut(a, b, f, g);
            if (!out.Add(CutEdge(a, b, f, g))) {
                return false;
            }
        }
    }
    return true;
}

double Screen(double v) { return (v + 1.0) * 0.5; }

// Walks from the topmost vertex down both sides at once, backwards through the array on the left
// and forwards on the right, which relies on the clockwise order. Each step goes to the higher of
// the two next vertices and cuts the opposite edge at that height, so left and right stay level.
// The full square from (-1,-1) to (1,1) gives a trapezoid of no height at y = 0, then one from 0
// to 1.
void Decompose(SpanTrapezoid* trapezoids, int32_t& count, const ClipVertex* p, int n) {
    count = 0;
    if (n < 1) {
        return;
    }
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
    }
    if (top == bottom) {
        return;
    }
    int li = top, ri = top;
    ClipVertex left = p[top], right = p[top];
    while (li != bottom && ri != bottom && count < MaxSpanTrapezoids) {
        const int nl = (li + n - 1) % n, nr = (ri + 1) % n;
        ClipVertex newLeft = left, newRight = right;
        bool emit = true;
        if (p[nl].y > p[nr].y) {
            ri = nr;
            newRight = p[nr];
            const double g = p[nl].y - left.y;
            // The opposite edge is level, so there is no height to divide by; the walk moves on
            // without a trapezoid.
            if (g > -Tiny && g < Tiny) {
                emit = false;
            } else {
                newLeft = CutEdge(left, p[nl], p[nr].y - right.y, g);
            }
        } else {
            li = nl;
            newLeft = p[nl];
            const double g = p[nr].y - right.y;
            if (g > -Tiny && g < Tiny) {
                emit = false;
            } else {
                newRight = CutEdge(right, p[nr], p[nl].y - left.y, g);
            }
        }
        if (emit) {
            trapezoids[count++] = {Screen(left.x),     left.s,         left.t,         Screen(right.x),
                                   right.s,            right.t,        Screen(left.y), Screen(newLeft.x),
                                   newLeft.s,          newLeft.t,      Screen(newRight.x), newRight.s,
                                   newRight.t,         Screen(newLeft.y)};
        }
        left = newLeft;
        right = newRight;
    }
}

}  // namespace

// Finds the point at fraction f / g of a projected edge. Callers must pass a nonzero g; an f near
// 0 returns p0 itself, which also avoids dividing by p0.z * f.
ClipVertex CutEdge(const ClipVertex& p0, const ClipVertex& p1, double f, double g) {
    if (f > -Tiny && f < Tiny) {
        return p0;
    }
    const double w = f / g;
    // Turns the screen fraction into the fraction in space. With f = 1, g = 2 and depths 1 and 3,
    // w is 0.5 but a is 0.25, so the depth is 1.5, the value whose reciprocal lies halfway between
    // 1 and 1/3.
    const double a = 1.0 / ((g - f) * p1.z / (p0.z * f) + 1.0);
    return {p0.x + w * (p1.x - p0.x), p0.y + w * (p1.y - p0.y), p0.z + a * (p1.z - p0.z),
            p0.s + a * (p1.s - p0.s), p0.t + a * (p1.t - p0.t)};
}

void ClipPolygonToFrustum(SpanTrapezoid* trapezoids, int32_t& count, const ClipVertex* vertices,
                          int32_t vertexCount) {
    if (vertexCount < 1 || vertexCount > MaxClipVertices) {
        return;
    }
    int all = ~0, any = 0;
    for (int32_t i = 0; i < vertexCount; ++i) {
        const int code = Outcode(vertices[i]);
        all &= code;
        any |= code;
    }
    // A bit left in every code means that all vertices lie beyond the same plane, so nothing can
    // be seen.
    if (all != 0) {
        return;
    }
    if (any == 0) {
        Polygon<MaxClipVertices> inside;
        for (int32_t i = 0; i < vertexCount; ++i) {
            inside.Add(Projected(vertices[i]));
        }
        if (FacesViewer(inside.v, inside.n)) {
            Decompose(trapezoids, count, inside.v, inside.n);
        }
        return;
    }
    Polygon<MaxClipVertices> input;
    for (int32_t i = 0; i < vertexCount; ++i) {
        input.Add(vertices[i]);
    }
    Polygon<17> nearClipped;
    if (!ClipNear(input, nearClipped)) {
        return;
    }
    for (int i = 0; i < nearClipped.n; ++i) {
        nearClipped.v[i] = Projected(nearClipped.v[i]);
    }
    if (!FacesViewer(nearClipped.v, nearClipped.n)) {
        return;
    }
    // An empty result passes through the remaining stages and ends as a count of 0; an overflowing
    // stage gives up the whole polygon.
    Polygon<18> below;
    Polygon<19> right;
    Polygon<20> left;
    Polygon<21> clipped;
    if (!ClipSide(nearClipped, below, [](const ClipVertex& p) { return p.y < 1; },
                  [](const ClipVertex& a, const ClipVertex& b, double& f, double& g) {
                      // f runs from a to the border and g from a to b: y from 0.5 to 1.5 gives 0.5
                      // and 1, a cut halfway.
                      f = 1 - a.y;
                      g = b.y - a.y;
                  }) ||
        !ClipSide(below, right, [](const ClipVertex& p) { return p.x > -1; },
                  [](const ClipVertex& a, const ClipVertex& b, double& f, double& g) {
                      f = -a.x - 1;
                      g = b.x - a.x;
                  }) ||
        !ClipSide(right, left, [](const ClipVertex& p) { return p.x < 1; },
                  [](const ClipVertex& a, const ClipVertex& b, double& f, double& g) {
                      f = 1 - a.x;
                      g = b.x - a.x;
                  }) ||
        !ClipSide(left, clipped, [](const ClipVertex& p) { return p.y > -1; },
                  [](const ClipVertex& a, const ClipVertex& b, double& f, double& g) {
                      f = -a.y - 1;
                      g = b.y - a.y;
                  })) {
        return;
    }
    Decompose(trapezoids, count, clipped.v, clipped.n);
}

}  // namespace warp
