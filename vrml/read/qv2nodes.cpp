/*
 * Defines the VRML 2.0 node classes of the importer, each as a class record and a constructor. The
 * record pairs the node's VRML name with a MakeNode function for the class. The constructor passes
 * the record and the kind bits to its base and then declares the fields under their VRML names,
 * with start values that hold when a scene leaves a field out. An empty brace pair starts a list
 * with no entries. A new node class follows the same pattern, and its names must match the VRML
 * spelling.
 */
#include "qv2nodes.h"

// One record exists per class, and its address identifies the class: ColorNodeValues compares such
// addresses to find a node's real type.
QvNodeClass Qv2Anchor::nodeClass{"Anchor", MakeNode<Qv2Anchor>};

Qv2Anchor::Qv2Anchor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children, {});
    DeclareField("description", description);
    DeclareField("parameter", parameter, {});
    DeclareField("url", url, {});
    DeclareField("bboxCenter", bboxCenter);
    // In VRML 2.0 a size of -1 -1 -1 means that no bounding box was given, which a size of zero
    // could not express. The other grouping nodes and Inline start the same way.
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Appearance::nodeClass{"Appearance", MakeNode<Qv2Appearance>};

// The three fields hold nodes, and since VRML 2.0 starts them all empty, no start value is passed.
Qv2Appearance::Qv2Appearance() : Qv2Node(&nodeClass, KIND_APPEARANCE) {
    DeclareField("material", material);
    DeclareField("texture", texture);
    DeclareField("textureTransform", textureTransform);
}

QvNodeClass Qv2AudioClip::nodeClass{"AudioClip", MakeNode<Qv2AudioClip>};

// The kind is media and not child, because a clip belongs in the source field of a Sound and not
// among the children of a group.
Qv2AudioClip::Qv2AudioClip() : Qv2Node(&nodeClass, KIND_MEDIA) {
    DeclareField("description", description);
    DeclareField("loop", loop);
    DeclareField("pitch", pitch, 1.0f);
    DeclareField("startTime", startTime);
    // With start and stop both at zero there is no stop time in effect, as VRML ignores one that
    // is not later than the start.
    DeclareField("stopTime", stopTime);
    DeclareField("url", url, {});
}

QvNodeClass Qv2Background::nodeClass{"Background", MakeNode<Qv2Background>};

Qv2Background::Qv2Background() : Qv2Node(&nodeClass, KIND_CHILD) {
    // The ground needs one angle fewer than colours, since the first colour lies straight down and
    // has no angle. The same holds for the sky, counted from straight up.
    DeclareField("groundAngle", groundAngle, {});
    DeclareField("groundColor", groundColor, {});
    DeclareField("backUrl", backUrl, {});
    DeclareField("bottomUrl", bottomUrl, {});
    DeclareField("frontUrl", frontUrl, {});
    DeclareField("leftUrl", leftUrl, {});
    DeclareField("rightUrl", rightUrl, {});
    DeclareField("topUrl", topUrl, {});
    DeclareField("skyAngle", skyAngle, {});
    // Three numbers make one colour, so the list starts with a single black entry and the sky is
    // plain black.
    DeclareField("skyColor", skyColor, {0.0f, 0.0f, 0.0f});
}

QvNodeClass Qv2Billboard::nodeClass{"Billboard", MakeNode<Qv2Billboard>};

Qv2Billboard::Qv2Billboard() : Qv2Node(&nodeClass, KIND_CHILD) {
    // The children turn about the Y axis to face the viewer; an axis of 0 0 0 would make them
    // follow the viewer freely.
    DeclareField("axisOfRotation", axisOfRotation, 0.0f, 1.0f, 0.0f);
    DeclareField("children", children, {});
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Box::nodeClass{"Box", MakeNode<Qv2Box>};

Qv2Box::Qv2Box() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    // Full edge lengths, so the default box runs from -1 to 1 on each axis.
    DeclareField("size", size, 2.0f, 2.0f, 2.0f);
}

