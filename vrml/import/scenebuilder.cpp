/*
 * Keeps the current VRML properties on one linked stack per element kind and turns them into
 * matrices and mesh arrays for the geometry code. VRML 2.0 nodes are translated into newly made
 * VRML 1.0 payloads and pushed beside nodes that come straight from the tree, so a reader looks
 * only at the stack tops. Elements carry the scope depth they were pushed at: leaving a scope
 * unlinks the deeper ones, while a translated payload is popped explicitly by the code that pushed
 * it. Unlinked elements go to a spare list that the next push draws from. Matrices are cached
 * members, refreshed only by the Update and Get methods, so these must run after the stacks change
 * and before the cached values are read.
 */
#include "scenebuilder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "interface.h"
#include "namemaker.h"
#include "qv2nodes.h"
#include "qvnodes1.h"

// Indexed by ElementKind, so the order here must follow that enum.
const char* const kElementKindNames[ELEMENT_KIND_COUNT] = {
    "AnimationFrame",         "AnimationKeys",      "Camera",         "Coordinate3", "FontStyle",  "Light",
    "MaterialBinding",        "Material",           "NormalBinding",  "Normal",      "ShapeHints", "Texture2",
    "Texture2Transformation", "TextureCoordinate2", "Transformation",
};

// Indexed by ElementSubtype. SCALE_KEY_SUBTYPE has to remain the last enumerator, because both the
// array size and the range check in Print are derived from it: its value 17 gives 18 names.
const char* const kElementSubtypeNames[SCALE_KEY_SUBTYPE + 1] = {
    "Unknown",     "OrthographicCamera", "PerspectiveCamera", "DirectionalLight", "PointLight",
    "SpotLight",   "NoOpTransform",      "MatrixTransform",   "Rotation",         "Scale",
    "Transform",   "Translation",        "AnimationStyle",    "ColorKey",         "HideKey",
    "PositionKey", "RotationKey",        "ScaleKey",
};

void BuilderElement::Print() const {
    // A subtype outside the table is printed as entry 0, "Unknown", instead of indexing past the
    // array.
    const int s = subtype >= 0 && subtype <= SCALE_KEY_SUBTYPE ? subtype : 0;
    std::printf("\t\tElement of type %s\n", kElementSubtypeNames[s]);
}

