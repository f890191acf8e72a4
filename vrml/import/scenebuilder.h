// The state that the conversion pass carries through a node tree: the host interfaces, the
// traversal depth, fifteen stacks of current properties in the VRML 1.0 model, the current host
// parent node, the surface table that becomes host materials, the measuring results and the mesh
// builder's working arrays. VRML 2.0 property nodes are translated into VRML 1.0 property nodes
// and pushed the same way, so one set of geometry code serves both versions.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "geom.h"
#include "linalg.h"
#include "point3.h"
#include "surface.h"

class ImportNode;
class ImportSceneInterface;
class INode;
class Interface;
class Mtl;
class NameMaker;
class Object;
class QvMaterial;
class QvNode;
class QvTexture2;
class QvMFFloat;
class QvMFLong;
class QvMFString;
class Face;
class Matrix3;
class Object;
class Qv2Node;
class TriObject;

enum ElementKind {
    ANIMATION_FRAME_ELEMENT = 0,
    ANIMATION_KEYS_ELEMENT,
    CAMERA_ELEMENT,
    COORDINATE3_ELEMENT,
    FONT_STYLE_ELEMENT,
    LIGHT_ELEMENT,
    MATERIAL_BINDING_ELEMENT,
    MATERIAL_ELEMENT,
    NORMAL_BINDING_ELEMENT,
    NORMAL_ELEMENT,
    SHAPE_HINTS_ELEMENT,
    TEXTURE2_ELEMENT,
    TEXTURE2_TRANSFORMATION_ELEMENT,
    TEXTURE_COORDINATE2_ELEMENT,
    TRANSFORMATION_ELEMENT,
    ELEMENT_KIND_COUNT
};

enum ElementSubtype {
    UNKNOWN_SUBTYPE = 0,
    ORTHOGRAPHIC_CAMERA_SUBTYPE,
    PERSPECTIVE_CAMERA_SUBTYPE,
    DIRECTIONAL_LIGHT_SUBTYPE,
    POINT_LIGHT_SUBTYPE,
    SPOT_LIGHT_SUBTYPE,
    NO_OP_TRANSFORM_SUBTYPE,
    MATRIX_TRANSFORM_SUBTYPE,
    ROTATION_SUBTYPE,
    SCALE_SUBTYPE,
    TRANSFORM_SUBTYPE,
    TRANSLATION_SUBTYPE,
    ANIMATION_STYLE_SUBTYPE,
    COLOR_KEY_SUBTYPE,
    HIDE_KEY_SUBTYPE,
    POSITION_KEY_SUBTYPE,
    ROTATION_KEY_SUBTYPE,
    SCALE_KEY_SUBTYPE,
};

extern const char* const kElementKindNames[ELEMENT_KIND_COUNT];
extern const char* const kElementSubtypeNames[SCALE_KEY_SUBTYPE + 1];

// Binding codes of MaterialBinding and NormalBinding, for both versions.
enum BindingCode {
    BINDING_DEFAULT = 0,
    BINDING_OVERALL,
    BINDING_PER_PART,
    BINDING_PER_PART_INDEXED,
    BINDING_PER_FACE,
    BINDING_PER_FACE_INDEXED,
    BINDING_PER_VERTEX,
    BINDING_PER_VERTEX_INDEXED,
};

enum ShapeHintCodes {
    UNKNOWN_ORDERING = 0,
    CLOCKWISE = 1,
    COUNTERCLOCKWISE = 2,
    UNKNOWN_SHAPE_TYPE = 0,
    SOLID = 1,
    UNKNOWN_FACE_TYPE = 0,
    CONVEX = 1,
};

struct BuilderElement {
    virtual ~BuilderElement() = default;
    virtual void Print() const;

    int depth = 0;
    BuilderElement* below = nullptr;
    QvNode* payload = nullptr;
    int subtype = UNKNOWN_SUBTYPE;
    bool owned = false;  // the builder's own payload, made for the stack
    bool onlyInstance = false;  // pushed where nothing can show its payload again
};

