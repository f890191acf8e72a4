// The spiral stair's mesh build and helical rail path.
#include <algorithm>
#include <cmath>

#include "interface.h"
#include "spiralgen.h"
#include "spiralstair.h"
#include "stairparts.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;

// Each table goes to the builder of its part. Carriages, railings, pole and stringers use one
// number throughout; open treads and solid bodies share 0, 1 and 2.
const int openStepMtl[] = {0, 2, 2, 2, 1, 2};
const int solidMtl[] = {0, 2, 2, 2, 1, 2, 2};
const int carriageMtl[] = {5, 5, 5, 5, 5, 5, 5};
const int railingMtl[] = {4, 4, 4};
const int poleMtl[] = {3, 3, 3};
const int stringerMtl[] = {6, 6, 6, 6, 6, 6, 6};

// Lower limit that also catches a value that is not a number (a damaged scene).
float AtLeast(float v, float low) {
    return v >= low ? v : low;
}
// A value that is not a number fails the comparison and comes back as the upper limit.
float AtMost(float v, float high) {
    return v <= high ? v : high;
}
// Used for offsets and heights that may be negative, where a lower limit of 0 would be wrong.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

enum Part { Treads, Carriages, Solid, Railings, Pole, Stringers };
}  // namespace

// Reads the whole block, brings the values into range, settles the ones that depend on each other,
// stores the rail cache, then lists the parts and has them generated. The order of the limits
// matters, since later ones use values already limited. The block itself is not changed; the
// corrections live in locals.
void SpiralStair::BuildMesh(TimeValue t) {
    mesh.FreeAll();
    partTable.clear();
    ivalid = ForeverInterval;
    // Each parameter lands in the array of its own type and leaves 0 in the other, so reading an
    // index from the wrong array silently gives 0.
    int iv[SPIRAL_STAIR_PARAMS] = {};
    float fv[SPIRAL_STAIR_PARAMS] = {};
    for (int i = 0; i < SPIRAL_STAIR_PARAMS; ++i) {
        if (pblock->GetParameterType(i) == TYPE_INT)
            iv[i] = ReadInt(i, t);
        else
            fv[i] = ReadFloat(i, t);
    }
    float R = fv[SP_RADIUS], W = fv[SP_STEPWIDTH], H = fv[SP_TOTALHEIGHT], h = fv[SP_STEPHEIGHT];
    float revs = fv[SP_REVOLUTIONS], T = fv[SP_STEPTHICKNESS], depth = fv[SP_STEPDEPTH];
    float sw = fv[SP_STRINGERWIDTH], sd = fv[SP_STRINGERDEPTH], so = Finite(fv[SP_STRINGEROFFSET]);
    float ch = fv[SP_CARRIAGEHEIGHT], cw = fv[SP_CARRIAGEWIDTH], cs = fv[SP_CARRIAGESPACE];
    float ci = fv[SP_CARRIAGEINTOFFS], ce = fv[SP_CARRIAGEEXTOFFS];
    float pr = fv[SP_CENTERPOLERADIUS], ph = fv[SP_CENTERPOLEHEIGHT];
    float ro = fv[SP_RAILINGOFFS], rr = fv[SP_RAILINGRADIUS], rh = Finite(fv[SP_RAILINGHEIGHT]);
    int n = iv[SP_STEPCOUNT], segs = iv[SP_STEPSEGMENTS], count = iv[SP_CARRIAGECOUNT];
    int railSides = iv[SP_RAILINGSEGMENTS], poleSides = iv[SP_CENTERPOLESEGMENTS];
    const int stepType = iv[SP_STEPTYPE], clockwise = iv[SP_DIRECTION] != 0;
    int genCarriage = iv[SP_GENCARRIAGE], depthX = iv[SP_STEPDEPTH_X];
    const int mapping = iv[SP_GENMAPPING];
    // Taken before half the carriage width is added to ci, because the carriage builder gets the
    // offset as entered. With a radius of 40, a width of 39 and an offset of 3 it receives 40 - 39
    // + 3 = 4.
    const float firstInnerOffset = Finite(ci);

    if (state.creationPhase == 1) genCarriage = 0;
    // With this switch on, the carriage width is added to the spacing: 10 with a width of 3 is
    // passed on as 13.
    if (iv[SP_CARRIAGESPACE_X] == 1) cs += cw;
    ci += cw / 2;
    ce += cw / 2;
    // Only open treads may have their own depth; the solid types use an equal share of the total
    // turn.
    if (stepType == 1 || stepType == 2) depthX = 0;
    R = AtLeast(R, 0);
    W = AtLeast(W, 0);
    revs = AtLeast(revs, 0);
    T = AtLeast(T, 0);
    depth = AtLeast(depth, 0);
    sw = AtLeast(sw, 0);
    sd = AtLeast(sd, 0);
    ch = AtLeast(ch, 0);
    cw = AtLeast(cw, 0);
    cs = AtLeast(cs, 0);
    ci = AtLeast(ci, 0);
    ce = AtLeast(ce, 0);
    pr = AtLeast(pr, 0);
    ph = AtLeast(ph, 0);
    ro = AtLeast(ro, 0);
    rr = AtLeast(rr, 0);
    // Counts also have upper bounds, so that the part sizes cannot overflow; a tube needs at
    // least three sides for its counted faces.
    segs = std::clamp(segs, 1, MaxSpiralSegments);
    count = std::clamp(count, 1, MaxSpiralCarriages);
    railSides = std::clamp(railSides, 3, MaxSpiralRailingSides);
    poleSides = std::clamp(poleSides, 3, MaxCenterPoleSides);
    // Allows at least 0.01 of height per step, so 12 steps give no less than 0.12.
    H = AtLeast(H, std::min(n, MaxSpiralRisers) * 0.01f);
    h = AtLeast(h, 0.01f);
    // Stringers that are off must take no room, so this comes before the two limits below. The
    // stringer is cut to the radius first and the tread to what is left, which keeps R - W - sw
    // from going below 0: a radius of 40 with a stringer of 5 cuts a width of 39 to 35.
    if (!iv[SP_GENSTRINGERS]) sw = 0;
    sw = AtMost(sw, R);
    W = AtMost(W, R - sw);
    // Must come before the division below. Height type 0 keeps the overall height and derives the
    // riser, 72 / 12 = 6; other types keep the riser and derive the height.
    n = std::clamp(n, 3, MaxSpiralRisers);
    if (iv[SP_STEPHEIGHTTYPE] == 0)
        h = H / n;
    else
        H = n * h;
    // This limit and the next need the final riser height, so they cannot move above the branch
    // that settles it.
    so = AtLeast(so, -h);
    T = AtMost(T, h);
    const float A = (clockwise ? -2.0f : 2.0f) * Pi * revs;
    float sweep;
    if (depthX) {
        // A tread of no middle radius has no arc to measure its depth on.
        const float middle = R - W * 0.5f;
        // Arc length over radius: a depth of 12 at a middle radius of 20.5 spans about 0.585
        // radians. The result is held between 0.01 and half a turn while still positive, and the
        // clockwise sign is applied last.
        sweep = middle > 0 ? depth / middle : (depth > 0 ? Pi : 0.0f);
        sweep = AtMost(sweep, Pi);
        if (!(sweep > 0.01f)) sweep = 0.01f;
        if (clockwise) sweep = -sweep;
    } else {
        sweep = A / n;
    }
    // Unless the count is set by hand, there is one segment per 1/16 of a half turn, rounded. For
    // 0.75 revolutions over 12 steps a step turns 0.393 radians, which gives 2. The clamp keeps at
    // least 1 when the stair does not turn.
    int u = iv[SP_STEPSEGMENTS_X] ? segs : static_cast<int>(std::floor(0.5f + std::fabs(sweep) * 16 / Pi));
    u = std::clamp(u, 1, MaxSpiralSegments);
    if (!iv[SP_CENTERPOLEHEIGHT_X]) ph = H;

    // Holds the limited values, not the raw parameters, so that BuildRailPath follows the mesh. It
    // must be stored before MakePendingRailPaths below. Both radii are moved in from the tread's
    // edges by the railing offset.
    railCache = {1, n, u, h, A, 0.0f, R - W + ro, R - ro, rh};

    const Spiral spiral{n, h, A, 0.0f, u};
    std::vector<Part> parts;
    if (stepType == 0) {
        parts.push_back(Treads);
        if (genCarriage) parts.push_back(Carriages);
    } else if (stepType == 1 || stepType == 2) {
        parts.push_back(Solid);
    }
    // Any other step type leaves the list empty and gets the placeholder box below.
    if (stepType >= 0 && stepType <= 2) {
        if (iv[SP_GENINSIDERAIL] || iv[SP_GENOUTSIDERAIL]) parts.push_back(Railings);
        if (iv[SP_GENCENTERPOLE]) parts.push_back(Pole);
        if (iv[SP_GENSTRINGERS]) parts.push_back(Stringers);
    }

    if (parts.empty()) {
        // A box around the stair's footprint, outward either way round.
        BuildUnknownStepTypeBox(mesh, partTable, Point3(-R, -R, 0), Point3(R, R, H));
    } else {
        // A side whose rail is off is given -10 in place of a radius.
        const float inside = iv[SP_GENINSIDERAIL] ? R - W + ro : -10.0f;
        const float outside = iv[SP_GENOUTSIDERAIL] ? R - ro : -10.0f;
        // The same call serves counting and building through countOnly, so both see identical
        // arguments.
        auto generate = [&](Part part, const PartStart& at, PartCounts* out, int countOnly) {
            switch (part) {
            case Treads:
                return BuildSpiralSteps(at, spiral, R - W, R, T, sweep, openStepMtl, mapping, out, countOnly);
            case Carriages:
                return BuildSpiralCarriage(at, spiral, iv[SP_CARRIAGESPRINGFLOOR], count, R - W + firstInnerOffset, cw,
                                           cs, T, ch, carriageMtl, mapping, out, countOnly);
            // A solid body is one carriage as wide as the tread. Type 1 is one riser plus the
            // tread thickness deep; type 2 gets the full height of the stair.
            case Solid:
                return BuildSpiralCarriage(at, spiral, 1, 1, R - W, W, SpiralBodyMode, 0.0f,
                                           stepType == 1 ? T + h : n * h, solidMtl, mapping, out, countOnly);
            case Railings:
                return BuildSpiralRailings(at, spiral, inside, outside, rh, rr, railSides, railingMtl, mapping, out,
                                           countOnly);
            case Pole:
                return BuildCenterPole(at, pr, ph, 0.0f, poleSides, poleMtl, mapping, out, countOnly);
            case Stringers:
                return BuildSpiralStringers(at, spiral, iv[SP_STRINGERSPRINGFLOOR], R - W - sw, R, sd, sw, so,
                                            stringerMtl, mapping, out, countOnly);
            }
            return 0;
        };
        BuildStairParts(mesh, partTable, parts, mapping, generate);
    }

    MakePendingRailPaths(t);
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

void SpiralStair::BuildRailPath(TimeValue, BezierShape& shape, int side) {
    SpiralRailCache c = railCache;
    if (!c.valid) c = {1, 12, 1, 6.0f, 4.712389f, 0.0f, 10.0f, 49.0f, 42.0f};
    const float H = c.risers * c.riserHeight;
    const float r = std::max(side == 1 ? c.outsideRadius : c.insideRadius, 0.01f);
    // This is the Bezier handle length for a quarter circle of radius r. A full turn has four of
    // them, and the line for handle scales that by the actual turn and divides it among the N
    // spans. For r = 38, 0.75 turns and 24 spans the handle is about 2.62.
    const float k = r * 0.5517862f;
    shape.NewShape();
    Spline3D* spline = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    const int N = c.risers * c.segments;
    const float handle = 4.0f * k * std::fabs(c.angle) / (2.0f * Pi * N);
    // Starts at the end of the first step, so the path begins one riser up: 12 risers of 2
    // segments give knots 2 to 24, 23 in all.
    for (int i = c.segments; i <= N; ++i) {
        const float along = static_cast<float>(i) / N, theta = along * c.angle;
        const Point3 p(r * std::cos(theta), r * std::sin(theta), along * H + c.railHeight + c.base);
        // The tangent points back down the helix, so the in handle lies below the knot.
        Point3 tangent(c.angle * r * std::sin(theta), -c.angle * r * std::cos(theta), -H);
        const float len = Length(tangent);
        const Point3 offset = len > 0 && c.angle != 0 ? tangent * (handle / len) : Point3(0, 0, 0);
        spline->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, p, p + offset, p - offset, -1, -1));
    }
    spline->ComputeBezPoints();
}
