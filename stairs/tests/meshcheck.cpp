/*
 * Checks a generated mesh and returns what is wrong as readable messages, so an empty list means
 * no fault was found. The whole-mesh check walks the parts in order, compares each start with the
 * running sum of the counts before it, and runs the part check on each. The part check tests
 * ranges first, then corners, texture corners and directed edges, and measures the enclosed volume
 * only when nothing else failed. The mesh is only read.
 */
#include "meshcheck.h"

#include <cmath>
#include <map>
#include <utility>

namespace {
std::string At(int face) { return "face " + std::to_string(face) + ": "; }
}  // namespace

// Sums a · (b × c) / 6, the signed volume of the tetrahedron from the origin to each face. Corners
// (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6. On a closed surface
// the parts outside it cancel, so the origin may lie anywhere. Indices are not checked here.
double PartVolume(const Mesh& mesh, const PartRange& part) {
    double volume = 0;
    for (int f = part.start.face; f < part.start.face + part.counts.faces; ++f) {
        const Point3& a = mesh.verts[mesh.faces[f].v[0]];
        const Point3& b = mesh.verts[mesh.faces[f].v[1]];
        const Point3& c = mesh.verts[mesh.faces[f].v[2]];
        volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                   double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                   double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return volume;
}

std::vector<std::string> CheckMeshPart(const Mesh& mesh, const PartRange& part, bool mapping) {
    std::vector<std::string> faults;
    const PartStart& s = part.start;
    const PartCounts& n = part.counts;
    // Must come first: the loops below index vertices and faces by these ranges without further
    // checks.
    if (s.vert + n.verts > mesh.getNumVerts() || s.face + n.faces > mesh.getNumFaces()) {
        faults.push_back("part lies outside the mesh");
        return faults;
    }
    for (int v = s.vert; v < s.vert + n.verts; ++v) {
        const Point3& p = mesh.verts[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            faults.push_back("vertex " + std::to_string(v) + " is not finite");
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    std::vector<int> used(n.verts, 0);
    bool indicesOk = true;
    for (int f = s.face; f < s.face + n.faces; ++f) {
        const Face& face = mesh.faces[f];
        for (int k = 0; k < 3; ++k) {
            uint32_t v = face.v[k];
            if (v < uint32_t(s.vert) || v >= uint32_t(s.vert + n.verts)) {
                faults.push_back(At(f) + "vertex " + std::to_string(v) + " outside its part");
                indicesOk = false;
            } else {
                used[v - s.vert] = 1;
            }
        }
        if (face.v[0] == face.v[1] || face.v[1] == face.v[2] || face.v[2] == face.v[0])
            faults.push_back(At(f) + "degenerate or unwritten");
        // Edges are keyed by direction, so face 0-1-2 counts 0-1, 1-2 and 2-0.
        for (int k = 0; k < 3; ++k) ++edges[{face.v[k], face.v[(k + 1) % 3]}];
        if (mapping) {
            if (f >= mesh.getNumTVFaces()) {
                faults.push_back(At(f) + "no texture face");
                continue;
            }
            const TVFace& tf = mesh.tvFace[f];
            for (int k = 0; k < 3; ++k)
                if (tf.t[k] < uint32_t(s.tvert) || tf.t[k] >= uint32_t(s.tvert + n.tverts))
                    faults.push_back(At(f) + "texture vertex " + std::to_string(tf.t[k]) + " outside its part");
            if (tf.t[0] == tf.t[1] && tf.t[1] == tf.t[2]) faults.push_back(At(f) + "texture face unwritten");
        }
    }
    if (mapping)
        for (int v = s.tvert; v < s.tvert + n.tverts && v < mesh.getNumTVerts(); ++v) {
            const Point3& p = mesh.tVerts[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                faults.push_back("texture vertex " + std::to_string(v) + " is not finite");
        }
    for (int v = 0; v < n.verts; ++v)
        if (!used[v]) faults.push_back("vertex " + std::to_string(s.vert + v) + " unused");
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // A neighbour across 0-1 must run 1-0. If it is flipped, 0-1 counts 2 and 1-0 is missing;
        // at a hole only the reverse is missing. The first bad edge ends the search.
        if (count != 1 || back == edges.end() || back->second != 1) {
            faults.push_back("edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
                             std::to_string(count) + " times, reversed " +
                             std::to_string(back == edges.end() ? 0 : back->second));
            break;
        }
    }
    // A closed part turned inside out passes the edge test and is caught only by its negative
    // volume. A part without faces has volume 0 and fails too.
    if (indicesOk && faults.empty() && !(PartVolume(mesh, part) > 0)) faults.push_back("volume is not positive");
    return faults;
}

std::vector<std::string> CheckMeshParts(const Mesh& mesh, const std::vector<PartRange>& parts, bool mapping) {
    std::vector<std::string> faults;
    PartCounts total;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartRange& p = parts[i];
        // Parts of 12 and 8 vertices must start at 0 and 12, and a third at 20, even if the second
        // started elsewhere.
        if (p.start.vert != total.verts || p.start.face != total.faces || p.start.tvert != total.tverts)
            faults.push_back("part " + std::to_string(i) + " does not start where the previous ended");
        total.verts += p.counts.verts;
        total.faces += p.counts.faces;
        total.tverts += p.counts.tverts;
        for (const std::string& f : CheckMeshPart(mesh, p, mapping)) faults.push_back("part " + std::to_string(i) + ": " + f);
    }
    if (total.verts != mesh.getNumVerts() || total.faces != mesh.getNumFaces())
        faults.push_back("counts do not fill the mesh");
    // Texture faces share the index of their mesh face, so their number must match exactly.
    if (mapping && (total.tverts != mesh.getNumTVerts() || mesh.getNumTVFaces() != mesh.getNumFaces()))
        faults.push_back("texture counts do not fill the mesh");
    if (!mapping && (mesh.getNumTVerts() || mesh.getNumTVFaces())) faults.push_back("texture data without mapping");
    return faults;
}