namespace {

// An owned payload: made for a VRML 2.0 node, deleted when its element is popped.
template <class T>
T* NewPayload() {
    // Gives null instead of throwing when memory runs out, so a caller tests the result before
    // filling it in.
    return new (std::nothrow) T;
}

// The node when its kind bits say it is of the expected class, else null.
QvNode* OfKind(QvNode* node, int kind) {
    // One bit in common with the mask is enough, so the result tells the kind of node but not its
    // exact class; OfClass adds the class check.
    return node && (node->statusFlags & kind) ? node : nullptr;
}

// The position of the word in the list, else the fallback; the FontStyle words are codes so.
int WordCode(const char* word, std::initializer_list<const char*> words, int fallback) {
    // The code is the word's position, so the order of a caller's list is part of its meaning:
    // "BOLDITALIC" in {PLAIN, BOLD, ITALIC, BOLDITALIC} gives 3. The match is case-sensitive, and
    // a null word gives the fallback.
    int code = 0;
    for (const char* w : words) {
        if (word && std::strcmp(word, w) == 0) return code;
        ++code;
    }
    return fallback;
}

// Both tests must pass: the kind bits first, then the dynamic cast. A null node passes through as
// null, so callers can hand over an unset field directly.
template <class T>
T* OfClass(QvNode* node, int kind) {
    return dynamic_cast<T*>(OfKind(node, kind));
}

CyMatrix TranslationMatrix(const float* t) {
    CyMatrix m;
    m.SetTranslation(t[0], t[1], t[2]);
    return m;
}

CyMatrix RotationMatrix(const float* r) {
    CyMatrix m;
    // The file gives the angle in radians and RotVec is handed degrees: 1.5708 becomes about 90.
    // With a zero angle the axis is never used, so an axis of zero length does no harm there.
    if (r[3] != 0.0f) m.RotVec(CyVec3(r[0], r[1], r[2]), r[3] * 57.29577951289617);
    return m;
}

CyMatrix ScaleMatrix(const float* s) {
    CyMatrix m;
    m.SetElement(0, 0, s[0]);
    m.SetElement(1, 1, s[1]);
    m.SetElement(2, 2, s[2]);
    return m;
}

// T x C x R x SR x S x SR^-1 x C^-1.
CyMatrix TransformMatrix(const QvTransform& t) {
    // The rightmost factor acts on a point first. With centre (1,0,0), scale 2 and no rotation or
    // translation, the point (3,0,0) moves to (2,0,0), is scaled to (4,0,0) and moves back to
    // (5,0,0), so the centre itself stays fixed.
    const float minusCenter[3] = {-t.center.value[0], -t.center.value[1], -t.center.value[2]};
    const CyMatrix orientation = RotationMatrix(t.scaleOrientation.value);
    return TranslationMatrix(t.translation.value)
        .Times(TranslationMatrix(t.center.value))
        .Times(RotationMatrix(t.rotation.value))
        .Times(orientation)
        .Times(ScaleMatrix(t.scaleFactor.value))
        .Times(orientation.Inverse())
        .Times(TranslationMatrix(minusCenter));
}

// The subtype alone selects the static cast, with no check at run time. Whoever pushes a
// transformation must therefore give the subtype that matches the payload's class. A subtype
// without a case here adds no transformation of its own.
CyMatrix ElementMatrix(const BuilderElement& e) {
    switch (e.subtype) {
    case MATRIX_TRANSFORM_SUBTYPE: {
        const auto& file = static_cast<const QvMatrixTransform*>(e.payload)->matrix.value;
        CyMatrix m;
        // The indices are swapped because the file stores a matrix for row vectors, with the
        // translation in its last row, while the translation here sits in column 3: file[3][0]
        // lands in element (0, 3). The last column of the file's matrix is not read.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) m.SetElement(j, i, file[i][j]);
        return m;
    }
    case ROTATION_SUBTYPE:
        return RotationMatrix(static_cast<const QvRotation*>(e.payload)->rotation.value);
    case SCALE_SUBTYPE:
        return ScaleMatrix(static_cast<const QvScale*>(e.payload)->scaleFactor.value);
    case TRANSFORM_SUBTYPE:
        return TransformMatrix(*static_cast<const QvTransform*>(e.payload));
    case TRANSLATION_SUBTYPE:
        return TranslationMatrix(static_cast<const QvTranslation*>(e.payload)->translation.value);
    default:
        return CyMatrix();
    }
}

void CopyColor(QvMFColor& to, const float* c) {
    to.SetValues({c[0], c[1], c[2]});
}

}  // namespace

// Entry 0 of the surface table is the default surface, so surfaces added later start at index 1.
// Without a main interface there is no name maker either; otherwise the builder owns it and
// deletes it in the destructor.
SceneBuilder::SceneBuilder(ImportSceneInterface* import, Interface* main)
    : mainInterface(main), importInterface(import), nameMaker(main ? main->GetNameMaker(1) : nullptr) {
    surfaces.push_back({DefaultBuilderSurface(), "*DEFAULT*", "", false});
    StartPass();
}

SceneBuilder::~SceneBuilder() {
    // The read nodes may be gone: the elements left are only dropped.
    for (int kind = 0; kind < ELEMENT_KIND_COUNT; ++kind)
        while (stackTops[kind]) DropElement(kind);
    // This has to follow the loop above: dropping an element moves it to the spare list, so
    // freeing that list now releases the elements from the stacks as well.
    while (BuilderElement* e = spareElements) {
        spareElements = e->below;
        delete e;
    }
    delete nameMaker;
}

// Scopes and stacks -------------------------------------------------------------------------

void SceneBuilder::LeaveScope() {
    // The depth is lowered first, so that "deeper than the current depth" means "pushed in the
    // scope being left". Going from 3 to 2 drops elements pushed at 3 and keeps those pushed at 2.
    --depth;
    for (int kind = 0; kind < ELEMENT_KIND_COUNT; ++kind)
        while (stackTops[kind] && stackTops[kind]->depth > depth) {
            // The building pass is the last to read a file's points: where nothing can show them
            // again, they go with their scope.
            const BuilderElement* e = stackTops[kind];
            // The test uses the flag recorded at the push, not the builder's present state,
            // because by now the conversion may be at another node. The payload is read here, so
            // the tree must still be alive when a scope is left.
            if (kind == COORDINATE3_ELEMENT && !measuring && e->onlyInstance && !e->owned && e->payload)
                if (auto* coordinates = dynamic_cast<QvCoordinate3*>(e->payload)) coordinates->point.AllocValues(0);
            DropElement(kind);
        }
}