QvNodeClass Qv2Collision::nodeClass{"Collision", MakeNode<Qv2Collision>};

Qv2Collision::Qv2Collision() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children, {});
    DeclareField("collide", collide, true);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
    // Geometry tested for collisions in place of the children; it is not drawn.
    DeclareField("proxy", proxy);
}

QvNodeClass Qv2Color::nodeClass{"Color", MakeNode<Qv2Color>};

// The only class with the KIND_COLOR bit; the two other classes that ColorNodeValues accepts carry
// KIND_COLOR_VAR instead.
Qv2Color::Qv2Color() : Qv2Node(&nodeClass, KIND_COLOR) {
    DeclareField("color", color, {});
}

QvNodeClass Qv2ColorInterpolator::nodeClass{"ColorInterpolator", MakeNode<Qv2ColorInterpolator>};

// Built on Qv2Interpolator, like the orientation and position interpolators, and so has a
// cycleInterval member. The coordinate, normal and scalar interpolators derive straight from
// Qv2Node and have none.
Qv2ColorInterpolator::Qv2ColorInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2Cone::nodeClass{"Cone", MakeNode<Qv2Cone>};

Qv2Cone::Qv2Cone() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("bottomRadius", bottomRadius, 1.0f);
    // The cone is centred on the origin, so the default runs from y = -1 at the bottom to y = 1 at
    // the tip.
    DeclareField("height", height, 2.0f);
    DeclareField("side", side, true);
    DeclareField("bottom", bottom, true);
}

QvNodeClass Qv2Coordinate::nodeClass{"Coordinate", MakeNode<Qv2Coordinate>};

Qv2Coordinate::Qv2Coordinate() : Qv2Node(&nodeClass, KIND_COORDINATE) {
    DeclareField("point", point, {});
}

QvNodeClass Qv2CoordinateInterpolator::nodeClass{"CoordinateInterpolator", MakeNode<Qv2CoordinateInterpolator>};

Qv2CoordinateInterpolator::Qv2CoordinateInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    // Holds a whole set of points for each key: 5 keys that move 10 points need 50 values.
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2Cylinder::nodeClass{"Cylinder", MakeNode<Qv2Cylinder>};

Qv2Cylinder::Qv2Cylinder() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("bottom", bottom, true);
    // Centred on the origin like the cone, from y = -1 to y = 1 by default.
    DeclareField("height", height, 2.0f);
    DeclareField("radius", radius, 1.0f);
    DeclareField("side", side, true);
    DeclareField("top", top, true);
}

QvNodeClass Qv2CylinderSensor::nodeClass{"CylinderSensor", MakeNode<Qv2CylinderSensor>};

Qv2CylinderSensor::Qv2CylinderSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset, true);
    // In radians, about 15 degrees.
    DeclareField("diskAngle", diskAngle, 0.262f);
    DeclareField("enabled", enabled, true);
    // A maximum below the minimum, which VRML starts at 0, means that the angle is not limited.
    DeclareField("maxAngle", maxAngle, -1.0f);
    DeclareField("minAngle", minAngle);
    DeclareField("offset", offset);
}

QvNodeClass Qv2DirectionalLight::nodeClass{"DirectionalLight", MakeNode<Qv2DirectionalLight>};

Qv2DirectionalLight::Qv2DirectionalLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
    // The direction in which the light travels, by default along -Z, the way a default viewpoint
    // looks.
    DeclareField("direction", direction, 0.0f, 0.0f, -1.0f);
    DeclareField("intensity", intensity, 1.0f);
    DeclareField("on", on, true);
}

QvNodeClass Qv2ElevationGrid::nodeClass{"ElevationGrid", MakeNode<Qv2ElevationGrid>};