class SceneBuilder {
public:
    SceneBuilder(ImportSceneInterface* importInterface, Interface* mainInterface);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // The conversion of one node, by its class (conversions.cpp); 1 when it went through. A
    // node nested deeper than kMaxNesting (counted across inline files), or converted again once
    // a pass has converted kMaxInstances nodes a second time, is skipped with a logged error.
    int Convert(QvNode* node);
    // Whether the node being converted, and every node whose conversion led to it, can be
    // reached only once: none has a second reference, nor (in VRML 2.0, whose fields do not
    // count their references) a DEF name that USE may have taken.
    bool OnlyInstance() const { return sharedPath == 0; }
    static constexpr int kMaxNesting = 2500;
    static constexpr int kMaxInstances = 100000;
    // Each pass over the tree (measuring, building) counts its instances from none.
    void StartPass();

    // Scopes and stacks.
    void EnterScope() { ++depth; }
    void LeaveScope();
    // 0 when memory runs out (nothing is pushed then).
    int PushElement(int kind, QvNode* payload, int subtype = UNKNOWN_SUBTYPE);
    void PopElement(int kind);
    void DropElement(int kind);
    BuilderElement* Top(int kind) const { return stackTops[kind]; }
    QvNode* TopPayload(int kind) const { return stackTops[kind] ? stackTops[kind]->payload : nullptr; }
    bool TopOwned(int kind) const { return stackTops[kind] && stackTops[kind]->owned; }

    // A snapshot of the stack tops, and the return to it: the building pass starts from the state
    // the measuring pass started from.
    std::vector<BuilderElement*> SaveStacks() const;
    void RestoreStacks(const std::vector<BuilderElement*>& saved);

    // VRML 2.0 translations; each returns 1, or 0 when memory runs out.
    int PushAppearance(QvNode* appearance);
    void PopAppearance();
    int PushTransform(QvNode* transform);
    void PopTransform() { PopElement(TRANSFORMATION_ELEMENT); }
    int PushRootTransform(double scale, const CyVec3& axis, double angle, const CyVec3& translation);
    int PushColorMaterial(QvNode* color);
    void PopColorMaterial() { PopElement(MATERIAL_ELEMENT); }
    // With take, the points of a coordinate node that nothing else reaches move to the stack
    // instead of being copied (for a face set being built, which reads them only from there).
    int PushCoordinates(QvNode* coordinate, bool take = false);
    void PopCoordinates() { PopElement(COORDINATE3_ELEMENT); }
    int PushNormals(QvNode* normal);
    void PopNormals() { PopElement(NORMAL_ELEMENT); }
    int PushTextureCoordinates(QvNode* texCoord);
    void PopTextureCoordinates() { PopElement(TEXTURE_COORDINATE2_ELEMENT); }
    int PushFaceSetMaterialBinding(QvNode* geometry);
    int PushLineSetMaterialBinding(QvNode* geometry);
    int PushPointSetMaterialBinding(QvNode* geometry);
    int PushGridMaterialBinding(QvNode* geometry);
    void PopMaterialBinding() { PopElement(MATERIAL_BINDING_ELEMENT); }
    int PushFaceSetNormalBinding(QvNode* geometry);
    int PushGridNormalBinding(QvNode* geometry);
    void PopNormalBinding() { PopElement(NORMAL_BINDING_ELEMENT); }
    int PushFaceSetShapeHints(QvNode* geometry);
    int PushGridShapeHints(QvNode* geometry);
    void PopShapeHints() { PopElement(SHAPE_HINTS_ELEMENT); }
    int PushFontStyle(QvNode* fontStyle);
    void PopFontStyle() { PopElement(FONT_STYLE_ELEMENT); }

