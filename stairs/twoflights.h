// What the L-type and U-type stairs share in a mesh build: their block read at a time and limited
// to safe values, the split of the risers between the two flights, the parts of the flights
// themselves and the move of the second flight into place. Each class keeps its landing, its
// rails, its part order and where its second flight goes.
#pragma once

#include <array>
#include <vector>

#include "iparamb.h"
#include "lineargen.h"
#include "stairparamindices.h"

// Where a stair of two flights keeps the lengths of its legs and the offset of its second flight,
// and the carriage switches and lock that no mesh build reads.
struct TwoFlightLayout {
    int length;
    int length2;
    int upperOffset;
    std::array<int, 4> unread;
};

struct TwoFlightValues {
    // Every parameter as read (by index), for what a class reads of its own.
    std::vector<int> iv;
    std::vector<float> fv;

    int stepType, genStringers, genCarriage, leftRail, rightRail, depthX, mapping;
    int stringerFloor, carriageFloor, carriageCount, railingSegments, n;
    float totalHeight, width, length, length2, thickness, depth, upperOffset;
    float stringerWidth, stringerDepth, stringerOffset, carriageHeight, carriageWidth, carriageSpace, carriageIntOffs;
    float railingOffs, railingRadius, railingHeight, riserHeight;
    // Risers of the first and the second flight, and the run of one riser.
    int lowerCount, upperCount;
    float run;
    Flight lower, lowerCarriage, upper;
    // Thickness of the landing and height of a closed or boxed flight's body.
    float landingThickness, bodyHeight;
};

struct StairRollupSpec;

// Reads the block at t into valid, but the parameters that no mesh build reads, each within its
// spinner's range in the class's rollups; lowerRisers gives the first flight's share of n risers
// over the two legs.
TwoFlightValues ReadTwoFlights(IParamBlock* pb, TimeValue t, Interval& valid, const StairParamIndices& x,
                               const StairRollupSpec* specs, int rollups, const TwoFlightLayout& layout,
                               int creationPhase, int (*lowerRisers)(int n, float length, float length2));

enum TwoFlightPart { Steps1, Carriage1, Body1, Stringers1, Railings, Landing, Steps2, Carriage2, Body2, Stringers2 };

// The parts in mesh order: the first flight, the landing, the second flight; the rails go with
// the first flight, after its stringers or before them (railsFirst). None for an unknown step type.
std::vector<TwoFlightPart> TwoFlightParts(const TwoFlightValues& v, bool railsFirst);

// Steps, carriages, body or stringers of either flight, each flight built at the origin.
int BuildFlightPart(TwoFlightPart part, const TwoFlightValues& v, const PartStart& at, PartCounts* out, int countOnly);

// The first vertex of the second flight.
int UpperFlightStart(const std::vector<TwoFlightPart>& parts, const std::vector<PartRange>& table);
// Moves the second flight's vertices, from first on, by m; a boxed flight keeps its floor at 0.
void PlaceUpperFlight(Mesh& mesh, int first, const Matrix3& m, int stepType);
