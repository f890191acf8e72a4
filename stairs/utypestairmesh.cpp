// The U-type stair's mesh build, its landing and handrail generators and its rail line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interface.h"
#include "lineargen.h"
#include "makex.h"
#include "ringtube.h"
#include "stairparts.h"
#include "twoflights.h"
#include "utypestair.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;

const int landingMtl[] = {0, 2, 2, 2, 1, 2};
const int railingMtl[] = {4, 4, 4};
}  // namespace

// Shares n risers in proportion to the two lengths, rounded: 12 risers over 100 and 50 give 8
// below; over 190 and 10 they give 11, cut to 10 to leave 2 above. The upper flight's minimum is
// applied last, so 3 risers leave only 1 below. The sum of the lengths must not be zero.
int UTypeLowerRisers(int n, float length, float length2) {
    int na = std::max(static_cast<int>(std::floor(n * length / (length + length2) + 0.5f)), 2);
    if (n - na < 2) na = n - 2;
    return na;
}

// Gives the rail's six points in the finished stair's coordinates: up the first flight (0 to 1),
// over the landing (1 to 3) and back along -y up the second flight (4 to 5). The outer rail, left
// on a right-hand stair and right on a left-hand one, goes round the landing's far edge; the inner
// one crosses just past its near edge. The mesh and the rail path both use it, so they agree.
UTypeRailLine MakeUTypeRailLine(const UTypeRailCache& c, int side) {
    const float W = c.width, O = c.upperOffset, r = c.railOffset, N = c.run, h = c.riserHeight, H = c.railHeight;
    const int na = c.lowerRisers, nb = c.upperRisers;
    const bool outer = (side == 0) == (c.direction == 1);
    float x1, x2, yL;
    if (outer) {
        x1 = c.direction == 1 ? r : 2 * W + O - r;
        x2 = c.direction == 1 ? 2 * W + O - r : r;
        yL = na * N + W - r;
    } else {
        x1 = c.direction == 1 ? W - r : W + O + r;
        x2 = c.direction == 1 ? W + O + r : W - r;
        yL = na * N + r;
    }
    UTypeRailLine line;
    // How far the crossing lies beyond the point where the second rail starts to climb. With width
    // 39, rail offset 2, run 12 and rise 6, the outer rail has c = 25 and stays level up to point
    // 4; the inner one has c = -10, so point 4 stands straight above point 3, 10 * 6 / 12 = 5
    // higher and already on the slope.
    line.c = yL - (na + 1) * N;
    const float landing = na * h + H;
    line.p[0] = Point3(x1, N, h + H);
    line.p[1] = Point3(x1, na * N, landing);
    line.p[2] = Point3(x1, yL, landing);
    line.p[3] = Point3(x2, yL, landing);
    line.p[4] = line.c >= 0 ? Point3(x2, (na + 1) * N, landing) : Point3(x2, yL, landing - line.c * h / N);
    line.p[5] = Point3(x2, (na + 1 - nb) * N, (na + nb) * h + H);
    return line;
}