Qv2ElevationGrid::Qv2ElevationGrid() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("normal", normal);
    DeclareField("texCoord", texCoord);
    // One height for each grid point, row by row along x: xDimension 3 and zDimension 4 need 12
    // values.
    DeclareField("height", height, {});
    DeclareField("ccw", ccw, true);
    DeclareField("colorPerVertex", colorPerVertex, true);
    DeclareField("creaseAngle", creaseAngle);
    DeclareField("normalPerVertex", normalPerVertex, true);
    DeclareField("solid", solid, true);
    DeclareField("xDimension", xDimension);
    DeclareField("xSpacing", xSpacing, 1.0f);
    DeclareField("zDimension", zDimension);
    DeclareField("zSpacing", zSpacing, 1.0f);
}

QvNodeClass Qv2Extrusion::nodeClass{"Extrusion", MakeNode<Qv2Extrusion>};

Qv2Extrusion::Qv2Extrusion() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("beginCap", beginCap, true);
    DeclareField("ccw", ccw, true);
    DeclareField("convex", convex, true);
    DeclareField("creaseAngle", creaseAngle);
    // Five 2D points, written as x and z in turn: a square from -1 to 1 whose first corner is
    // repeated at the end to close it.
    DeclareField("crossSection", crossSection, {1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f});
    DeclareField("endCap", endCap, true);
    // One rotation as axis and angle. A single entry here or in scale serves every point of the
    // spine.
    DeclareField("orientation", orientation, {0.0f, 0.0f, 1.0f, 0.0f});
    DeclareField("scale", scale, {1.0f, 1.0f});
    DeclareField("solid", solid, true);
    // Two 3D points, so the default sweep goes one unit up the Y axis.
    DeclareField("spine", spine, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
}

QvNodeClass Qv2Fog::nodeClass{"Fog", MakeNode<Qv2Fog>};

Qv2Fog::Qv2Fog() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
    DeclareField("fogType", fogType, "LINEAR");
    // VRML starts the range at 0, which means no fog, so a Fog node without this field has no
    // visible effect.
    DeclareField("visibilityRange", visibilityRange);
}

QvNodeClass Qv2FontStyle::nodeClass{"FontStyle", MakeNode<Qv2FontStyle>};

Qv2FontStyle::Qv2FontStyle() : Qv2Node(&nodeClass, KIND_FONT_STYLE) {
    DeclareField("family", family, "SERIF");
    DeclareField("horizontal", horizontal, true);
    // The first entry aligns text along the main direction, and a second one, if given, across it.
    DeclareField("justify", justify, {"BEGIN"});
    DeclareField("language", language);
    DeclareField("leftToRight", leftToRight, true);
    DeclareField("size", size, 1.0f);
    DeclareField("spacing", spacing, 1.0f);
    DeclareField("style", style, "PLAIN");
    DeclareField("topToBottom", topToBottom, true);
}

QvNodeClass Qv2Group::nodeClass{"Group", MakeNode<Qv2Group>};

Qv2Group::Qv2Group() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("children", children, {});
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2ImageTexture::nodeClass{"ImageTexture", MakeNode<Qv2ImageTexture>};

Qv2ImageTexture::Qv2ImageTexture() : Qv2Texture(&nodeClass, KIND_TEXTURE) {
    DeclareField("url", url, {});
    DeclareField("repeatS", repeatS, true);
    DeclareField("repeatT", repeatT, true);
    // The only class here that sets textureKind; the other textures keep the 0 from Qv2Texture.
    textureKind = 1;
}

QvNodeClass Qv2IndexedFaceSet::nodeClass{"IndexedFaceSet", MakeNode<Qv2IndexedFaceSet>};

