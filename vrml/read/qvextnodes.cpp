/*
 * Defines, for each extension node type, its static class record and its constructor. The record
 * pairs the type name with the MakeNode function that creates such a node, and the constructor
 * hands the record's address to its base, which is how a node knows its class. The constructor
 * then passes its field members to DeclareField with their names and, where one is given, a
 * default value or an enumeration. A type that triggers something derives from QvGroup or
 * QvWWWAnchor, while target, key and style types derive from QvNode directly.
 */
#include "qvextnodes.h"

namespace {

// The single names are separate bits, because QvSFBitMask joins the names it reads with OR:
// (TENSION | BIAS) gives 1 | 4 = 5. ALL must stay the sum of the bits, 1 + 2 + 4 + 8 + 16 = 31, so
// a new bit changes it too. NONE adds nothing to the names beside it.
const QvEnumeration kSplineUse{
    "SplineUse",
    {{"NONE", 0}, {"TENSION", 1}, {"CONTINUITY", 2}, {"BIAS", 4}, {"EASE_TO", 8}, {"EASE_FROM", 16}, {"ALL", 31}}};

}  // namespace

// The record is one static object per class, shared by its instances. The string is the type name,
// so it has to stay as it is even if the C++ class is renamed.
QvNodeClass QvAimTarget::nodeClass{"AimTarget", MakeNode<QvAimTarget>};

QvAimTarget::QvAimTarget() : QvNode(&nodeClass) {
    // The string is the field's name and is independent of the member's name; the member is passed
    // itself because the field table works from its address inside the node.
    DeclareField("aimer", aimer);
}

QvNodeClass QvAnimateOnLineOfSight::nodeClass{"AnimateOnLineOfSight", MakeNode<QvAnimateOnLineOfSight>};

QvAnimateOnLineOfSight::QvAnimateOnLineOfSight() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("angle", angle, 0.5f);
    DeclareField("distance", distance);
    // The triggers that name an object start out with start set to true, so a file has to give the
    // field to get false.
    DeclareField("start", start, true);
}

QvNodeClass QvAnimateOnLineOfSightObject::nodeClass{"AnimateOnLineOfSightObject",
                                                    MakeNode<QvAnimateOnLineOfSightObject>};

QvAnimateOnLineOfSightObject::QvAnimateOnLineOfSightObject() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    // This type has two separate angles, one for the sight line and one for vector, and both
    // default to 0.5.
    DeclareField("sightAngle", sightAngle, 0.5f);
    DeclareField("vector", vector);
    DeclareField("vectorAngle", vectorAngle, 0.5f);
    DeclareField("distance", distance);
    DeclareField("start", start, true);
}

QvNodeClass QvAnimateOnPick::nodeClass{"AnimateOnPick", MakeNode<QvAnimateOnPick>};

QvAnimateOnPick::QvAnimateOnPick() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("start", start, true);
}

QvNodeClass QvAnimateOnProximityBBox::nodeClass{"AnimateOnProximityBBox", MakeNode<QvAnimateOnProximityBBox>};

QvAnimateOnProximityBBox::QvAnimateOnProximityBBox() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    // The three floats are one point, not three: QvMultiValues::SetValues divides the length of
    // the list by the three floats of a point. A default of two points would need six floats.
    DeclareField("point", point, {0.0f, 0.0f, 0.0f});
    DeclareField("start", start, true);
}

QvNodeClass QvAnimateOnProximityObject::nodeClass{"AnimateOnProximityObject", MakeNode<QvAnimateOnProximityObject>};

QvAnimateOnProximityObject::QvAnimateOnProximityObject() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    // Unlike the line of sight types, which give distance no default here, the proximity types
    // that have the field start it at 1.
    DeclareField("distance", distance, 1.0f);
    DeclareField("start", start, true);
}

QvNodeClass QvAnimateOnProximityPoint::nodeClass{"AnimateOnProximityPoint", MakeNode<QvAnimateOnProximityPoint>};

QvAnimateOnProximityPoint::QvAnimateOnProximityPoint() : QvGroup(&nodeClass) {
    DeclareField("objectname", objectname);
    DeclareField("point", point);
    DeclareField("distance", distance, 1.0f);
    DeclareField("start", start, true);
}

QvNodeClass QvAnimationFrames::nodeClass{"AnimationFrames", MakeNode<QvAnimationFrames>};

QvAnimationFrames::QvAnimationFrames() : QvNode(&nodeClass) {
    // Starting the four frame numbers at -1 keeps a field that the file left out distinct from one
    // set to frame 0.
    DeclareField("length", length, -1);
    DeclareField("segmentStart", segmentStart, -1);
    DeclareField("segmentEnd", segmentEnd, -1);
    DeclareField("current", current, -1);
    DeclareField("rate", rate, 30.0f);
}

QvNodeClass QvAnimationStyle::nodeClass{"AnimationStyle", MakeNode<QvAnimationStyle>};

