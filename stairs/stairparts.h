// Assembling a stair's mesh from its parts, as every stair class does: each part's generator is
// first asked only for its counts, the mesh is sized once, and each part then fills its own index
// ranges; the part table records where each part went.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lineargen.h"

// The most vertices, faces or texture vertices one stair's mesh may have. Each count is bounded
// on its own, their product is not: a stair asking for more builds nothing, as its memory could
// not be had.
inline constexpr int64_t MaxStairMeshElements = int64_t(1) << 24;

// Texture coordinates are ratios of lengths: a length near the spinners' top over one near 0
// overflows a float. Such a coordinate is held at the largest float of its sign, and one that is
// no number at all (the difference of two that overflowed) is 0.
void HoldTextureInRange(Mesh& mesh);

// generate(part, start, out, countOnly) is the class's call of the part's generator. A stair
// larger than MaxStairMeshElements gets an empty mesh and part table, and no part is generated.
template <class Part, class Generate>
PartCounts BuildStairParts(Mesh& mesh, std::vector<PartRange>& table, const std::vector<Part>& parts, int mapping,
                           Generate generate) {
    PartCounts total;
    int64_t verts = 0, faces = 0, tverts = 0;
    for (const Part& part : parts) {
        PartCounts c;
        const PartStart at{&mesh, 0, total.verts, total.faces, total.tverts};
        generate(part, at, &c, 1);
        verts += c.verts;
        faces += c.faces;
        tverts += c.tverts;
        if (std::max({verts, faces, tverts}) > MaxStairMeshElements) {
            table.clear();
            return PartCounts{};
        }
        total.verts += c.verts;
        total.faces += c.faces;
        total.tverts += c.tverts;
        table.push_back({at, c});
    }
    mesh.setNumVerts(total.verts);
    mesh.setNumFaces(total.faces);
    mesh.setNumTVerts(mapping ? total.tverts : 0);
    mesh.setNumTVFaces(mapping ? total.faces : 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        table[i].start.totalVerts = total.verts;
        generate(parts[i], table[i].start, nullptr, 0);
    }
    HoldTextureInRange(mesh);
    return total;
}

// The mesh of a step type no stair knows: one box from lo to hi, its faces outward.
void BuildUnknownStepTypeBox(Mesh& mesh, std::vector<PartRange>& table, const Point3& lo, const Point3& hi);
