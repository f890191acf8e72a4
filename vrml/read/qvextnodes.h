// The DUDU extension node classes (the behaviour, trigger and key nodes of VRML 1.0 files,
// accepted with and without the "_brl_ext" suffix), built like the VRML 1.0 classes.
#pragma once

#include "qvfields.h"
#include "qvnode.h"
#include "qvnodes1.h"

// Shows the pattern of the classes below: the fields are direct members, because the class's field
// table finds them by their distance from the node, and nodeClass is the one record that the
// instances share. A new member also needs its DeclareField line in the constructor, or a file
// cannot set it.
class QvAimTarget : public QvNode {
public:
    QvAimTarget();
    static QvNodeClass nodeClass;

    QvSFString aimer;
};

// The target is held as text in objectname rather than as a node, so a name with no matching
// object still reads without an error here.
class QvAnimateOnLineOfSight : public QvGroup {
public:
    QvAnimateOnLineOfSight();
    static QvNodeClass nodeClass;

    QvSFString objectname;
    QvSFFloat angle;
    QvSFFloat distance;
    QvSFBool start;
};

// Adds a direction to the plain line of sight trigger: vector with its own tolerance vectorAngle,
// beside sightAngle, which takes the place of angle.
class QvAnimateOnLineOfSightObject : public QvGroup {
public:
    QvAnimateOnLineOfSightObject();
    static QvNodeClass nodeClass;

    QvSFString objectname;
    QvSFFloat sightAngle;
    QvSFVec3f vector;
    QvSFFloat vectorAngle;
    QvSFFloat distance;
    QvSFBool start;
};

class QvAnimateOnPick : public QvGroup {
public:
    QvAnimateOnPick();
    // The two pick types are the ones in this header that override AnchorKind. The value 3 tells
    // this one from WWWAnchorPick, which returns 2, so the two must stay different.
    int AnchorKind() const override { return 3; }
    static QvNodeClass nodeClass;

    QvSFString objectname;
    QvSFBool start;
};

class QvAnimateOnProximityBBox : public QvGroup {
public:
    QvAnimateOnProximityBBox();
    static QvNodeClass nodeClass;

    QvSFString objectname;
    // A list of points, unlike the single point of the QvAnimateOnProximityPoint class. The
    // default holds one point, and a file may give an empty list.
    QvMFVec3f point;
    QvSFBool start;
};

class QvAnimateOnProximityObject : public QvGroup {
public:
    QvAnimateOnProximityObject();
    static QvNodeClass nodeClass;

    QvSFString objectname;
    QvSFFloat distance;
    QvSFBool start;
};

class QvAnimateOnProximityPoint : public QvGroup {
public:
    QvAnimateOnProximityPoint();
    static QvNodeClass nodeClass;

    QvSFString objectname;
    QvSFVec3f point;
    QvSFFloat distance;
    QvSFBool start;
};

class QvAnimationFrames : public QvNode {
public:
    QvAnimationFrames();
    // The override gives this node a step of its own with the reader at hand, which the other
    // classes here leave to their base.
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFLong length;
    QvSFLong segmentStart;
    QvSFLong segmentEnd;
    QvSFLong current;
    QvSFFloat rate;
};

class QvAnimationStyle : public QvNode {
public:
    QvAnimationStyle();
    static QvNodeClass nodeClass;

    QvSFBool loop;
    // Holds several names at once as joined bits, so test a bit with & and do not compare the
    // whole value with one name.
    QvSFBitMask splineUse;
    QvSFFloat tension;
    QvSFFloat continuity;
    QvSFFloat bias;
    QvSFFloat easeTo;
    QvSFFloat easeFrom;
    QvSFVec3f pivotOffset;
};

// Like the other key nodes, it holds one frame number and the value for that frame; a sequence
// takes one node per key.
class QvColorKey : public QvNode {
public:
    QvColorKey();
    static QvNodeClass nodeClass;

    QvSFLong frame;
    QvSFColor color;
};

class QvHideKey : public QvNode {
public:
    QvHideKey();
    static QvNodeClass nodeClass;

    QvSFLong frame;
};

class QvMorphForm : public QvGroup {
public:
    QvMorphForm();
    static QvNodeClass nodeClass;
};

// Holds lists where the other keys hold one value, so a single node can cover many frames. The two
// lists are read separately and their counts can differ, so code that pairs them should go by the
// shorter one.
class QvMorphShape : public QvNode {
public:
    QvMorphShape();
    static QvNodeClass nodeClass;

    QvMFLong frame;
    QvMFString form;
};

class QvPositionKey : public QvNode {
public:
    QvPositionKey();
    static QvNodeClass nodeClass;

    QvSFLong frame;
    QvSFVec3f translation;
};

class QvReferenceMark : public QvGroup {
public:
    QvReferenceMark();
    static QvNodeClass nodeClass;

    QvSFString description;
};

class QvRotationKey : public QvNode {
public:
    QvRotationKey();
    static QvNodeClass nodeClass;

    QvSFLong frame;
    QvSFRotation rotation;
};

class QvScaleKey : public QvNode {
public:
    QvScaleKey();
    static QvNodeClass nodeClass;

    QvSFLong frame;
    QvSFVec3f scale;
};

// Has the sight fields of QvAnimateOnLineOfSight, with name and map in place of objectname and
// start.
class QvWWWAnchorLineOfSight : public QvGroup {
public:
    QvWWWAnchorLineOfSight();
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFEnum map;
    QvSFFloat angle;
    QvSFFloat distance;
};

class QvWWWAnchorLineOfSightObject : public QvGroup {
public:
    QvWWWAnchorLineOfSightObject();
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFEnum map;
    QvSFFloat sightAngle;
    QvSFVec3f vector;
    QvSFFloat vectorAngle;
    QvSFFloat distance;
};

// The anchor followed on a pick: WWWAnchor's fields under a class of the extension set.
class QvWWWAnchorPick : public QvWWWAnchor {
public:
    QvWWWAnchorPick();
    int AnchorKind() const override { return 2; }
    static QvNodeClass nodeClass;
};

class QvWWWAnchorProximityBBox : public QvGroup {
public:
    QvWWWAnchorProximityBBox();
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFEnum map;
    // The list and its one-point default match QvAnimateOnProximityBBox.
    QvMFVec3f point;
};

class QvWWWAnchorProximityObject : public QvGroup {
public:
    QvWWWAnchorProximityObject();
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFEnum map;
    QvSFFloat distance;
};

class QvWWWAnchorProximityPoint : public QvGroup {
public:
    QvWWWAnchorProximityPoint();
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFEnum map;
    QvSFVec3f point;
    QvSFFloat distance;
};
