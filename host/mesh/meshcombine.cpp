// Two meshes side by side in one: vertices, faces, texture faces and vertex colours.
#include "mesh.h"

namespace {

bool Mirrors(const Matrix3& tm) {
    return DotProd(CrossProd(tm.GetRow(0), tm.GetRow(1)), tm.GetRow(2)) < 0.0f;
}

struct Placement {
    Matrix3 tm;
    bool moved = false;
    bool turned = false;
};

Placement PlacementOf(const Matrix3* tm, bool inverted) {
    Placement p;
    if (!tm) return p;
    p.tm = inverted ? Inverse(*tm) : *tm;
    p.moved = true;
    p.turned = Mirrors(p.tm);
    return p;
}

// Appends the faces of one mesh, their vertex indices offset, turned round when asked.
void AppendFaces(std::vector<Face>& out, const std::vector<Face>& in, uint32_t offset, bool turned) {
    for (Face f : in) {
        f.setVerts(f.v[0] + offset, turned ? f.v[2] + offset : f.v[1] + offset,
                   turned ? f.v[1] + offset : f.v[2] + offset);
        if (turned) {
            // The edge a-b becomes a-c, b-c stays, c-a becomes b-a: swap the first and last bits.
            const bool ab = f.getEdgeVis(0), ca = f.getEdgeVis(2);
            f.setEdgeVis(0, ca);
            f.setEdgeVis(2, ab);
        }
        out.push_back(f);
    }
}

// Texture or colour faces of one mesh: its own, offset, or every corner at the fallback vertex.
void AppendMapFaces(std::vector<TVFace>& out, const std::vector<TVFace>& in, std::size_t faceCount, uint32_t offset,
                    uint32_t fallback, bool turned) {
    for (std::size_t i = 0; i < faceCount; ++i) {
        TVFace f(fallback, fallback, fallback);
        if (i < in.size()) f.setTVerts(in[i].t[0] + offset, in[i].t[1] + offset, in[i].t[2] + offset);
        if (turned) std::swap(f.t[1], f.t[2]);
        out.push_back(f);
    }
}

// One map channel of both meshes; fill is the value of the vertex a mesh without the channel uses.
void CombineChannel(std::vector<Point3>& verts, std::vector<TVFace>& faces, const Mesh& a, const Mesh& b,
                    const std::vector<Point3>& aVerts, const std::vector<TVFace>& aFaces,
                    const std::vector<Point3>& bVerts, const std::vector<TVFace>& bFaces, bool turnA, bool turnB,
                    const Point3& fill) {
    if (aFaces.empty() && bFaces.empty()) return;
    verts = aVerts;
    verts.insert(verts.end(), bVerts.begin(), bVerts.end());
    const uint32_t fallback = static_cast<uint32_t>(verts.size());
    if (aFaces.size() < a.faces.size() || bFaces.size() < b.faces.size()) verts.push_back(fill);
    AppendMapFaces(faces, aFaces, a.faces.size(), 0, fallback, turnA);
    AppendMapFaces(faces, bFaces, b.faces.size(), static_cast<uint32_t>(aVerts.size()), fallback, turnB);
}

}  // namespace

void CombineMeshes(Mesh& mesh, const Mesh& mesh1, const Mesh& mesh2, const Matrix3* tm1, const Matrix3* tm2,
                   int whichInv) {
    const Placement p1 = PlacementOf(tm1, whichInv == 0), p2 = PlacementOf(tm2, whichInv == 1);
    Mesh out;
    out.verts.reserve(mesh1.verts.size() + mesh2.verts.size());
    for (const Point3& v : mesh1.verts) out.verts.push_back(p1.moved ? v * p1.tm : v);
    for (const Point3& v : mesh2.verts) out.verts.push_back(p2.moved ? v * p2.tm : v);
    out.faces.reserve(mesh1.faces.size() + mesh2.faces.size());
    AppendFaces(out.faces, mesh1.faces, 0, p1.turned);
    AppendFaces(out.faces, mesh2.faces, static_cast<uint32_t>(mesh1.verts.size()), p2.turned);
    CombineChannel(out.tVerts, out.tvFace, mesh1, mesh2, mesh1.tVerts, mesh1.tvFace, mesh2.tVerts, mesh2.tvFace,
                   p1.turned, p2.turned, Point3(0, 0, 0));
    CombineChannel(out.vertCol, out.vcFace, mesh1, mesh2, mesh1.vertCol, mesh1.vcFace, mesh2.vertCol, mesh2.vcFace,
                   p1.turned, p2.turned, Point3(1, 1, 1));
    out.buildBoundingBox();
    mesh = std::move(out);
}
