/*
 * Defines the class record and the constructor of each VRML 1.0 node type declared in the header.
 * A constructor hands its record to the base class, then ties each field keyword to its member
 * and, where one is given, to its default. The tables at the top pair the keywords of enumeration
 * and mask fields with their codes. Lights, indexed shapes and groups run a shared base
 * constructor first, so the base's fields are declared ahead of their own.
 */
#include "qvnodes1.h"

namespace {

const QvEnumeration kJustification{"Justification", {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}}};
// Each part is one bit and ALL is both together: 1 | 2 = 3.
const QvEnumeration kConeParts{"Part", {{"SIDES", 1}, {"BOTTOM", 2}, {"ALL", 3}}};
// Three bits, so ALL is 1 | 2 | 4 = 7. BOTTOM is 4 here but 2 for the cone, so the two tables
// cannot stand in for each other.
const QvEnumeration kCylinderParts{"Part", {{"SIDES", 1}, {"TOP", 2}, {"BOTTOM", 4}, {"ALL", 7}}};
const QvEnumeration kFontFamily{"Family", {{"SERIF", 0}, {"SANS", 1}, {"TYPEWRITER", 2}}};
// Serves a mask field, so BOLD and ITALIC can be combined as 1 | 2 = 3, while NONE is the mask
// without bits.
const QvEnumeration kFontStyle{"Style", {{"NONE", 0}, {"BOLD", 1}, {"ITALIC", 2}}};
const QvEnumeration kLightModel{"Model", {{"BASE_COLOR", 0}, {"PHONG", 1}}};
// Shared by MaterialBinding and NormalBinding, so a changed code affects both.
const QvEnumeration kBinding{"Binding",
                             {{"DEFAULT", 0},
                              {"OVERALL", 1},
                              {"PER_PART", 2},
                              {"PER_PART_INDEXED", 3},
                              {"PER_FACE", 4},
                              {"PER_FACE_INDEXED", 5},
                              {"PER_VERTEX", 6},
                              {"PER_VERTEX_INDEXED", 7}}};
// The codes do not follow the order of the keywords: ON is 1 and OFF is 0.
const QvEnumeration kCullEnabled{"CullEnabled", {{"ON", 1}, {"OFF", 0}, {"AUTO", 2}}};
const QvEnumeration kVertexOrdering{"VertexOrdering",
                                    {{"UNKNOWN_ORDERING", 0}, {"CLOCKWISE", 1}, {"COUNTERCLOCKWISE", 2}}};
const QvEnumeration kShapeType{"ShapeType", {{"UNKNOWN_SHAPE_TYPE", 0}, {"SOLID", 1}}};
const QvEnumeration kFaceType{"FaceType", {{"UNKNOWN_FACE_TYPE", 0}, {"CONVEX", 1}}};
// Serves both texture directions, wrapS and wrapT.
const QvEnumeration kWrap{"Wrap", {{"REPEAT", 0}, {"CLAMP", 1}}};

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the header is what lets other files link to this one.
const QvEnumeration kAnchorMap{"Map", {{"NONE", 0}, {"POINT", 1}}};

// The record and the constructor refer to each other: MakeNode calls the constructor, which passes
// the record's address to QvNode. The same pair is repeated for each concrete class below. Nodes
// should not be made by static initializers of other source files, since the order between files
// is not fixed and the record might not be set up yet.
QvNodeClass QvAsciiText::nodeClass{"AsciiText", MakeNode<QvAsciiText>};

QvAsciiText::QvAsciiText() : QvNode(&nodeClass) {
    // The list starts with one empty string, not with no strings; width likewise starts with one
    // value, 0.
    DeclareField("string", string, {""});
    DeclareField("spacing", spacing, 1.0f);
    DeclareField("justification", justification, kJustification);
    DeclareField("width", width, {0.0f});
}

QvNodeClass QvCollideStyle::nodeClass{"CollideStyle", MakeNode<QvCollideStyle>};

QvCollideStyle::QvCollideStyle() : QvNode(&nodeClass) {
    DeclareField("collide", collide);
}

QvNodeClass QvCone::nodeClass{"Cone", MakeNode<QvCone>};

QvCone::QvCone() : QvNode(&nodeClass) {
    // The mask 3 is SIDES | BOTTOM. Wherever a constructor here writes out a starting code for an
    // enumeration or mask, that code is not 0; the other such fields leave it to DeclareField.
    DeclareField("parts", parts, kConeParts, 3);  // ALL
    DeclareField("bottomRadius", bottomRadius, 1.0f);
    DeclareField("height", height, 2.0f);
}