// The element is obtained before anything is linked, so a failed allocation leaves the stack as it
// was.
int SceneBuilder::PushElement(int kind, QvNode* payload, int subtype) {
    BuilderElement* e = spareElements;
    if (e)
        spareElements = e->below;
    else if (!(e = new (std::nothrow) BuilderElement))
        return 0;
    e->depth = depth;
    e->below = stackTops[kind];
    e->payload = payload;
    e->subtype = subtype;
    // Recorded now, while the path to the node being converted is still the one that led to this
    // payload; LeaveScope relies on it later.
    e->onlyInstance = OnlyInstance();
    stackTops[kind] = e;
    return 1;
}

// Takes over the payload in every case: when no element can be made it is deleted here, so a
// caller must not touch it after a 0. A null payload is refused without a push.
int SceneBuilder::PushOwned(int kind, QvNode* payload, int subtype) {
    if (!payload) return 0;
    if (!PushElement(kind, payload, subtype)) {
        delete payload;
        return 0;
    }
    stackTops[kind]->owned = true;
    return 1;
}

// Deletes the payload without looking at the owned flag, so this is the counterpart of PushOwned.
// An element that holds a node of the tree must leave through DropElement. An empty stack is left
// alone.
void SceneBuilder::PopElement(int kind) {
    BuilderElement* e = stackTops[kind];
    if (!e) return;
    stackTops[kind] = e->below;
    delete e->payload;
    Recycle(e);
}

// Unlinks the element and leaves its payload untouched, as a node of the tree outlives its place
// on the stack.
void SceneBuilder::DropElement(int kind) {
    BuilderElement* e = stackTops[kind];
    if (!e) return;
    stackTops[kind] = e->below;
    Recycle(e);
}

void SceneBuilder::Recycle(BuilderElement* e) {
    e->below = spareElements;
    spareElements = e;
}

// The snapshot holds pointers to the top elements, not copies. It is usable only as long as those
// elements stay on their stacks, since a popped one may be reused for another push.
std::vector<BuilderElement*> SceneBuilder::SaveStacks() const {
    return std::vector<BuilderElement*>(stackTops, stackTops + ELEMENT_KIND_COUNT);
}

// Removes what was pushed since the snapshot but cannot bring back what was popped. If a saved top
// is no longer on its stack, that stack is emptied. Payloads are not deleted.
void SceneBuilder::RestoreStacks(const std::vector<BuilderElement*>& saved) {
    for (int kind = 0; kind < ELEMENT_KIND_COUNT; ++kind)
        while (stackTops[kind] && stackTops[kind] != saved[kind]) DropElement(kind);
}

// Hands out a list with the room it gained in earlier use, or a new one when all are lent out.
// Each nested conversion thus has its own list.
std::vector<QvNode*> SceneBuilder::LendList() {
    if (spareLists.empty()) return {};
    std::vector<QvNode*> list = std::move(spareLists.back());
    spareLists.pop_back();
    return list;
}

// The list is emptied before it is stored, so the next borrower starts with no children in it.
void SceneBuilder::TakeBackList(std::vector<QvNode*> list) {
    Recycle(list);
    spareLists.push_back(std::move(list));
}

// VRML 2.0 translations ---------------------------------------------------------------------

