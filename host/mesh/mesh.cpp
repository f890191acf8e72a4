#include "mesh.h"

namespace {
template <typename T>
bool SetCount(std::vector<T>& items, int n, bool keep) {
    if (n < 0)
        return false;
    if (!keep)
        items.clear();
    items.resize(n);
    return true;
}
}

bool Mesh::setNumVerts(int n, bool keep) { return SetCount(verts, n, keep); }
bool Mesh::setNumFaces(int n, bool keep) { return SetCount(faces, n, keep); }
bool Mesh::setNumTVerts(int n, bool keep) { return SetCount(tVerts, n, keep); }
bool Mesh::setNumTVFaces(int n, bool keep) { return SetCount(tvFace, n, keep); }

void Mesh::FreeAll() {
    verts.clear();
    faces.clear();
    tVerts.clear();
    tvFace.clear();
    vertHide.SetSize(0);
    snapVerts.clear();
    snapFaces.clear();
    bdgBox.Init();
}

void Mesh::buildBoundingBox() {
    bdgBox.Init();
    for (const Point3& p : verts)
        bdgBox += p;
}

Box3 Mesh::getBoundingBox(const Matrix3& tm) const {
    Box3 b;
    for (const Point3& p : verts)
        b += p * tm;
    return b;
}

int Mesh::CountBadIndices() const {
    int bad = 0;
    for (const Face& f : faces)
        for (uint32_t v : f.v)
            bad += v >= verts.size();
    for (const TVFace& f : tvFace)
        for (uint32_t t : f.t)
            bad += t >= tVerts.size();
    return bad;
}

Point3 Mesh::BaryCoords(int f, const Point3& p) const {
    const Point3 none(-1, -1, -1);
    if (f < 0 || f >= getNumFaces()) return none;
    const Face& face = faces[f];
    for (uint32_t v : face.v)
        if (v >= verts.size()) return none;
    const Point3& a = verts[face.v[0]];
    const Point3& b = verts[face.v[1]];
    const Point3& c = verts[face.v[2]];
    const Point3 n = CrossProd(b - a, c - a);
    const float area2 = DotProd(n, n);
    if (area2 == 0.0f) return none;
    return Point3(DotProd(CrossProd(c - b, p - b), n), DotProd(CrossProd(a - c, p - c), n),
                  DotProd(CrossProd(b - a, p - a), n)) /
           area2;
}
