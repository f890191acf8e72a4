/*
 * Builds a box mesh from six parameters held in a parameter block. BuildMesh lays an integer
 * lattice over the box, gives each lattice point on the surface one vertex, and then covers the
 * six sides with quads that look their corners up in that lattice. Neighbouring sides therefore
 * share the vertices along their edges, and smoothing groups, not split vertices, keep them apart.
 */
#include "boxobject.h"

#include <algorithm>
#include <vector>

namespace {
// The order must match boxDesc and boxNames, and the constructor's loops need the three sizes and
// the three segment counts to stay adjacent.
enum { kLength, kWidth, kHeight, kLengthSegs, kWidthSegs, kHeightSegs };

ParamBlockDescID boxDesc[] = {
    {TYPE_FLOAT, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 1}, {TYPE_FLOAT, nullptr, 1, 2},
    {TYPE_INT, nullptr, 1, 3},   {TYPE_INT, nullptr, 1, 4},   {TYPE_INT, nullptr, 1, 5},
};

const char* const boxNames[] = {"Length", "Width", "Height", "Length Segments", "Width Segments", "Height Segments"};

// One side of the box: a grid of quads over two lattice axes at a fixed third coordinate.
struct Side {
    int fixedAxis;
    int fixedAt;  // 0 or the segment count of that axis
    int u, v;     // lattice axes across the side, ordered so that u x v points outward
    MtlID matId;
};
}  // namespace

BoxObject::BoxObject() {
    // The block has to be attached first, since the defaults below are written through pblock.
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(boxDesc, 6, 0));
    for (int i = kLength; i <= kHeight; ++i) pblock->SetValue(i, 0, 10.0f);
    for (int i = kLengthSegs; i <= kHeightSegs; ++i) pblock->SetValue(i, 0, 1);
}

CStr BoxObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < 6 ? boxNames[i] : "");
}

RefTargetHandle BoxObject::Clone(RemapDir& remap) {
    auto* copy = new BoxObject();
    // The constructor has already given the copy a default block; the clone of this object's block
    // takes its place.
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void BoxObject::BuildMesh(TimeValue t) {
    float size[3];
    int segs[3];
    // Indexed by axis x, y, z, which is why width comes before length here, unlike in the
    // parameter order.
    const int sizeParam[3] = {kWidth, kLength, kHeight}, segsParam[3] = {kWidthSegs, kLengthSegs, kHeightSegs};
    for (int a = 0; a < 3; ++a) {
        pblock->GetValue(sizeParam[a], t, size[a], ivalid);
        pblock->GetValue(segsParam[a], t, segs[a], ivalid);
    }
    // At least 1, because the counts are divisors below; at most 200, which bounds the lattice at
    // 201 * 201 * 201 entries.
    for (int& s : segs) s = std::clamp(s, 1, 200);

    // Lattice points on the surface get one vertex each.
    const int nx = segs[0] + 1, ny = segs[1] + 1, nz = segs[2] + 1;
    // Points inside the box keep -1 and are never looked up, as every side holds one axis at 0 or
    // at its last lattice value.
    std::vector<int> index(static_cast<size_t>(nx) * ny * nz, -1);
    // x runs fastest, then y, then z: with nx = ny = 2, the point (1, 0, 1) is entry (1 * 2 + 0) *
    // 2 + 1 = 5.
    auto at = [&](int i, int j, int k) -> int& { return index[(static_cast<size_t>(k) * ny + j) * nx + i]; };
    mesh.FreeAll();
    std::vector<Point3> verts;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (i && j && k && i < nx - 1 && j < ny - 1 && k < nz - 1) continue;
                at(i, j, k) = static_cast<int>(verts.size());
                // The box is centred on x and y but stands on z = 0: a width of 10 in one segment
                // gives x = -5 and 5, a height of 10 gives z = 0 and 10.
                verts.emplace_back(size[0] * (static_cast<float>(i) / segs[0] - 0.5f),
                                   size[1] * (static_cast<float>(j) / segs[1] - 0.5f),
                                   size[2] * static_cast<float>(k) / segs[2]);
            }
    // The row number also picks the smoothing group. In the first row, the bottom, u is y and v is
    // x, and y x x points down, out of the box.
    const Side sides[] = {
        {2, 0, 1, 0, 1},       {2, segs[2], 0, 1, 0}, {1, 0, 0, 2, 4},
        {0, segs[0], 1, 2, 3}, {1, segs[1], 2, 0, 5}, {0, 0, 2, 1, 2},
    };
    std::vector<Face> faces;
    for (int s = 0; s < 6; ++s) {
        const Side& side = sides[s];
        for (int a = 0; a < segs[side.u]; ++a)
            for (int b = 0; b < segs[side.v]; ++b) {
                int corner[4];
                // These offsets go round the quad counter-clockwise as seen from outside, given
                // the order of u and v.
                const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
                for (int c = 0; c < 4; ++c) {
                    int p[3];
                    p[side.fixedAxis] = side.fixedAt;
                    p[side.u] = a + du[c];
                    p[side.v] = b + dv[c];
                    corner[c] = at(p[0], p[1], p[2]);
                }
                Face f1, f2;
                f1.setVerts(corner[0], corner[1], corner[2]);
                // The third edge of both triangles is the quad's diagonal, from corner 0 to corner
                // 2, and stays hidden.
                f1.setEdgeVisFlags(1, 1, 0);
                f2.setVerts(corner[2], corner[3], corner[0]);
                f2.setEdgeVisFlags(1, 1, 0);
                for (Face* f : {&f1, &f2}) {
                    f->setSmGroup(1u << s);
                    f->setMatID(side.matId);
                    faces.push_back(*f);
                }
            }
    }
    mesh.setNumVerts(static_cast<int>(verts.size()));
    mesh.verts = verts;
    mesh.setNumFaces(static_cast<int>(faces.size()));
    mesh.faces = faces;
    mesh.buildBoundingBox();
}
