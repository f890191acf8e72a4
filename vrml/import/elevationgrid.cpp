// Elevation grids into host meshes: a vertex per grid point, two triangles per grid square with
// the shared diagonal hidden, colours per point or per square, default texture coordinates
// spanning the grid.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "inode.h"
#include "mesh.h"
#include "qv2nodes.h"
#include "qvnodes1.h"
#include "resource.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"

namespace {

// A missing or non-finite height is 0.
float HeightAt(const Qv2ElevationGrid& grid, long long i) {
    // Only the upper end is tested, so callers must pass an index of 0 or more; a list shorter
    // than the grid simply leaves the rest at height 0.
    const float h = i < grid.height.count ? grid.height.values[i] : 0.0f;
    return std::isfinite(h) ? h : 0.0f;
}

}  // namespace

// Grows the scene bounds by the eight transformed corners of the grid's box instead of by each
// point, and adds the grid's squares to pointCount. Nothing is built here.
void SceneBuilder::MeasureElevationGrid(QvNode* vrmlNode) {
    auto* grid = dynamic_cast<Qv2ElevationGrid*>(vrmlNode);
    if (!grid) return;
    UpdateTransforms();
    const long long X = grid->xDimension.value, Z = grid->zDimension.value;
    // Starting both at 0 keeps height 0 inside the box, which also covers points whose height is
    // missing.
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < grid->height.count; ++i) {
        low = std::min(low, HeightAt(*grid, i));
        high = std::max(high, HeightAt(*grid, i));
    }
    const double xs[2] = {0.0, double(X - 1) * grid->xSpacing.value},
                 zs[2] = {0.0, double(Z - 1) * grid->zSpacing.value}, hs[2] = {low, high};
    for (double x : xs)
        for (double h : hs)
            for (double z : zs)
                if (std::isfinite(x) && std::isfinite(z))
                    sceneBounds.Extend(worldTransform.TransformPoint(CyVec3(x, h, z)));
    // A dimension below 2 adds no squares; the count stops at its largest value.
    const long long squares = X > 1 && Z > 1 ? (X - 1) * (Z - 1) : 0;
    // The sum is made in 64 bits and capped before the cast. A grid of 3 by 4 points adds 2 * 3 =
    // 6.
    pointCount = static_cast<int>(std::min<long long>(INT_MAX, pointCount + squares));
}

