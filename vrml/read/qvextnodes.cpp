#include "qvextnodes.h"

QvNodeClass QvAimTarget::nodeClass{"AimTarget", MakeNode<QvAimTarget>};

QvAimTarget::QvAimTarget() : QvNode(&nodeClass) {
    DeclareField("aimer", aimer);
}

QvNodeClass QvAnimateOnLineOfSight::nodeClass{"AnimateOnLineOfSight", MakeNode<QvAnimateOnLineOfSight>};

QvAnimateOnLineOfSight::QvAnimateOnLineOfSight() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("angle", angle);
    DeclareField("distance", distance);
    DeclareField("start", start);
    angle.value = 0.5f;
    start.value = 1;
}

QvNodeClass QvAnimateOnLineOfSightObject::nodeClass{"AnimateOnLineOfSightObject",
                                                    MakeNode<QvAnimateOnLineOfSightObject>};

QvAnimateOnLineOfSightObject::QvAnimateOnLineOfSightObject() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("sightAngle", sightAngle);
    DeclareField("vector", vector);
    DeclareField("vectorAngle", vectorAngle);
    DeclareField("distance", distance);
    DeclareField("start", start);
    sightAngle.value = 0.5f;
    vectorAngle.value = 0.5f;
    start.value = 1;
}

QvNodeClass QvAnimateOnPick::nodeClass{"AnimateOnPick", MakeNode<QvAnimateOnPick>};

QvAnimateOnPick::QvAnimateOnPick() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("start", start);
    start.value = 1;
}

QvNodeClass QvAnimateOnProximityBBox::nodeClass{"AnimateOnProximityBBox", MakeNode<QvAnimateOnProximityBBox>};

QvAnimateOnProximityBBox::QvAnimateOnProximityBBox() : QvNode(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("point", point);
    DeclareField("start", start);
    start.value = 1;
}

QvNodeClass QvAnimateOnProximityObject::nodeClass{"AnimateOnProximityObject", MakeNode<QvAnimateOnProximityObject>};

QvAnimateOnProximityObject::QvAnimateOnProximityObject() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("distance", distance);
    DeclareField("start", start);
    distance.value = 1.0f;
    start.value = 1;
}

QvNodeClass QvAnimateOnProximityPoint::nodeClass{"AnimateOnProximityPoint", MakeNode<QvAnimateOnProximityPoint>};

QvAnimateOnProximityPoint::QvAnimateOnProximityPoint() : QvNode(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("point", point);
    DeclareField("distance", distance);
    DeclareField("start", start);
    distance.value = 1.0f;
    start.value = 1;
}

QvNodeClass QvAnimationFrames::nodeClass{"AnimationFrames", MakeNode<QvAnimationFrames>};

QvAnimationFrames::QvAnimationFrames() : QvNode(&nodeClass) {
    DeclareField("length", length);
    DeclareField("segmentStart", segmentStart);
    DeclareField("segmentEnd", segmentEnd);
    DeclareField("current", current);
    DeclareField("rate", rate);
    length.value = -1;
    segmentStart.value = -1;
    segmentEnd.value = -1;
    current.value = -1;
    rate.value = 30.0f;
}

QvNodeClass QvAnimationStyle::nodeClass{"AnimationStyle", MakeNode<QvAnimationStyle>};

QvAnimationStyle::QvAnimationStyle() : QvNode(&nodeClass) {
    DeclareField("loop", loop);
    DeclareField("splineUse", splineUse);
    DeclareField("tension", tension);
    DeclareField("continuity", continuity);
    DeclareField("bias", bias);
    DeclareField("easeTo", easeTo);
    DeclareField("easeFrom", easeFrom);
    DeclareField("pivotOffset", pivotOffset);
    DeclareEnumValue("SplineUse", "NONE", 0);
    DeclareEnumValue("SplineUse", "TENSION", 1);
    DeclareEnumValue("SplineUse", "CONTINUITY", 2);
    DeclareEnumValue("SplineUse", "BIAS", 4);
    DeclareEnumValue("SplineUse", "EASE_TO", 8);
    DeclareEnumValue("SplineUse", "EASE_FROM", 16);
    DeclareEnumValue("SplineUse", "ALL", 31);
    splineUse.enumType = "SplineUse";
}