int BuildUTypeLanding(const PartStart& at, float y0, float top, float x0, float depth, float thickness, float length,
                      const int* mtl, int mapping, PartCounts* out, int countOnly) {
    if (countOnly) {
        if (out) *out = {8, 12, 12};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int v = at.vert;
    // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the top; the sides table relies on
    // this numbering.
    for (int i = 0; i < 8; ++i)
        mesh.verts[v + i] =
            Point3((i & 1) ? x0 + length : x0, (i & 2) ? y0 + depth : y0, (i & 4) ? top : top - thickness);
    const int sides[6][4] = {{4, 5, 7, 6}, {1, 0, 2, 3}, {2, 0, 4, 6}, {1, 3, 7, 5}, {0, 1, 5, 4}, {3, 2, 6, 7}};
    const int smooth[6] = {0, 0, 1, 1, 2, 2};
    for (int s = 0; s < 6; ++s) {
        MakeEdgeQuad(at.totalVerts, &mesh.faces[at.face + 2 * s], v + sides[s][0], v + sides[s][1], v + sides[s][2],
                     v + sides[s][3], smooth[s], 0, 15, RoleMaterial(mtl, s));
        if (mapping) {
            // Opposite sides are equal in size and share four texture vertices, so three sets make
            // up the 12 counted above.
            const int t = at.tvert + 4 * (s / 2);
            MakeTexQuad(&mesh.tvFace[at.face + 2 * s], t, t + 1, t + 2, t + 3, 0);
        }
    }
    if (mapping) {
        // Dividing by the depth keeps the texture's proportions: a landing 78 long and 39 deep
        // runs to 2 along its length.
        const float f = depth > 0 ? 1.0f / depth : 1.0f;
        const UVVert uv[12] = {{1, 0, 0},
                               {1, length * f, 0},
                               {0, length * f, 0},
                               {0, 0, 0},
                               {0, 0, 0},
                               {1, 0, 0},
                               {1, thickness * f, 0},
                               {0, thickness * f, 0},
                               {0, 0, 0},
                               {length * f, 0, 0},
                               {length * f, thickness * f, 0},
                               {0, thickness * f, 0}};
        for (int i = 0; i < 12; ++i) mesh.tVerts[at.tvert + i] = uv[i];
    }
    return 1;
}

int BuildUTypeRailings(const PartStart& at, const UTypeRailCache& c, int left, int right, float radius, int sides,
                       const int* mtl, int mapping, PartCounts* out, int countOnly) {
    if (countOnly) {
        if (out) *out = RailPairCounts(left, right, 6, sides);
        return 1;
    }
    const std::vector<Point3> section = RingTubeSection(radius, sides);
    const float s = c.direction == 1 ? -1.0f : 1.0f;
    int v0 = at.vert, f0 = at.face, t0 = at.tvert;
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? left : right)) continue;
        const UTypeRailLine line = MakeUTypeRailLine(c, side);
        Point3 P[6];
        for (int j = 0; j < 6; ++j) {
            P[j] = line.p[j];
            // The whole first part of the mesh moves across by W + O for a left-hand stair.
            if (c.direction == 0) P[j].x -= c.width + c.upperOffset;
        }
        const float a = std::atan2(P[1].z - P[0].z, P[1].y - P[0].y);
        const float b = std::atan2(P[5].z - P[4].z, std::hypot(P[5].x - P[4].x, P[5].y - P[4].y));
        Matrix3 ring[6];
        FlightRailRings(ring, a);
        // At a square corner the ring lies on the diagonal, where the section has to be sqrt(2)
        // times as wide to keep the tube's thickness.
        ring[2].Scale(Point3(std::sqrt(2.0f), 1, 1));
        ring[2].RotateZ(s * Pi / 4);
        if (line.c >= 0) {
            ring[3].Scale(Point3(std::sqrt(2.0f), 1, 1));
            ring[3].RotateZ(s * 3 * Pi / 4);
            ring[4].Scale(Point3(1, 1, MitreStretch(b / 2)));
            ring[4].RotateX(b / 2);
            ring[4].RotateZ(Pi);
            ring[5].RotateX(b);
            ring[5].RotateZ(Pi);
        } else {
            // Points 3 and 4 are joined by a vertical piece here, so ring 3 bends from level to
            // upright and ring 4 from upright to the slope b. Ring 4 takes half its bend as the
            // mitre: for rise 6 over run 12, b is about 26.6 degrees, the half bend 31.7 and the
            // tilt 58.3.
            ring[3].Scale(Point3(1, 1, std::sqrt(2.0f)));
            ring[3].RotateX(Pi / 4);
            ring[3].RotateZ(s * Pi / 2);
            // This quarter turn about the section's own axis lines its points up with those of
            // ring 3; without it the tube would twist between the two.
            ring[4].RotateY(-s * Pi / 2);
            ring[4].Scale(Point3(1, 1, MitreStretch(Pi / 4 - b / 2)));
            ring[4].RotateX(Pi / 4 + b / 2);
            ring[4].RotateZ(Pi);
            ring[5].RotateY(-s * Pi / 2);
            ring[5].RotateX(b);
            ring[5].RotateZ(Pi);
        }
        FillRingTube(at, section, P, ring, 6, radius, mtl, mapping, v0, f0, t0);
    }
    return 1;
}

