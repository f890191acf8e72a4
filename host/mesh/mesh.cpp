/*
 * Sizes and empties the mesh's arrays, bounds its vertices and answers geometric queries on its
 * faces. Faces refer to vertices by index, and resizing does not repair those indices, so the ray
 * and barycentric queries pass over faces that point past the vertices. Resizing also leaves
 * bdgBox as it was until buildBoundingBox runs again.
 */
#include "mesh.h"

#include <cmath>

namespace {
template <typename T>
bool SetCount(std::vector<T>& items, int n, bool keep) {
    // Refused before anything is cleared, so a negative count leaves the array intact.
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

// Transforms each vertex rather than the stored box's corners, so the result stays tight under
// rotation.
Box3 Mesh::getBoundingBox(const Matrix3& tm) const {
    Box3 b;
    for (const Point3& p : verts)
        b += p * tm;
    return b;
}

int Mesh::CountBadIndices() const {
    int bad = 0;
    // Counts corners, not faces: a face with two bad indices adds 2.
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
    // Each weight is the signed area opposite its corner over the whole: for (0,0,0), (2,0,0),
    // (0,2,0), the point (1,0,0) gives (0.5, 0.5, 0).
    return Point3(DotProd(CrossProd(c - b, p - b), n), DotProd(CrossProd(a - c, p - c), n),
                  DotProd(CrossProd(b - a, p - a), n)) /
           area2;
}

int Mesh::IntersectRay(const Ray& ray, float& at, Point3& normal) const {
    double best = -1.0;
    const int count = static_cast<int>(verts.size());
    for (const Face& f : faces) {
        if (f.v[0] >= uint32_t(count) || f.v[1] >= uint32_t(count) || f.v[2] >= uint32_t(count)) continue;
        const Point3 a = verts[f.v[0]], e1 = verts[f.v[1]] - a, e2 = verts[f.v[2]] - a;
        const Point3 h = CrossProd(ray.dir, e2);
        const double det = DotProd(e1, h);
        // The ray is parallel to the face, or the face has no area.
        if (std::fabs(det) < 1e-12) continue;
        const Point3 s = ray.p - a;
        const double u = DotProd(s, h) / det;
        if (u < 0.0 || u > 1.0) continue;
        const Point3 q = CrossProd(s, e1);
        const double v = DotProd(ray.dir, q) / det;
        if (v < 0.0 || u + v > 1.0) continue;
        const double t = DotProd(e2, q) / det;
        // Distances are in lengths of ray.dir; on a tie the earlier face stays.
        if (t <= 0.0 || (best >= 0.0 && t >= best)) continue;
        best = t;
        normal = Normalize(CrossProd(e1, e2));
    }
    // On a miss, at and normal are left unwritten.
    if (best < 0.0) return 0;
    at = static_cast<float>(best);
    return 1;
}
