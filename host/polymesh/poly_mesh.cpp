/*
 * Holds a polygon solid that is gathered from triangle meshes, moved by a matrix, cut by another
 * solid and written back as triangles. The usual path is AddTri, then a merge of repeated points
 * through FillInMesh or PrepForBoolean, then MakeBoolean and OutToTri. All of these work on the
 * one point and triangle list in solid_.
 */
#include "poly_mesh.h"

#include <map>
#include <tuple>

void MNMesh::Clear() {
    solid_.clear();
    flags_ = 0;
}

void MNMesh::AddTri(const Mesh& mesh) {
    // Taken before the points are appended, so new faces can be shifted past the old ones: with 8
    // points present, corner 2 becomes 10.
    const int base = numv();
    for (const Point3& p : mesh.verts) solid_.points.emplace_back(p.x, p.y, p.z);
    for (const Face& f : mesh.faces) {
        if (f.v[0] >= mesh.verts.size() || f.v[1] >= mesh.verts.size() || f.v[2] >= mesh.verts.size())
            continue;
        solid_.triangles.push_back({base + int(f.v[0]), base + int(f.v[1]), base + int(f.v[2])});
    }
}

void MNMesh::FillInMesh() { mergeCoincidingPoints(); }

void MNMesh::PrepForBoolean() { mergeCoincidingPoints(); }

void MNMesh::Transform(const Matrix3& tm) {
    double rows[4][3];
    for (int i = 0; i < 4; ++i) {
        const Point3 row = tm.GetRow(i);
        rows[i][0] = row.x;
        rows[i][1] = row.y;
        rows[i][2] = row.z;
    }
    solid_.transformBy(rows);
}

bool MNMesh::MakeBoolean(const MNMesh& a, const MNMesh& b, int operation, void*) {
    if (operation != MESHBOOL_DIFFERENCE) return false;
    // Built apart from solid_, so a failed subtraction leaves this mesh unchanged.
    ZrGePolyhedron result;
    if (zrgeSubtract(a.solid_, b.solid_, result) != ZrGeStatus::ok) return false;
    solid_ = std::move(result);
    return true;
}

void MNMesh::OutToTri(Mesh& mesh) const {
    mesh.FreeAll();
    mesh.setNumVerts(numv());
    mesh.setNumFaces(numf());
    for (int i = 0; i < numv(); ++i) {
        const ZrGePoint3d& p = solid_.points[i];
        mesh.setVert(i, Point3(p.x, p.y, p.z));
    }
    for (int i = 0; i < numf(); ++i) {
        const auto& t = solid_.triangles[i];
        mesh.faces[i].setVerts(uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2]));
        mesh.faces[i].setEdgeVisFlags(1, 1, 1);
    }
}

// Triangle meshes repeat a corner point once per smoothing or mapping seam; the solid needs one.
void MNMesh::mergeCoincidingPoints() {
    // Keys compare exactly, so points that differ even slightly stay separate.
    std::map<std::tuple<double, double, double>, int> seen;
    std::vector<int> remap(solid_.points.size());
    std::vector<ZrGePoint3d> kept;
    for (std::size_t i = 0; i < solid_.points.size(); ++i) {
        const ZrGePoint3d& p = solid_.points[i];
        // The first occurrence fixes the index: points A, B, A keep A and B and give the remap 0,
        // 1, 0.
        auto [it, added] = seen.try_emplace({p.x, p.y, p.z}, int(kept.size()));
        if (added) kept.push_back(p);
        remap[i] = it->second;
    }
    solid_.points = std::move(kept);
    for (auto& t : solid_.triangles) {
        for (int& i : t) i = remap[i];
    }
}
