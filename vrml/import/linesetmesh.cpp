/*
 * Turns an indexed line set into one mesh of thin three-sided prisms, one for each pair of
 * neighbouring coordinate numbers that no negative number separates. ConvertLineSet has
 * BuildLineSetMesh gather the prisms in plain vectors and then places and names the node.
 * PlaceSolidsMesh copies such vectors into the host mesh and gives the node its material; the
 * point sets use it too. The prism thickness is pointSize, which FinishMeasuring works out, so the
 * measuring pass must have ended before anything is built here.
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

// Gives null without coordinates, above the vertex limit, or when the object, its arrays or its
// node cannot be made. The node it returns has no transform or name yet.
ImportNode* SceneBuilder::BuildLineSetMesh(const QvMFLong& coordIndex, const QvMFLong& materialIndex,
                                           const QvMFLong* texCoordIndex) {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords || coords->point.count == 0) return nullptr;
    const int n = coords->point.count;
    auto* materialBinding = dynamic_cast<QvMaterialBinding*>(TopPayload(MATERIAL_BINDING_ELEMENT));
    const int binding = materialBinding ? materialBinding->value.value : BINDING_OVERALL;
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    auto* texture2 = texCoordIndex ? dynamic_cast<QvTexture2*>(TopPayload(TEXTURE2_ELEMENT)) : nullptr;
    if (!CountsAsTexture(texture2)) texture2 = nullptr;
    // Texture vertices need texture coordinates: without them the set keeps its texture in the
    // material only.
    auto* texCoords = texture2 ? dynamic_cast<QvTextureCoordinate2*>(TopPayload(TEXTURE_COORDINATE2_ELEMENT)) : nullptr;
    if (texCoords && texCoords->point.count == 0) texCoords = nullptr;
    std::vector<int> shapeSurfaces;
    // The table is cleared first, so that the surface numbers gathered next belong to this shape;
    // they serve below both for SurfaceAt and as material ids.
    ClearSurfaceTable();
    AddMaterialSurfaces(shapeSurfaces, material, texture2);
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    // Must come before texVertOf runs, which reads textureMatrix.
    if (texture2) UpdateTextureMatrix();
    UpdateTransforms();
    const bool entryMap = shapeSurfaces.size() >= 2;
    if (entryMap) FindMaterialSurfaces(material, texture2);
    const int mapSize = entryMap ? static_cast<int>(materialEntrySurfaces.size()) : 0;
    // Per-vertex colours need the entry-to-surface map; a too-short indexed list turns them off.
    const bool perVertex =
        entryMap &&
        (binding == BINDING_PER_VERTEX ||
         (binding == BINDING_PER_VERTEX_INDEXED && materialIndex.count == coordIndex.count && materialIndex.count > 1));
    // Gives the surface number for a material entry, at least 0, so that the cast to MtlID never
    // wraps. A negative entry, such as a -1 in materialIndex, counts as entry 0.
    auto surfaceOf = [&](int entry) {
        entry = std::max(entry, 0);
        const int s = entry < mapSize ? materialEntrySurfaces[entry] : FindSurface(entry, material, texture2);
        return std::max(s, 0);
    };
    auto listed = [&](int k) { return k < materialIndex.count ? materialIndex.values[k] : 0; };
    // Takes a position in coordIndex, not a coordinate number. With BINDING_PER_VERTEX the
    // coordinate number found there picks the material entry. A number outside the map falls back
    // to the shape's first surface, and a missing surface to white.
    auto colourOf = [&](int i) {
        const int number =
            binding == BINDING_PER_VERTEX ? coordIndex.values[i] : materialIndex.values[i % materialIndex.count];
        const CySurface* s =
            SurfaceAt(number >= 0 && number < mapSize ? materialEntrySurfaces[number] : shapeSurfaces[0]);
        if (!s) s = SurfaceAt(shapeSurfaces[0]);
        const double f = s ? s->diffuseFactor : 1.0;
        return s ? Point3(float(s->diffuse[0] * f), float(s->diffuse[1] * f), float(s->diffuse[2] * f))
                 : Point3(1, 1, 1);
    };
    // A texture coordinate number outside the lists stands for the first texture coordinate.
    auto texVertOf = [&](int k) {
        const int j = k >= 0 && k < texCoordIndex->count ? texCoordIndex->values[k] : 0;
        const float* t = texCoords->point.values + 2 * (j >= 0 && j < texCoords->point.count ? j : 0);
        const CyVec3 p = textureMatrix.TransformPoint(CyVec3(t[0], t[1], 0.0));
        return Point3(float(p.x), float(p.y), 0.0f);
    };

    // Counted first so that the mesh is sized once.
    size_t segments = 0;
    // For 0 1 2 -1 3 4 the pairs 0-1, 1-2 and 3-4 count, which makes 3 segments; the two pairs
    // that touch -1 add nothing.
    for (int i = 1; i < coordIndex.count; ++i) segments += coordIndex.values[i - 1] >= 0 && coordIndex.values[i] >= 0;
    // Checked before the vectors are reserved. No node holds the object yet, so it has to be
    // deleted here.
    if (segments * kPrismVertices > static_cast<size_t>(kMaxShapeVertices)) {
        ReportLimit(IDS_SHAPE_TOO_LARGE, static_cast<int>(kMaxShapeVertices));
        object->DeleteThis();
        return nullptr;
    }
    std::vector<Point3> verts, colours, texVerts;
    std::vector<Face> faces;
    verts.reserve(segments * kPrismVertices);
    faces.reserve(segments * kPrismFaces);
    if (perVertex) colours.reserve(segments * kPrismVertices);
    if (texCoords) texVerts.reserve(segments * kPrismVertices);

    // f numbers the polylines, m the segments within the current one; an index past the list
    // stands for coordinate 0.
    int g = -1, f = 0, m = 0;
    auto point = [&](int c) {
        const float* p = coords->point.values + 3 * (c < n ? c : 0);
        return Point3(p[0], p[1], p[2]);
    };
    // g holds the previous number, so the first number of a polyline only opens it. In 0 1 2 -1 3
    // 4 the segment 3-4 has f = 1 and takes entry 1 under BINDING_PER_FACE. Two negatives in a row
    // would advance f twice.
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
            // Colours and texture vertices are added only along with a prism: they share the
            // vertex numbers, so one entry too many would shift all that follow.
            if (AppendSegmentPrism(verts, faces, point(g), point(h), pointSize, static_cast<MtlID>(surfaceOf(entry)))) {
                // Corners 0 to 2 ring the segment's start, 3 to 5 its end.
                if (perVertex) {
                    colours.insert(colours.end(), 3, colourOf(i - 1));
                    colours.insert(colours.end(), 3, colourOf(i));
                }
                if (texCoords) {
                    texVerts.insert(texVerts.end(), 3, texVertOf(i - 1));
                    texVerts.insert(texVerts.end(), 3, texVertOf(i));
                }
            }
            // Counted even when no prism was added, so that the segments after it keep their
            // material entries.
            ++m;
        }
        // A negative number is stored as well, which stops the next number from joining on to the
        // finished polyline.
        g = h;
    }
    return PlaceSolidsMesh(object, verts, faces, shapeSurfaces, colours, texVerts);
}

ImportNode* SceneBuilder::ConvertLineSet(const QvMFLong& coordIndex, const QvMFLong& materialIndex,
                                         const QvMFLong* texCoordIndex, QvNode* vrmlNode) {
    ImportNode* node = BuildLineSetMesh(coordIndex, materialIndex, texCoordIndex);
    if (!node) return nullptr;
    PlaceShapeNode(node, vrmlNode, "VILS");
    return node;
}

// colours and texVerts must be empty or hold one entry per vertex. The object is deleted here if
// its arrays cannot be sized; after that it is handed to AddImportedObject.
ImportNode* SceneBuilder::PlaceSolidsMesh(TriObject* object, const std::vector<Point3>& verts,
                                          const std::vector<Face>& faces, const std::vector<int>& shapeSurfaces,
                                          const std::vector<Point3>& colours, const std::vector<Point3>& texVerts) {
    Mesh& mesh = object->mesh;
    const int v = static_cast<int>(verts.size()), f = static_cast<int>(faces.size());
    // The sizes must be set before the loop below, which writes to vcFace and tvFace by index.
    bool sized = mesh.setNumVerts(v) && mesh.setNumFaces(f);
    if (sized && !colours.empty()) sized = mesh.setNumVertCol(v) && mesh.setNumVCFaces(f);
    if (sized && !texVerts.empty()) sized = mesh.setNumTVerts(v) && mesh.setNumTVFaces(f);
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }
    mesh.verts = verts;
    mesh.faces = faces;
    // Colour and texture faces repeat the vertex numbers.
    for (int k = 0; k < f; ++k) {
        if (!colours.empty()) mesh.vcFace[k].setTVerts(faces[k].v[0], faces[k].v[1], faces[k].v[2]);
        if (!texVerts.empty()) mesh.tvFace[k].setTVerts(faces[k].v[0], faces[k].v[1], faces[k].v[2]);
    }
    if (!colours.empty()) mesh.vertCol = colours;
    if (!texVerts.empty()) mesh.tVerts = texVerts;
    // The angle is in radians: 3.0 is about 172 degrees, so the sides of a prism are smoothed into
    // one another and it looks round.
    mesh.AutoSmooth(3.0f, 0, 0);
    ImportNode* node = AddImportedObject(object);
    if (!node) return nullptr;
    if (INode* sceneNode = node->GetSceneNode()) {
        // With vertex colours the node gets one material that shows them; otherwise the material
        // ids of the faces choose among the shape's surfaces.
        if (colours.empty()) {
            sceneNode->SetNodeMaterial(MaterialForSurfaces(shapeSurfaces, 0));
        } else {
            Mtl* m = VertexColourMaterial(0);
            sceneNode->ShowVertexColors(1);
            sceneNode->SetNodeMaterial(m);
        }
    }
    return node;
}
