// The L-type stair's mesh build, its landing and handrail generators and its rail line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interface.h"
#include "lineargen.h"
#include "ltypestair.h"
#include "makex.h"
#include "ringtube.h"
#include "stairparts.h"
#include "twoflights.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;
constexpr float DegToRad = 0.017453292f;

const int landingMtl[] = {6, 6, 6, 6, 6, 6, 6};
const int railingMtl[] = {4, 4, 4};
}  // namespace

// Expects n of at least 4: with 3 risers the last test would leave the first flight only one.
int LTypeLowerRisers(int n, float length, float length2) {
    // Creation stores a second leg of whole runs, which makes this quotient a whole number: 11 *
    // 100 / 157.14 is 7. Taking off 0.01 keeps a rounding error from lifting it to 8.
    int na = static_cast<int>(std::ceil((n - 1) * length / (length2 + length) - 0.01f));
    na = std::max(na, 2);
    if (n - na < 2) na = n - 2;
    return na;
}

// Follows the line over the step edges, raised by the rail height. The handrail mesh and the rail
// path both take their points from here, so the two coincide.
LTypeRailLine MakeLTypeRailLine(const LTypeRailCache& c, int side) {
    const float a = c.angle * DegToRad;
    const float x0 = side == 0 ? c.railOffset : c.width - c.railOffset;
    float q;
    // q is the rail's distance from the edge the stair turns about, which is x = width for a
    // positive angle and x = 0 otherwise. At 90 degrees, width 39 and rail offset 2, the left rail
    // has q = 37 and the right one 2, and e equals q.
    if (c.angle > 0)
        q = side == 0 ? c.width - c.railOffset : c.railOffset;
    else
        q = side == 0 ? c.railOffset : c.width - c.railOffset;
    const float e = q * std::fabs(std::tan(a / 2));
    const float h = c.riserHeight, N = c.run, H = c.railHeight;
    const int na = c.lowerRisers, nb = c.upperRisers;
    LTypeRailLine line;
    line.p[0] = Point3(x0, N, h + H);
    line.p[1] = Point3(x0, na * N, na * h + H);
    line.p[2] = Point3(x0, na * N + e, na * h + H);
    // Carried backwards, the second flight's slope reaches landing height one run before its first
    // step edge, hence the minus N.
    line.c = c.upperOffset - N + e;
    const float sa = std::sin(a), ca = std::cos(a);
    // With a negative c the rail goes straight up at the corner until it meets the slope. For c =
    // -10, a riser of 6 and a run of 12 it climbs 5.
    if (line.c >= 0)
        line.p[3] = Point3(x0 + line.c * sa, na * N + e + line.c * ca, na * h + H);
    else
        line.p[3] = Point3(x0, na * N + e, na * h + H - line.c * h / N);
    line.p[4] = Point3(x0 + (line.c + nb * N) * sa, na * N + e + (line.c + nb * N) * ca, (na + nb) * h + H);
    return line;
}

