// Invariant checks of a generated mesh, part by part: every face index inside its part's ranges,
// no NaN, no degenerate or unwritten face, every vertex of the part used, each part closed and
// consistently oriented (every edge used twice, in opposite directions) with positive volume.
#pragma once

#include <string>
#include <vector>

#include "lineargen.h"
#include "mesh.h"

// The faults found in one part, empty when it is sound.
std::vector<std::string> CheckMeshPart(const Mesh& mesh, const PartRange& part, bool mapping);

// The parts laid end to end fill the mesh exactly (what the count pass said is what was sized
// and written), and each part passes CheckMeshPart.
std::vector<std::string> CheckMeshParts(const Mesh& mesh, const std::vector<PartRange>& parts, bool mapping);

// Signed volume enclosed by the faces of a part.
double PartVolume(const Mesh& mesh, const PartRange& part);
