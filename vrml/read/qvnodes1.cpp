#include "qvnodes1.h"

QvNodeClass QvAsciiText::nodeClass{"AsciiText", MakeNode<QvAsciiText>};

QvAsciiText::QvAsciiText() : QvNode(&nodeClass) {
    DeclareField("string", string);
    DeclareField("spacing", spacing);
    DeclareField("justification", justification);
    DeclareField("width", width);
    DeclareEnumValue("Justification", "LEFT", 0);
    DeclareEnumValue("Justification", "CENTER", 1);
    DeclareEnumValue("Justification", "RIGHT", 2);
    spacing.value = 1.0f;
    justification.enumType = "Justification";
}

QvNodeClass QvCollideStyle::nodeClass{"CollideStyle", MakeNode<QvCollideStyle>};

QvCollideStyle::QvCollideStyle() : QvNode(&nodeClass) {
    DeclareField("collide", collide);
}

QvNodeClass QvCone::nodeClass{"Cone", MakeNode<QvCone>};

QvCone::QvCone() : QvNode(&nodeClass) {
    DeclareField("parts", parts);
    DeclareField("bottomRadius", bottomRadius);
    DeclareField("height", height);
    DeclareEnumValue("Part", "SIDES", 1);
    DeclareEnumValue("Part", "BOTTOM", 2);
    DeclareEnumValue("Part", "ALL", 3);
    parts.enumType = "Part";
    parts.value = 3;  // ALL
    bottomRadius.value = 1.0f;
    height.value = 2.0f;
}

QvNodeClass QvCoordinate3::nodeClass{"Coordinate3", MakeNode<QvCoordinate3>};

QvCoordinate3::QvCoordinate3() : QvNode(&nodeClass) {
    DeclareField("point", point);
}

QvNodeClass QvCube::nodeClass{"Cube", MakeNode<QvCube>};

QvCube::QvCube() : QvNode(&nodeClass) {
    DeclareField("width", width);
    DeclareField("height", height);
    DeclareField("depth", depth);
    width.value = 2.0f;
    height.value = 2.0f;
    depth.value = 2.0f;
}

QvNodeClass QvCylinder::nodeClass{"Cylinder", MakeNode<QvCylinder>};

QvCylinder::QvCylinder() : QvNode(&nodeClass) {
    DeclareField("parts", parts);
    DeclareField("radius", radius);
    DeclareField("height", height);
    DeclareEnumValue("Part", "SIDES", 1);
    DeclareEnumValue("Part", "TOP", 2);
    DeclareEnumValue("Part", "BOTTOM", 4);
    DeclareEnumValue("Part", "ALL", 7);
    parts.enumType = "Part";
    parts.value = 7;  // ALL
    radius.value = 1.0f;
    height.value = 2.0f;
}

QvNodeClass QvDirectionalLight::nodeClass{"DirectionalLight", MakeNode<QvDirectionalLight>};

QvDirectionalLight::QvDirectionalLight() : QvNode(&nodeClass) {
    DeclareField("on", on);
    DeclareField("intensity", intensity);
    DeclareField("color", color);
    DeclareField("direction", direction);
    on.value = 1;
    intensity.value = 1.0f;
    color.Set(1.0f, 1.0f, 1.0f);
    direction.Set(0.0f, 0.0f, -1.0f);
}

QvNodeClass QvFontStyle::nodeClass{"FontStyle", MakeNode<QvFontStyle>};

QvFontStyle::QvFontStyle() : QvNode(&nodeClass) {
    DeclareField("size", size);
    DeclareField("family", family);
    DeclareField("style", style);
    DeclareEnumValue("Family", "SERIF", 0);
    DeclareEnumValue("Family", "SANS", 1);
    DeclareEnumValue("Family", "TYPEWRITER", 2);
    DeclareEnumValue("Style", "NONE", 0);
    DeclareEnumValue("Style", "BOLD", 1);
    DeclareEnumValue("Style", "ITALIC", 2);
    size.value = 10.0f;
    family.enumType = "Family";
    style.enumType = "Style";
}

QvNodeClass QvIndexedFaceSet::nodeClass{"IndexedFaceSet", MakeNode<QvIndexedFaceSet>};