void UTypeStair::BuildMesh(TimeValue t) {
    mesh.FreeAll();
    partTable.clear();
    ivalid = ForeverInterval;
    const TwoFlightValues v =
        ReadTwoFlights(pblock, t, ivalid, indices, RollupSpecs(), RollupCount,
                       {UT_LENGTH,
                        UT_LENGTH2,
                        UT_UPPEROFFSET,
                        {UT_CARRIAGECOUNT_X, UT_CARRIAGEINTOFFS_X, UT_CARRIAGEEXTOFFS_X, UT_CARRIAGELOCKOFFS}},
                       state.creationPhase, UTypeLowerRisers);
    const int direction = v.iv[UT_DIRECTION] != 0 ? 1 : 0;
    const float W = v.width, L = v.length, O = v.upperOffset, N = v.run, h = v.riserHeight;
    const int na = v.lowerCount;
    // With no offset the footprint is left alone, so a rebuild keeps the total width set by the
    // creation clicks, or the -1 with which the width spinner marks that there is none to keep.
    if (O > 0) footprint = {O + 2 * W, W + L, W + v.length2};
    // Must be filled before the parts are built and the pending rail paths are made, since both
    // take the rail line from it.
    railCache = {1, na, v.upperCount, direction, h, N, W, O, v.railingOffs, v.railingHeight};

    const std::vector<TwoFlightPart> parts = TwoFlightParts(v, true);
    if (parts.empty()) {
        BuildUnknownStepTypeBox(mesh, partTable, Point3(0, 0, 0), Point3(W, L, v.totalHeight));
    } else {
        const float x0 = direction == 1 ? 0.0f : -(W + O);
        auto generate = [&](TwoFlightPart part, const PartStart& at, PartCounts* out, int countOnly) {
            if (part == Railings)
                return BuildUTypeRailings(at, railCache, v.leftRail, v.rightRail, v.railingRadius, v.railingSegments,
                                          railingMtl, v.mapping, out, countOnly);
            if (part == Landing)
                return BuildUTypeLanding(at, na * N, na * h, x0, W, v.landingThickness, 2 * W + O, landingMtl,
                                         v.mapping, out, countOnly);
            return BuildFlightPart(part, v, at, out, countOnly);
        };
        BuildStairParts(mesh, partTable, parts, v.mapping, generate);
        const int upperStart = UpperFlightStart(parts, partTable);
        // The second flight, built at the origin, turns back along -y beside the first.
        Matrix3 M;
        M.RotateZ(Pi);
        if (direction == 1) {
            M.Translate(Point3(2 * W + O, N + L, na * h));
        } else {
            // Everything before upperStart was built with the first flight at x = 0, so it moves
            // right to leave 0 to W for the second flight. BuildUTypeRailings and the landing's x0
            // allow for this move beforehand.
            for (int i = 0; i < upperStart; ++i) mesh.verts[i].x += W + O;
            M.Translate(Point3(W, N + L, na * h));
        }
        PlaceUpperFlight(mesh, upperStart, M, v.stepType);
    }
    MakePendingRailPaths(t);
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

void UTypeStair::BuildRailPath(TimeValue, BezierShape& shape, int side) {
    UTypeRailCache c = railCache;
    // Until BuildMesh has filled the cache, the path follows a fixed stair of 3 + 3 risers, each 6
    // high and 12 deep.
    if (!c.valid) c = {1, 3, 3, 1, 6.0f, 12.0f, 39.0f, 0.0f, 2.0f, 42.0f};
    const UTypeRailLine line = MakeUTypeRailLine(c, side);
    shape.NewShape();
    Spline3D* spline = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    for (const Point3& p : line.p) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p, -1, -1));
    spline->ComputeBezPoints();
}
