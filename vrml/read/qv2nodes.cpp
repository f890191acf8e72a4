#include "qv2nodes.h"

QvNodeClass Qv2Anchor::nodeClass{"Anchor", MakeNode<Qv2Anchor>};

Qv2Anchor::Qv2Anchor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children);
    DeclareField("description", description);
    DeclareField("parameter", parameter);
    DeclareField("url", url);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    children.SetCount(0);
    parameter.SetCount(0);
    url.SetCount(0);
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Appearance::nodeClass{"Appearance", MakeNode<Qv2Appearance>};

Qv2Appearance::Qv2Appearance() : Qv2Node(&nodeClass, KIND_APPEARANCE) {
    DeclareField("material", material);
    DeclareField("texture", texture);
    DeclareField("textureTransform", textureTransform);
}

QvNodeClass Qv2AudioClip::nodeClass{"AudioClip", MakeNode<Qv2AudioClip>};

Qv2AudioClip::Qv2AudioClip() : Qv2Node(&nodeClass, KIND_MEDIA) {
    DeclareField("description", description);
    DeclareField("loop", loop);
    DeclareField("pitch", pitch);
    DeclareField("startTime", startTime);
    DeclareField("stopTime", stopTime);
    DeclareField("url", url);
    pitch.value = 1.0f;
    url.SetCount(0);
}

QvNodeClass Qv2Background::nodeClass{"Background", MakeNode<Qv2Background>};

Qv2Background::Qv2Background() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("groundAngle", groundAngle);
    DeclareField("groundColor", groundColor);
    DeclareField("backUrl", backUrl);
    DeclareField("bottomUrl", bottomUrl);
    DeclareField("frontUrl", frontUrl);
    DeclareField("leftUrl", leftUrl);
    DeclareField("rightUrl", rightUrl);
    DeclareField("topUrl", topUrl);
    DeclareField("skyAngle", skyAngle);
    DeclareField("skyColor", skyColor);
    groundAngle.SetCount(0);
    groundColor.SetCount(0);
    backUrl.SetCount(0);
    bottomUrl.SetCount(0);
    frontUrl.SetCount(0);
    leftUrl.SetCount(0);
    rightUrl.SetCount(0);
    topUrl.SetCount(0);
    skyAngle.SetCount(0);
}

QvNodeClass Qv2Billboard::nodeClass{"Billboard", MakeNode<Qv2Billboard>};

Qv2Billboard::Qv2Billboard() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("axisOfRotation", axisOfRotation);
    DeclareField("children", children);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    axisOfRotation.Set(0.0f, 1.0f, 0.0f);
    children.SetCount(0);
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Box::nodeClass{"Box", MakeNode<Qv2Box>};

Qv2Box::Qv2Box() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("size", size);
    size.Set(2.0f, 2.0f, 2.0f);
}

QvNodeClass Qv2Collision::nodeClass{"Collision", MakeNode<Qv2Collision>};

Qv2Collision::Qv2Collision() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children);
    DeclareField("collide", collide);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    DeclareField("proxy", proxy);
    children.SetCount(0);
    collide.value = 1;
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Color::nodeClass{"Color", MakeNode<Qv2Color>};

Qv2Color::Qv2Color() : Qv2Node(&nodeClass, KIND_COLOR) {
    DeclareField("color", color);
    color.SetCount(0);
}

QvNodeClass Qv2ColorInterpolator::nodeClass{"ColorInterpolator", MakeNode<Qv2ColorInterpolator>};

Qv2ColorInterpolator::Qv2ColorInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2Cone::nodeClass{"Cone", MakeNode<Qv2Cone>};

Qv2Cone::Qv2Cone() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("bottomRadius", bottomRadius);
    DeclareField("height", height);
    DeclareField("side", side);
    DeclareField("bottom", bottom);
    bottomRadius.value = 1.0f;
    height.value = 2.0f;
    side.value = 1;
    bottom.value = 1;
}