    // Transformations.
    void UpdateLocalTransform();
    void UpdateTransforms();
    void GetTransforms(CyMatrix& local, CyMatrix& world);
    void GetLocalTransform(CyMatrix& local);
    void UpdateTextureMatrix();
    const CyMatrix& LocalTransform() const { return localTransform; }
    const CyMatrix& WorldTransform() const { return worldTransform; }
    const CyMatrix& TextureMatrix() const { return textureMatrix; }

    int HasAnimationKeys() const;
    void SetParentNode(INode* node) { parentNode = depth < 0 ? nullptr : node; }
    INode* GetParentNode() const { return parentNode; }

    // Host nodes (nodenaming.cpp).
    void NameNewNode(ImportNode* node, QvNode* vrmlNode, const char* prefix);
    Point3 ApplyAnimation(ImportNode* node, const CyMatrix& local, const CyMatrix* orientation, int force);
    void AttachToParent(ImportNode* node);
    // The host group node of a VRML 1.0 group, with the given children converted under it in a
    // new scope; in the measuring pass or while suppressed, only the scope and the children.
    void CreateGroupNode(QvNode* group, const char* prefix, std::vector<QvNode*>& children);
    // The node of a light or camera object: named, placed, in the scene, animated and attached;
    // null, with the object deleted, when the host gives no import node (lightscameras.cpp).
    ImportNode* CreateObjectNode(Object* object, const Matrix3& tm, QvNode* vrmlNode, const char* prefix,
                                 const CyMatrix* orientation);
    // Lights and cameras at the current transformation; null while measuring or without an
    // object from the host. colour is three floats, orientation an axis and an angle.
    ImportNode* CreateDirectionalLight(const CyVec3& direction, float intensity, const float* colour, int on,
                                       QvNode* node);
    ImportNode* CreatePointLight(const CyVec3& location, const float* colour, float intensity, int on, QvNode* node);
    ImportNode* CreateSpotLight(const CyVec3& location, const float* colour, float intensity, const CyVec3& direction,
                                int on, QvNode* node);
    ImportNode* CreateCamera(const CyVec3& position, const float* orientation, double fieldOfView, double nearDistance,
                             double farDistance, QvNode* node, const char* description);
    // Animation keys (animationkeys.cpp): the routes that reached a VRML 2.0 node before its host
    // node was made, applied to that node now.
    void TakeDeferredRoutes(Qv2Node* target);
    // The measuring results, once the measuring pass is over.
    void FinishMeasuring(int nodeFlags);

    // Surfaces and materials (surfaces.cpp).
    // The texture rule of face sets and boxes: a Texture2 with a file name or an image.
    static bool CountsAsTexture(const QvTexture2* texture);
    // The texture rule of round primitives: a Texture2 with a file name.
    static bool HasTextureFile(const QvTexture2* texture);
    void ClearSurfaceTable();
    int AddMaterialSurfaces(std::vector<int>& list, QvMaterial* material, QvTexture2* texture);
    void FindMaterialSurfaces(QvMaterial* material, QvTexture2* texture);
    int AddSurface(int entry, QvMaterial* material, QvTexture2* texture);
    int FindSurface(int entry, QvMaterial* material, QvTexture2* texture);
    Mtl* MaterialForSurfaces(const std::vector<int>& list, int option);
    Mtl* MaterialFromSurface(int index, int option, int uvMappingOption);
    Mtl* VertexColourMaterial(int option);
    const CySurface* SurfaceAt(int index) const;
    int SurfaceCount() const { return static_cast<int>(surfaces.size()); }

