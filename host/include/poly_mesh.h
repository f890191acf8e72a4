// The host's polygon mesh with booleans. A polygon mesh is filled from triangle meshes, moved,
// combined and written back as triangles.
// Stand-in choices: the faces stay triangles; FillInMesh and PrepForBoolean merge coinciding
// vertices; MakeBoolean computes the difference (operation 3) only and answers false for the
// others; the flag word is kept for the caller and not read by the stand-in; the written faces
// have material id 0, no smoothing group and all edges visible.
#pragma once

#include <cstdint>

#include "hostapi.h"
#include "matrix3.h"
#include "mesh.h"
#include "polyhedron.h"

constexpr int MESHBOOL_UNION = 1;
constexpr int MESHBOOL_INTERSECTION = 2;
constexpr int MESHBOOL_DIFFERENCE = 3;

class HOST_API MNMesh {
public:
    void Clear();
    // Appends the mesh's triangles; faces with an index out of range are dropped.
    void AddTri(const Mesh& mesh);
    void FillInMesh();
    void Transform(const Matrix3& tm);
    void PrepForBoolean();
    // This mesh becomes a operation b. a and b are not changed; on failure (an input that is not
    // a closed solid, a result that is not one, an operation other than the difference) this mesh
    // is left as it was and the answer is false. progress may be null.
    bool MakeBoolean(const MNMesh& a, const MNMesh& b, int operation, void* progress);
    void OutToTri(Mesh& mesh) const;

    int numv() const { return static_cast<int>(solid_.points.size()); }
    int numf() const { return static_cast<int>(solid_.triangles.size()); }
    void SetFlag(uint32_t f) { flags_ |= f; }

private:
    void mergeCoincidingPoints();

    ZrGePolyhedron solid_;
    uint32_t flags_ = 0;
};
