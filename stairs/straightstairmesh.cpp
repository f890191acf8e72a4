// The straight stair's mesh build and rail line.
#include <algorithm>
#include <cmath>

#include "interface.h"
#include "lineargen.h"
#include "stairparts.h"
#include "straightstair.h"

namespace {
// Material ids by face role (lineargen.h) of each part.
const int openStepMtl[] = {0, 2, 2, 2, 1, 2};
const int bodyMtl[] = {0, 2, 2, 2, 1, 2, 2};
const int carriageMtl[] = {5, 5, 5, 5, 5, 5, 5};
const int railingMtl[] = {4, 4, 4, 4, 4, 4, 4};
const int stringerMtl[] = {6, 6, 6, 6, 6, 6, 6};

// Lower limit that also catches a value that is not a number (a damaged scene).
float AtLeast(float v, float low) {
    // A comparison with a NaN is false, so the limit is returned.
    return v >= low ? v : low;
}

enum Part { Steps, Carriage, Body, Railings, Stringers };

// Working copy of the parameters for one build. Limits and derived values are applied here, and
// the stored parameters keep what the user entered.
struct StairValues {
    int stepType, genStringers, genCarriage, genLeftRail, genRightRail, depthX, mapping;
    int stringerFloor, carriageCount, spaceX, carriageFloor, heightType, n, segments;
    float L, W, H, r, T, d, stringerDepth, stringerWidth, stringerOffset, carriageHeight, carriageWidth;
    float carriageSpace, intOffs, railHeight, railOffs, railRadius;
};
}  // namespace

