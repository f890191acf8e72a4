// The VRML 2.0 node classes: the fields and exposedFields of each VRML97 node type in its order,
// with their defaults; the node kind goes to statusFlags. Events are not fields.
#pragma once

#include "qv2node.h"

// In this and the classes below, nodeClass is one static object shared by all instances of the
// type, so it needs exactly one definition in a source file. Members are constructed in
// declaration order, so moving a field also moves its construction.
class Qv2Anchor : public Qv2Node {
public:
    Qv2Anchor();
    // The answer is fixed per class, so a caller with only a base pointer gets it without a cast.
    // No other class here overrides it.
    int AnchorKind() const override { return 4; }
    static QvNodeClass nodeClass;

    QvMFNode children;
    QvSFString description;
    QvMFString parameter;
    QvMFString url;
    QvSFVec3f bboxCenter;
    // In VRML97 a size of -1 -1 -1 means that no box was given, and the bounds must be worked out
    // from the children.
    QvSFVec3f bboxSize;
};

class Qv2Appearance : public Qv2Node {
public:
    Qv2Appearance();
    static QvNodeClass nodeClass;

    QvSFNode material;
    QvSFNode texture;
    QvSFNode textureTransform;
};

class Qv2AudioClip : public Qv2Node {
public:
    Qv2AudioClip();
    static QvNodeClass nodeClass;

    QvSFString description;
    QvSFBool loop;
    QvSFFloat pitch;
    QvSFTime startTime;
    // A stop time at or before startTime is ignored in VRML97: with both at 0 and loop TRUE the
    // clip plays on.
    QvSFTime stopTime;
    QvMFString url;
};

class Qv2Background : public Qv2Node {
public:
    Qv2Background();
    static QvNodeClass nodeClass;

    // The first color sits at the pole and has no angle, so 2 angles go with 3 colors. skyAngle
    // and skyColor pair up the same way.
    QvMFFloat groundAngle;
    QvMFColor groundColor;
    QvMFString backUrl;
    QvMFString bottomUrl;
    QvMFString frontUrl;
    QvMFString leftUrl;
    QvMFString rightUrl;
    QvMFString topUrl;
    QvMFFloat skyAngle;
    QvMFColor skyColor;
};

class Qv2Billboard : public Qv2Node {
public:
    Qv2Billboard();
    static QvNodeClass nodeClass;

    // 0 0 0 is a special value that turns the children fully towards the viewer, so test for it
    // before normalizing.
    QvSFVec3f axisOfRotation;
    QvMFNode children;
    QvSFVec3f bboxCenter;
    QvSFVec3f bboxSize;
};

class Qv2Box : public Qv2Node {
public:
    Qv2Box();
    static QvNodeClass nodeClass;

    QvSFVec3f size;
};

class Qv2Collision : public Qv2Node {
public:
    Qv2Collision();
    static QvNodeClass nodeClass;

    QvMFNode children;
    QvSFBool collide;
    QvSFVec3f bboxCenter;
    QvSFVec3f bboxSize;
    QvSFNode proxy;
};

class Qv2Color : public Qv2Node {
public:
    Qv2Color();
    static QvNodeClass nodeClass;

    QvMFColor color;
};

// Shares the Qv2Interpolator base with the orientation and position interpolators. The coordinate,
// normal and scalar ones derive directly from Qv2Node, so code that works on Qv2Interpolator does
// not reach them.
class Qv2ColorInterpolator : public Qv2Interpolator {
public:
    Qv2ColorInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    QvMFColor keyValue;
};

class Qv2Cone : public Qv2Node {
public:
    Qv2Cone();
    static QvNodeClass nodeClass;

    QvSFFloat bottomRadius;
    QvSFFloat height;
    QvSFBool side;
    QvSFBool bottom;
};

class Qv2Coordinate : public Qv2Node {
public:
    Qv2Coordinate();
    static QvNodeClass nodeClass;

    QvMFVec3f point;
};

class Qv2CoordinateInterpolator : public Qv2Node {
public:
    Qv2CoordinateInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    // Holds a whole point list for each key, one after another: 3 keys for 4 points take 12
    // values, and the second key starts at index 4.
    QvMFVec3f keyValue;
};

class Qv2Cylinder : public Qv2Node {
public:
    Qv2Cylinder();
    static QvNodeClass nodeClass;

    QvSFBool bottom;
    QvSFFloat height;
    QvSFFloat radius;
    QvSFBool side;
    QvSFBool top;
};

class Qv2CylinderSensor : public Qv2Node {
public:
    Qv2CylinderSensor();
    static QvNodeClass nodeClass;