QvIndexedFaceSet::QvIndexedFaceSet() : QvNode(&nodeClass) {
    DeclareField("coordIndex", coordIndex);
    DeclareField("materialIndex", materialIndex);
    DeclareField("normalIndex", normalIndex);
    DeclareField("textureCoordIndex", textureCoordIndex);
    materialIndex.SetValues({-1});
    normalIndex.SetValues({-1});
    textureCoordIndex.SetValues({-1});
}

QvNodeClass QvIndexedLineSet::nodeClass{"IndexedLineSet", MakeNode<QvIndexedLineSet>};

QvIndexedLineSet::QvIndexedLineSet() : QvNode(&nodeClass) {
    DeclareField("coordIndex", coordIndex);
    DeclareField("materialIndex", materialIndex);
    DeclareField("normalIndex", normalIndex);
    DeclareField("textureCoordIndex", textureCoordIndex);
    materialIndex.SetValues({-1});
    normalIndex.SetValues({-1});
    textureCoordIndex.SetValues({-1});
}

QvNodeClass QvInfo::nodeClass{"Info", MakeNode<QvInfo>};

QvInfo::QvInfo() : QvNode(&nodeClass) {
    DeclareField("string", string);
    string.value.Assign("<Undefined info>");
}

QvNodeClass QvLightModel::nodeClass{"LightModel", MakeNode<QvLightModel>};

QvLightModel::QvLightModel() : QvNode(&nodeClass) {
    DeclareField("model", model);
    DeclareEnumValue("Model", "BASE_COLOR", 0);
    DeclareEnumValue("Model", "PHONG", 1);
    model.enumType = "Model";
    model.value = 1;  // PHONG
}

QvNodeClass QvLOD::nodeClass{"LOD", MakeNode<QvLOD>};

QvLOD::QvLOD() : QvGroup(&nodeClass) {
    DeclareField("range", range);
    DeclareField("center", center);
}

QvNodeClass QvMaterial::nodeClass{"Material", MakeNode<QvMaterial>};

QvMaterial::QvMaterial() : QvNode(&nodeClass) {
    DeclareField("ambientColor", ambientColor);
    DeclareField("diffuseColor", diffuseColor);
    DeclareField("specularColor", specularColor);
    DeclareField("emissiveColor", emissiveColor);
    DeclareField("shininess", shininess);
    DeclareField("transparency", transparency);
    ambientColor.SetValues({0.2f, 0.2f, 0.2f});
    diffuseColor.SetValues({0.8f, 0.8f, 0.8f});
    shininess.SetValues({0.2f});
}

QvNodeClass QvMaterialBinding::nodeClass{"MaterialBinding", MakeNode<QvMaterialBinding>};

QvMaterialBinding::QvMaterialBinding() : QvNode(&nodeClass) {
    DeclareField("value", value);
    DeclareEnumValue("Binding", "DEFAULT", 0);
    DeclareEnumValue("Binding", "OVERALL", 1);
    DeclareEnumValue("Binding", "PER_PART", 2);
    DeclareEnumValue("Binding", "PER_PART_INDEXED", 3);
    DeclareEnumValue("Binding", "PER_FACE", 4);
    DeclareEnumValue("Binding", "PER_FACE_INDEXED", 5);
    DeclareEnumValue("Binding", "PER_VERTEX", 6);
    DeclareEnumValue("Binding", "PER_VERTEX_INDEXED", 7);
    value.enumType = "Binding";
}

QvNodeClass QvMatrixTransform::nodeClass{"MatrixTransform", MakeNode<QvMatrixTransform>};

QvMatrixTransform::QvMatrixTransform() : QvNode(&nodeClass) {
    DeclareField("matrix", matrix);
    for (int i = 0; i < 4; ++i) matrix.value[i][i] = 1.0f;
}

QvNodeClass QvNormal::nodeClass{"Normal", MakeNode<QvNormal>};

QvNormal::QvNormal() : QvNode(&nodeClass) {
    DeclareField("vector", vector);
    vector.SetValues({0.0f, 0.0f, 1.0f});
}

QvNodeClass QvNormalBinding::nodeClass{"NormalBinding", MakeNode<QvNormalBinding>};

QvNormalBinding::QvNormalBinding() : QvNode(&nodeClass) {
    DeclareField("value", value);
    DeclareEnumValue("Binding", "DEFAULT", 0);
    DeclareEnumValue("Binding", "OVERALL", 1);
    DeclareEnumValue("Binding", "PER_PART", 2);
    DeclareEnumValue("Binding", "PER_PART_INDEXED", 3);
    DeclareEnumValue("Binding", "PER_FACE", 4);
    DeclareEnumValue("Binding", "PER_FACE_INDEXED", 5);
    DeclareEnumValue("Binding", "PER_VERTEX", 6);
    DeclareEnumValue("Binding", "PER_VERTEX_INDEXED", 7);
    value.enumType = "Binding";
}

