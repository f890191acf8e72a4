// Indexed face sets into host triangle meshes: vertex sharing and splitting, texture and colour
// vertices, orientation, material ids, convex fans of quads and ear clipping, edge visibility,
// and the placing of the finished node.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "earclip.h"
#include "inode.h"
#include "material.h"
#include "mesh.h"
#include "qvnodes1.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"

namespace {

// The mapping of a texture without texture coordinates: the largest extent of the coordinates'
// box gives s, the second largest t, both divided by the largest extent.
CyMatrix DefaultTextureMapping(const float* points, int n) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], double(points[3 * i + k]));
            hi[k] = std::max(hi[k], double(points[3 * i + k]));
        }
    const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    int s, t;
    if (dx >= dy && dx >= dz) {
        s = 0;
        t = dy >= dz ? 1 : 2;
    } else if (dy >= dz) {
        s = 1;
        t = dx >= dz ? 0 : 2;
    } else {
        s = 2;
        t = dx >= dy ? 0 : 1;
    }
    const double extent = std::max({dx, dy, dz});
    const double scale = extent > 0.0 ? 1.0 / extent : 0.0;
    CyMatrix m;
    for (int c = 0; c < 3; ++c) {
        m.SetElement(0, c, c == s ? scale : 0.0);
        m.SetElement(1, c, c == t ? scale : 0.0);
        m.SetElement(2, c, 0.0);
    }
    m.SetElement(0, 3, -lo[s] * scale);
    m.SetElement(1, 3, -lo[t] * scale);
    m.SetElement(2, 3, 0.0);
    return m;
}

// Index lists from this many entries on go before the faces are built, where nothing else reads them.
constexpr int kSteppedCorners = 1 << 12;

// The corners of a face set as mesh vertices, each the step from the one before in a number of
// seven bits a byte (its sign in the lowest bit, plus one), 0 ending a polygon: about a quarter of
// the room of an index list where neighbouring corners are near each other. Counted first, so
// that the bytes are allocated once.
class CornerSteps {
public:
    void CountCorner(int vertex) {
        size += Bytes(Code(vertex));
        last = vertex;
    }
    void CountEnd() { ++size; }
    bool Reserve() {
        last = 0;
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        at = bytes.data();
        return true;
    }
    void AddCorner(int vertex) {
        uint64_t code = Code(vertex);
        for (; code >= 0x80; code >>= 7) *at++ = uint8_t(code | 0x80);
        *at++ = uint8_t(code);
        last = vertex;
    }
    void AddEnd() { *at++ = 0; }

    class Reader {
    public:
        explicit Reader(const CornerSteps& steps) : at(steps.bytes.data()), end(at + steps.bytes.size()) {}
        // 1 and the vertex for a corner, 0 at a polygon's end, -1 after the last.
        int Next(int& vertex) {
            if (at == end) return -1;
            uint64_t code = 0;
            for (int shift = 0;; shift += 7) {
                const uint8_t b = *at++;
                code |= uint64_t(b & 0x7F) << shift;
                if (b < 0x80) break;
            }
            if (code-- == 0) return 0;
            last += code & 1 ? -int64_t((code + 1) >> 1) : int64_t(code >> 1);
            vertex = int(last);
            return 1;
        }

    private:
        const uint8_t* at;
        const uint8_t* end;
        int64_t last = 0;
    };

private:
    uint64_t Code(int vertex) const {
        const int64_t step = int64_t(vertex) - last;
        return (step >= 0 ? uint64_t(step) << 1 : (uint64_t(-step) << 1) - 1) + 1;
    }

    static int Bytes(uint64_t code) {
        int n = 1;
        for (; code >= 0x80; code >>= 7) ++n;
        return n;
    }

    std::vector<uint8_t> bytes;
    uint8_t* at = nullptr;
    std::size_t size = 0;
    int64_t last = 0;
};

}  // namespace

bool SceneBuilder::LastReaderOfCoordinates(QvNode* faceSet) const {
    const BuilderElement* e = Top(COORDINATE3_ELEMENT);
    if (!e || e->owned || e->depth != depth || !OnlyInstance() || !e->payload) return false;
    QvNode* coordinates = e->payload;
    if (coordinates->refCount > 1 || !coordinates->defName.IsEmpty()) return false;
    const std::vector<QvNode*>* children = childPlace.children;
    if (!children || childPlace.at >= children->size() || (*children)[childPlace.at] != faceSet) return false;
    // A later Coordinate3 of the group is the one its later shapes read.
    const std::size_t next = childPlace.at + 1;
    if (next < children->size() && !dynamic_cast<QvCoordinate3*>((*children)[next])) return false;
    // Reached only through the group, which is converted once.
    for (std::size_t i = childPlace.at; i-- > 0;)
        if (dynamic_cast<QvCoordinate3*>((*children)[i])) return (*children)[i] == coordinates;
    return false;
}