Qv2IndexedFaceSet::Qv2IndexedFaceSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
    DeclareField("normal", normal);
    DeclareField("texCoord", texCoord);
    DeclareField("ccw", ccw, true);
    // While this is empty, colours per vertex are picked with coordIndex, and colours per face are
    // taken in the order of the faces.
    DeclareField("colorIndex", colorIndex, {});
    DeclareField("colorPerVertex", colorPerVertex, true);
    DeclareField("convex", convex, true);
    // Indexes into the points of coord, with -1 after each face: 0 1 2 -1 2 3 0 -1 describes two
    // triangles.
    DeclareField("coordIndex", coordIndex, {});
    // An angle in radians. Edges between faces that meet at a larger angle are shaded sharp, so
    // the VRML default of 0 gives flat looking faces.
    DeclareField("creaseAngle", creaseAngle);
    DeclareField("normalIndex", normalIndex, {});
    DeclareField("normalPerVertex", normalPerVertex, true);
    DeclareField("solid", solid, true);
    DeclareField("texCoordIndex", texCoordIndex, {});
}

QvNodeClass Qv2IndexedLineSet::nodeClass{"IndexedLineSet", MakeNode<Qv2IndexedLineSet>};

Qv2IndexedLineSet::Qv2IndexedLineSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
    DeclareField("colorIndex", colorIndex, {});
    DeclareField("colorPerVertex", colorPerVertex, true);
    // Indexes into the points of coord as in IndexedFaceSet, but -1 ends a line, which is not
    // closed back to its first point.
    DeclareField("coordIndex", coordIndex, {});
}

QvNodeClass Qv2Inline::nodeClass{"Inline", MakeNode<Qv2Inline>};

Qv2Inline::Qv2Inline() : Qv2Node(&nodeClass, KIND_CHILD) {
    // A list of places for the same scene, in order of preference, and not several scenes to load.
    DeclareField("url", url, {});
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2LOD::nodeClass{"LOD", MakeNode<Qv2LOD>};

Qv2LOD::Qv2LOD() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("level", level, {});
    DeclareField("center", center);
    // Distances from center at which the level changes, one fewer than the levels: ranges 10 and
    // 50 go with three levels, the last shown beyond 50.
    DeclareField("range", range, {});
}

QvNodeClass Qv2Material::nodeClass{"Material", MakeNode<Qv2Material>};

Qv2Material::Qv2Material() : Qv2Node(&nodeClass, KIND_MATERIAL) {
    // A share of the diffuse colour, so the defaults give an ambient grey of 0.2 * 0.8 = 0.16.
    DeclareField("ambientIntensity", ambientIntensity, 0.2f);
    DeclareField("diffuseColor", diffuseColor, 0.8f, 0.8f, 0.8f);
    DeclareField("emissiveColor", emissiveColor);
    DeclareField("shininess", shininess, 0.2f);
    DeclareField("specularColor", specularColor);
    DeclareField("transparency", transparency);
}

QvNodeClass Qv2MFColorGate::nodeClass{"MFColorGate", MakeNode<Qv2MFColorGate>};

// The bits add up to 0x6001. A test for KIND_COLOR_VAR thus accepts a gate as well as a
// MFColorVar, and only KIND_COLOR_GATE tells the two apart.
Qv2MFColorGate::Qv2MFColorGate() : Qv2Node(&nodeClass, KIND_CHILD | KIND_COLOR_VAR | KIND_COLOR_GATE) {
    DeclareField("color", color, {});
}

QvNodeClass Qv2MFColorVar::nodeClass{"MFColorVar", MakeNode<Qv2MFColorVar>};

// The child bit lets the node stand among the children of a group, which KIND_COLOR alone would
// not.
Qv2MFColorVar::Qv2MFColorVar() : Qv2Node(&nodeClass, KIND_CHILD | KIND_COLOR_VAR) {
    DeclareField("color", color, {});
}

QvNodeClass Qv2MovieTexture::nodeClass{"MovieTexture", MakeNode<Qv2MovieTexture>};

// Carries two kinds, 0x28 in all, because VRML allows a movie both as the texture of an appearance
// and as the source of a Sound.
Qv2MovieTexture::Qv2MovieTexture() : Qv2Texture(&nodeClass, KIND_TEXTURE | KIND_MEDIA) {
    DeclareField("loop", loop);
    DeclareField("speed", speed, 1.0f);
    DeclareField("startTime", startTime);
    DeclareField("stopTime", stopTime);
    DeclareField("url", url, {});
    DeclareField("repeatS", repeatS, true);
    DeclareField("repeatT", repeatT, true);
}