QvNodeClass QvCoordinate3::nodeClass{"Coordinate3", MakeNode<QvCoordinate3>};

QvCoordinate3::QvCoordinate3() : QvNode(&nodeClass) {
    // One point at the origin, so the list is not empty before a file fills it.
    DeclareField("point", point, {0.0f, 0.0f, 0.0f});
}

QvNodeClass QvCube::nodeClass{"Cube", MakeNode<QvCube>};

QvCube::QvCube() : QvNode(&nodeClass) {
    DeclareField("width", width, 2.0f);
    DeclareField("height", height, 2.0f);
    DeclareField("depth", depth, 2.0f);
}

QvNodeClass QvCylinder::nodeClass{"Cylinder", MakeNode<QvCylinder>};

QvCylinder::QvCylinder() : QvNode(&nodeClass) {
    DeclareField("parts", parts, kCylinderParts, 7);  // ALL
    DeclareField("radius", radius, 1.0f);
    DeclareField("height", height, 2.0f);
}

// The derived class passes its own record, so the node goes by its own type name and not by a
// common one for lights. This body runs before the derived one, which puts on, intensity and color
// first.
QvLight::QvLight(QvNodeClass* cls) : QvNode(cls) {
    DeclareField("on", on, true);
    DeclareField("intensity", intensity, 1.0f);
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
}

QvNodeClass QvDirectionalLight::nodeClass{"DirectionalLight", MakeNode<QvDirectionalLight>};

QvDirectionalLight::QvDirectionalLight() : QvLight(&nodeClass) {
    // A unit vector along the negative z axis.
    DeclareField("direction", direction, 0.0f, 0.0f, -1.0f);
}

QvNodeClass QvFontStyle::nodeClass{"FontStyle", MakeNode<QvFontStyle>};

QvFontStyle::QvFontStyle() : QvNode(&nodeClass) {
    DeclareField("size", size, 10.0f);
    DeclareField("family", family, kFontFamily);
    DeclareField("style", style, kFontStyle);
}

// Each list starts with one entry. coordIndex starts at 0, the first point, while the other three
// start at -1, which is no position in a list.
QvIndexedShape::QvIndexedShape(QvNodeClass* cls) : QvNode(cls) {
    DeclareField("coordIndex", coordIndex, {0});
    DeclareField("materialIndex", materialIndex, {-1});
    DeclareField("normalIndex", normalIndex, {-1});
    DeclareField("textureCoordIndex", textureCoordIndex, {-1});
}

QvNodeClass QvIndexedFaceSet::nodeClass{"IndexedFaceSet", MakeNode<QvIndexedFaceSet>};

// Every field comes from the base; the class adds its own record and its own AfterRead.
QvIndexedFaceSet::QvIndexedFaceSet() : QvIndexedShape(&nodeClass) {}

QvNodeClass QvIndexedLineSet::nodeClass{"IndexedLineSet", MakeNode<QvIndexedLineSet>};

QvIndexedLineSet::QvIndexedLineSet() : QvIndexedShape(&nodeClass) {}

QvNodeClass QvInfo::nodeClass{"Info", MakeNode<QvInfo>};

QvInfo::QvInfo() : QvNode(&nodeClass) {
    DeclareField("string", string, "<Undefined info>");
}

QvNodeClass QvLightModel::nodeClass{"LightModel", MakeNode<QvLightModel>};

QvLightModel::QvLightModel() : QvNode(&nodeClass) {
    DeclareField("model", model, kLightModel, 1);  // PHONG
}

QvNodeClass QvLOD::nodeClass{"LOD", MakeNode<QvLOD>};

// The QvGroup constructor has finished by the time range and center are declared.
QvLOD::QvLOD() : QvGroup(&nodeClass) {
    DeclareField("range", range, {0.0f});
    DeclareField("center", center);
}

QvNodeClass QvMaterial::nodeClass{"Material", MakeNode<QvMaterial>};

// Each property is a list holding one value, so a Material with no fields written still describes
// one complete material: dark grey ambient, light grey diffuse, black specular and emissive, and
// transparency 0, which is opaque. The surface index array is not a field and stays null here.
QvMaterial::QvMaterial() : QvNode(&nodeClass) {
    DeclareField("ambientColor", ambientColor, {0.2f, 0.2f, 0.2f});
    DeclareField("diffuseColor", diffuseColor, {0.8f, 0.8f, 0.8f});
    DeclareField("specularColor", specularColor, {0.0f, 0.0f, 0.0f});
    DeclareField("emissiveColor", emissiveColor, {0.0f, 0.0f, 0.0f});
    DeclareField("shininess", shininess, {0.2f});
    DeclareField("transparency", transparency, {0.0f});
}