// Builds the mesh, adds its node to the scene and gives it a material. Returns null, with no node
// added, for another node type, fewer than two points in a direction, non-finite spacing, too many
// points or a failed allocation.
ImportNode* SceneBuilder::BuildElevationGridMesh(QvNode* vrmlNode) {
    auto* grid = dynamic_cast<Qv2ElevationGrid*>(vrmlNode);
    if (!grid) return nullptr;
    // Sizes in 64 bits: the product of two dimensions may not fit an int.
    const long long X = grid->xDimension.value, Z = grid->zDimension.value;
    // Two points each way also keep the divisors X - 1 and Z - 1 of the default texture
    // coordinates above zero.
    if (X < 2 || Z < 2) return nullptr;
    const double dx = grid->xSpacing.value, dz = grid->zSpacing.value;
    if (!std::isfinite(dx) || !std::isfinite(dz)) return nullptr;
    if (X * Z > kMaxShapeVertices) {
        ReportLimit(IDS_SHAPE_TOO_LARGE, static_cast<int>(kMaxShapeVertices));
        return nullptr;
    }
    // The casts come after the limit test, which bounds X * Z. A grid of 3 by 4 points has 12
    // vertices and 2 * 2 * 3 = 12 faces.
    const int vertexCount = static_cast<int>(X * Z), faceCount = static_cast<int>(2 * (X - 1) * (Z - 1));

    auto* materialBinding = dynamic_cast<QvMaterialBinding*>(TopPayload(MATERIAL_BINDING_ELEMENT));
    const int binding = materialBinding ? materialBinding->value.value : BINDING_OVERALL;
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    auto* texture2 = dynamic_cast<QvTexture2*>(TopPayload(TEXTURE2_ELEMENT));
    if (!CountsAsTexture(texture2)) texture2 = nullptr;
    // Texture coordinates without points leave the default coordinates.
    auto* texCoords = texture2 ? dynamic_cast<QvTextureCoordinate2*>(TopPayload(TEXTURE_COORDINATE2_ELEMENT)) : nullptr;
    if (texCoords && texCoords->point.count == 0) texCoords = nullptr;
    auto* hints = dynamic_cast<QvShapeHints*>(TopPayload(SHAPE_HINTS_ELEMENT));

    std::vector<int> shapeSurfaces;
    ClearSurfaceTable();
    AddMaterialSurfaces(shapeSurfaces, material, texture2);
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    if (texture2) UpdateTextureMatrix();
    // Colours per point need a surface for each grid point; with fewer, the whole mesh falls back
    // to material id 0, because squareColours excludes this binding too.
    const bool perVertex = binding == BINDING_PER_VERTEX && static_cast<long long>(shapeSurfaces.size()) >= X * Z;

    Mesh& mesh = object->mesh;
    // Each step runs only if the ones before succeeded. The object is not yet referenced by a
    // node, so a failure must delete it here.
    bool sized = mesh.setNumVerts(vertexCount) && mesh.setNumFaces(faceCount);
    if (sized && texture2) sized = mesh.setNumTVerts(vertexCount) && mesh.setNumTVFaces(faceCount);
    if (sized && perVertex) sized = mesh.setNumVertCol(vertexCount) && mesh.setNumVCFaces(faceCount);
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }
    UpdateTransforms();

    // Vertices run down the columns (z fastest), the node's lists along the rows (x fastest).
    auto vertexOf = [Z](long long x, long long z) { return static_cast<DWORD>(x * Z + z); };
    for (long long z = 0; z < Z; ++z)
        for (long long x = 0; x < X; ++x) {
            // i addresses the node's lists and v the mesh. With X = 3 and Z = 4, the point x = 1,
            // z = 2 has i = 2 * 3 + 1 = 7 but v = 1 * 4 + 2 = 6.
            const long long i = z * X + x;
            const DWORD v = vertexOf(x, z);
            mesh.setVert(v, float(x * dx), HeightAt(*grid, i), float(z * dz));
            if (perVertex)
                if (const CySurface* s = SurfaceAt(FindSurface(static_cast<int>(i), material, texture2)))
                    mesh.vertCol[v] =
                        Point3(float(s->diffuse[0] * s->diffuseFactor), float(s->diffuse[1] * s->diffuseFactor),
                               float(s->diffuse[2] * s->diffuseFactor));
            if (!texture2) continue;
            if (texCoords) {
                // Too short a coordinate list is repeated from its start, so the read stays inside
                // it.
                const float* t = texCoords->point.values + 2 * (i % texCoords->point.count);
                mesh.setTVert(v, t[0], t[1], 0.0f);
            } else {
                // t runs against z: the row z = 0 gets 1 and the last row gets 0.
                mesh.setTVert(v, float(double(x) / (X - 1)), float(double(Z - 1 - z) / (Z - 1)), 0.0f);
            }
        }

    const bool solid = hints && hints->shapeType.value == SOLID;
    // The vertex ordering counts only for a solid shape; otherwise the faces keep their default
    // winding.
    const bool reversed = solid && hints->vertexOrdering.value == CLOCKWISE;
    const int option = solid ? 0 : 1;
    const bool squareColours = binding != BINDING_PER_VERTEX && shapeSurfaces.size() >= 2;
    int f = 0, q = 0;
    auto addFace = [&](DWORD a, DWORD b, DWORD c, MtlID id) {
        mesh.faces[f].setVerts(a, b, c);
        // The hidden third edge runs from c back to a, which is the diagonal in both triangles of
        // a square.
        mesh.faces[f].setEdgeVisFlags(1, 1, 0);
        mesh.faces[f].setMatID(id);
        // Texture and colour vertices are numbered like the mesh vertices, so the same three
        // indices serve all three face lists.
        if (texture2) mesh.tvFace[f].setTVerts(a, b, c);
        if (perVertex) mesh.vcFace[f].setTVerts(a, b, c);
        ++f;
    };
    // q numbers the squares along the rows, x fastest: with X = 3, the square at z = 2, x = 1 is
    // number 3.
    for (long long z = 1; z < Z; ++z)
        for (long long x = 0; x + 1 < X; ++x, ++q) {
            DWORD a = vertexOf(x, z - 1), b = vertexOf(x, z), c = vertexOf(x + 1, z), d = vertexOf(x + 1, z - 1);
            // Swapping b and d turns the winding round but leaves the diagonal between a and c in
            // place.
            if (reversed) std::swap(b, d);
            // A square without a surface of its own takes the first.
            const MtlID id = squareColours ? static_cast<MtlID>(std::max(FindSurface(q, material, texture2), 0)) : 0;
            addFace(a, b, c, id);
            addFace(c, d, a, id);
        }
    // Smoothing works on the finished faces, so it follows the loop above.
    mesh.AutoSmooth(grid->creaseAngle.value, 0, 0);

    ImportNode* node = AddImportedObject(object);
    // AddImportedObject has already deleted the object when it returns null; deleting it again
    // here would be a double release.
    if (!node) return nullptr;
    PlaceShapeNode(node, vrmlNode, "VElev");
    if (INode* sceneNode = node->GetSceneNode()) {
        Mtl* m = perVertex ? VertexColourMaterial(option) : MaterialForSurfaces(shapeSurfaces, option);
        if (perVertex) sceneNode->ShowVertexColors(1);
        if (m) sceneNode->SetNodeMaterial(m);
    }
    return node;
}