int SceneBuilder::PushAppearance(QvNode* node) {
    auto* appearance = OfClass<Qv2Appearance>(node, KIND_APPEARANCE);
    auto* material = NewPayload<QvMaterial>();
    if (!material) return 0;
    if (auto* from = appearance ? OfClass<Qv2Material>(appearance->material.value.node, KIND_MATERIAL) : nullptr) {
        const float* d = from->diffuseColor.value;
        const float a = from->ambientIntensity.value;
        // The VRML 2.0 ambient value is a factor on the diffuse colour, while the payload needs a
        // colour: intensity 0.2 with diffuse 0.8 gives 0.16, the same value the defaults below
        // use.
        const float ambient[3] = {a * d[0], a * d[1], a * d[2]};
        CopyColor(material->ambientColor, ambient);
        CopyColor(material->diffuseColor, d);
        CopyColor(material->specularColor, from->specularColor.value);
        CopyColor(material->emissiveColor, from->emissiveColor.value);
        material->shininess.SetValues({from->shininess.value});
        material->transparency.SetValues({from->transparency.value});
    } else {
        material->ambientColor.SetValues({0.16f, 0.16f, 0.16f});
        material->diffuseColor.SetValues({0.8f, 0.8f, 0.8f});
        material->specularColor.SetValues({0.0f, 0.0f, 0.0f});
        material->emissiveColor.SetValues({0.0f, 0.0f, 0.0f});
        material->shininess.SetValues({0.2f});
        material->transparency.SetValues({0.0f});
    }
    if (!PushOwned(MATERIAL_ELEMENT, material)) return 0;

    auto* texture = NewPayload<QvTexture2>();
    if (!texture) {
        PopElement(MATERIAL_ELEMENT);
        return 0;
    }
    QvNode* textureNode = appearance ? OfKind(appearance->texture.value.node, KIND_TEXTURE) : nullptr;
    if (auto* image = dynamic_cast<Qv2ImageTexture*>(textureNode); image && image->textureKind == 1) {
        // Only the first address of the list is used. When there is none, or the node is no image
        // texture, the pushed texture keeps an empty payload and so covers an outer one.
        if (image->url.count > 0) texture->filename.value = image->url.values[0];
        // The wrap codes run against the flags: a repeating direction is 0 and a clamped one is 1.
        texture->wrapS.value = image->repeatS.value ? 0 : 1;
        texture->wrapT.value = image->repeatT.value ? 0 : 1;
    }
    if (!PushOwned(TEXTURE2_ELEMENT, texture)) {
        PopElement(MATERIAL_ELEMENT);
        return 0;
    }

    auto* transform = NewPayload<QvTexture2Transform>();
    if (!transform) {
        PopElement(TEXTURE2_ELEMENT);
        PopElement(MATERIAL_ELEMENT);
        return 0;
    }
    if (auto* from = appearance
                         ? OfClass<Qv2TextureTransform>(appearance->textureTransform.value.node, KIND_TEXTURE_TRANSFORM)
                         : nullptr) {
        transform->translation.Set(from->translation.value[0], from->translation.value[1]);
        transform->rotation.value = from->rotation.value;
        transform->scaleFactor.Set(from->scale.value[0], from->scale.value[1]);
        transform->center.Set(from->center.value[0], from->center.value[1]);
    }
    if (!PushOwned(TEXTURE2_TRANSFORMATION_ELEMENT, transform)) {
        PopElement(TEXTURE2_ELEMENT);
        PopElement(MATERIAL_ELEMENT);
        return 0;
    }
    return 1;
}

// The reverse of the order in PushAppearance.
void SceneBuilder::PopAppearance() {
    PopElement(TEXTURE2_TRANSFORMATION_ELEMENT);
    PopElement(TEXTURE2_ELEMENT);
    PopElement(MATERIAL_ELEMENT);
}

// A null node, or one of another class, still pushes a transformation with the payload's initial
// values, so PopTransform stays paired with the push.
int SceneBuilder::PushTransform(QvNode* node) {
    auto* from = dynamic_cast<Qv2Transform*>(node);
    auto* t = NewPayload<QvTransform>();
    if (!t) return 0;
    if (from) {
        const float* v = from->translation.value;
        t->translation.Set(v[0], v[1], v[2]);
        const float* r = from->rotation.value;
        t->rotation.Set(r[0], r[1], r[2], r[3]);
        v = from->scale.value;
        t->scaleFactor.Set(v[0], v[1], v[2]);
        r = from->scaleOrientation.value;
        t->scaleOrientation.Set(r[0], r[1], r[2], r[3]);
        v = from->center.value;
        t->center.Set(v[0], v[1], v[2]);
    }
    return PushOwned(TRANSFORMATION_ELEMENT, t, TRANSFORM_SUBTYPE);
}