    QvSFBool autoOffset;
    QvSFFloat diskAngle;
    QvSFBool enabled;
    // Rotation is clamped only when minAngle is not above maxAngle, so a minimum of 0 with a
    // maximum of -1 means no limit.
    QvSFFloat maxAngle;
    QvSFFloat minAngle;
    QvSFFloat offset;
};

class Qv2DirectionalLight : public Qv2Node {
public:
    Qv2DirectionalLight();
    // Qv2PointLight and Qv2SpotLight do not override this and keep the inherited behaviour.
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFFloat ambientIntensity;
    QvSFColor color;
    QvSFVec3f direction;
    QvSFFloat intensity;
    QvSFBool on;
};

class Qv2ElevationGrid : public Qv2Node {
public:
    Qv2ElevationGrid();
    static QvNodeClass nodeClass;

    QvSFNode color;
    QvSFNode normal;
    QvSFNode texCoord;
    // Stored row by row along x: column i of row j is at i + j * xDimension, so a 3 by 2 grid
    // needs 6 heights.
    QvMFFloat height;
    QvSFBool ccw;
    QvSFBool colorPerVertex;
    QvSFFloat creaseAngle;
    QvSFBool normalPerVertex;
    QvSFBool solid;
    QvSFLong xDimension;
    QvSFFloat xSpacing;
    QvSFLong zDimension;
    QvSFFloat zSpacing;
};

class Qv2Extrusion : public Qv2Node {
public:
    Qv2Extrusion();
    static QvNodeClass nodeClass;

    QvSFBool beginCap;
    QvSFBool ccw;
    QvSFBool convex;
    QvSFFloat creaseAngle;
    QvMFVec2f crossSection;
    QvSFBool endCap;
    // Like scale, this holds either one value for the whole spine or one per spine point: 5 points
    // take 1 or 5 values.
    QvMFRotation orientation;
    QvMFVec2f scale;
    QvSFBool solid;
    QvMFVec3f spine;
};

class Qv2Fog : public Qv2Node {
public:
    Qv2Fog();
    static QvNodeClass nodeClass;

    QvSFColor color;
    QvSFString fogType;
    // A range of 0 turns the fog off in VRML97, so it must be tested before dividing by it.
    QvSFFloat visibilityRange;
};

class Qv2FontStyle : public Qv2Node {
public:
    Qv2FontStyle();
    static QvNodeClass nodeClass;

    QvSFString family;
    QvSFBool horizontal;
    QvMFString justify;
    QvSFString language;
    QvSFBool leftToRight;
    QvSFFloat size;
    QvSFFloat spacing;
    QvSFString style;
    QvSFBool topToBottom;
};

class Qv2Group : public Qv2Node {
public:
    Qv2Group();
    static QvNodeClass nodeClass;

    QvMFNode children;
    QvSFVec3f bboxCenter;
    QvSFVec3f bboxSize;
};

// The three texture types share Qv2Texture but hook into reading differently: this one overrides
// AfterRead, Qv2PixelTexture overrides ReadInstance, and Qv2MovieTexture overrides neither.
class Qv2ImageTexture : public Qv2Texture {
public:
    Qv2ImageTexture();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvMFString url;
};

class Qv2IndexedFaceSet : public Qv2Node {
public:
    Qv2IndexedFaceSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFNode color;
    QvSFNode coord;
    QvSFNode normal;
    QvSFNode texCoord;
    QvSFBool ccw;
    // When empty, colors follow coordIndex if colorPerVertex is TRUE, and otherwise go to the
    // faces in order.
    QvMFLong colorIndex;
    QvSFBool colorPerVertex;
    QvSFBool convex;
    // -1 ends a face: 0 1 2 -1 0 2 3 -1 makes two triangles from four points. The last -1 may be
    // absent.
    QvMFLong coordIndex;
    QvSFFloat creaseAngle;
    QvMFLong normalIndex;
    QvSFBool normalPerVertex;
    QvSFBool solid;
    QvMFLong texCoordIndex;
};

class Qv2IndexedLineSet : public Qv2Node {
public:
    Qv2IndexedLineSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFNode color;
    QvSFNode coord;
    QvMFLong colorIndex;
    // When FALSE, a color covers a whole polyline: 0 1 2 -1 3 4 -1 then uses 2 colors instead of
    // 5.
    QvSFBool colorPerVertex;
    QvMFLong coordIndex;
};

class Qv2Inline : public Qv2Node {
public:
    Qv2Inline();
    // An implicit destructor would leave the reference on inlineRoot in place, since a raw pointer
    // releases nothing by itself.
    ~Qv2Inline() override;
    void AfterRead(QvReader& reader) override;
    // The root read for this node's file; the node holds a reference on it.
    void AttachInlineRoot(QvNode* root, int shared);
    static QvNodeClass nodeClass;

    QvMFString url;
    QvSFVec3f bboxCenter;
    QvSFVec3f bboxSize;
    