QvNodeClass QvMaterialBinding::nodeClass{"MaterialBinding", MakeNode<QvMaterialBinding>};

QvMaterialBinding::QvMaterialBinding() : QvNode(&nodeClass) {
    DeclareField("value", value, kBinding);
}

QvNodeClass QvMatrixTransform::nodeClass{"MatrixTransform", MakeNode<QvMatrixTransform>};

QvMatrixTransform::QvMatrixTransform() : QvNode(&nodeClass) {
    // The identity leaves points where they are, so a node without a written matrix has no effect.
    DeclareField("matrix", matrix, QvSFMatrix::kIdentity);
}

QvNodeClass QvNormal::nodeClass{"Normal", MakeNode<QvNormal>};

QvNormal::QvNormal() : QvNode(&nodeClass) {
    // One unit normal along the positive z axis.
    DeclareField("vector", vector, {0.0f, 0.0f, 1.0f});
}

QvNodeClass QvNormalBinding::nodeClass{"NormalBinding", MakeNode<QvNormalBinding>};

QvNormalBinding::QvNormalBinding() : QvNode(&nodeClass) {
    DeclareField("value", value, kBinding);
}

QvNodeClass QvOrthographicCamera::nodeClass{"OrthographicCamera", MakeNode<QvOrthographicCamera>};