QvNodeClass QvOrthographicCamera::nodeClass{"OrthographicCamera", MakeNode<QvOrthographicCamera>};

QvOrthographicCamera::QvOrthographicCamera() : QvNode(&nodeClass) {
    DeclareField("position", position);
    DeclareField("orientation", orientation);
    DeclareField("focalDistance", focalDistance);
    DeclareField("height", height);
    DeclareField("nearDistance", nearDistance);
    DeclareField("farDistance", farDistance);
    position.Set(0.0f, 0.0f, 1.0f);
    orientation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    focalDistance.value = 5.0f;
    height.value = 2.0f;
    nearDistance.value = 0.0001f;
    farDistance.value = 999999.0f;
}

QvNodeClass QvPerspectiveCamera::nodeClass{"PerspectiveCamera", MakeNode<QvPerspectiveCamera>};

QvPerspectiveCamera::QvPerspectiveCamera() : QvNode(&nodeClass) {
    DeclareField("position", position);
    DeclareField("orientation", orientation);
    DeclareField("focalDistance", focalDistance);
    DeclareField("heightAngle", heightAngle);
    DeclareField("nearDistance", nearDistance);
    DeclareField("farDistance", farDistance);
    position.Set(0.0f, 0.0f, 1.0f);
    orientation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    focalDistance.value = 5.0f;
    heightAngle.value = 0.785398f;
    nearDistance.value = 0.0001f;
    farDistance.value = 999999.0f;
}

QvNodeClass QvPointLight::nodeClass{"PointLight", MakeNode<QvPointLight>};

QvPointLight::QvPointLight() : QvNode(&nodeClass) {
    DeclareField("on", on);
    DeclareField("intensity", intensity);
    DeclareField("color", color);
    DeclareField("location", location);
    on.value = 1;
    intensity.value = 1.0f;
    color.Set(1.0f, 1.0f, 1.0f);
    location.Set(0.0f, 0.0f, 1.0f);
}

QvNodeClass QvPointSet::nodeClass{"PointSet", MakeNode<QvPointSet>};

QvPointSet::QvPointSet() : QvNode(&nodeClass) {
    DeclareField("startIndex", startIndex);
    DeclareField("numPoints", numPoints);
    numPoints.value = -1;
}

QvNodeClass QvRotation::nodeClass{"Rotation", MakeNode<QvRotation>};

QvRotation::QvRotation() : QvNode(&nodeClass) {
    DeclareField("rotation", rotation);
    rotation.Set(0.0f, 0.0f, 1.0f, 0.0f);
}

QvNodeClass QvScale::nodeClass{"Scale", MakeNode<QvScale>};

QvScale::QvScale() : QvNode(&nodeClass) {
    DeclareField("scaleFactor", scaleFactor);
    scaleFactor.Set(1.0f, 1.0f, 1.0f);
}

QvNodeClass QvSeparator::nodeClass{"Separator", MakeNode<QvSeparator>};

QvSeparator::QvSeparator() : QvGroup(&nodeClass) {
    DeclareField("renderCulling", renderCulling);
    DeclareEnumValue("CullEnabled", "ON", 1);
    DeclareEnumValue("CullEnabled", "OFF", 0);
    DeclareEnumValue("CullEnabled", "AUTO", 2);
    renderCulling.enumType = "CullEnabled";
    renderCulling.value = 2;  // AUTO
}

QvNodeClass QvShapeHints::nodeClass{"ShapeHints", MakeNode<QvShapeHints>};

QvShapeHints::QvShapeHints() : QvNode(&nodeClass) {
    DeclareField("vertexOrdering", vertexOrdering);
    DeclareField("shapeType", shapeType);
    DeclareField("faceType", faceType);
    DeclareField("creaseAngle", creaseAngle);
    DeclareEnumValue("VertexOrdering", "UNKNOWN_ORDERING", 0);
    DeclareEnumValue("VertexOrdering", "CLOCKWISE", 1);
    DeclareEnumValue("VertexOrdering", "COUNTERCLOCKWISE", 2);
    DeclareEnumValue("ShapeType", "UNKNOWN_SHAPE_TYPE", 0);
    DeclareEnumValue("ShapeType", "SOLID", 1);
    DeclareEnumValue("FaceType", "UNKNOWN_FACE_TYPE", 0);
    DeclareEnumValue("FaceType", "CONVEX", 1);
    vertexOrdering.enumType = "VertexOrdering";
    shapeType.enumType = "ShapeType";
    faceType.enumType = "FaceType";
    faceType.value = 1;  // CONVEX
    creaseAngle.value = 0.5f;
}

