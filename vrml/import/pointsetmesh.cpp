/*
 * Turns the points of a point set into small tetrahedra in one mesh. In the measuring pass
 * MeasurePointsAndLines widens sceneBounds and adds to pointCount, from which FinishMeasuring
 * derives pointSize; BuildPointSetMesh then uses that size for its tetrahedra. PlaceSolidsMesh
 * makes the mesh and node, and the transform, name and parent are set here afterwards.
 */
#include <algorithm>
#include <vector>

#include "inode.h"
#include "mesh.h"
#include "qvnodes1.h"
#include "resource.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"
#include "thinsolids.h"

// Measures the whole coordinate list, whatever part of it a set goes on to use.
void SceneBuilder::MeasurePointsAndLines() {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords) return;
    UpdateTransforms();
    for (int i = 0; i < coords->point.count; ++i) {
        const float* p = coords->point.values + 3 * i;
        sceneBounds.Extend(worldTransform.TransformPoint(CyVec3(p[0], p[1], p[2])));
    }
    // A list of one point adds -1; FinishMeasuring uses a fixed size of 0.002 when the total is
    // not above 0.
    pointCount += coords->point.count - 2;
}

ImportNode* SceneBuilder::BuildPointSetMesh(int firstPoint, int requestedCount, QvNode* vrmlNode) {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords) return nullptr;
    // A negative first point would read before the list.
    const int first = std::max(firstPoint, 0);
    // With 10 points and first = 4, 6 remain: a request for 3 gives 3, and -1 gives all 6. A first
    // point past the end leaves 0.
    int count = std::max(coords->point.count - first, 0);
    if (requestedCount >= 0 && requestedCount < count) count = requestedCount;
    // Multiplied as long long, since the product could overflow an int. No object exists yet, so
    // there is nothing to release.
    if (static_cast<long long>(count) * kTetrahedronVertices > kMaxShapeVertices) {
        ReportLimit(IDS_SHAPE_TOO_LARGE, static_cast<int>(kMaxShapeVertices));
        return nullptr;
    }

    auto* materialBinding = dynamic_cast<QvMaterialBinding*>(TopPayload(MATERIAL_BINDING_ELEMENT));
    const int binding = materialBinding ? materialBinding->value.value : BINDING_OVERALL;
    const bool perPoint = binding == BINDING_PER_PART || binding == BINDING_PER_FACE || binding == BINDING_PER_VERTEX;
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    std::vector<int> shapeSurfaces;
    ClearSurfaceTable();
    AddMaterialSurfaces(shapeSurfaces, material, nullptr);
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    UpdateTransforms();
    const bool entryMap = shapeSurfaces.size() >= 2;
    if (entryMap) FindMaterialSurfaces(material, nullptr);
    // Without a surface to find (no Material) the first material id stands.
    const int defaultSurface = std::max(FindSurface(0, material, nullptr), 0);

    // Sized once for every point; points that are not finite are left out.
    std::vector<Point3> verts;
    std::vector<Face> faces;
    verts.reserve(static_cast<size_t>(count) * kTetrahedronVertices);
    faces.reserve(static_cast<size_t>(count) * kTetrahedronFaces);
    for (int k = 0; k < count; ++k) {
        // The material entry follows the point's number in the coordinate list: with first = 4 the
        // first point built takes entry 4, not 0.
        const int entry = perPoint ? first + k : 0;
        const int surface = entryMap && entry < static_cast<int>(materialEntrySurfaces.size())
                                ? std::max(materialEntrySurfaces[entry], 0)
                                : defaultSurface;
        const float* p = coords->point.values + 3 * (first + k);
        AppendPointTetrahedron(verts, faces, Point3(p[0], p[1], p[2]), pointSize, static_cast<MtlID>(surface));
    }
    // The point set is named after its transform is set, unlike the shapes that PlaceShapeNode places.
    ImportNode* node = PlaceSolidsMesh(object, verts, faces, shapeSurfaces);
    if (!node) return nullptr;
    // The offset that ApplyAnimation returns goes into the pivot negated, as in CreateGroupNode.
    const Point3 offset = ApplyAnimation(node, localTransform, nullptr, 0);
    node->SetNodePivot(-offset.x, -offset.y, -offset.z);
    if (node->GetSceneNode()) {
        Matrix3 tm;
        ToHostMatrix(localTransform, tm);
        node->SetNodeTransform(0, tm);
    }
    NameNewNode(node, vrmlNode, "VPtS");
    AttachToParent(node);
    return node;
}