// The angle is in radians, because ElementMatrix treats this payload like any Transform from a
// file and converts it to degrees itself. One scale serves all three axes, and the doubles are
// narrowed to float.
int SceneBuilder::PushRootTransform(double scale, const CyVec3& axis, double angle, const CyVec3& translation) {
    auto* t = NewPayload<QvTransform>();
    if (!t) return 0;
    t->translation.Set(float(translation.x), float(translation.y), float(translation.z));
    t->rotation.Set(float(axis.x), float(axis.y), float(axis.z), float(angle));
    t->scaleFactor.Set(float(scale), float(scale), float(scale));
    return PushOwned(TRANSFORMATION_ELEMENT, t, TRANSFORM_SUBTYPE);
}

// A result of 0 can also mean that the node has no colours. PopColorMaterial must then not be
// called, as it would remove the material that still stands. An empty colour list, unlike a
// missing one, is pushed.
int SceneBuilder::PushColorMaterial(QvNode* node) {
    // Without colours the current material stands: an empty one would turn every shape black.
    QvMFColor* colours = ColorNodeValues(node);
    if (!colours) return 0;
    auto* material = NewPayload<QvMaterial>();
    if (!material) return 0;
    const int n = colours->count;
    material->diffuseColor.AllocValues(n);
    material->diffuseColor.count = n;
    // The values are flat floats, three to a colour: 4 colours copy 12 floats.
    for (int i = 0; i < 3 * n; ++i) material->diffuseColor.values[i] = colours->values[i];
    // Must be read before the push below, which makes the new material the top one. Only the
    // diffuse colours come from the colour node; the rest is inherited from the first entry of
    // each list in this material.
    auto* current = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    // Takes component k of the list's first colour, and the fallback when the list is empty.
    auto first = [](const QvMFColor& c, float fallback, int k) { return c.count > 0 ? c.values[k] : fallback; };
    if (current) {
        const float ambient[3] = {first(current->ambientColor, 0.2f, 0), first(current->ambientColor, 0.2f, 1),
                                  first(current->ambientColor, 0.2f, 2)};
        CopyColor(material->ambientColor, ambient);
        const float specular[3] = {first(current->specularColor, 0, 0), first(current->specularColor, 0, 1),
                                   first(current->specularColor, 0, 2)};
        CopyColor(material->specularColor, specular);
        const float emissive[3] = {first(current->emissiveColor, 0, 0), first(current->emissiveColor, 0, 1),
                                   first(current->emissiveColor, 0, 2)};
        CopyColor(material->emissiveColor, emissive);
        material->shininess.SetValues({current->shininess.count > 0 ? current->shininess.values[0] : 0.2f});
        material->transparency.SetValues({current->transparency.count > 0 ? current->transparency.values[0] : 0.0f});
    } else {
        material->ambientColor.SetValues({0.2f, 0.2f, 0.2f});
        material->specularColor.SetValues({0.0f, 0.0f, 0.0f});
        material->emissiveColor.SetValues({0.0f, 0.0f, 0.0f});
        material->shininess.SetValues({0.2f});
        material->transparency.SetValues({0.0f});
    }
    return PushOwned(MATERIAL_ELEMENT, material);
}

namespace {

// N is the number of components per value: 4 points of 3 floats copy 12 floats. The source is left
// unchanged.
template <class T, int N>
void CopyMulti(QvMultiValues<T, N>& to, const QvMultiValues<T, N>& from) {
    to.AllocValues(from.count);
    to.count = from.count;
    for (int i = 0; i < N * from.count; ++i) to.values[i] = from.values[i];
    to.FitValues();
}

}  // namespace

int SceneBuilder::PushCoordinates(QvNode* node, bool take) {
    auto* payload = NewPayload<QvCoordinate3>();
    if (!payload) return 0;
    if (auto* from = OfClass<Qv2Coordinate>(node, KIND_COORDINATE)) {
        // OnlyInstance speaks for the node being converted and the path to it, so the coordinate
        // node needs its own checks for further references and a DEF name. Taking the points
        // leaves the node without them, so a caller must not ask for it in the measuring pass,
        // whose nodes are read again when building.
        if (take && OnlyInstance() && node->refCount <= 1 && node->defName.IsEmpty())
            payload->point.TakeValues(from->point);
        else
            CopyMulti(payload->point, from->point);
    }
    // Pushed even when there are no coordinates: the empty list keeps a shape from picking up an
    // outer shape's points and gives PopCoordinates its element.
    return PushOwned(COORDINATE3_ELEMENT, payload);
}