// Reads the parameters, brings them into range, derives the dependent ones, then lists the parts
// and has them generated. The order of the middle steps matters, because several limits use values
// that earlier lines have settled.
void StraightStair::BuildMesh(TimeValue t) {
    mesh.FreeAll();
    partTable.clear();
    ivalid = ForeverInterval;
    StairValues v{};
    auto readInt = [&](int i) { return ReadInt(i, t); };
    auto readFloat = [&](int i) { return ReadFloat(i, t); };
    v.stepType = readInt(PB_STEPTYPE);
    v.genStringers = readInt(PB_GENSTRINGERS);
    v.genCarriage = readInt(PB_GENCARRIAGE);
    v.genLeftRail = readInt(PB_GENINSIDERAIL);
    v.genRightRail = readInt(PB_GENOUTSIDERAIL);
    // The path switches shape no part of the mesh, so their values are dropped here.
    readInt(PB_GENINSIDEPATH);
    readInt(PB_GENOUTSIDEPATH);
    v.L = readFloat(PB_LENGTH);
    v.W = readFloat(PB_STEPWIDTH);
    v.heightType = readInt(PB_STEPHEIGHTTYPE);
    v.H = readFloat(PB_TOTALHEIGHT);
    v.r = readFloat(PB_STEPHEIGHT);
    v.n = readInt(PB_STEPCOUNT);
    v.T = readFloat(PB_STEPTHICKNESS);
    v.depthX = readInt(PB_STEPDEPTH_X);
    v.d = readFloat(PB_STEPDEPTH);
    v.mapping = readInt(PB_GENMAPPING);
    v.stringerDepth = readFloat(PB_STRINGERDEPTH);
    v.stringerWidth = readFloat(PB_STRINGERWIDTH);
    v.stringerOffset = readFloat(PB_STRINGEROFFSET);
    v.stringerFloor = readInt(PB_STRINGERSPRINGFLOOR);
    v.carriageHeight = readFloat(PB_CARRIAGEHEIGHT);
    v.carriageWidth = readFloat(PB_CARRIAGEWIDTH);
    // Stored as a float in the block but used as a whole number.
    v.carriageCount = readInt(PB_CARRIAGECOUNT);
    v.spaceX = readInt(PB_CARRIAGESPACE_X);
    v.carriageSpace = readFloat(PB_CARRIAGESPACE);
    v.intOffs = readFloat(PB_CARRIAGEINTOFFS);
    readFloat(PB_CARRIAGEEXTOFFS);
    v.carriageFloor = readInt(PB_CARRIAGESPRINGFLOOR);
    v.railHeight = readFloat(PB_RAILINGHEIGHT);
    v.railOffs = readFloat(PB_RAILINGOFFS);
    v.segments = readInt(PB_RAILINGSEGMENTS);
    v.railRadius = readFloat(PB_RAILINGRADIUS);

    if (state.creationPhase > 0) v.genCarriage = 0;
    // With this setting the spacing is the clear gap between carriages. A gap of 10 and a width of
    // 3 give a step of 13 from one carriage to the next.
    if (v.spaceX == 1) v.carriageSpace += v.carriageWidth;
    // Moves the offset to the carriage's centre line, which is what the lower limit further down
    // applies to. The carriage call subtracts the half width again: 3 becomes 4.5 and is passed on
    // as 3.
    v.intOffs += v.carriageWidth / 2;
    // A closed body has no separate tread depth, so the depth falls back to the run below.
    if (v.stepType == 1 || v.stepType == 2) v.depthX = 0;
    v.W = AtLeast(v.W, 0.0f);
    v.L = AtLeast(v.L, 0.01f);
    v.T = AtLeast(v.T, 0.0f);
    v.d = AtLeast(v.d, 0.0f);
    v.stringerWidth = AtLeast(v.stringerWidth, 0.0f);
    v.stringerDepth = AtLeast(v.stringerDepth, 0.0f);
    v.carriageHeight = AtLeast(v.carriageHeight, 0.0f);
    v.carriageWidth = AtLeast(v.carriageWidth, 0.0f);
    v.carriageSpace = AtLeast(v.carriageSpace, 0.0f);
    v.intOffs = AtLeast(v.intOffs, 0.0f);
    // Counts also have upper bounds, so that the part sizes cannot overflow.
    v.carriageCount = std::clamp(v.carriageCount, 1, MaxCarriageCount);
    v.railOffs = AtLeast(v.railOffs, 0.0f);
    v.railRadius = AtLeast(v.railRadius, 0.0f);
    v.segments = std::clamp(v.segments, 3, MaxRailingSegments);
    // The floor grows with the riser count, so 12 risers need a height of at least 0.12. The count
    // is capped here as well because its own clamp comes later.
    v.H = AtLeast(v.H, 0.01f * std::min(v.n, MaxRiserCount));
    v.r = AtLeast(v.r, 0.01f);
    v.n = std::clamp(v.n, 3, MaxRiserCount);
    // Type 0 keeps the total height and derives the riser: 72 over 12 risers gives 6. Other types
    // keep the riser: 12 risers of 7 give 84. The count must be clamped first, or height and riser
    // would not agree with the steps built.
    if (v.heightType == 0)
        v.r = v.H / v.n;
    else
        v.H = v.n * v.r;
    // Needs the final riser height. At the limit of -r the top of a stringer's foot lies exactly
    // on the floor.
    v.stringerOffset = AtLeast(v.stringerOffset, -v.r);
    // A step thicker than the riser would reach below the level of the step beneath it.
    v.T = std::min(v.T, v.r);
    if (!v.depthX) v.d = v.L / v.n;
    // A negative rail height is accepted; only infinities and values that are not numbers are
    // replaced.
    if (!std::isfinite(v.railHeight)) v.railHeight = 0.0f;

    // Keeps the adjusted values for BuildRailPath, so that the paths match this mesh. It must be
    // filled before the pending paths are made at the end.
    railCache = {1, v.n, v.r, v.L / v.n, v.W, v.railOffs, v.railHeight};

    const Flight flight{v.n, v.r, v.L, 0.0f};
    std::vector<Part> parts;
    const bool rails = v.genLeftRail || v.genRightRail;
    if (v.stepType == 0) {
        parts.push_back(Steps);
        if (v.genCarriage) parts.push_back(Carriage);
    } else if (v.stepType == 1 || v.stepType == 2) {
        parts.push_back(Body);
    }
    if (v.stepType >= 0 && v.stepType <= 2) {
        if (rails) parts.push_back(Railings);
        if (v.genStringers) parts.push_back(Stringers);
    }

    // Happens only for a step type outside 0 to 2, since each known type adds steps or a body.
    if (parts.empty()) {
        // A plain box of width x width x overall height.
        BuildUnknownStepTypeBox(mesh, partTable, Point3(0, 0, 0), Point3(v.W, v.W, v.H));
    } else {
        // The value -10 marks a rail that is switched off; BuildStraightRailings skips positions
        // below RailAbsentBelow.
        const float leftX = v.genLeftRail ? v.railOffs : -10.0f;
        const float rightX = v.genRightRail ? v.W - v.railOffs : -10.0f;
        // Serves both counting and building. Both must see the same values, so v may not change
        // once the parts are being generated.
        auto generate = [&](Part part, const PartStart& at, PartCounts* out, int countOnly) {
            switch (part) {
            case Steps:
                return BuildStepRun(at, flight, v.W, v.T, v.d, openStepMtl, v.mapping, out, countOnly);
            case Carriage:
                return BuildCarriage(at, flight, v.carriageFloor, v.carriageCount, v.intOffs - v.carriageWidth / 2,
                                     v.carriageWidth, v.carriageSpace, v.T, v.carriageHeight, v.d, carriageMtl,
                                     v.mapping, out, countOnly);
            case Body:
                // The body is a single carriage across the full width, starting at x = 0. Its
                // depth is the step thickness for type 1 and the whole rise for type 2, for
                // example 12 * 6 = 72.
                return BuildCarriage(at, flight, 1, 1, 0.0f, v.W, CarriageBodyMode, 0.0f,
                                     v.stepType == 1 ? v.T : v.n * v.r, v.d, bodyMtl, v.mapping, out, countOnly);
            case Railings:
                return BuildStraightRailings(at, flight, leftX, rightX, v.railHeight, v.railRadius, v.segments,
                                             railingMtl, v.mapping, out, countOnly);
            case Stringers:
                return BuildStringers(at, flight, v.stringerFloor, v.W, v.stringerDepth, v.stringerWidth,
                                      v.stringerOffset, stringerMtl, v.mapping, out, countOnly);
            }
            return 0;
        };
        BuildStairParts(mesh, partTable, parts, v.mapping, generate);
    }

    MakePendingRailPaths(t);
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

// Places the path at the rail's own x: with a width of 39 and an offset of 2, side 0 lies at 2 and
// the other side at 37. The time is ignored because the values come from the last build.
void StraightStair::BuildRailPath(TimeValue, BezierShape& shape, int side) {
    RailPathCache c = railCache;
    // Before the first build, fixed values stand in. They go into the local copy, so railCache
    // remains marked as not filled.
    if (!c.valid) c = {1, 12, 6.0f, 12.0f, 39.0f, 2.0f, 42.0f};
    const float x = side == 0 ? c.railOffset : c.width - c.railOffset;
    BuildStraightRailLine(shape, x, c.risers, c.riserHeight, c.run, c.railHeight);
}
