// A tube handrail along a polyline: the cross-section placed at each point by its ring matrix,
// quads between consecutive rings and a fan cap at each end. Texture u runs along the line in
// units of the tube's circumference and v around it; the caps are mapped as discs. The L- and
// U-type stairs' rails are such tubes.
#pragma once

#include <vector>

#include "lineargen.h"
#include "matrix3.h"

// The cap fans' edge masks: the first triangle shows edges a and b, the last b and c, the others
// only the outer edge; with three sides the one triangle takes the last's.
int CapEdges(int j, int count, int firstMask, int lastMask);

// The counts of one tube of `rings` rings with `sides` corners each.
PartCounts RingTubeCounts(int rings, int sides);

// The counts of the handrails of the sides asked for, each a tube of `rings` rings.
PartCounts RailPairCounts(int left, int right, int rings, int sides);
// How far a ring that meets its line at this angle off square is stretched to keep the tube's
// width: 1 / cos(angle).
float MitreStretch(float angle);
// The first two rings of a rail up a flight of this slope: square to the rail at its foot, and
// the mitre where it turns level at the top.
void FlightRailRings(Matrix3* rings, float slope);

// The cross-section: sides corners on a circle of the radius in the ring's x-z plane.
std::vector<Point3> RingTubeSection(float radius, int sides);

// Writes one tube at the given first vertex, face and texture vertex, and moves them past it.
// The rings' translations are set to the points.
void FillRingTube(const PartStart& at, const std::vector<Point3>& section, const Point3* points,
                  Matrix3* rings, int count, float radius, const int* mtl, int mapping, int& v0,
                  int& f0, int& t0);