QvNodeClass Qv2NavigationInfo::nodeClass{"NavigationInfo", MakeNode<Qv2NavigationInfo>};

Qv2NavigationInfo::Qv2NavigationInfo() : Qv2Node(&nodeClass, KIND_CHILD) {
    // Three lengths in a fixed order: the distance kept from geometry, the eye height above the
    // ground and the highest step that can be climbed.
    DeclareField("avatarSize", avatarSize, {0.25f, 1.6f, 0.75f});
    DeclareField("headlight", headlight, true);
    DeclareField("speed", speed, 1.0f);
    DeclareField("type", type, {"WALK"});
    // The VRML default of 0 stands for no limit, not for a view of no depth.
    DeclareField("visibilityLimit", visibilityLimit);
}

QvNodeClass Qv2Normal::nodeClass{"Normal", MakeNode<Qv2Normal>};

Qv2Normal::Qv2Normal() : Qv2Node(&nodeClass, KIND_NORMAL) {
    DeclareField("vector", vector, {});
}

QvNodeClass Qv2NormalInterpolator::nodeClass{"NormalInterpolator", MakeNode<Qv2NormalInterpolator>};

Qv2NormalInterpolator::Qv2NormalInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    // As with CoordinateInterpolator, each key has a full set of normals, so the list length is a
    // multiple of the number of keys.
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2OrientationInterpolator::nodeClass{"OrientationInterpolator", MakeNode<Qv2OrientationInterpolator>};

Qv2OrientationInterpolator::Qv2OrientationInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    // Each key has one rotation of four numbers, an axis and an angle in radians.
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2PixelTexture::nodeClass{"PixelTexture", MakeNode<Qv2PixelTexture>};

Qv2PixelTexture::Qv2PixelTexture() : Qv2Texture(&nodeClass, KIND_MEDIA) {
    DeclareField("image", image);
    DeclareField("repeatS", repeatS, true);
    DeclareField("repeatT", repeatT, true);
}

QvNodeClass Qv2PlaneSensor::nodeClass{"PlaneSensor", MakeNode<Qv2PlaneSensor>};

Qv2PlaneSensor::Qv2PlaneSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset, true);
    DeclareField("enabled", enabled, true);
    // Each axis is limited on its own. A maximum below the minimum, as -1 is below the VRML start
    // value of 0, leaves that axis free.
    DeclareField("maxPosition", maxPosition, -1.0f, -1.0f);
    DeclareField("minPosition", minPosition);
    DeclareField("offset", offset);
}

QvNodeClass Qv2PointLight::nodeClass{"PointLight", MakeNode<Qv2PointLight>};

Qv2PointLight::Qv2PointLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    // Factors for the constant, linear and squared distance terms; 1 0 0 keeps the light equally
    // strong everywhere within radius.
    DeclareField("attenuation", attenuation, 1.0f, 0.0f, 0.0f);
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
    DeclareField("intensity", intensity, 1.0f);
    DeclareField("location", location);
    DeclareField("on", on, true);
    DeclareField("radius", radius, 100.0f);
}

QvNodeClass Qv2PointSet::nodeClass{"PointSet", MakeNode<Qv2PointSet>};

Qv2PointSet::Qv2PointSet() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("color", color);
    DeclareField("coord", coord);
}

QvNodeClass Qv2PositionInterpolator::nodeClass{"PositionInterpolator", MakeNode<Qv2PositionInterpolator>};

Qv2PositionInterpolator::Qv2PositionInterpolator() : Qv2Interpolator(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    // Each key has one position of three numbers.
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2ProximitySensor::nodeClass{"ProximitySensor", MakeNode<Qv2ProximitySensor>};

Qv2ProximitySensor::Qv2ProximitySensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    // VRML starts the box at size 0, which no viewer can enter, so the sensor reports nothing
    // until a size is given.
    DeclareField("size", size);
    DeclareField("enabled", enabled, true);
}