QvNodeClass Qv2Coordinate::nodeClass{"Coordinate", MakeNode<Qv2Coordinate>};

Qv2Coordinate::Qv2Coordinate() : Qv2Node(&nodeClass, KIND_COORDINATE) {
    DeclareField("point", point);
    point.SetCount(0);
}

QvNodeClass Qv2CoordinateInterpolator::nodeClass{"CoordinateInterpolator", MakeNode<Qv2CoordinateInterpolator>};

Qv2CoordinateInterpolator::Qv2CoordinateInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2Cylinder::nodeClass{"Cylinder", MakeNode<Qv2Cylinder>};

Qv2Cylinder::Qv2Cylinder() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("bottom", bottom);
    DeclareField("height", height);
    DeclareField("radius", radius);
    DeclareField("side", side);
    DeclareField("top", top);
    bottom.value = 1;
    height.value = 2.0f;
    radius.value = 1.0f;
    side.value = 1;
    top.value = 1;
}

QvNodeClass Qv2CylinderSensor::nodeClass{"CylinderSensor", MakeNode<Qv2CylinderSensor>};

Qv2CylinderSensor::Qv2CylinderSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset);
    DeclareField("diskAngle", diskAngle);
    DeclareField("enabled", enabled);
    DeclareField("maxAngle", maxAngle);
    DeclareField("minAngle", minAngle);
    DeclareField("offset", offset);
    autoOffset.value = 1;
    diskAngle.value = 0.262f;
    enabled.value = 1;
    maxAngle.value = -1.0f;
}

QvNodeClass Qv2DirectionalLight::nodeClass{"DirectionalLight", MakeNode<Qv2DirectionalLight>};

Qv2DirectionalLight::Qv2DirectionalLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("color", color);
    DeclareField("direction", direction);
    DeclareField("intensity", intensity);
    DeclareField("on", on);
    color.Set(1.0f, 1.0f, 1.0f);
    direction.Set(0.0f, 0.0f, -1.0f);
    intensity.value = 1.0f;
    on.value = 1;
}

QvNodeClass Qv2ElevationGrid::nodeClass{"ElevationGrid", MakeNode<Qv2ElevationGrid>};

Qv2ElevationGrid::Qv2ElevationGrid() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("normal", normal);
    DeclareField("texCoord", texCoord);
    DeclareField("height", height);
    DeclareField("ccw", ccw);
    DeclareField("colorPerVertex", colorPerVertex);
    DeclareField("creaseAngle", creaseAngle);
    DeclareField("normalPerVertex", normalPerVertex);
    DeclareField("solid", solid);
    DeclareField("xDimension", xDimension);
    DeclareField("xSpacing", xSpacing);
    DeclareField("zDimension", zDimension);
    DeclareField("zSpacing", zSpacing);
    height.SetCount(0);
    ccw.value = 1;
    colorPerVertex.value = 1;
    normalPerVertex.value = 1;
    solid.value = 1;
    xSpacing.value = 1.0f;
    zSpacing.value = 1.0f;
}

QvNodeClass Qv2Extrusion::nodeClass{"Extrusion", MakeNode<Qv2Extrusion>};

Qv2Extrusion::Qv2Extrusion() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("beginCap", beginCap);
    DeclareField("ccw", ccw);
    DeclareField("convex", convex);
    DeclareField("creaseAngle", creaseAngle);
    DeclareField("crossSection", crossSection);
    DeclareField("endCap", endCap);
    DeclareField("orientation", orientation);
    DeclareField("scale", scale);
    DeclareField("solid", solid);
    DeclareField("spine", spine);
    beginCap.value = 1;
    ccw.value = 1;
    convex.value = 1;
    crossSection.SetValues({1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f});
    endCap.value = 1;
    orientation.SetValues({0.0f, 0.0f, 1.0f, 0.0f});
    scale.SetValues({1.0f, 1.0f});
    solid.value = 1;
    spine.SetValues({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
}

QvNodeClass Qv2Fog::nodeClass{"Fog", MakeNode<Qv2Fog>};

Qv2Fog::Qv2Fog() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("color", color);
    DeclareField("fogType", fogType);
    DeclareField("visibilityRange", visibilityRange);
    color.Set(1.0f, 1.0f, 1.0f);
    fogType.value.Assign("LINEAR");
}