int SceneBuilder::PushNormals(QvNode* node) {
    auto* payload = NewPayload<QvNormal>();
    if (!payload) return 0;
    // As with coordinates, a missing normal node gives an empty list on the stack, not the outer
    // normals.
    if (auto* from = OfClass<Qv2Normal>(node, KIND_NORMAL)) CopyMulti(payload->vector, from->vector);
    return PushOwned(NORMAL_ELEMENT, payload);
}

int SceneBuilder::PushTextureCoordinates(QvNode* node) {
    auto* payload = NewPayload<QvTextureCoordinate2>();
    if (!payload) return 0;
    if (auto* from = OfClass<Qv2TextureCoordinate>(node, KIND_TEXTURE_COORDINATE))
        CopyMulti(payload->point, from->point);
    return PushOwned(TEXTURE_COORDINATE2_ELEMENT, payload);
}

namespace {

// The index list decides between the plain and the indexed code: per vertex with 12 indices gives
// BINDING_PER_VERTEX_INDEXED, per face with none gives BINDING_PER_FACE.
int PerVertexOrFace(bool perVertex, int indexCount) {
    if (perVertex) return indexCount > 0 ? BINDING_PER_VERTEX_INDEXED : BINDING_PER_VERTEX;
    return indexCount > 0 ? BINDING_PER_FACE_INDEXED : BINDING_PER_FACE;
}

}  // namespace

int SceneBuilder::PushFaceSetMaterialBinding(QvNode* node) {
    auto* payload = NewPayload<QvMaterialBinding>();
    if (!payload) return 0;
    auto* set = dynamic_cast<Qv2IndexedFaceSet*>(node);
    payload->value.value = set ? PerVertexOrFace(set->colorPerVertex.value, set->colorIndex.count) : BINDING_PER_VERTEX;
    return PushOwned(MATERIAL_BINDING_ELEMENT, payload);
}

int SceneBuilder::PushLineSetMaterialBinding(QvNode* node) {
    auto* payload = NewPayload<QvMaterialBinding>();
    if (!payload) return 0;
    auto* set = dynamic_cast<Qv2IndexedLineSet*>(node);
    payload->value.value = set ? PerVertexOrFace(set->colorPerVertex.value, set->colorIndex.count) : BINDING_PER_VERTEX;
    return PushOwned(MATERIAL_BINDING_ELEMENT, payload);
}

// The binding does not depend on any field, so the node is not read.
int SceneBuilder::PushPointSetMaterialBinding(QvNode*) {
    auto* payload = NewPayload<QvMaterialBinding>();
    if (!payload) return 0;
    payload->value.value = BINDING_PER_PART;
    return PushOwned(MATERIAL_BINDING_ELEMENT, payload);
}

int SceneBuilder::PushGridMaterialBinding(QvNode* node) {
    auto* payload = NewPayload<QvMaterialBinding>();
    if (!payload) return 0;
    auto* grid = dynamic_cast<Qv2ElevationGrid*>(node);
    // A grid has no index lists, so only the two plain codes can occur. Anything that is not a
    // grid counts as per vertex.
    payload->value.value = !grid || grid->colorPerVertex.value ? BINDING_PER_VERTEX : BINDING_PER_FACE;
    return PushOwned(MATERIAL_BINDING_ELEMENT, payload);
}

int SceneBuilder::PushFaceSetNormalBinding(QvNode* node) {
    auto* payload = NewPayload<QvNormalBinding>();
    if (!payload) return 0;
    auto* set = dynamic_cast<Qv2IndexedFaceSet*>(node);
    payload->value.value =
        set ? PerVertexOrFace(set->normalPerVertex.value, set->normalIndex.count) : BINDING_PER_VERTEX;
    return PushOwned(NORMAL_BINDING_ELEMENT, payload);
}

int SceneBuilder::PushGridNormalBinding(QvNode* node) {
    auto* payload = NewPayload<QvNormalBinding>();
    if (!payload) return 0;
    auto* grid = dynamic_cast<Qv2ElevationGrid*>(node);
    payload->value.value = !grid || grid->normalPerVertex.value ? BINDING_PER_VERTEX : BINDING_PER_FACE;
    return PushOwned(NORMAL_BINDING_ELEMENT, payload);
}