QvNodeClass Qv2ScalarInterpolator::nodeClass{"ScalarInterpolator", MakeNode<Qv2ScalarInterpolator>};

Qv2ScalarInterpolator::Qv2ScalarInterpolator() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("key", key, {});
    // Each key has a single number.
    DeclareField("keyValue", keyValue, {});
}

QvNodeClass Qv2Shape::nodeClass{"Shape", MakeNode<Qv2Shape>};

Qv2Shape::Qv2Shape() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("appearance", appearance);
    DeclareField("geometry", geometry);
}

QvNodeClass Qv2Sound::nodeClass{"Sound", MakeNode<Qv2Sound>};

Qv2Sound::Qv2Sound() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("direction", direction, 0.0f, 0.0f, 1.0f);
    DeclareField("intensity", intensity, 1.0f);
    DeclareField("location", location);
    // The sound is at full strength inside the region set by minBack and minFront and fades to
    // nothing at the one set by maxBack and maxFront. Each minimum should therefore not exceed its
    // maximum.
    DeclareField("maxBack", maxBack, 10.0f);
    DeclareField("maxFront", maxFront, 10.0f);
    DeclareField("minBack", minBack, 1.0f);
    DeclareField("minFront", minFront, 1.0f);
    DeclareField("priority", priority);
    DeclareField("source", source);
    DeclareField("spatialize", spatialize, true);
}

QvNodeClass Qv2Sphere::nodeClass{"Sphere", MakeNode<Qv2Sphere>};

Qv2Sphere::Qv2Sphere() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("radius", radius, 1.0f);
}

QvNodeClass Qv2SphereSensor::nodeClass{"SphereSensor", MakeNode<Qv2SphereSensor>};

Qv2SphereSensor::Qv2SphereSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("autoOffset", autoOffset, true);
    DeclareField("enabled", enabled, true);
    // An axis and an angle: a turn of zero about Y, which is no rotation.
    DeclareField("offset", offset, 0.0f, 1.0f, 0.0f, 0.0f);
}

QvNodeClass Qv2SpotLight::nodeClass{"SpotLight", MakeNode<Qv2SpotLight>};

Qv2SpotLight::Qv2SpotLight() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("ambientIntensity", ambientIntensity);
    DeclareField("attenuation", attenuation, 1.0f, 0.0f, 0.0f);
    // In radians, 90 degrees, and wider than the cutOffAngle of 45 degrees. The light is then even
    // across the whole cone, with no fall-off towards its edge.
    DeclareField("beamWidth", beamWidth, 1.570796f);
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
    DeclareField("cutOffAngle", cutOffAngle, 0.785398f);
    DeclareField("direction", direction, 0.0f, 0.0f, -1.0f);
    DeclareField("intensity", intensity, 1.0f);
    DeclareField("location", location);
    DeclareField("on", on, true);
    DeclareField("radius", radius, 100.0f);
}

QvNodeClass Qv2Switch::nodeClass{"Switch", MakeNode<Qv2Switch>};

Qv2Switch::Qv2Switch() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("choice", choice, {});
    // Index of the one entry of choice that is shown, counted from 0; -1 shows none.
    DeclareField("whichChoice", whichChoice, -1);
}

QvNodeClass Qv2Text::nodeClass{"Text", MakeNode<Qv2Text>};

Qv2Text::Qv2Text() : Qv2Node(&nodeClass, KIND_GEOMETRY) {
    DeclareField("string", string, {});
    DeclareField("fontStyle", fontStyle);
    // One wanted length for each string. A missing entry or 0 leaves that string at its natural
    // length, and a maxExtent of 0 likewise sets no limit.
    DeclareField("length", length, {});
    DeclareField("maxExtent", maxExtent);
}

QvNodeClass Qv2TextureCoordinate::nodeClass{"TextureCoordinate", MakeNode<Qv2TextureCoordinate>};