void SceneBuilder::MeasureCoordinates(const QvMFLong& coordIndex) {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords) return;
    UpdateTransforms();
    for (int i = 0; i < coords->point.count; ++i) {
        const float* p = coords->point.values + 3 * i;
        sceneBounds.Extend(worldTransform.TransformPoint(CyVec3(p[0], p[1], p[2])));
    }
    for (int i = 0; i < coordIndex.count; ++i) pointCount += coordIndex.values[i] < 0;
}

ImportNode* SceneBuilder::BuildFaceSetMesh(QvMFLong& coordIndex, QvMFLong& texCoordIndex, QvMFLong& normalIndex,
                                           QvMFLong& materialIndex, QvNode* vrmlNode, int colourBindingFlag,
                                           double defaultCreaseAngle) {
    auto* coords = dynamic_cast<QvCoordinate3*>(TopPayload(COORDINATE3_ELEMENT));
    if (!coords || coords->point.count == 0) return nullptr;
    const int n = coords->point.count;
    const float* points = coords->point.values;
    const int L = coordIndex.count;
    const int32_t* index = coordIndex.values;

    // Step 1: inputs and bindings.
    auto* materialBinding = dynamic_cast<QvMaterialBinding*>(TopPayload(MATERIAL_BINDING_ELEMENT));
    const int colourBinding =
        colourBindingFlag == 1 && materialBinding ? materialBinding->value.value : BINDING_OVERALL;
    auto* normalBinding = dynamic_cast<QvNormalBinding*>(TopPayload(NORMAL_BINDING_ELEMENT));
    const int normalCode = normalBinding ? normalBinding->value.value : BINDING_OVERALL;
    auto* normals = dynamic_cast<QvNormal*>(TopPayload(NORMAL_ELEMENT));
    const bool normalsUsable = (normalCode == BINDING_PER_VERTEX && normals && normals->vector.count >= n) ||
                               (normalCode == BINDING_PER_VERTEX_INDEXED && normalIndex.count >= n);
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    auto* texture2 = dynamic_cast<QvTexture2*>(TopPayload(TEXTURE2_ELEMENT));
    const bool hasTexture = CountsAsTexture(texture2);
    auto* texCoords =
        hasTexture ? dynamic_cast<QvTextureCoordinate2*>(TopPayload(TEXTURE_COORDINATE2_ELEMENT)) : nullptr;
    const int texCoordCount = texCoords ? texCoords->point.count : 0;
    auto* hints = dynamic_cast<QvShapeHints*>(TopPayload(SHAPE_HINTS_ELEMENT));
    const int faceType = hints ? hints->faceType.value : CONVEX;
    const double creaseAngle = hints ? hints->creaseAngle.value : defaultCreaseAngle;

    // Step 2: splitting decision.
    bool split = false;
    if (L > 1) {
        if (texCoordCount > 0 && texCoordIndex.count == L)
            split = true;
        else if (normalsUsable && normalCode == BINDING_PER_VERTEX_INDEXED && normalIndex.count == L)
            split = true;
        else if (colourBinding == BINDING_PER_VERTEX_INDEXED && materialIndex.count == L) {
            std::vector<int> firstEntry(n, 0);
            std::vector<char> seen(n, 0);
            for (int p = 0; p < L && !split; ++p) {
                const int c = index[p];
                if (c < 0 || c >= n) continue;
                if (!seen[c]) {
                    seen[c] = 1;
                    firstEntry[c] = materialIndex.values[p];
                } else if (firstEntry[c] != materialIndex.values[p]) {
                    split = true;
                }
            }
        }
    }

    // Step 3: candidate vertices; an index at or beyond n becomes the out-of-range marker.
    // Without candidates the corners are the file's own indices, read where they are.
    constexpr int kOutOfRange = 0x7FFFFFFF;
    std::vector<int>& candidateCorners = faceCorners;
    std::vector<int>& candidateCoordinate = candidateCoordinates;
    candidateCorners.clear();
    candidateCoordinate.clear();
    int candidateCount = n;
    if (split || L < n) {
        candidateCorners.assign(index, index + L);
        candidateCount = 0;
        for (int p = 0; p < L; ++p) {
            int& corner = candidateCorners[p];
            if (corner < 0) continue;
            if (corner >= n) {
                corner = kOutOfRange;
                continue;
            }
            candidateCoordinate.push_back(corner);
            corner = candidateCount++;
        }
    }
    const int* corners = candidateCorners.empty() ? index : candidateCorners.data();
    auto coordinateOf = [&](int candidate) {
        return candidateCoordinate.empty() ? candidate : candidateCoordinate[candidate];
    };

    // Step 4: mesh vertices in order of first use.
    std::vector<int> shapeSurfaces;
    ClearSurfaceTable();
    AddMaterialSurfaces(shapeSurfaces, material, texture2);
    UpdateTransforms();
    if (hasTexture) UpdateTextureMatrix();
    const bool entryMap = shapeSurfaces.size() >= 2;
    if (entryMap) FindMaterialSurfaces(material, texture2);
    const bool perVertexColours = colourBinding == BINDING_PER_VERTEX || colourBinding == BINDING_PER_VERTEX_INDEXED;
    const CyMatrix mapping = hasTexture && texCoordCount == 0 ? DefaultTextureMapping(points, n) : CyMatrix();

    std::vector<int>& remap = vertexRemap;
    remap.assign(candidateCount, -1);
    int vertexCount = 0;
    long records = 0;
    int polygonCorners = 0;
    // Each polygon of c corners makes c - 2 triangles, or fewer when ear clipping cuts it.
    long mostFaces = 0;
    auto countRecords = [&]() {
        const int c = polygonCorners;
        records += (c < 4 || faceType == CONVEX) ? (c - 3) / 2 + 1 : c - 2;
        if (c >= 3) mostFaces += c - 2;
        polygonCorners = 0;
    };
    auto vertexOf = [&](int e) { return e >= 0 && e < candidateCount && remap[e] >= 0 ? remap[e] : 0; };
    // A long index list that is read only here goes before the faces take their room: its
    // corners are kept meanwhile as mesh vertices in steps of variable length.
    const bool stepped = L >= kSteppedCorners && OnlyInstance();
    CornerSteps steps;
    for (int p = 0; p < L; ++p) {
        const int e = corners[p];
        if (e < 0) {
            countRecords();
            if (stepped) steps.CountEnd();
            continue;
        }
        ++polygonCorners;
        if (e < candidateCount && remap[e] < 0) remap[e] = vertexCount++;
        if (stepped) steps.CountCorner(vertexOf(e));
    }
    if (polygonCorners > 0) countRecords();
    if (records <= 0) return nullptr;
    if (vertexCount == 0) mostFaces = 0;

    // The host mesh's vertices, in order of first use; the working arrays go before its faces
    // take their room.
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    Mesh& mesh = object->mesh;
    bool sized = mesh.setNumVerts(vertexCount);
    if (sized && perVertexColours) sized = mesh.setNumVertCol(vertexCount);
    if (sized && hasTexture) sized = mesh.setNumTVerts(vertexCount);
    if (sized && stepped) sized = steps.Reserve();
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }
    meshTexCoords.clear();
    meshColorIndices.clear();
    if (hasTexture) meshTexCoords.reserve(vertexCount);
    if (perVertexColours) meshColorIndices.reserve(vertexCount);
    int v = 0;
    for (int p = 0; p < L; ++p) {
        const int e = corners[p];
        if (stepped) {
            if (e < 0)
                steps.AddEnd();
            else
                steps.AddCorner(vertexOf(e));
        }
        if (e < 0 || e >= candidateCount || remap[e] != v) continue;
        const int coordinate = coordinateOf(e);
        const float* position = points + 3 * coordinate;
        mesh.setVert(v, position[0], position[1], position[2]);
        if (hasTexture) {
            if (texCoordCount > 0) {
                const long j =
                    p < texCoordIndex.count && texCoordIndex.values[p] >= 0 ? texCoordIndex.values[p] : index[p];
                SetMeshTexCoord(v, texCoords->point.values + 2 * (j % texCoordCount));
            } else {
                SetMeshTexCoordPoint(v, CyVec3(position[0], position[1], position[2]), mapping);
            }
        }
        if (perVertexColours) {
            const int number = colourBinding == BINDING_PER_VERTEX
                                   ? coordinate
                                   : (p < materialIndex.count ? materialIndex.values[p] : -1);
            int surface = 0;
            if (entryMap)
                surface = number >= 0 && number < static_cast<int>(materialEntrySurfaces.size())
                              ? materialEntrySurfaces[number]
                              : -1;
            SetMeshColorIndex(v, surface);
        }
        ++v;
    }
    Recycle(candidateCoordinate);
    for (v = 0; v < vertexCount; ++v) {
        if (perVertexColours) {
            if (const CySurface* s = SurfaceAt(meshColorIndices[v]))
                mesh.vertCol[v] =
                    Point3(float(s->diffuse[0] * s->diffuseFactor), float(s->diffuse[1] * s->diffuseFactor),
                           float(s->diffuse[2] * s->diffuseFactor));
        }
        if (hasTexture) mesh.setTVert(v, float(meshTexCoords[v].x), float(meshTexCoords[v].y), 0.0f);
    }
    ReleaseMeshArrays();
    // Points the builder took or copied for this face set alone, or that no later shape reads,
    // are read no more.
    if (TopOwned(COORDINATE3_ELEMENT) || LastReaderOfCoordinates(vrmlNode)) coords->point.AllocValues(0);
    if (stepped) {
        coordIndex.SetCount(0);
        Recycle(candidateCorners);
        Recycle(remap);
    }
    const int faceRoom = static_cast<int>(mostFaces);
    sized = mesh.setNumFaces(faceRoom);
    if (sized && perVertexColours) sized = mesh.setNumVCFaces(faceRoom);
    if (sized && hasTexture) sized = mesh.setNumTVFaces(faceRoom);
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }

    // Step 5: orientation.
    const bool solid = hints && hints->shapeType.value == SOLID;
    const bool reversed = solid && hints->vertexOrdering.value == CLOCKWISE;
    const int option = solid && hints->vertexOrdering.value != UNKNOWN_ORDERING ? 0 : 1;

    // Steps 6 and 7: polygons into the host mesh's faces with their material ids; a quad makes
    // two faces, its diagonal hidden.
    auto materialIdOf = [&](int k) {
        if (!entryMap) return 0;
        switch (colourBinding) {
        case BINDING_PER_PART:
        case BINDING_PER_FACE:
            return k;
        case BINDING_PER_PART_INDEXED:
        case BINDING_PER_FACE_INDEXED:
            return k < materialIndex.count && materialIndex.values[k] > 0 ? materialIndex.values[k] : 0;
        default:
            return 0;
        }
    };
    int f = 0;
    auto addFace = [&](int a, int b, int c, bool third, int id) {
        Face& face = mesh.faces[f];
        face.setVerts(a, b, c);
        face.setEdgeVisFlags(1, 1, third ? 1 : 0);
        face.setMatID(static_cast<MtlID>(id));
        if (perVertexColours) mesh.vcFace[f].setTVerts(a, b, c);
        if (hasTexture) mesh.tvFace[f].setTVerts(a, b, c);
        ++f;
    };
    auto emit = [&](int a, int b, int c, int d, int id) {
        if (reversed) {
            if (d < 0) {
                std::swap(a, c);
            } else {
                std::swap(a, d);
                std::swap(b, c);
            }
        }
        if (d < 0) {
            addFace(a, b, c, true, id);
        } else {
            addFace(a, b, c, false, id);
            addFace(c, d, a, false, id);
        }
    };
    std::vector<int>& polygon = polygonVertices;
    polygon.clear();
    std::vector<CyVec3> positions;
    std::vector<std::array<int, 3>> triangles;
    // next gives 1 and a vertex for a corner, 0 at a polygon's end and -1 after the last entry.
    auto buildFaces = [&](auto next) {
        int k = 0;
        for (;;) {
            int vertex = 0;
            const int got = next(vertex);
            if (got > 0) {
                polygon.push_back(vertex);
                continue;
            }
            if (got < 0 && polygon.empty()) break;
            const int id = materialIdOf(k);
            const int c = static_cast<int>(polygon.size());
            if (c >= 3 && vertexCount > 0) {
                if (faceType == CONVEX) {
                    for (int first = 1; first + 1 < c; first += 2) {
                        if (first + 2 < c)
                            emit(polygon[0], polygon[first], polygon[first + 1], polygon[first + 2], id);
                        else
                            emit(polygon[0], polygon[first], polygon[first + 1], -1, id);
                    }
                } else {
                    positions.clear();
                    for (int u : polygon) {
                        const Point3& q = mesh.verts[u];
                        positions.emplace_back(q.x, q.y, q.z);
                    }
                    triangles.clear();
                    ClipEars(positions, triangles);
                    // A quad that crosses itself has no ear to cut: it is split on its diagonal.
                    if (c == 4 && triangles.size() < 2) triangles = {{0, 1, 2}, {0, 2, 3}};
                    for (const auto& t : triangles) emit(polygon[t[0]], polygon[t[1]], polygon[t[2]], -1, id);
                }
            }
            polygon.clear();
            ++k;
            if (got < 0) break;
        }
    };
    if (stepped) {
        CornerSteps::Reader reader(steps);
        buildFaces([&](int& vertex) { return reader.Next(vertex); });
    } else {
        int p = 0;
        buildFaces([&](int& vertex) {
            if (p == L) return -1;
            const int e = corners[p++];
            if (e < 0) return 0;
            vertex = vertexOf(e);
            return 1;
        });
    }
    // Only polygons that ear clipping cut short leave room over.
    if (f < faceRoom) {
        mesh.setNumFaces(f, true);
        if (perVertexColours) mesh.setNumVCFaces(f, true);
        if (hasTexture) mesh.setNumTVFaces(f, true);
    }
    for (std::vector<int>* list : {&candidateCorners, &remap, &polygon}) Recycle(*list);
    if (OnlyInstance())
        for (QvMFLong* list : {&coordIndex, &texCoordIndex, &normalIndex, &materialIndex}) list->SetCount(0);

    // Placing steps 1 to 4 and 6.
    ImportNode* node = importInterface->NewImportNode();
    if (!node) {
        object->DeleteThis();
        return nullptr;
    }
    if (node->ReferenceObject(object) != 1) {
        object->DeleteThis();
        return nullptr;
    }
    importInterface->AddNodeToScene(node);
    // Normals given in the file are not written: smoothing comes from the crease angle alone.
    pendingSmoothing.push_back({object, static_cast<float>(creaseAngle)});
    if (INode* sceneNode = node->GetSceneNode()) {
        if (perVertexColours) {
            Mtl* m = VertexColourMaterial(option);
            sceneNode->ShowVertexColors(1);
            sceneNode->SetNodeMaterial(m);
        } else {
            sceneNode->SetNodeMaterial(MaterialForSurfaces(shapeSurfaces, option));
        }
    }
    return node;
}