QvNodeClass Qv2FontStyle::nodeClass{"FontStyle", MakeNode<Qv2FontStyle>};

Qv2FontStyle::Qv2FontStyle() : Qv2Node(&nodeClass, KIND_FONT_STYLE) {
    DeclareField("family", family);
    DeclareField("horizontal", horizontal);
    DeclareField("justify", justify);
    DeclareField("language", language);
    DeclareField("leftToRight", leftToRight);
    DeclareField("size", size);
    DeclareField("spacing", spacing);
    DeclareField("style", style);
    DeclareField("topToBottom", topToBottom);
    family.value.Assign("SERIF");
    horizontal.value = 1;
    justify.SetValues({"BEGIN"});
    leftToRight.value = 1;
    size.value = 1.0f;
    spacing.value = 1.0f;
    style.value.Assign("PLAIN");
    topToBottom.value = 1;
}

QvNodeClass Qv2Group::nodeClass{"Group", MakeNode<Qv2Group>};

Qv2Group::Qv2Group() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    children.SetCount(0);
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2ImageTexture::nodeClass{"ImageTexture", MakeNode<Qv2ImageTexture>};

Qv2ImageTexture::Qv2ImageTexture() : Qv2Texture(&nodeClass, KIND_TEXTURE) {
    DeclareField("url", url);
    DeclareField("repeatS", repeatS);
    DeclareField("repeatT", repeatT);
    url.SetCount(0);
    repeatS.value = 1;
    repeatT.value = 1;
    textureKind = 1;
}

QvNodeClass Qv2IndexedFaceSet::nodeClass{"IndexedFaceSet", MakeNode<Qv2IndexedFaceSet>};

Qv2IndexedFaceSet::Qv2IndexedFaceSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
    DeclareField("normal", normal);
    DeclareField("texCoord", texCoord);
    DeclareField("ccw", ccw);
    DeclareField("colorIndex", colorIndex);
    DeclareField("colorPerVertex", colorPerVertex);
    DeclareField("convex", convex);
    DeclareField("coordIndex", coordIndex);
    DeclareField("creaseAngle", creaseAngle);
    DeclareField("normalIndex", normalIndex);
    DeclareField("normalPerVertex", normalPerVertex);
    DeclareField("solid", solid);
    DeclareField("texCoordIndex", texCoordIndex);
    ccw.value = 1;
    colorIndex.SetCount(0);
    colorPerVertex.value = 1;
    convex.value = 1;
    coordIndex.SetCount(0);
    normalIndex.SetCount(0);
    normalPerVertex.value = 1;
    solid.value = 1;
    texCoordIndex.SetCount(0);
}

QvNodeClass Qv2IndexedLineSet::nodeClass{"IndexedLineSet", MakeNode<Qv2IndexedLineSet>};

Qv2IndexedLineSet::Qv2IndexedLineSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
    DeclareField("colorIndex", colorIndex);
    DeclareField("colorPerVertex", colorPerVertex);
    DeclareField("coordIndex", coordIndex);
    colorIndex.SetCount(0);
    colorPerVertex.value = 1;
    coordIndex.SetCount(0);
}

QvNodeClass Qv2Inline::nodeClass{"Inline", MakeNode<Qv2Inline>};

Qv2Inline::Qv2Inline() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("url", url);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    url.SetCount(0);
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2LOD::nodeClass{"LOD", MakeNode<Qv2LOD>};

Qv2LOD::Qv2LOD() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("level", level);
    DeclareField("center", center);
    DeclareField("range", range);
    level.SetCount(0);
    range.SetCount(0);
}

QvNodeClass Qv2Material::nodeClass{"Material", MakeNode<Qv2Material>};

