/*
 * Turns a parameter block into two flights of mesh in stages that hand a TwoFlightValues along,
 * with no state kept between calls. ReadTwoFlights limits the values and splits the risers, and
 * TwoFlightParts lists the parts in mesh order. BuildFlightPart then counts or builds one part at
 * a time, both flights starting at the origin. Once the mesh is filled, UpperFlightStart finds
 * where the second flight begins and PlaceUpperFlight moves it from there to the end.
 */
#include "twoflights.h"

#include <algorithm>
#include <cmath>

#include "stairui.h"
#include "straightstair.h"

namespace {
// Material ids by face role (lineargen.h) of the flights' parts.
const int stepMtl[] = {0, 2, 2, 2, 1, 2};
// Seven entries, because bodies go through BuildCarriage as carriages do; the first six match the
// steps, so both looks share ids.
const int bodyMtl[] = {0, 2, 2, 2, 1, 2, 2};
const int carriageMtl[] = {5, 5, 5, 5, 5, 5, 5};
const int stringerMtl[] = {6, 6, 6, 6, 6, 6, 6};

// Lower limit that also catches a value that is not a number (a damaged scene).
float AtLeast(float v, float low) {
    // The test is false for NaN, which therefore yields low; written as v < low ? low : v it would
    // let NaN through.
    return v >= low ? v : low;
}
// For values that may be negative, where a lower limit of zero would be wrong: NaN and both
// infinities become 0.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

TwoFlightValues ReadTwoFlights(IParamBlock* pb, TimeValue t, Interval& valid, const StairParamIndices& x,
                               const StairRollupSpec* specs, int rollups, const TwoFlightLayout& layout,
                               int creationPhase, int (*lowerRisers)(int n, float length, float length2)) {
    TwoFlightValues v{};
    const int count = pb->NumParams();
    v.iv.assign(count, 0);
    v.fv.assign(count, 0.0f);
    const CarriageSpacingParams& sp = x.spacing;
    for (int i = 0; i < count; ++i) {
        // A skipped parameter stays 0 in iv and fv and does not narrow valid.
        if (std::find(layout.unread.begin(), layout.unread.end(), i) != layout.unread.end()) continue;
        if (pb->GetParameterType(i) == TYPE_INT) {
            pb->GetValue(i, t, v.iv[i], valid);
            v.iv[i] = WithinSpinner(specs, rollups, i, v.iv[i]);
        } else {
            pb->GetValue(i, t, v.fv[i], valid);
            v.fv[i] = WithinSpinner(specs, rollups, i, v.fv[i]);
        }
    }
    // The loop read this float parameter into fv; here it is asked for as an int. This value
    // bypasses WithinSpinner, so the clamp below is what bounds it.
    pb->GetValue(sp.count, t, v.carriageCount, valid);
    const std::vector<int>& iv = v.iv;
    const std::vector<float>& fv = v.fv;
    v.stepType = iv[x.stepType];
    v.genStringers = iv[x.genStringers];
    v.genCarriage = iv[x.genCarriage];
    v.leftRail = iv[x.genInsideRail];
    v.rightRail = iv[x.genOutsideRail];
    v.depthX = iv[x.stepDepthX];
    v.mapping = iv[x.genMapping];
    v.stringerFloor = iv[x.stringerSpringFloor];
    v.carriageFloor = iv[x.carriageSpringFloor];
    float cs = fv[sp.spacing], cw = fv[x.carriageWidth], ci = fv[sp.internalOffset];
    if (creationPhase > 0) v.genCarriage = 0;
    // In mode 1 the stored spacing leaves out the carriage width: 10 with a width of 3 becomes 13.
    if (iv[sp.spacingMode] == 1) cs += cw;
    // Half the width is added here and taken off again in BuildFlightPart: an offset of 3 with
    // width 3 is kept as 4.5 and built from 3.
    ci += cw / 2;
    // Step types 1 and 2 ignore a depth of their own; clearing the switch makes the depth equal
    // the run further down.
    if (v.stepType == 1 || v.stepType == 2) v.depthX = 0;
    float TH = AtLeast(fv[x.totalHeight], 0.01f);
    v.width = AtLeast(fv[x.stepWidth], 0);
    v.length = AtLeast(fv[layout.length], 0.01f);
    v.length2 = AtLeast(fv[layout.length2], 0.01f);
    float ts = AtLeast(fv[x.stepThickness], 0);
    v.depth = AtLeast(fv[x.stepDepth], 0);
    v.upperOffset = AtLeast(fv[layout.upperOffset], 0);
    v.stringerWidth = AtLeast(fv[x.stringerWidth], 0);
    v.stringerDepth = AtLeast(fv[x.stringerDepth], 0);
    v.carriageHeight = AtLeast(fv[x.carriageHeight], 0);
    v.carriageWidth = AtLeast(cw, 0);
    v.carriageSpace = AtLeast(cs, 0);
    v.carriageIntOffs = AtLeast(ci, 0);
    // Counts also have upper bounds, so that the part sizes cannot overflow.
    v.carriageCount = std::clamp(v.carriageCount, 1, MaxCarriageCount);
    v.railingOffs = AtLeast(fv[x.railingOffs], 0);
    v.railingRadius = AtLeast(fv[x.railingRadius], 0);
    v.railingHeight = Finite(fv[x.railingHeight]);
    v.railingSegments = std::clamp(iv[x.railingSegments], 3, MaxRailingSegments);
    int n = iv[x.stepCount];
    // Keeps risers from vanishing: 12 of them need a total of at least 0.12.
    TH = AtLeast(TH, 0.01f * std::min(n, MaxRiserCount));
    float h = AtLeast(fv[x.stepHeight], 0.01f);
    // Two flights need at least two risers each.
    n = std::clamp(n, 4, MaxRiserCount);
    // With type 0 the total height rules, so 100 over 12 risers gives 8.33 each; otherwise the
    // riser height rules, and 12 risers of 6 give 72.
    if (iv[x.stepHeightType] == 0)
        h = TH / n;
    else
        TH = n * h;
    v.n = n;
    v.totalHeight = TH;
    v.riserHeight = h;
    // Needs the final h: the offset may be negative, but by no more than one riser.
    v.stringerOffset = AtLeast(Finite(fv[x.stringerOffset]), -h);
    v.thickness = std::min(ts, h);
    // Legs of 30 and 10 with 12 risers split 9 and 3 on the U-type stair. The run comes from the
    // first leg alone, 30 / 9, and serves both flights, so the second leg acts through the split.
    // lowerRisers must not return 0.
    const int na = lowerRisers(n, v.length, v.length2), nb = n - na;
    v.lowerCount = na;
    v.upperCount = nb;
    v.run = v.length / na;
    if (!v.depthX) v.depth = v.run;
    const float N = v.run;
    v.lower = {na, h, na * N, 0.0f};
    // One riser and one run longer than the steps, unlike the second flight's carriages, which use
    // upper as it is.
    v.lowerCarriage = {na + 1, h, (na + 1) * N, 0.0f};
    v.upper = {nb, h, nb * N, 0.0f};
    v.bodyHeight = v.stepType == 1 ? v.thickness : n * h;
    // A landing is as thick as a step for type 0, one riser for type 1, and the whole climb of the
    // first flight for type 2.
    v.landingThickness = v.stepType == 0 ? v.thickness : v.stepType == 1 ? h : na * h;
    return v;
}

std::vector<TwoFlightPart> TwoFlightParts(const TwoFlightValues& v, bool railsFirst) {
    std::vector<TwoFlightPart> parts;
    if (v.stepType != 0 && v.stepType != 1 && v.stepType != 2) return parts;
    const bool open = v.stepType == 0, rails = v.leftRail || v.rightRail;
    parts.push_back(open ? Steps1 : Body1);
    if (open && v.genCarriage) parts.push_back(Carriage1);
    if (railsFirst && rails) parts.push_back(Railings);
    if (v.genStringers) parts.push_back(Stringers1);
    if (!railsFirst && rails) parts.push_back(Railings);
    parts.push_back(Landing);
    // The second flight's parts must stay last, since PlaceUpperFlight moves everything from its
    // first vertex on; a landing or rail added after them would move too.
    parts.push_back(open ? Steps2 : Body2);
    if (open && v.genCarriage) parts.push_back(Carriage2);
    if (v.genStringers) parts.push_back(Stringers2);
    return parts;
}

int BuildFlightPart(TwoFlightPart part, const TwoFlightValues& v, const PartStart& at, PartCounts* out, int countOnly) {
    const bool first = part == Steps1 || part == Carriage1 || part == Body1 || part == Stringers1;
    const Flight& flight = first ? v.lower : v.upper;
    switch (part) {
    case Steps1:
    case Steps2:
        return BuildStepRun(at, flight, v.width, v.thickness, v.depth, stepMtl, v.mapping, out, countOnly);
    case Carriage1:
    case Carriage2:
        return BuildCarriage(at, first ? v.lowerCarriage : v.upper, v.carriageFloor, v.carriageCount,
                             v.carriageIntOffs - v.carriageWidth / 2, v.carriageWidth, v.carriageSpace, v.thickness,
                             v.carriageHeight, v.depth, carriageMtl, v.mapping, out, countOnly);
    case Body1:
    case Body2:
        // A body is a single carriage as wide as the stair; CarriageBodyMode takes the place of
        // the spacing, which one carriage does not need.
        return BuildCarriage(at, flight, 1, 1, 0.0f, v.width, CarriageBodyMode, 0.0f, v.bodyHeight, v.depth, bodyMtl,
                             v.mapping, out, countOnly);
    case Stringers1:
    case Stringers2:
        return BuildStringers(at, flight, v.stringerFloor, v.width, v.stringerDepth, v.stringerWidth, v.stringerOffset,
                              stringerMtl, v.mapping, out, countOnly);
    // Landing and Railings end here with 0 and out untouched; the stair classes build those.
    default:
        return 0;
    }
}

// The table must run parallel to parts, entry for entry. With no second flight the result is -1,
// which must not be passed on as a first vertex.
int UpperFlightStart(const std::vector<TwoFlightPart>& parts, const std::vector<PartRange>& table) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == Steps2 || parts[i] == Body2) return table[i].start.vert;
    return -1;
}

void PlaceUpperFlight(Mesh& mesh, int first, const Matrix3& m, int stepType) {
    for (int v = first; v < mesh.getNumVerts(); ++v) {
        Point3 p = mesh.verts[v] * m;
        // Tests the height before the move, as the vertex is not yet overwritten. If m lifts by
        // 36, a vertex at 0 stays on the floor while one at 6 goes to 42.
        if (stepType == 2 && mesh.verts[v].z <= 0) p.z = 0;
        mesh.verts[v] = p;
    }
}
