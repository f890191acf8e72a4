// Mesh invariants the wall's tests pin: closed and outward, volume, bounds and material ids.
#pragma once

#include <map>

#include "mesh.h"
#include "polyhedron.h"

inline ZrGePolyhedron SolidOf(const Mesh& mesh) {
    ZrGePolyhedron p;
    for (const Point3& v : mesh.verts) p.points.emplace_back(v.x, v.y, v.z);
    for (const Face& f : mesh.faces) p.triangles.push_back({int(f.v[0]), int(f.v[1]), int(f.v[2])});
    return p;
}

inline bool IsClosedVolume(const Mesh& mesh) {
    return SolidOf(mesh).isClosedVolume();
}

inline double VolumeOf(const Mesh& mesh) {
    return SolidOf(mesh).volume();
}

inline std::map<int, int> MaterialCounts(const Mesh& mesh) {
    std::map<int, int> counts;
    for (const Face& f : mesh.faces) ++counts[f.getMatID()];
    return counts;
}
