// Assembling a stair's mesh from its parts, as every stair class does: each part's generator is
// first asked only for its counts, the mesh is sized once, and each part then fills its own index
// ranges; the part table records where each part went.
#pragma once

#include <vector>

#include "lineargen.h"

// generate(part, start, out, countOnly) is the class's call of the part's generator.
template <class Part, class Generate>
PartCounts BuildStairParts(Mesh& mesh, std::vector<PartRange>& table, const std::vector<Part>& parts, int mapping,
                           Generate generate) {
    PartCounts total;
    for (const Part& part : parts) {
        PartCounts c;
        const PartStart at{&mesh, 0, total.verts, total.faces, total.tverts};
        generate(part, at, &c, 1);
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
    return total;
}

// The mesh of a step type no stair knows: one box from lo to hi, its faces flipped when asked.
void BuildUnknownStepTypeBox(Mesh& mesh, std::vector<PartRange>& table, const Point3& lo, const Point3& hi, int flip);