Qv2Material::Qv2Material() : Qv2Node(&nodeClass, KIND_MATERIAL) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("diffuseColor", diffuseColor);
    DeclareField("emissiveColor", emissiveColor);
    DeclareField("shininess", shininess);
    DeclareField("specularColor", specularColor);
    DeclareField("transparency", transparency);
    ambientIntensity.value = 0.2f;
    diffuseColor.Set(0.8f, 0.8f, 0.8f);
    shininess.value = 0.2f;
}

QvNodeClass Qv2MFColorGate::nodeClass{"MFColorGate", MakeNode<Qv2MFColorGate>};

Qv2MFColorGate::Qv2MFColorGate() : Qv2Node(&nodeClass, KIND_CHILD | KIND_COLOR_VAR | KIND_COLOR_GATE) {
    DeclareField("color", color);
    color.SetCount(0);
}

QvNodeClass Qv2MFColorVar::nodeClass{"MFColorVar", MakeNode<Qv2MFColorVar>};

Qv2MFColorVar::Qv2MFColorVar() : Qv2Node(&nodeClass, KIND_CHILD | KIND_COLOR_VAR) {
    DeclareField("color", color);
    color.SetCount(0);
}

QvNodeClass Qv2MovieTexture::nodeClass{"MovieTexture", MakeNode<Qv2MovieTexture>};

Qv2MovieTexture::Qv2MovieTexture() : Qv2Texture(&nodeClass, KIND_TEXTURE | KIND_MEDIA) {
    DeclareField("loop", loop);
    DeclareField("speed", speed);
    DeclareField("startTime", startTime);
    DeclareField("stopTime", stopTime);
    DeclareField("url", url);
    DeclareField("repeatS", repeatS);
    DeclareField("repeatT", repeatT);
    speed.value = 1.0f;
    url.SetCount(0);
    repeatS.value = 1;
    repeatT.value = 1;
}

QvNodeClass Qv2NavigationInfo::nodeClass{"NavigationInfo", MakeNode<Qv2NavigationInfo>};

Qv2NavigationInfo::Qv2NavigationInfo() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("avatarSize", avatarSize);
    DeclareField("headlight", headlight);
    DeclareField("speed", speed);
    DeclareField("type", type);
    DeclareField("visibilityLimit", visibilityLimit);
    avatarSize.SetValues({0.25f, 1.6f, 0.75f});
    headlight.value = 1;
    speed.value = 1.0f;
    type.SetValues({"WALK"});
}

QvNodeClass Qv2Normal::nodeClass{"Normal", MakeNode<Qv2Normal>};

Qv2Normal::Qv2Normal() : Qv2Node(&nodeClass, KIND_NORMAL) {
    DeclareField("vector", vector);
    vector.SetCount(0);
}

QvNodeClass Qv2NormalInterpolator::nodeClass{"NormalInterpolator", MakeNode<Qv2NormalInterpolator>};

Qv2NormalInterpolator::Qv2NormalInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2OrientationInterpolator::nodeClass{"OrientationInterpolator", MakeNode<Qv2OrientationInterpolator>};

Qv2OrientationInterpolator::Qv2OrientationInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2PixelTexture::nodeClass{"PixelTexture", MakeNode<Qv2PixelTexture>};

Qv2PixelTexture::Qv2PixelTexture() : Qv2Texture(&nodeClass, KIND_MEDIA) {
    DeclareField("image", image);
    DeclareField("repeatS", repeatS);
    DeclareField("repeatT", repeatT);
    repeatS.value = 1;
    repeatT.value = 1;
}

QvNodeClass Qv2PlaneSensor::nodeClass{"PlaneSensor", MakeNode<Qv2PlaneSensor>};

Qv2PlaneSensor::Qv2PlaneSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset);
    DeclareField("enabled", enabled);
    DeclareField("maxPosition", maxPosition);
    DeclareField("minPosition", minPosition);
    DeclareField("offset", offset);
    autoOffset.value = 1;
    enabled.value = 1;
    maxPosition.Set(-1.0f, -1.0f);
}

