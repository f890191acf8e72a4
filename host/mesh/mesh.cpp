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
