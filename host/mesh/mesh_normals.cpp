// Face and corner normals, and smoothing groups by angle.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "mesh.h"
#include "meshadj.h"

namespace {

Point3 AreaNormal(const Mesh& mesh, const Face& f) {
    for (uint32_t v : f.v) {
        if (v >= mesh.verts.size()) return Point3();
    }
    const Point3& a = mesh.verts[f.v[0]];
    return CrossProd(mesh.verts[f.v[1]] - a, mesh.verts[f.v[2]] - a);
}

int Root(std::vector<int>& parent, int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

Point3 Mesh::getFaceNormal(int face) const {
    const Point3 n = AreaNormal(*this, faces[face]);
    const float length = n.Length();
    return length > 0.0f ? n / length : Point3();
}

float Mesh::AngleBetweenFaces(int f0, int f1) const {
    const float cosine = DotProd(getFaceNormal(f0), getFaceNormal(f1));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

void Mesh::buildNormals() {
    cornerNormals.assign(faces.size() * 3, Point3());
    // Each face's normal weighted by its angle at each corner, so that how a surface is cut into
    // triangles does not tilt the result.
    std::vector<std::vector<std::pair<int, int>>> cornersAt(verts.size());
    std::vector<Point3> weighted(faces.size() * 3);
    for (int f = 0; f < getNumFaces(); ++f) {
        const Point3 n = getFaceNormal(f);
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = faces[f].v[k];
            if (v >= verts.size() || n == Point3()) continue;
            const Point3 a = Normalize(verts[faces[f].v[(k + 1) % 3]] - verts[v]);
            const Point3 b = Normalize(verts[faces[f].v[(k + 2) % 3]] - verts[v]);
            weighted[f * 3 + k] = n * std::acos(std::clamp(DotProd(a, b), -1.0f, 1.0f));
            cornersAt[v].push_back({f, k});
        }
    }
    for (int f = 0; f < getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = faces[f].v[k];
            Point3 sum = getFaceNormal(f);
            if (faces[f].smGroup != 0 && v < verts.size()) {
                sum = Point3();
                for (const auto& [g, c] : cornersAt[v]) {
                    if (faces[g].smGroup & faces[f].smGroup) sum += weighted[g * 3 + c];
                }
                if (sum == Point3()) sum = getFaceNormal(f);
            }
            const float length = sum.Length();
            cornerNormals[f * 3 + k] = length > 0.0f ? sum / length : Point3();
        }
    }
}

void Mesh::checkNormals(int rebuild) {
    if (rebuild || cornerNormals.size() != faces.size() * 3) buildNormals();
}

Point3 Mesh::getNormal(int face, int corner) const {
    const std::size_t i = std::size_t(face) * 3 + corner;
    return i < cornerNormals.size() ? cornerNormals[i] : getFaceNormal(face);
}

void Mesh::InvalidateGeomCache() {
    cornerNormals.clear();
    buildBoundingBox();
}

void Mesh::AutoSmooth(float angle, int useSel, int preventIndirect) {
    const int count = getNumFaces();
    auto taking = [&](uint32_t f) { return !useSel || (int(f) < faceSel.GetSize() && faceSel[int(f)]); };
    const AdjEdgeList edges(*this);
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    for (const MEdge& e : edges.edges) {
        if (e.f[1] == UNDEFINED || !taking(e.f[0]) || !taking(e.f[1])) continue;
        if (AngleBetweenFaces(int(e.f[0]), int(e.f[1])) <= angle)
            parent[Root(parent, int(e.f[0]))] = Root(parent, int(e.f[1]));
    }
    // Neighbouring groups, by the root face of each.
    std::vector<std::set<int>> neighbours(count);
    auto touch = [&](uint32_t a, uint32_t b) {
        if (!taking(a) || !taking(b)) return;
        const int ra = Root(parent, int(a)), rb = Root(parent, int(b));
        if (ra == rb) return;
        neighbours[ra].insert(rb);
        neighbours[rb].insert(ra);
    };
    if (preventIndirect) {
        std::vector<std::vector<uint32_t>> facesAt(verts.size());
        for (int f = 0; f < count; ++f) {
            for (uint32_t v : faces[f].v) {
                if (v < verts.size()) facesAt[v].push_back(uint32_t(f));
            }
        }
        for (const auto& around : facesAt) {
            for (std::size_t i = 0; i < around.size(); ++i) {
                for (std::size_t j = i + 1; j < around.size(); ++j) touch(around[i], around[j]);
            }
        }
    } else {
        for (const MEdge& e : edges.edges) {
            if (e.f[1] != UNDEFINED) touch(e.f[0], e.f[1]);
        }
    }
    std::vector<uint32_t> groupOf(count, 0);
    for (int f = 0; f < count; ++f) {
        if (!taking(uint32_t(f)) || Root(parent, f) != f) continue;
        uint32_t used = 0;
        for (int n : neighbours[f]) used |= groupOf[n];
        int bit = 0;
        while (bit < 32 && (used & (1u << bit))) ++bit;
        groupOf[f] = 1u << (bit < 32 ? bit : f % 32);
    }
    for (int f = 0; f < count; ++f) {
        if (taking(uint32_t(f))) faces[f].smGroup = groupOf[Root(parent, f)];
    }
    cornerNormals.clear();
}