    // Starts null, so users must allow for an inline with no root. A memberwise copy would
    // duplicate the pointer without taking another reference.
    QvNode* inlineRoot = nullptr;
    // Describes the root passed along with it to AttachInlineRoot, so the two must change
    // together.
    int inlineRootShared = 0;
};

class Qv2LOD : public Qv2Node {
public:
    Qv2LOD();
    static QvNodeClass nodeClass;

    QvMFNode level;
    QvSFVec3f center;
    // Distances separate the levels, so there is one fewer: 10 50 with three levels selects the
    // second between 10 and 50.
    QvMFFloat range;
};

class Qv2Material : public Qv2Node {
public:
    Qv2Material();
    static QvNodeClass nodeClass;

    // A factor on diffuseColor, not a color: 0.2 with a diffuse component of 0.8 gives 0.16.
    QvSFFloat ambientIntensity;
    QvSFColor diffuseColor;
    QvSFColor emissiveColor;
    QvSFFloat shininess;
    QvSFColor specularColor;
    QvSFFloat transparency;
};

// Neither this nor Qv2MFColorVar is a node type of VRML97 itself. Their fields are alike, but each
// has its own nodeClass, which keeps the two types distinct.
class Qv2MFColorGate : public Qv2Node {
public:
    Qv2MFColorGate();
    static QvNodeClass nodeClass;

    QvMFColor color;
};

class Qv2MFColorVar : public Qv2Node {
public:
    Qv2MFColorVar();
    static QvNodeClass nodeClass;

    QvMFColor color;
};

class Qv2MovieTexture : public Qv2Texture {
public:
    Qv2MovieTexture();
    static QvNodeClass nodeClass;

    QvSFBool loop;
    QvSFFloat speed;
    QvSFTime startTime;
    QvSFTime stopTime;
    QvMFString url;
};

class Qv2NavigationInfo : public Qv2Node {
public:
    Qv2NavigationInfo();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    // Meaning goes by position: collision distance, then eye height, then the highest step that
    // can be climbed.
    QvMFFloat avatarSize;
    QvSFBool headlight;
    QvSFFloat speed;
    QvMFString type;
    QvSFFloat visibilityLimit;
};

class Qv2Normal : public Qv2Node {
public:
    Qv2Normal();
    static QvNodeClass nodeClass;

    QvMFVec3f vector;
};

class Qv2NormalInterpolator : public Qv2Node {
public:
    Qv2NormalInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    // As in Qv2CoordinateInterpolator, each key owns a whole list, so the count is keys times
    // normals.
    QvMFVec3f keyValue;
};

class Qv2OrientationInterpolator : public Qv2Interpolator {
public:
    Qv2OrientationInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    QvMFRotation keyValue;
};

class Qv2PixelTexture : public Qv2Texture {
public:
    Qv2PixelTexture();
    int ReadInstance(QvReader& reader) override;
    static QvNodeClass nodeClass;

    // The length depends on the content: width, height and component count come first, so 2 4 3 is
    // followed by 8 pixel values.
    QvSFImage image;
};

class Qv2PlaneSensor : public Qv2Node {
public:
    Qv2PlaneSensor();
    static QvNodeClass nodeClass;

    QvSFBool autoOffset;
    QvSFBool enabled;
    // Each axis is limited separately: equal minimum and maximum pin it, and a maximum below the
    // minimum leaves it free.
    QvSFVec2f maxPosition;
    QvSFVec2f minPosition;
    QvSFVec3f offset;
};

class Qv2PointLight : public Qv2Node {
public:
    Qv2PointLight();
    static QvNodeClass nodeClass;

    QvSFFloat ambientIntensity;
    // Factors for constant, linear and squared distance. The light is divided by their sum, but by
    // no less than 1, so 1 0 0 does not fade.
    QvSFVec3f attenuation;
    QvSFColor color;
    QvSFFloat intensity;
    QvSFVec3f location;
    QvSFBool on;
    QvSFFloat radius;
};

class Qv2PointSet : public Qv2Node {
public:
    Qv2PointSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    // There are no index lists here, so color i belongs to point i.
    QvSFNode color;
    QvSFNode coord;
};

class Qv2PositionInterpolator : public Qv2Interpolator {
public:
    Qv2PositionInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    QvMFVec3f keyValue;
};

class Qv2ProximitySensor : public Qv2Node {
public:
    Qv2ProximitySensor();
    static QvNodeClass nodeClass;

    QvSFVec3f center;
    // A size of 0 0 0 produces no events, as if enabled were FALSE.
    QvSFVec3f size;
    QvSFBool enabled;
};

class Qv2ScalarInterpolator : public Qv2Node {
public:
    Qv2ScalarInterpolator();
    static QvNodeClass nodeClass;