int SceneBuilder::PushFaceSetShapeHints(QvNode* node) {
    auto* payload = NewPayload<QvShapeHints>();
    if (!payload) return 0;
    auto* set = dynamic_cast<Qv2IndexedFaceSet*>(node);
    // The three hint groups reuse the values 0 and 1, so the compiler will not notice a code
    // stored in the wrong field. Without a face set the order is unknown; otherwise ccw chooses
    // between the two directions.
    payload->vertexOrdering.value = !set ? UNKNOWN_ORDERING : set->ccw.value ? COUNTERCLOCKWISE : CLOCKWISE;
    payload->shapeType.value = set && set->solid.value ? SOLID : UNKNOWN_SHAPE_TYPE;
    payload->faceType.value = set && set->convex.value ? CONVEX : UNKNOWN_FACE_TYPE;
    payload->creaseAngle.value = set ? set->creaseAngle.value : 0.0f;
    return PushOwned(SHAPE_HINTS_ELEMENT, payload);
}

int SceneBuilder::PushGridShapeHints(QvNode* node) {
    auto* payload = NewPayload<QvShapeHints>();
    if (!payload) return 0;
    auto* grid = dynamic_cast<Qv2ElevationGrid*>(node);
    payload->vertexOrdering.value = !grid ? UNKNOWN_ORDERING : grid->ccw.value ? COUNTERCLOCKWISE : CLOCKWISE;
    payload->shapeType.value = grid && grid->solid.value ? SOLID : UNKNOWN_SHAPE_TYPE;
    // An elevation grid has no convex field to derive this from.
    payload->faceType.value = UNKNOWN_FACE_TYPE;
    payload->creaseAngle.value = grid ? grid->creaseAngle.value : 0.0f;
    return PushOwned(SHAPE_HINTS_ELEMENT, payload);
}

int SceneBuilder::PushFontStyle(QvNode* node) {
    auto* payload = NewPayload<QvFontStyle>();
    if (!payload) return 0;
    auto* from = OfClass<Qv2FontStyle>(node, KIND_FONT_STYLE);
    if (!from) {
        // Only the size is set here; the other fields keep the payload's initial values.
        payload->size.value = 1.0f;
        return PushOwned(FONT_STYLE_ELEMENT, payload);
    }
    payload->size.value = from->size.value;
    payload->family.value = WordCode(from->family.value.Text(), {"SERIF", "SANS", "TYPEWRITER"}, 0);
    payload->style.value = WordCode(from->style.value.Text(), {"PLAIN", "BOLD", "ITALIC", "BOLDITALIC"}, 0);
    const std::initializer_list<const char*> justifications = {"BEGIN", "MIDDLE", "END", "FIRST"};
    // The two fallbacks differ: a missing or unknown major word counts as BEGIN (0), a minor one
    // as FIRST (3). A list holding only "MIDDLE" gives major 1 and minor 3.
    payload->majorJustify = from->justify.count > 0 ? WordCode(from->justify.values[0].Text(), justifications, 0) : 0;
    payload->minorJustify = from->justify.count > 1 ? WordCode(from->justify.values[1].Text(), justifications, 3) : 3;
    payload->lineSpacing = from->spacing.value;
    payload->horizontal = from->horizontal.value;
    payload->leftToRight = from->leftToRight.value;
    payload->topToBottom = from->topToBottom.value;
    return PushOwned(FONT_STYLE_ELEMENT, payload);
}

// Transformations ---------------------------------------------------------------------------

void SceneBuilder::ComposeTransforms(CyMatrix& out, int minimumDepth) const {
    out.SetIdentity();
    for (const BuilderElement* e = stackTops[TRANSFORMATION_ELEMENT]; e && e->depth >= minimumDepth; e = e->below)
        out = ElementMatrix(*e).Times(out);
}

// Covers only the transformations pushed in the current scope, which are what a node needs
// relative to its parent.
void SceneBuilder::UpdateLocalTransform() {
    ComposeTransforms(localTransform, depth);
}

void SceneBuilder::UpdateTransforms() {
    // The limit lies below any depth in use, so the whole stack takes part.
    ComposeTransforms(worldTransform, -0x7FFFFFFF);
    UpdateLocalTransform();
}