void SceneBuilder::SmoothMeshes() {
    for (const PendingSmoothing& p : pendingSmoothing) p.object->mesh.AutoSmooth(p.angle, 0, 0);
    std::vector<PendingSmoothing>().swap(pendingSmoothing);
}

ImportNode* SceneBuilder::ConvertFaceSet(QvMFLong& coordIndex, QvMFLong& texCoordIndex, QvMFLong& normalIndex,
                                         QvMFLong& materialIndex, QvNode* vrmlNode, int colourBinding,
                                         double defaultCreaseAngle) {
    ImportNode* node = BuildFaceSetMesh(coordIndex, texCoordIndex, normalIndex, materialIndex, vrmlNode, colourBinding,
                                        defaultCreaseAngle);
    if (node) PlaceShapeNode(node, vrmlNode, "VIFS");
    return node;
}

void SceneBuilder::PlaceShapeNode(ImportNode* node, QvNode* vrmlNode, const char* prefix) {
    PlaceShapeNode(node, vrmlNode, prefix, localTransform);
}

void SceneBuilder::PlaceShapeNode(ImportNode* node, QvNode* vrmlNode, const char* prefix, const CyMatrix& transform) {
    NameNewNode(node, vrmlNode, prefix);
    const Point3 offset = ApplyAnimation(node, transform, nullptr, 0);
    node->SetNodePivot(-offset.x, -offset.y, -offset.z);
    Matrix3 tm;
    ToHostMatrix(transform, tm);
    node->SetNodeTransform(0, tm);
    AttachToParent(node);
}

ImportNode* SceneBuilder::AddImportedObject(Object* object) {
    ImportNode* node = importInterface->NewImportNode();
    if (!node || node->ReferenceObject(object) != 1) {
        object->DeleteThis();
        return nullptr;
    }
    importInterface->AddNodeToScene(node);
    return node;
}