QvNodeClass QvSphere::nodeClass{"Sphere", MakeNode<QvSphere>};

QvSphere::QvSphere() : QvNode(&nodeClass) {
    DeclareField("radius", radius);
    radius.value = 1.0f;
}

QvNodeClass QvSpotLight::nodeClass{"SpotLight", MakeNode<QvSpotLight>};

QvSpotLight::QvSpotLight() : QvNode(&nodeClass) {
    DeclareField("on", on);
    DeclareField("intensity", intensity);
    DeclareField("color", color);
    DeclareField("location", location);
    DeclareField("direction", direction);
    DeclareField("dropOffRate", dropOffRate);
    DeclareField("cutOffAngle", cutOffAngle);
    on.value = 1;
    intensity.value = 1.0f;
    color.Set(1.0f, 1.0f, 1.0f);
    location.Set(0.0f, 0.0f, 1.0f);
    direction.Set(0.0f, 0.0f, -1.0f);
    cutOffAngle.value = 0.785398f;
}

QvNodeClass QvSwitch::nodeClass{"Switch", MakeNode<QvSwitch>};

QvSwitch::QvSwitch() : QvGroup(&nodeClass) {
    DeclareField("whichChild", whichChild);
    whichChild.value = -1;
}

QvNodeClass QvTexture2::nodeClass{"Texture2", MakeNode<QvTexture2>};

QvTexture2::QvTexture2() : QvNode(&nodeClass) {
    DeclareField("filename", filename);
    DeclareField("image", image);
    DeclareField("wrapS", wrapS);
    DeclareField("wrapT", wrapT);
    DeclareEnumValue("Wrap", "REPEAT", 0);
    DeclareEnumValue("Wrap", "CLAMP", 1);
    wrapS.enumType = "Wrap";
    wrapT.enumType = "Wrap";
}

QvNodeClass QvTexture2Transform::nodeClass{"Texture2Transform", MakeNode<QvTexture2Transform>};

QvTexture2Transform::QvTexture2Transform() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
    DeclareField("rotation", rotation);
    DeclareField("scaleFactor", scaleFactor);
    DeclareField("center", center);
    scaleFactor.Set(1.0f, 1.0f);
}

QvNodeClass QvTextureCoordinate2::nodeClass{"TextureCoordinate2", MakeNode<QvTextureCoordinate2>};

QvTextureCoordinate2::QvTextureCoordinate2() : QvNode(&nodeClass) {
    DeclareField("point", point);
}

QvNodeClass QvTransform::nodeClass{"Transform", MakeNode<QvTransform>};

QvTransform::QvTransform() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
    DeclareField("rotation", rotation);
    DeclareField("scaleFactor", scaleFactor);
    DeclareField("scaleOrientation", scaleOrientation);
    DeclareField("center", center);
    rotation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    scaleFactor.Set(1.0f, 1.0f, 1.0f);
    scaleOrientation.Set(0.0f, 0.0f, 1.0f, 0.0f);
}

QvNodeClass QvTransformSeparator::nodeClass{"TransformSeparator", MakeNode<QvTransformSeparator>};

QvTransformSeparator::QvTransformSeparator() : QvGroup(&nodeClass) {}

QvNodeClass QvTranslation::nodeClass{"Translation", MakeNode<QvTranslation>};

QvTranslation::QvTranslation() : QvNode(&nodeClass) {
    DeclareField("translation", translation);
}

QvNodeClass QvWWWAnchor::nodeClass{"WWWAnchor", MakeNode<QvWWWAnchor>};

QvWWWAnchor::QvWWWAnchor() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("description", description);
    DeclareField("map", map);
    DeclareField("target", target);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
}

QvNodeClass QvWWWInline::nodeClass{"WWWInline", MakeNode<QvWWWInline>};

QvWWWInline::QvWWWInline() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("bboxSize", bboxSize);
    DeclareField("bboxCenter", bboxCenter);
}