    QvMFFloat key;
    QvMFFloat keyValue;
};

class Qv2Shape : public Qv2Node {
public:
    Qv2Shape();
    static QvNodeClass nodeClass;

    QvSFNode appearance;
    QvSFNode geometry;
};

class Qv2Sound : public Qv2Node {
public:
    Qv2Sound();
    static QvNodeClass nodeClass;

    QvSFVec3f direction;
    QvSFFloat intensity;
    QvSFVec3f location;
    // The max distances bound the audible region and the min distances the region of full volume,
    // so each max must not be below its min.
    QvSFFloat maxBack;
    QvSFFloat maxFront;
    QvSFFloat minBack;
    QvSFFloat minFront;
    QvSFFloat priority;
    QvSFNode source;
    QvSFBool spatialize;
};

class Qv2Sphere : public Qv2Node {
public:
    Qv2Sphere();
    static QvNodeClass nodeClass;

    QvSFFloat radius;
};

class Qv2SphereSensor : public Qv2Node {
public:
    Qv2SphereSensor();
    static QvNodeClass nodeClass;

    QvSFBool autoOffset;
    QvSFBool enabled;
    QvSFRotation offset;
};

class Qv2SpotLight : public Qv2Node {
public:
    Qv2SpotLight();
    static QvNodeClass nodeClass;

    QvSFFloat ambientIntensity;
    QvSFVec3f attenuation;
    // Intensity is full inside beamWidth and falls to zero at cutOffAngle. If beamWidth is the
    // larger, it stays full up to the cutoff.
    QvSFFloat beamWidth;
    QvSFColor color;
    QvSFFloat cutOffAngle;
    QvSFVec3f direction;
    QvSFFloat intensity;
    QvSFVec3f location;
    QvSFBool on;
    QvSFFloat radius;
};

class Qv2Switch : public Qv2Node {
public:
    Qv2Switch();
    static QvNodeClass nodeClass;

    QvMFNode choice;
    // Needs a check at both ends: with 3 choices, 0 to 2 select a child, while -1 or 3 selects
    // none.
    QvSFLong whichChoice;
};

class Qv2Text : public Qv2Node {
public:
    Qv2Text();
    static QvNodeClass nodeClass;

    QvMFString string;
    QvSFNode fontStyle;
    QvMFFloat length;
    QvSFFloat maxExtent;
};

class Qv2TextureCoordinate : public Qv2Node {
public:
    Qv2TextureCoordinate();
    static QvNodeClass nodeClass;

    QvMFVec2f point;
};

class Qv2TextureTransform : public Qv2Node {
public:
    Qv2TextureTransform();
    static QvNodeClass nodeClass;

    QvSFVec2f center;
    QvSFFloat rotation;
    // Applies to the coordinates, not the image: 2 2 makes a repeated texture look half as large.
    QvSFVec2f scale;
    QvSFVec2f translation;
};

class Qv2TimeSensor : public Qv2Node {
public:
    Qv2TimeSensor();
    static QvNodeClass nodeClass;

    // Must be above zero, because the fraction is elapsed time divided by it: 3 seconds into a
    // cycle of 4 gives 0.75.
    QvSFTime cycleInterval;
    QvSFBool enabled;
    QvSFBool loop;
    QvSFTime startTime;
    QvSFTime stopTime;
};

class Qv2TouchSensor : public Qv2Node {
public:
    Qv2TouchSensor();
    static QvNodeClass nodeClass;

    QvSFBool enabled;
};

class Qv2Transform : public Qv2Node {
public:
    Qv2Transform();
    static QvNodeClass nodeClass;

    // Scaling comes first, then rotation, both about this point, and translation last. The order
    // of the members is not the order of application.
    QvSFVec3f center;
    QvMFNode children;
    QvSFRotation rotation;
    QvSFVec3f scale;
    QvSFRotation scaleOrientation;
    QvSFVec3f translation;
    QvSFVec3f bboxCenter;
    QvSFVec3f bboxSize;
};

class Qv2Viewpoint : public Qv2Node {
public:
    Qv2Viewpoint();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    // In radians, for the smaller dimension of the view; the other angle follows from the aspect
    // ratio.
    QvSFFloat fieldOfView;
    QvSFBool jump;
    QvSFRotation orientation;
    QvSFVec3f position;
    QvSFString description;
};

class Qv2VisibilitySensor : public Qv2Node {
public:
    Qv2VisibilitySensor();
    static QvNodeClass nodeClass;

    QvSFVec3f center;
    QvSFBool enabled;
    QvSFVec3f size;
};

// Holds documentation only and has no effect on how the world looks or behaves.
class Qv2WorldInfo : public Qv2Node {
public:
    Qv2WorldInfo();
    static QvNodeClass nodeClass;

    QvMFString info;
    QvSFString title;
};