    // Face sets (facesetmesh.cpp). The index lists of a face set that is converted only once
    // (OnlyInstance) are emptied once its mesh is built, a long coordinate index list before its
    // faces take their room, and so are the points that no later shape reads
    // (LastReaderOfCoordinates). Its mesh is smoothed by SmoothMeshes,
    // which the import calls once the read nodes are freed: smoothing needs room of its own.
    ImportNode* BuildFaceSetMesh(QvMFLong& coordIndex, QvMFLong& texCoordIndex, QvMFLong& normalIndex,
                                 QvMFLong& materialIndex, QvNode* node, int colourBinding, double defaultCreaseAngle);
    // Whether the face set is the last shape to read the current VRML 1.0 Coordinate3 node's
    // points: the node and the face set children of the group being converted, reached only
    // through it, and the face set the group's last child or followed by another Coordinate3.
    bool LastReaderOfCoordinates(QvNode* faceSet) const;
    ImportNode* ConvertFaceSet(QvMFLong& coordIndex, QvMFLong& texCoordIndex, QvMFLong& normalIndex,
                               QvMFLong& materialIndex, QvNode* node, int colourBinding, double defaultCreaseAngle);
    void MeasureCoordinates(const QvMFLong& coordIndex);
    void SmoothMeshes();
    // A point set, line set, grid or extrusion of more mesh vertices is refused with a logged
    // error: sizes that the file's lists multiply up stay within memory and an int.
    static constexpr long long kMaxShapeVertices = 1 << 22;
    // Point sets (pointsetmesh.cpp): a tetrahedron per point; a negative count takes every point.
    ImportNode* BuildPointSetMesh(int firstPoint, int count, QvNode* vrmlNode);
    void MeasurePointsAndLines();
    // Line sets (linesetmesh.cpp): a thin prism per segment, one mesh per set; texture
    // coordinate indices only for a set that may take a texture (VRML 1.0), else null.
    ImportNode* BuildLineSetMesh(const QvMFLong& coordIndex, const QvMFLong& materialIndex,
                                 const QvMFLong* texCoordIndex);
    ImportNode* ConvertLineSet(const QvMFLong& coordIndex, const QvMFLong& materialIndex, const QvMFLong* texCoordIndex,
                               QvNode* vrmlNode);
    // The mesh of thin solids in its object, placed in the scene with the shape's surfaces, or
    // with vertex colours when colours are given (one per vertex), and texture vertices when
    // given (one per vertex); null, with the object deleted, when it cannot be sized or placed.
    ImportNode* PlaceSolidsMesh(TriObject* object, const std::vector<Point3>& verts, const std::vector<Face>& faces,
                                const std::vector<int>& shapeSurfaces, const std::vector<Point3>& colours = {},
                                const std::vector<Point3>& texVerts = {});
    // Placing step 5: named with the prefix, pivot and transform from the local transformation
    // (or the given one), attached to its parent.
    void PlaceShapeNode(ImportNode* node, QvNode* vrmlNode, const char* prefix);
    void PlaceShapeNode(ImportNode* node, QvNode* vrmlNode, const char* prefix, const CyMatrix& transform);
    // Placing steps 1 to 4: the object in a new import node added to the scene; null, with the
    // object deleted, when the host gives no node or the node does not take the object.
    ImportNode* AddImportedObject(Object* object);

    // Elevation grids (elevationgrid.cpp) and extrusions (extrusion.cpp): one mesh each, built
    // from the node's fields; inputs that are not finite build nothing.
    ImportNode* BuildElevationGridMesh(QvNode* vrmlNode);
    void MeasureElevationGrid(QvNode* vrmlNode);
    // With building 1 builds and places the mesh; with 0 measures it.
    ImportNode* BuildExtrusion(QvNode* vrmlNode, int building);

    // Primitive shapes (primitiveshapes.cpp): host primitives under "Create Primitives" where
    // one can stand for the shape, else fixed-resolution meshes. A size that is not finite or is
    // 0 builds and measures nothing, as do parts 0; a negative size builds as its magnitude.
    ImportNode* BuildBox(float width, float height, float depth, QvNode* vrmlNode, const char* prefix);
    ImportNode* BuildCylinder(int parts, float height, float radius, QvNode* vrmlNode);
    ImportNode* BuildCone(int parts, float height, float bottomRadius, QvNode* vrmlNode);
    ImportNode* BuildSphere(float radius, QvNode* vrmlNode);
    void MeasureBox(float width, float height, float depth);
    void MeasureCylinder(float height, float radius);
    void MeasureCone(float height, float bottomRadius);
    void MeasureSphere(float radius);
    enum CylinderParts { CYLINDER_SIDES = 1, CYLINDER_TOP = 2, CYLINDER_BOTTOM = 4 };
    enum ConeParts { CONE_SIDES = 1, CONE_BOTTOM = 2 };