QvAnimationStyle::QvAnimationStyle() : QvNode(&nodeClass) {
    DeclareField("loop", loop);
    // The enumeration supplies the names that the bit mask accepts; no default mask is given here.
    DeclareField("splineUse", splineUse, kSplineUse);
    DeclareField("tension", tension);
    DeclareField("continuity", continuity);
    DeclareField("bias", bias);
    DeclareField("easeTo", easeTo);
    DeclareField("easeFrom", easeFrom);
    DeclareField("pivotOffset", pivotOffset);
}

QvNodeClass QvColorKey::nodeClass{"ColorKey", MakeNode<QvColorKey>};

QvColorKey::QvColorKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    // The default is white, with the three components given one by one because this is a single
    // value and not a list.
    DeclareField("color", color, 1.0f, 1.0f, 1.0f);
}

QvNodeClass QvHideKey::nodeClass{"HideKey", MakeNode<QvHideKey>};

QvHideKey::QvHideKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
}

QvNodeClass QvMorphForm::nodeClass{"MorphForm", MakeNode<QvMorphForm>};

// It has no fields of its own and takes what it holds from QvGroup; the separate record is what
// makes it a type of its own.
QvMorphForm::QvMorphForm() : QvGroup(&nodeClass) {}

QvNodeClass QvMorphShape::nodeClass{"MorphShape", MakeNode<QvMorphShape>};

QvMorphShape::QvMorphShape() : QvNode(&nodeClass) {
    // Both lists start with one entry, so that their default lengths agree.
    DeclareField("frame", frame, {0});
    DeclareField("form", form, {""});
}

QvNodeClass QvPositionKey::nodeClass{"PositionKey", MakeNode<QvPositionKey>};

QvPositionKey::QvPositionKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    DeclareField("translation", translation);
}

QvNodeClass QvReferenceMark::nodeClass{"ReferenceMark", MakeNode<QvReferenceMark>};

QvReferenceMark::QvReferenceMark() : QvGroup(&nodeClass) {
    DeclareField("description", description, "*");
}

QvNodeClass QvRotationKey::nodeClass{"RotationKey", MakeNode<QvRotationKey>};

QvRotationKey::QvRotationKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    // The default is an angle of 0 about a zero axis, so code that normalizes the axis has to
    // expect a length of 0.
    DeclareField("rotation", rotation, 0.0f, 0.0f, 0.0f, 0.0f);
}

QvNodeClass QvScaleKey::nodeClass{"ScaleKey", MakeNode<QvScaleKey>};

QvScaleKey::QvScaleKey() : QvNode(&nodeClass) {
    DeclareField("frame", frame);
    // A factor of 1 on each axis leaves the size unchanged, where zeros would collapse the object.
    DeclareField("scale", scale, 1.0f, 1.0f, 1.0f);
}

QvNodeClass QvWWWAnchorLineOfSight::nodeClass{"WWWAnchorLineOfSight", MakeNode<QvWWWAnchorLineOfSight>};

QvWWWAnchorLineOfSight::QvWWWAnchorLineOfSight() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    // The map fields in this file share kAnchorMap, so the same names are accepted whichever of
    // these anchors a file uses.
    DeclareField("map", map, kAnchorMap);
    DeclareField("angle", angle, 0.5f);
    DeclareField("distance", distance);
}

QvNodeClass QvWWWAnchorLineOfSightObject::nodeClass{"WWWAnchorLineOfSightObject",
                                                    MakeNode<QvWWWAnchorLineOfSightObject>};

QvWWWAnchorLineOfSightObject::QvWWWAnchorLineOfSightObject() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map, kAnchorMap);
    DeclareField("sightAngle", sightAngle, 0.5f);
    DeclareField("vector", vector);
    DeclareField("vectorAngle", vectorAngle, 0.5f);
    DeclareField("distance", distance);
}

QvNodeClass QvWWWAnchorPick::nodeClass{"WWWAnchorPick", MakeNode<QvWWWAnchorPick>};

// Passing its own record through the base constructor keeps the node from counting as a plain
// WWWAnchor, while name, map and the other anchor fields are left to the base.
QvWWWAnchorPick::QvWWWAnchorPick() : QvWWWAnchor(&nodeClass) {}

QvNodeClass QvWWWAnchorProximityBBox::nodeClass{"WWWAnchorProximityBBox", MakeNode<QvWWWAnchorProximityBBox>};

QvWWWAnchorProximityBBox::QvWWWAnchorProximityBBox() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map, kAnchorMap);
    DeclareField("point", point, {0.0f, 0.0f, 0.0f});
}

QvNodeClass QvWWWAnchorProximityObject::nodeClass{"WWWAnchorProximityObject", MakeNode<QvWWWAnchorProximityObject>};

QvWWWAnchorProximityObject::QvWWWAnchorProximityObject() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map, kAnchorMap);
    DeclareField("distance", distance, 1.0f);
}

QvNodeClass QvWWWAnchorProximityPoint::nodeClass{"WWWAnchorProximityPoint", MakeNode<QvWWWAnchorProximityPoint>};

QvWWWAnchorProximityPoint::QvWWWAnchorProximityPoint() : QvGroup(&nodeClass) {
    DeclareField("name", name);
    DeclareField("map", map, kAnchorMap);
    DeclareField("point", point);
    DeclareField("distance", distance, 1.0f);
}