QvNodeClass Qv2PointLight::nodeClass{"PointLight", MakeNode<Qv2PointLight>};

Qv2PointLight::Qv2PointLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("attenuation", attenuation);
    DeclareField("color", color);
    DeclareField("intensity", intensity);
    DeclareField("location", location);
    DeclareField("on", on);
    DeclareField("radius", radius);
    attenuation.Set(1.0f, 0.0f, 0.0f);
    color.Set(1.0f, 1.0f, 1.0f);
    intensity.value = 1.0f;
    on.value = 1;
    radius.value = 100.0f;
}

QvNodeClass Qv2PointSet::nodeClass{"PointSet", MakeNode<Qv2PointSet>};

Qv2PointSet::Qv2PointSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
}

QvNodeClass Qv2PositionInterpolator::nodeClass{"PositionInterpolator", MakeNode<Qv2PositionInterpolator>};

Qv2PositionInterpolator::Qv2PositionInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2ProximitySensor::nodeClass{"ProximitySensor", MakeNode<Qv2ProximitySensor>};

Qv2ProximitySensor::Qv2ProximitySensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    DeclareField("size", size);
    DeclareField("enabled", enabled);
    enabled.value = 1;
}

QvNodeClass Qv2ScalarInterpolator::nodeClass{"ScalarInterpolator", MakeNode<Qv2ScalarInterpolator>};

Qv2ScalarInterpolator::Qv2ScalarInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key);
    DeclareField("keyValue", keyValue);
    key.SetCount(0);
    keyValue.SetCount(0);
}

QvNodeClass Qv2Shape::nodeClass{"Shape", MakeNode<Qv2Shape>};

Qv2Shape::Qv2Shape() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("appearance", appearance);
    DeclareField("geometry", geometry);
}

QvNodeClass Qv2Sound::nodeClass{"Sound", MakeNode<Qv2Sound>};

Qv2Sound::Qv2Sound() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("direction", direction);
    DeclareField("intensity", intensity);
    DeclareField("location", location);
    DeclareField("maxBack", maxBack);
    DeclareField("maxFront", maxFront);
    DeclareField("minBack", minBack);
    DeclareField("minFront", minFront);
    DeclareField("priority", priority);
    DeclareField("source", source);
    DeclareField("spatialize", spatialize);
    direction.Set(0.0f, 0.0f, 1.0f);
    intensity.value = 1.0f;
    maxBack.value = 10.0f;
    maxFront.value = 10.0f;
    minBack.value = 1.0f;
    minFront.value = 1.0f;
    spatialize.value = 1;
}

QvNodeClass Qv2Sphere::nodeClass{"Sphere", MakeNode<Qv2Sphere>};

Qv2Sphere::Qv2Sphere() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("radius", radius);
    radius.value = 1.0f;
}

QvNodeClass Qv2SphereSensor::nodeClass{"SphereSensor", MakeNode<Qv2SphereSensor>};

Qv2SphereSensor::Qv2SphereSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset);
    DeclareField("enabled", enabled);
    DeclareField("offset", offset);
    autoOffset.value = 1;
    enabled.value = 1;
    offset.Set(0.0f, 1.0f, 0.0f, 0.0f);
}

QvNodeClass Qv2SpotLight::nodeClass{"SpotLight", MakeNode<Qv2SpotLight>};

Qv2SpotLight::Qv2SpotLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("attenuation", attenuation);
    DeclareField("beamWidth", beamWidth);
    DeclareField("color", color);
    DeclareField("cutOffAngle", cutOffAngle);
    DeclareField("direction", direction);
    DeclareField("intensity", intensity);
    DeclareField("location", location);
    DeclareField("on", on);
    DeclareField("radius", radius);
    attenuation.Set(1.0f, 0.0f, 0.0f);
    beamWidth.value = 1.570796f;
    color.Set(1.0f, 1.0f, 1.0f);
    cutOffAngle.value = 0.785398f;
    direction.Set(0.0f, 0.0f, -1.0f);
    intensity.value = 1.0f;
    on.value = 1;
    radius.value = 100.0f;
}

