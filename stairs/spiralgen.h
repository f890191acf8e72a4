// The part generators of the spiral stair: open treads, carriages (or the solid body of closed
// and box stairs), helical handrails, the centre pole and the two stringers. Like the linear
// generators (lineargen.h) each is called twice by a mesh build, count-only first. Object space:
// the axis is z through the origin, the floor z = 0, angles about z from +x, counter-clockwise
// positive; a negative total angle builds the mirror image with every face flipped (except the
// pole's, which is symmetric).
#pragma once

#include "lineargen.h"

// n risers of height h turning through the signed total angle A; u segments per tread.
struct Spiral {
    int n;
    float h;
    float A;
    float base;
    int u;
};

// A carriage pitch of exactly this value marks the solid body of closed and box stairs.
inline constexpr float SpiralBodyMode = -99.99f;
// A rail whose radius is below this is absent.
inline constexpr float SpiralRailAbsentBelow = -1.0f;

int BuildSpiralSteps(const PartStart& at, const Spiral& s, float inner, float outer, float thickness, float sweep,
                     const int* mtl, int mapping, PartCounts* out, int countOnly);
int BuildSpiralCarriage(const PartStart& at, const Spiral& s, int springFloor, int count, float firstInner,
                        float width, float pitch, float thickness, float depth, const int* mtl, int mapping,
                        PartCounts* out, int countOnly);
int BuildSpiralRailings(const PartStart& at, const Spiral& s, float insideRadius, float outsideRadius, float height,
                        float tubeRadius, int sides, const int* mtl, int mapping, PartCounts* out, int countOnly);
int BuildCenterPole(const PartStart& at, float radius, float height, float base, int sides, const int* mtl,
                    int mapping, PartCounts* out, int countOnly);
int BuildSpiralStringers(const PartStart& at, const Spiral& s, int springFloor, float innerInner, float outerInner,
                         float depth, float width, float offset, const int* mtl, int mapping, PartCounts* out,
                         int countOnly);

// The floor crossing of a sloping lower edge: d samples after its first sample the edge meets
// the floor; an extra sample is needed when the crossing lies strictly inside the edge and not
// on a sample.
bool SpiralFloorCrossing(float d, int samples);