    // Lists of a group's children, lent to its conversion and taken back: conversions nest, so
    // a few lists serve a whole import.
    std::vector<QvNode*> LendList();
    void TakeBackList(std::vector<QvNode*> list);

    // Text shapes (textshapes.cpp): one host text node per line that has characters.
    void CreateTextShapes(const QvMFString& strings, const QvMFFloat& lengths, int justification, float spacing,
                          float maxExtent, QvNode* node, int vrml1);

    // Mesh working arrays.
    void SetMeshTexCoord(int index, const float* pair);
    void SetMeshTexCoordUV(int index, double u, double v);
    void SetMeshTexCoordPoint(int index, const CyVec3& point, const CyMatrix& matrix);
    void SetMeshNormal(int index, const float* vector);
    void SetMeshColorIndex(int index, int value);
    // The arrays of a large mesh go once it is built; small ones stay for the next mesh.
    void ReleaseMeshArrays();

    std::vector<CyVec3> meshTexCoords;  // u, v in x and y
    std::vector<CyVec3> meshNormals;
    std::vector<int> meshColorIndices;
    std::vector<int> materialEntrySurfaces;
    // A face set's working lists, kept for the next face set while small.
    std::vector<int> faceCorners;
    std::vector<int> candidateCoordinates;
    std::vector<int> vertexRemap;
    std::vector<int> polygonVertices;

    Interface* mainInterface;
    ImportSceneInterface* importInterface;
    NameMaker* nameMaker;
    int depth = 0;
    // The child list that CreateGroupNode converts, and the child it is at.
    struct ChildPlace {
        const std::vector<QvNode*>* children = nullptr;
        std::size_t at = 0;
    };
    ChildPlace childPlace;
    BuilderElement* stackTops[ELEMENT_KIND_COUNT] = {};
    CyMatrix localTransform;
    CyMatrix worldTransform;
    CyMatrix textureMatrix;
    int surfaceIndexBase = 0;
    double pointSize = 0.0;
    double sceneSize = 0.0;
    int createPrimitives = 0;
    INode* parentNode = nullptr;
    int useCount = 0;
    int measuring = 0;
    int suppressed = 0;
    CyBBox sceneBounds;
    int pointCount = 0;
    float frameRate = 30.0f;
    double avatarHalfSize = 0.0;
    double visibilityLimit = 0.0;
    int suppressPrompts = 0;

private:
    // Logs the error of a limit once per import, in a dialog unless prompts are suppressed.
    void ReportLimit(int formatId, int limit);
    struct SurfaceEntry {
        CySurface surface;
        std::string name;
        std::string textureName;
        bool hasTexture = false;
    };
    void ComposeTransforms(CyMatrix& out, int minimumDepth) const;
    int PushOwned(int kind, QvNode* payload, int subtype = UNKNOWN_SUBTYPE);
    // A popped element waits for the next push: a shape pushes and pops a few each.
    void Recycle(BuilderElement* e);
    template <class T>
    static T* Grow(std::vector<T>& items, int index);
    // Emptied, and its room given back when large.
    template <class T>
    static void Recycle(std::vector<T>& items);

    struct PendingSmoothing {
        TriObject* object;  // held by its scene node
        float angle;
    };

    std::vector<SurfaceEntry> surfaces;
    BuilderElement* spareElements = nullptr;  // linked through below
    std::vector<PendingSmoothing> pendingSmoothing;
    std::vector<std::vector<QvNode*>> spareLists;
    int nesting = 0;
    int instances = 0;
    uint64_t pass = 0;
    int sharedPath = 0;
    std::unordered_set<int> limitsReported;
};