QvNodeClass Qv2Switch::nodeClass{"Switch", MakeNode<Qv2Switch>};

Qv2Switch::Qv2Switch() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("choice", choice);
    DeclareField("whichChoice", whichChoice);
    choice.SetCount(0);
    whichChoice.value = -1;
}

QvNodeClass Qv2Text::nodeClass{"Text", MakeNode<Qv2Text>};

Qv2Text::Qv2Text() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("string", string);
    DeclareField("fontStyle", fontStyle);
    DeclareField("length", length);
    DeclareField("maxExtent", maxExtent);
    string.SetCount(0);
    length.SetCount(0);
}

QvNodeClass Qv2TextureCoordinate::nodeClass{"TextureCoordinate", MakeNode<Qv2TextureCoordinate>};

Qv2TextureCoordinate::Qv2TextureCoordinate() : Qv2Node(&nodeClass, KIND_TEXTURE_COORDINATE) {
    DeclareField("point", point);
    point.SetCount(0);
}

QvNodeClass Qv2TextureTransform::nodeClass{"TextureTransform", MakeNode<Qv2TextureTransform>};

Qv2TextureTransform::Qv2TextureTransform() : Qv2Node(&nodeClass, KIND_TEXTURE_TRANSFORM) {
    DeclareField("center", center);
    DeclareField("rotation", rotation);
    DeclareField("scale", scale);
    DeclareField("translation", translation);
    scale.Set(1.0f, 1.0f);
}

QvNodeClass Qv2TimeSensor::nodeClass{"TimeSensor", MakeNode<Qv2TimeSensor>};

Qv2TimeSensor::Qv2TimeSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("cycleInterval", cycleInterval);
    DeclareField("enabled", enabled);
    DeclareField("loop", loop);
    DeclareField("startTime", startTime);
    DeclareField("stopTime", stopTime);
    cycleInterval.value = 1.0;
    enabled.value = 1;
}

QvNodeClass Qv2TouchSensor::nodeClass{"TouchSensor", MakeNode<Qv2TouchSensor>};

Qv2TouchSensor::Qv2TouchSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("enabled", enabled);
    enabled.value = 1;
}

QvNodeClass Qv2Transform::nodeClass{"Transform", MakeNode<Qv2Transform>};

Qv2Transform::Qv2Transform() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    DeclareField("children", children);
    DeclareField("rotation", rotation);
    DeclareField("scale", scale);
    DeclareField("scaleOrientation", scaleOrientation);
    DeclareField("translation", translation);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize);
    children.SetCount(0);
    rotation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    scale.Set(1.0f, 1.0f, 1.0f);
    scaleOrientation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    bboxSize.Set(-1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Viewpoint::nodeClass{"Viewpoint", MakeNode<Qv2Viewpoint>};

Qv2Viewpoint::Qv2Viewpoint() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("fieldOfView", fieldOfView);
    DeclareField("jump", jump);
    DeclareField("orientation", orientation);
    DeclareField("position", position);
    DeclareField("description", description);
    fieldOfView.value = 0.785398f;
    jump.value = 1;
    orientation.Set(0.0f, 0.0f, 1.0f, 0.0f);
    position.Set(0.0f, 0.0f, 10.0f);
}

QvNodeClass Qv2VisibilitySensor::nodeClass{"VisibilitySensor", MakeNode<Qv2VisibilitySensor>};

Qv2VisibilitySensor::Qv2VisibilitySensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    DeclareField("enabled", enabled);
    DeclareField("size", size);
    enabled.value = 1;
}

QvNodeClass Qv2WorldInfo::nodeClass{"WorldInfo", MakeNode<Qv2WorldInfo>};

Qv2WorldInfo::Qv2WorldInfo() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("info", info);
    DeclareField("title", title);
    info.SetCount(0);
}