// Works in two modes: with countOnly it reports its sizes and leaves the mesh alone, otherwise it
// writes at the positions in at. Both must derive the same corner count from the offset. The angle
// is in radians.
int BuildLTypeLanding(const PartStart& at, float y0, float top, float thickness, float width, float angle, float offset,
                      const int* mtl, int mapping, PartCounts* out, int countOnly) {
    const float a = std::fabs(angle);
    const float o = offset > 0 ? offset : 0.0f;
    // Without an offset the fifth corner would coincide with the first, so the outline drops to
    // four. A negative offset counts as none.
    const int corners = o > 0 ? 5 : 4;
    if (countOnly) {
        // Two vertices per corner; two cap and four side texture vertices per corner; two caps of
        // corners - 2 triangles plus two triangles per side. Five corners give 10, 30 and 16.
        if (out) *out = {2 * corners, 6 * corners, 4 * corners - 4};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const float t2 = std::tan(a / 2), sa = std::sin(a), ca = std::cos(a);
    const float W = width;
    // Outlined for a turn towards +x, with corner 0 as the pivot. At 90 degrees, width 39, y0 100
    // and offset 5 the corners are (39,100), (0,100), (0,139), (44,139) and (44,100). A negative
    // angle mirrors x, which is why the winding is then flipped.
    Point3 c[5] = {Point3(W, y0, 0), Point3(0, y0, 0), Point3(0, y0 + W * t2, 0),
                   Point3(W * (1 - ca) + o * sa, y0 + W * t2 + (W * t2 + o) * ca, 0),
                   Point3(W + o * sa, y0 + o * ca, 0)};
    const int flip = angle < 0;
    for (int i = 0; i < corners; ++i) {
        if (flip) c[i].x = W - c[i].x;
        mesh.verts[at.vert + 2 * i] = Point3(c[i].x, c[i].y, top);
        mesh.verts[at.vert + 2 * i + 1] = Point3(c[i].x, c[i].y, top - thickness);
    }
    auto T = [&](int i) { return at.vert + 2 * i; };
    auto B = [&](int i) { return at.vert + 2 * i + 1; };
    Face* f = &mesh.faces[at.face];
    TVFace* tf = mapping ? &mesh.tvFace[at.face] : nullptr;
    const int tv = at.tvert;
    auto texOf = [&](int v) { return tv + (v - at.vert); };
    // The texture triple takes the same flip as the face, so each texture corner stays with its
    // vertex.
    auto tri = [&](int p, int q, int r, int edges, int role) {
        MakeTriangle(at.totalVerts, f, p, q, r, 0, flip, edges, RoleMaterial(mtl, role));
        if (tf) {
            const IndexTriple t(texOf(p), texOf(q), texOf(r), flip);
            *tf++ = TVFace(t.i, t.j, t.k);
        }
        ++f;
    };
    if (corners == 5) {
        // The outline runs clockwise seen from above, so the top takes it in reverse to face up
        // and the bottom takes it as it is. The masks keep the two inner diagonals of the fan
        // hidden.
        tri(T(0), T(4), T(3), 3, 0);
        tri(T(0), T(3), T(2), 0, 0);
        tri(T(0), T(2), T(1), 6, 0);
        tri(B(0), B(1), B(2), 3, 1);
        tri(B(0), B(2), B(3), 0, 1);
        tri(B(0), B(3), B(4), 6, 1);
    } else {
        MakeEdgeQuad(at.totalVerts, f, T(3), T(2), T(1), T(0), 0, flip, 15, RoleMaterial(mtl, 0));
        MakeEdgeQuad(at.totalVerts, f + 2, B(0), B(1), B(2), B(3), 0, flip, 15, RoleMaterial(mtl, 1));
        if (tf) {
            MakeTexQuad(tf, texOf(T(3)), texOf(T(2)), texOf(T(1)), texOf(T(0)), flip);
            MakeTexQuad(tf + 2, texOf(B(0)), texOf(B(1)), texOf(B(2)), texOf(B(3)), flip);
            tf += 4;
        }
        f += 4;
    }
    // Side i runs from corner i to the next: the first flight's edge, the two outer sides, the
    // second flight's edge, and the strip along the offset, which exists only with five corners.
    const int sideRoles[5] = {4, 2, 2, 5, 3};
    const int sideTex = tv + 2 * corners;
    for (int i = 0; i < corners; ++i, f += 2) {
        const int next = (i + 1) % corners;
        // Each side has its own smoothing group, apart from group 0 of the caps, so the edges of
        // the slab stay sharp.
        MakeEdgeQuad(at.totalVerts, f, T(i), T(next), B(next), B(i), i + 1, flip, 15, RoleMaterial(mtl, sideRoles[i]));
        if (tf) {
            const int s = sideTex + 4 * i;
            MakeTexQuad(tf, s, s + 1, s + 2, s + 3, flip);
            tf += 2;
        }
    }
    if (mapping) {
        // Texture units are stair widths; a zero or negative width falls back to a scale of 1.
        const float k = W > 0 ? 1.0f / W : 1.0f;
        for (int i = 0; i < corners; ++i) {
            mesh.tVerts[tv + 2 * i] = UVVert(c[i].x * k, (c[i].y - y0) * k, 0.0f);
            mesh.tVerts[tv + 2 * i + 1] = UVVert(-c[i].x * k, (c[i].y - y0) * k, 0.0f);
        }
        for (int i = 0; i < corners; ++i) {
            const Point3 d = c[(i + 1) % corners] - c[i];
            const float L = static_cast<float>(std::hypot(double(d.x), double(d.y)) * k), Th = thickness * k;
            const int s = sideTex + 4 * i;
            mesh.tVerts[s] = UVVert(L, Th, 0.0f);
            mesh.tVerts[s + 1] = UVVert(0.0f, Th, 0.0f);
            mesh.tVerts[s + 2] = UVVert(0.0f, 0.0f, 0.0f);
            mesh.tVerts[s + 3] = UVVert(L, 0.0f, 0.0f);
        }
    }
    return 1;
}

int BuildLTypeRailings(const PartStart& at, const LTypeRailCache& c, int left, int right, float radius, int sides,
                       const int* mtl, int mapping, PartCounts* out, int countOnly) {
    if (countOnly) {
        if (out) *out = RailPairCounts(left, right, 5, sides);
        return 1;
    }
    const std::vector<Point3> section = RingTubeSection(radius, sides);
    const float a = c.angle * DegToRad;
    int v0 = at.vert, f0 = at.face, t0 = at.tvert;
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? left : right)) continue;
        const LTypeRailLine line = MakeLTypeRailLine(c, side);
        const Point3* P = line.p;
        const float s = std::atan2(P[1].z - P[0].z, P[1].y - P[0].y);
        const float u = std::atan2(P[4].z - P[3].z, std::hypot(P[4].x - P[3].x, P[4].y - P[3].y));
        Matrix3 ring[5];
        FlightRailRings(ring, s);
        // Here the rail turns on the level and then tilts upwards. Each ring at a bend stands
        // halfway between its two directions and is stretched, so the tube keeps its thickness
        // through the bend.
        if (line.c >= 0) {
            ring[2].Scale(Point3(MitreStretch(a / 2), 1, 1));
            ring[2].RotateZ(-a / 2);
            ring[3].Scale(Point3(1, 1, MitreStretch(u / 2)));
            ring[3].RotateX(u / 2);
            ring[3].RotateZ(-a);
            ring[4].RotateX(u);
            ring[4].RotateZ(-a);
        } else {
            // Here the rail bends from level to vertical and then back to the slope. The first
            // bend is halved at 45 degrees, with a stretch of the square root of 2. For a slope of
            // 30 degrees the second ring tilts 60.
            ring[2].Scale(Point3(1, 1, std::sqrt(2.0f)));
            ring[2].RotateX(Pi / 4);
            // The tube is vertical between these rings, so the later turn by -a would twist it
            // about its own axis. Turning the section by a beforehand cancels that and keeps its
            // points in line with the ring below.
            ring[3].RotateY(a);
            ring[3].Scale(Point3(1, 1, MitreStretch(Pi / 4 - u / 2)));
            ring[3].RotateX(Pi / 4 + u / 2);
            ring[3].RotateZ(-a);
            ring[4].RotateY(a);
            ring[4].RotateX(u);
            ring[4].RotateZ(-a);
        }
        FillRingTube(at, section, P, ring, 5, radius, mtl, mapping, v0, f0, t0);
    }
    return 1;
}

