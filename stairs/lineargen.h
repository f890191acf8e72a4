// The part generators of a straight flight: separate treads, carriage beams (or the folded solid
// body), side stringers and two tube handrails. Each is called twice by a mesh build: first with
// countOnly set, when it only reports what it needs in out (if given), then to fill its own index
// ranges of the mesh, which was sized from the counts. Flight space: x across (0 to the step
// width), y along the run (0 at the foot to L), z up from the base height z0; n risers of height r.
// mtl gives a material id per face role (null: the role's own number); texture vertices and faces
// are written only with mapping set. The L- and U-type stairs call these for each flight.
#pragma once

#include "mesh.h"

struct PartCounts {
    int verts = 0;
    int tverts = 0;
    int faces = 0;
};

// Where a part writes: the mesh, its vertex total (for the face builders' range checks) and the
// part's first vertex, face and texture vertex.
struct PartStart {
    Mesh* mesh = nullptr;
    int totalVerts = 0;
    int vert = 0;
    int face = 0;
    int tvert = 0;
};

// One part of a built mesh: where it starts and what it holds.
struct PartRange {
    PartStart start;
    PartCounts counts;
};

struct Flight {
    int n;
    float r;
    float L;
    float z0;
};

// Face roles of the carriage and the stringers.
enum PartRole { RoleTop = 0, RoleUnderside, RoleSideNegX, RoleSidePosX, RoleFront, RoleBackEnd, RoleFloor };

// The material id of a face role: from the caller's table, or the role's own number.
inline int RoleMaterial(const int* mtl, int role) { return mtl ? mtl[role] : role; }

// A carriage spacing of exactly this value asks BuildCarriage for the solid body instead of beams.
inline constexpr float CarriageBodyMode = -99.99f;
// A rail whose x is below this is absent.
inline constexpr float RailAbsentBelow = -1.0f;

int BuildStepRun(const PartStart& at, const Flight& f, float width, float thickness, float depth, const int* mtl,
                 int mapping, PartCounts* out, int countOnly);
int BuildCarriage(const PartStart& at, const Flight& f, int springFloor, int count, float firstX, float width,
                  float spacing, float thickness, float depth, float stepDepth, const int* mtl, int mapping,
                  PartCounts* out, int countOnly);
int BuildStringers(const PartStart& at, const Flight& f, int springFloor, float stepWidth, float depth, float width,
                   float offset, const int* mtl, int mapping, PartCounts* out, int countOnly);
int BuildStraightRailings(const PartStart& at, const Flight& f, float leftX, float rightX, float height,
                          float radius, int segments, const int* mtl, int mapping, PartCounts* out, int countOnly);
