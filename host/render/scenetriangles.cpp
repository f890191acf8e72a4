/*
 * Walks the node tree depth first and turns each renderable object's mesh into coloured world
 * triangles. Every face is shaded once, at its centre, before it goes to the rasteriser, so the
 * lights must be gathered beforehand. A hidden node contributes no faces, yet its children are
 * still visited.
 */
#include "scenetriangles.h"

#include "inode.h"
#include "material.h"
#include "mesh.h"
#include "object.h"

namespace {

Surface WireSurface(const INode& node) {
    Color wire(node.GetWireColor());
    return {wire, wire, 0.0f};
}

// The surface of one face: sub-materials chosen by material id until a standard material.
Surface FaceSurface(Mtl* material, int matId, const Surface& wire) {
    while (material && material->NumSubMtls() > 0) material = material->GetSubMtl(matId % material->NumSubMtls());
    // A null material, or an empty sub-material slot, casts to null as well and so falls back to
    // the wire colour.
    auto* standard = dynamic_cast<StdMat*>(material);
    if (!standard) return wire;
    return {standard->GetAmbient(), standard->GetDiffuse(), standard->GetSelfIllumination()};
}

void AddNode(INode* node, TimeValue t, const SceneLights& lights, ScanlineRasteriser& rasteriser) {
    if (node->IsNodeHidden()) return;
    auto* geom = dynamic_cast<GeomObject*>(node->EvalWorldState(t).obj);
    if (!geom || !geom->IsRenderable()) return;
    int needDelete = 0;
    // The object sets needDelete when the mesh was built for this call; the caller then owns it
    // and frees it after the last face.
    Mesh* mesh = geom->GetRenderMesh(t, node, needDelete);
    if (!mesh) return;
    Matrix3 tm = node->GetObjectTransform(t);
    Surface wire = WireSurface(*node);
    Mtl* material = node->GetNodeMaterial();
    int vertexCount = mesh->getNumVerts();
    for (const Face& face : mesh->faces) {
        if (face.v[0] >= static_cast<uint32_t>(vertexCount) || face.v[1] >= static_cast<uint32_t>(vertexCount) ||
            face.v[2] >= static_cast<uint32_t>(vertexCount))
            continue;
        ShadedTriangle tri;
        for (int i = 0; i < 3; ++i) tri.p[i] = mesh->getVert(static_cast<int>(face.v[i])) * tm;
        Point3 normal = CrossProd(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]);
        // Corners that coincide or lie in one line give a zero cross product, which has no
        // direction to normalise and no area to fill.
        if (normal.LengthSquared() == 0.0f) continue;
        Point3 centre = (tri.p[0] + tri.p[1] + tri.p[2]) / 3.0f;
        tri.colour = lights.Shade(FaceSurface(material, face.getMatID(), wire), centre, Normalize(normal));
        rasteriser.Add(tri);
    }
    if (needDelete) delete mesh;
}

void AddTree(INode* node, TimeValue t, const SceneLights& lights, ScanlineRasteriser& rasteriser) {
    if (!node) return;
    // The root serves as the start of the walk and is not drawn itself.
    if (!node->IsRootNode()) AddNode(node, t, lights, rasteriser);
    for (int i = 0; i < node->ChildCount(); ++i) AddTree(node->ChildNodeAt(i), t, lights, rasteriser);
}

}  // namespace

void AddSceneTriangles(INode* root, TimeValue t, const SceneLights& lights, ScanlineRasteriser& rasteriser) {
    AddTree(root, t, lights, rasteriser);
}