void LTypeStair::BuildMesh(TimeValue t) {
    mesh.FreeAll();
    partTable.clear();
    // Starts as valid for all time and is handed to ReadTwoFlights along with the values it reads.
    ivalid = ForeverInterval;
    const TwoFlightValues v =
        ReadTwoFlights(pblock, t, ivalid, indices, RollupSpecs(), RollupCount,
                       {LT_LENGTH,
                        LT_LENGTH2,
                        LT_UPPEROFFSET,
                        {LT_CARRIAGECOUNT_X, LT_CARRIAGEINTOFFS_X, LT_CARRIAGEEXTOFFS_X, LT_CARRIAGELOCKOFFS}},
                       state.creationPhase, LTypeLowerRisers);
    const float angle = v.fv[LT_ANGLE];
    // The non-finite test has to come first, because clamp would pass a NaN through. An angle of
    // 120 becomes 90.
    const float A = std::isfinite(angle) ? std::clamp(angle, -90.0f, 90.0f) : 0.0f;
    const float W = v.width, O = v.upperOffset, N = v.run, h = v.riserHeight;
    const int na = v.lowerCount;
    // Must be filled before the parts are built: the handrail generator reads its line from here,
    // as does BuildRailPath later on.
    railCache = {1, na, v.upperCount, h, N, W, O, A, v.railingOffs, v.railingHeight};

    const std::vector<TwoFlightPart> parts = TwoFlightParts(v, false);
    // An empty part list stands for an unknown step type, and a plain box takes the stair's place.
    if (parts.empty()) {
        BuildUnknownStepTypeBox(mesh, partTable, Point3(0, 0, 0), Point3(W, v.length, v.totalHeight));
    } else {
        auto generate = [&](TwoFlightPart part, const PartStart& at, PartCounts* out, int countOnly) {
            if (part == Railings)
                return BuildLTypeRailings(at, railCache, v.leftRail, v.rightRail, v.railingRadius, v.railingSegments,
                                          railingMtl, v.mapping, out, countOnly);
            if (part == Landing)
                return BuildLTypeLanding(at, na * N, na * h, v.landingThickness, W, A * DegToRad, O, landingMtl,
                                         v.mapping, out, countOnly);
            return BuildFlightPart(part, v, at, out, countOnly);
        };
        BuildStairParts(mesh, partTable, parts, v.mapping, generate);
        // The second flight, built at the origin, turns about the landing's pivot corner.
        Matrix3 M;
        const float pivotX = A > 0 ? W : 0.0f;
        // Brings the pivot to the origin, with the first step edge, at y = N, lying O beyond it;
        // then the flight is turned and lifted to the landing. With width 39, angle 90, length 100
        // and O = 0, the edge point (39, N, h) ends at (39, 100, na * h + h).
        M.Translate(Point3(-pivotX, O - N, 0));
        M.RotateZ(-A * DegToRad);
        M.Translate(Point3(pivotX, v.length, na * h));
        PlaceUpperFlight(mesh, UpperFlightStart(parts, partTable), M, v.stepType);
    }
    // Comes after the cache and the mesh are complete, and before dependents are told of the
    // change.
    MakePendingRailPaths(t);
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

void LTypeStair::BuildRailPath(TimeValue, BezierShape& shape, int side) {
    LTypeRailCache c = railCache;
    // Before the first mesh build there are no values to follow, so a sample stair of 3 + 3 risers
    // is used. Only the local copy gets it, and the cache stays marked as not valid.
    if (!c.valid) c = {1, 3, 3, 6.0f, 12.0f, 39.0f, 0.0f, 45.0f, 2.0f, 42.0f};
    const LTypeRailLine line = MakeLTypeRailLine(c, side);
    shape.NewShape();
    Spline3D* spline = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    for (const Point3& p : line.p) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p, -1, -1));
    spline->ComputeBezPoints();
}