// Recomputes both matrices before copying them, whereas LocalTransform and WorldTransform return
// whatever the last update left.
void SceneBuilder::GetTransforms(CyMatrix& local, CyMatrix& world) {
    UpdateTransforms();
    local = localTransform;
    world = worldTransform;
}

void SceneBuilder::GetLocalTransform(CyMatrix& local) {
    UpdateLocalTransform();
    local = localTransform;
}

// Unlike the local transformation, this takes in the whole stack whatever the depth.
// SetMeshTexCoord and SetMeshTexCoordUV read the result, so it has to be refreshed before they are
// used for a shape.
void SceneBuilder::UpdateTextureMatrix() {
    textureMatrix.SetIdentity();
    for (const BuilderElement* e = stackTops[TEXTURE2_TRANSFORMATION_ELEMENT]; e; e = e->below) {
        const auto* t = static_cast<const QvTexture2Transform*>(e->payload);
        const float* c = t->center.value;
        CyMatrix m;
        m.SetTranslation(-c[0], -c[1], 0.0);
        for (int i = 0; i < 4; ++i) {
            m.SetElement(0, i, m.m[0][i] * t->scaleFactor.value[0]);
            m.SetElement(1, i, m.m[1][i] * t->scaleFactor.value[1]);
        }
        CyMatrix rotation;
        rotation.SetRotationZ(t->rotation.value * 57.29577951289617);
        m = rotation.Times(m);
        m.SetTranslation(t->translation.value[0] + c[0], t->translation.value[1] + c[1], 0.0);
        textureMatrix = textureMatrix.Times(m);
    }
}

// Mesh working arrays -----------------------------------------------------------------------

template <class T>
T* SceneBuilder::Grow(std::vector<T>& items, int index) {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= items.size()) items.resize(static_cast<size_t>(index) + 1);
    return &items[index];
}

void SceneBuilder::SetMeshTexCoord(int index, const float* pair) {
    SetMeshTexCoordUV(index, pair[0], pair[1]);
}

void SceneBuilder::SetMeshTexCoordUV(int index, double u, double v) {
    const auto& m = textureMatrix.m;
    if (CyVec3* t = Grow(meshTexCoords, index))
        t->Set(m[0][0] * u + m[0][1] * v + m[0][3], m[1][0] * u + m[1][1] * v + m[1][3], 0.0);
}

// Applies the caller's matrix instead of the texture matrix, then drops z, which projects the
// point onto the matrix's xy plane.
void SceneBuilder::SetMeshTexCoordPoint(int index, const CyVec3& point, const CyMatrix& matrix) {
    const CyVec3 p = matrix.TransformPoint(point);
    if (CyVec3* t = Grow(meshTexCoords, index)) t->Set(p.x, p.y, 0.0);
}

void SceneBuilder::SetMeshNormal(int index, const float* vector) {
    CyVec3 n(vector[0], vector[1], vector[2]);
    // A vector of almost no length has no direction and dividing by its length would give useless
    // values, so a fixed unit vector stands in. Otherwise (0,0,2) becomes (0,0,1).
    if (n.Length() < 1e-6)
        n.Set(1.0, 0.0, 0.0);
    else
        n.Normalize();
    if (CyVec3* v = Grow(meshNormals, index)) *v = n;
}

void SceneBuilder::SetMeshColorIndex(int index, int value) {
    if (int* c = Grow(meshColorIndices, index)) *c = value;
}

template <class T>
void SceneBuilder::Recycle(std::vector<T>& items) {
    constexpr size_t kKept = 4096;
    // The capacity counts, not the size, as that is the memory held. Clearing keeps the capacity,
    // so a large array is swapped with an empty temporary to give its memory back.
    if (items.capacity() > kKept)
        std::vector<T>().swap(items);
    else
        items.clear();
}

// The template's body is visible only in this source file, so other files that recycle lists of
// int need this instantiation to link.
template void SceneBuilder::Recycle(std::vector<int>&);

// After this the arrays are empty, so the mesh must have taken its values from them first.
void SceneBuilder::ReleaseMeshArrays() {
    Recycle(meshTexCoords);
    Recycle(meshNormals);
    Recycle(meshColorIndices);
}