QvOrthographicCamera::QvOrthographicCamera() : QvNode(&nodeClass) {
    DeclareField("position", position, 0.0f, 0.0f, 1.0f);
    // The first three numbers are the axis and the last is the angle. With angle 0 nothing is
    // turned, yet the axis is still a unit vector. The other rotation fields in this file start
    // the same way.
    DeclareField("orientation", orientation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("focalDistance", focalDistance, 5.0f);
    DeclareField("height", height, 2.0f);
    DeclareField("nearDistance", nearDistance, 0.0001f);
    DeclareField("farDistance", farDistance, 999999.0f);
}

QvNodeClass QvPerspectiveCamera::nodeClass{"PerspectiveCamera", MakeNode<QvPerspectiveCamera>};

QvPerspectiveCamera::QvPerspectiveCamera() : QvNode(&nodeClass) {
    DeclareField("position", position, 0.0f, 0.0f, 1.0f);
    DeclareField("orientation", orientation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("focalDistance", focalDistance, 5.0f);
    // An angle in radians: 0.785398 is pi / 4, or 45 degrees.
    DeclareField("heightAngle", heightAngle, 0.785398f);
    DeclareField("nearDistance", nearDistance, 0.0001f);
    DeclareField("farDistance", farDistance, 999999.0f);
}

QvNodeClass QvPointLight::nodeClass{"PointLight", MakeNode<QvPointLight>};

QvPointLight::QvPointLight() : QvLight(&nodeClass) {
    DeclareField("location", location, 0.0f, 0.0f, 1.0f);
}

QvNodeClass QvPointSet::nodeClass{"PointSet", MakeNode<QvPointSet>};

QvPointSet::QvPointSet() : QvNode(&nodeClass) {
    DeclareField("startIndex", startIndex);
    // A count of -1 stands for all points from startIndex on, whereas 0 would mean no points.
    DeclareField("numPoints", numPoints, -1);
}

QvNodeClass QvRotation::nodeClass{"Rotation", MakeNode<QvRotation>};

QvRotation::QvRotation() : QvNode(&nodeClass) {
    DeclareField("rotation", rotation, 0.0f, 0.0f, 1.0f, 0.0f);
}

QvNodeClass QvScale::nodeClass{"Scale", MakeNode<QvScale>};

QvScale::QvScale() : QvNode(&nodeClass) {
    // Factors of 1 keep the size; zeros would flatten the shape to a point.
    DeclareField("scaleFactor", scaleFactor, 1.0f, 1.0f, 1.0f);
}

QvNodeClass QvSeparator::nodeClass{"Separator", MakeNode<QvSeparator>};

QvSeparator::QvSeparator() : QvGroup(&nodeClass) {
    DeclareField("renderCulling", renderCulling, kCullEnabled, 2);  // AUTO
}

QvNodeClass QvShapeHints::nodeClass{"ShapeHints", MakeNode<QvShapeHints>};

QvShapeHints::QvShapeHints() : QvNode(&nodeClass) {
    DeclareField("vertexOrdering", vertexOrdering, kVertexOrdering);
    DeclareField("shapeType", shapeType, kShapeType);
    DeclareField("faceType", faceType, kFaceType, 1);  // CONVEX
    // In radians, about 28.6 degrees.
    DeclareField("creaseAngle", creaseAngle, 0.5f);
}

QvNodeClass QvSphere::nodeClass{"Sphere", MakeNode<QvSphere>};

QvSphere::QvSphere() : QvNode(&nodeClass) {
    DeclareField("radius", radius, 1.0f);
}

QvNodeClass QvSpotLight::nodeClass{"SpotLight", MakeNode<QvSpotLight>};

QvSpotLight::QvSpotLight() : QvLight(&nodeClass) {
    DeclareField("location", location, 0.0f, 0.0f, 1.0f);
    DeclareField("direction", direction, 0.0f, 0.0f, -1.0f);
    DeclareField("dropOffRate", dropOffRate);
    // Again pi / 4 radians, or 45 degrees.
    DeclareField("cutOffAngle", cutOffAngle, 0.785398f);
}

QvNodeClass QvSwitch::nodeClass{"Switch", MakeNode<QvSwitch>};

QvSwitch::QvSwitch() : QvGroup(&nodeClass) {
    // Children are counted from 0, so -1 selects none of them and a Switch shows nothing until the
    // file names a child.
    DeclareField("whichChild", whichChild, -1);
}

QvNodeClass QvTexture2::nodeClass{"Texture2", MakeNode<QvTexture2>};

QvTexture2::QvTexture2() : QvNode(&nodeClass) {
    DeclareField("filename", filename);
    DeclareField("image", image);
    DeclareField("wrapS", wrapS, kWrap);
    DeclareField("wrapT", wrapT, kWrap);
}

QvNodeClass QvTexture2Transform::nodeClass{"Texture2Transform", MakeNode<QvTexture2Transform>};

// The texture plane has two dimensions, so the rotation is one angle without an axis and the other
// fields are pairs. A scale of 1 in both directions keeps the size.
QvTexture2Transform::QvTexture2Transform() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
    DeclareField("rotation", rotation);
    DeclareField("scaleFactor", scaleFactor, 1.0f, 1.0f);
    DeclareField("center", center);
}

QvNodeClass QvTextureCoordinate2::nodeClass{"TextureCoordinate2", MakeNode<QvTextureCoordinate2>};

QvTextureCoordinate2::QvTextureCoordinate2() : QvNode(&nodeClass) {
    DeclareField("point", point, {0.0f, 0.0f});
}

QvNodeClass QvTransform::nodeClass{"Transform", MakeNode<QvTransform>};

QvTransform::QvTransform() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
    DeclareField("rotation", rotation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("scaleFactor", scaleFactor, 1.0f, 1.0f, 1.0f);
    // This turn only matters when scaleFactor differs between the axes; an even scale gives the
    // same result along turned axes.
    DeclareField("scaleOrientation", scaleOrientation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("center", center);
}

QvNodeClass QvTransformSeparator::nodeClass{"TransformSeparator", MakeNode<QvTransformSeparator>};

QvTransformSeparator::QvTransformSeparator() : QvGroup(&nodeClass) {}

QvNodeClass QvTranslation::nodeClass{"Translation", MakeNode<QvTranslation>};

QvTranslation::QvTranslation() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
}

QvNodeClass QvWWWAnchor::nodeClass{"WWWAnchor", MakeNode<QvWWWAnchor>};

// Delegates, so the fields are declared in one place for this class and for classes derived from
// it.
QvWWWAnchor::QvWWWAnchor() : QvWWWAnchor(&nodeClass) {}

// Takes the record of whichever anchor class is being built. A derived class must use this
// constructor; the public one would put its nodes under the WWWAnchor record.
QvWWWAnchor::QvWWWAnchor(QvNodeClass* cls) : QvGroup(cls) {
    DeclareField("name", name);
    DeclareField("description", description);
    DeclareField("map", map, kAnchorMap);
    DeclareField("target", target);
}

QvNodeClass QvWWWInline::nodeClass{"WWWInline", MakeNode<QvWWWInline>};

// Declares only what the file can write; the inline root starts null and is no field.
QvWWWInline::QvWWWInline() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("bboxSize", bboxSize);
    DeclareField("bboxCenter", bboxCenter);
}