QvNodeClass QvColorKey::nodeClass{"ColorKey", MakeNode<QvColorKey>};

QvColorKey::QvColorKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("color", color);
    color.Set(1.0f, 1.0f, 1.0f);
}

QvNodeClass QvHideKey::nodeClass{"HideKey", MakeNode<QvHideKey>};

QvHideKey::QvHideKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
}

QvNodeClass QvMorphForm::nodeClass{"MorphForm", MakeNode<QvMorphForm>};

QvMorphForm::QvMorphForm() : QvGroup(&nodeClass) {}

QvNodeClass QvMorphShape::nodeClass{"MorphShape", MakeNode<QvMorphShape>};

QvMorphShape::QvMorphShape() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("form", form);
}

QvNodeClass QvPositionKey::nodeClass{"PositionKey", MakeNode<QvPositionKey>};

QvPositionKey::QvPositionKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("translation", translation);
}

QvNodeClass QvReferenceMark::nodeClass{"ReferenceMark", MakeNode<QvReferenceMark>};

QvReferenceMark::QvReferenceMark() : QvGroup(&nodeClass) {
    DeclareField("description", description);
    description.value.Assign("*");
}

QvNodeClass QvRotationKey::nodeClass{"RotationKey", MakeNode<QvRotationKey>};

QvRotationKey::QvRotationKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("rotation", rotation);
    rotation.Set(0.0f, 0.0f, 0.0f, 0.0f);
}

QvNodeClass QvScaleKey::nodeClass{"ScaleKey", MakeNode<QvScaleKey>};

QvScaleKey::QvScaleKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("scale", scale);
    scale.Set(1.0f, 1.0f, 1.0f);
}

QvNodeClass QvWWWAnchorLineOfSight::nodeClass{"WWWAnchorLineOfSight", MakeNode<QvWWWAnchorLineOfSight>};

QvWWWAnchorLineOfSight::QvWWWAnchorLineOfSight() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map);
    DeclareField("angle", angle);
    DeclareField("distance", distance);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
    angle.value = 0.5f;
}

QvNodeClass QvWWWAnchorLineOfSightObject::nodeClass{"WWWAnchorLineOfSightObject",
                                                    MakeNode<QvWWWAnchorLineOfSightObject>};

QvWWWAnchorLineOfSightObject::QvWWWAnchorLineOfSightObject() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map);
    DeclareField("sightAngle", sightAngle);
    DeclareField("vector", vector);
    DeclareField("vectorAngle", vectorAngle);
    DeclareField("distance", distance);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
    sightAngle.value = 0.5f;
    vectorAngle.value = 0.5f;
}

QvNodeClass QvWWWAnchorPick::nodeClass{"WWWAnchorPick", MakeNode<QvWWWAnchorPick>};

QvWWWAnchorPick::QvWWWAnchorPick() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("description", description);
    DeclareField("map", map);
    DeclareField("target", target);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
}

QvNodeClass QvWWWAnchorProximityBBox::nodeClass{"WWWAnchorProximityBBox", MakeNode<QvWWWAnchorProximityBBox>};

QvWWWAnchorProximityBBox::QvWWWAnchorProximityBBox() : QvNode(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map);
    DeclareField("point", point);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
}

QvNodeClass QvWWWAnchorProximityObject::nodeClass{"WWWAnchorProximityObject", MakeNode<QvWWWAnchorProximityObject>};

QvWWWAnchorProximityObject::QvWWWAnchorProximityObject() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map);
    DeclareField("distance", distance);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
    distance.value = 1.0f;
}

QvNodeClass QvWWWAnchorProximityPoint::nodeClass{"WWWAnchorProximityPoint", MakeNode<QvWWWAnchorProximityPoint>};

QvWWWAnchorProximityPoint::QvWWWAnchorProximityPoint() : QvNode(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map);
    DeclareField("point", point);
    DeclareField("distance", distance);
    DeclareEnumValue("Map", "NONE", 0);
    DeclareEnumValue("Map", "POINT", 1);
    map.enumType = "Map";
    distance.value = 1.0f;
}
