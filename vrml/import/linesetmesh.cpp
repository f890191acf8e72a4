#include <algorithm>
#include <vector>

#include "inode.h"
#include "mesh.h"
#include "qvnodes1.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"
#include "thinsolids.h"

ImportNode* SceneBuilder::BuildLineSetMesh(const QvMFLong& coordIndex, const QvMFLong& materialIndex) {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords || coords->point.count == 0) return nullptr;
    const int n = coords->point.count;
    auto* materialBinding = dynamic_cast<QvMaterialBinding*>(TopPayload(MATERIAL_BINDING_ELEMENT));
    const int binding = materialBinding ? materialBinding->value.value : BINDING_OVERALL;
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    std::vector<int> shapeSurfaces;
    ClearSurfaceTable();
    AddMaterialSurfaces(shapeSurfaces, material, nullptr);
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    UpdateTransforms();
    const bool entryMap = shapeSurfaces.size() >= 2;
    if (entryMap) FindMaterialSurfaces(material, nullptr);
    auto surfaceOf = [&](int entry) {
        entry = std::max(entry, 0);
        return entryMap && entry < static_cast<int>(materialEntrySurfaces.size())
                   ? materialEntrySurfaces[entry]
                   : FindSurface(entry, material, nullptr);
    };
    auto listed = [&](int k) { return k < materialIndex.count ? materialIndex.values[k] : 0; };

    // Counted first so that the mesh is sized once.
    size_t segments = 0;
    for (int i = 1; i < coordIndex.count; ++i) segments += coordIndex.values[i - 1] >= 0 && coordIndex.values[i] >= 0;
    std::vector<Point3> verts;
    std::vector<Face> faces;
    verts.reserve(segments * kPrismVertices);
    faces.reserve(segments * kPrismFaces);

    // f numbers the polylines, m the segments within the current one; an index past the list
    // stands for coordinate 0.
    int g = -1, f = 0, m = 0;
    auto point = [&](int c) {
        const float* p = coords->point.values + 3 * (c < n ? c : 0);
        return Point3(p[0], p[1], p[2]);
    };
    for (int i = 0; i < coordIndex.count; ++i) {
        const int h = coordIndex.values[i];
        if (h < 0) {
            ++f;
            m = 0;
        } else if (g >= 0) {
            int entry = 0;
            if (binding == BINDING_PER_PART)
                entry = m;
            else if (binding == BINDING_PER_PART_INDEXED)
                entry = listed(m);
            else if (binding == BINDING_PER_FACE)
                entry = f;
            else if (binding == BINDING_PER_FACE_INDEXED)
                entry = listed(f);
            AppendSegmentPrism(verts, faces, point(g), point(h), pointSize, static_cast<MtlID>(surfaceOf(entry)));
            ++m;
        }
        g = h;
    }
    return PlaceSolidsMesh(object, verts, faces, shapeSurfaces);
}

ImportNode* SceneBuilder::ConvertLineSet(const QvMFLong& coordIndex, const QvMFLong& materialIndex, QvNode* vrmlNode) {
    ImportNode* node = BuildLineSetMesh(coordIndex, materialIndex);
    if (!node) return nullptr;
    PlaceShapeNode(node, vrmlNode, "VILS");
    return node;
}

ImportNode* SceneBuilder::PlaceSolidsMesh(TriObject* object, const std::vector<Point3>& verts,
                                          const std::vector<Face>& faces, const std::vector<int>& shapeSurfaces) {
    Mesh& mesh = object->mesh;
    if (!mesh.setNumVerts(static_cast<int>(verts.size())) || !mesh.setNumFaces(static_cast<int>(faces.size()))) {
        object->DeleteThis();
        return nullptr;
    }
    mesh.verts = verts;
    mesh.faces = faces;
    mesh.AutoSmooth(3.0f, 0, 0);
    ImportNode* node = importInterface->NewImportNode();
    if (!node || node->ReferenceObject(object) != 1) {
        object->DeleteThis();
        return nullptr;
    }
    importInterface->AddNodeToScene(node);
    if (INode* sceneNode = node->GetSceneNode()) sceneNode->SetNodeMaterial(MaterialForSurfaces(shapeSurfaces, 0));
    return node;
}