Qv2TextureCoordinate::Qv2TextureCoordinate() : Qv2Node(&nodeClass, KIND_TEXTURE_COORDINATE) {
    DeclareField("point", point, {});
}

QvNodeClass Qv2TextureTransform::nodeClass{"TextureTransform", MakeNode<Qv2TextureTransform>};

Qv2TextureTransform::Qv2TextureTransform() : Qv2Node(&nodeClass, KIND_TEXTURE_TRANSFORM) {
    DeclareField("center", center);
    DeclareField("rotation", rotation);
    // Works on the texture coordinates and not on the image, so a scale of 2 makes the texture
    // look half as large.
    DeclareField("scale", scale, 1.0f, 1.0f);
    DeclareField("translation", translation);
}

QvNodeClass Qv2TimeSensor::nodeClass{"TimeSensor", MakeNode<Qv2TimeSensor>};

Qv2TimeSensor::Qv2TimeSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    // The length of one cycle in seconds, given as a double where the neighbouring classes pass
    // floats. It must be above zero, since the fraction of a cycle is found by dividing by it.
    DeclareField("cycleInterval", cycleInterval, 1.0);
    DeclareField("enabled", enabled, true);
    DeclareField("loop", loop);
    DeclareField("startTime", startTime);
    DeclareField("stopTime", stopTime);
}

QvNodeClass Qv2TouchSensor::nodeClass{"TouchSensor", MakeNode<Qv2TouchSensor>};

Qv2TouchSensor::Qv2TouchSensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("enabled", enabled, true);
}

QvNodeClass Qv2Transform::nodeClass{"Transform", MakeNode<Qv2Transform>};

Qv2Transform::Qv2Transform() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    DeclareField("children", children, {});
    // An axis and an angle in radians. The axis is Z, but with an angle of 0 it has no effect.
    DeclareField("rotation", rotation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("scale", scale, 1.0f, 1.0f, 1.0f);
    // The children are scaled along axes turned by this rotation, which is undone after the
    // scaling, so it matters only when the three scale factors differ.
    DeclareField("scaleOrientation", scaleOrientation, 0.0f, 0.0f, 1.0f, 0.0f);
    DeclareField("translation", translation);
    DeclareField("bboxCenter", bboxCenter);
    DeclareField("bboxSize", bboxSize, -1.0f, -1.0f, -1.0f);
}

QvNodeClass Qv2Viewpoint::nodeClass{"Viewpoint", MakeNode<Qv2Viewpoint>};

Qv2Viewpoint::Qv2Viewpoint() : Qv2Node(&nodeClass, KIND_CHILD) {
    // In radians, 45 degrees.
    DeclareField("fieldOfView", fieldOfView, 0.785398f);
    DeclareField("jump", jump, true);
    DeclareField("orientation", orientation, 0.0f, 0.0f, 1.0f, 0.0f);
    // Ten units up the Z axis; with the default orientation the view runs along -Z, towards the
    // origin.
    DeclareField("position", position, 0.0f, 0.0f, 10.0f);
    DeclareField("description", description);
}

QvNodeClass Qv2VisibilitySensor::nodeClass{"VisibilitySensor", MakeNode<Qv2VisibilitySensor>};

Qv2VisibilitySensor::Qv2VisibilitySensor() : Qv2Node(&nodeClass, KIND_CHILD) {
    DeclareField("center", center);
    DeclareField("enabled", enabled, true);
    // As in ProximitySensor, a size has to be given before the box covers anything.
    DeclareField("size", size);
}

QvNodeClass Qv2WorldInfo::nodeClass{"WorldInfo", MakeNode<Qv2WorldInfo>};

Qv2WorldInfo::Qv2WorldInfo() : Qv2Node(&nodeClass, KIND_CHILD) {
    // Free text for people, like title; neither field affects how a scene looks.
    DeclareField("info", info, {});
    DeclareField("title", title);
}
