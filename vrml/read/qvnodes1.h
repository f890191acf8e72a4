// The VRML 1.0 node classes: one declaration each, with its fields in the order of the file
// format; the constructor declares them with their defaults and enumeration values. Group is
// QvGroup itself. The extension node set is in qvextnodes.h.
#pragma once

#include "qvfields.h"
#include "qvnode.h"

// Declares the VRML 1.0 node types as classes whose field values are public members. Each concrete
// class has a static record and a public constructor that declares its fields; a new field member
// needs a DeclareField call there to take part in reading. Two intermediate classes hold what
// lights and indexed shapes have in common and receive the derived class's record through a
// protected constructor. Types that need work of their own around reading override AfterRead, and
// one also overrides ReadInstance.
class QvAsciiText : public QvNode {
public:
    QvAsciiText();
    static QvNodeClass nodeClass;

    QvMFString string;
    QvSFFloat spacing;
    QvSFEnum justification;
    QvMFFloat width;
};

class QvCollideStyle : public QvNode {
public:
    QvCollideStyle();
    static QvNodeClass nodeClass;

    QvSFBool collide;
};

class QvCone : public QvNode {
public:
    QvCone();
    static QvNodeClass nodeClass;

    // A mask and not an enumeration, because several parts may be chosen at once: SIDES with
    // BOTTOM is 1 | 2 = 3.
    QvSFBitMask parts;
    QvSFFloat bottomRadius;
    QvSFFloat height;
};

class QvCoordinate3 : public QvNode {
public:
    QvCoordinate3();
    static QvNodeClass nodeClass;

    QvMFVec3f point;
};

class QvCube : public QvNode {
public:
    QvCube();
    static QvNodeClass nodeClass;

    QvSFFloat width;
    QvSFFloat height;
    QvSFFloat depth;
};

class QvCylinder : public QvNode {
public:
    QvCylinder();
    static QvNodeClass nodeClass;

    // Has one bit more than the cone's mask, for TOP. Test it with the cylinder's codes, where
    // BOTTOM is 4.
    QvSFBitMask parts;
    QvSFFloat radius;
    QvSFFloat height;
};

// The fields every VRML 1.0 light begins with, with their defaults.
class QvLight : public QvNode {
public:
    QvSFBool on;
    QvSFFloat intensity;
    QvSFColor color;

protected:
    // Protected, so that a light can only be built as one of the derived types, which hands over
    // its own static record.
    explicit QvLight(QvNodeClass* cls);
};

class QvDirectionalLight : public QvLight {
public:
    QvDirectionalLight();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFVec3f direction;
};

class QvFontStyle : public QvNode {
public:
    QvFontStyle();
    static QvNodeClass nodeClass;

    QvSFFloat size;
    // Holds exactly one family code, unlike style below, where bits can be combined.
    QvSFEnum family;
    QvSFBitMask style;

    // Text layout; justification codes 0 BEGIN, 1 MIDDLE, 2 END, 3 FIRST.
    int majorJustify = 0;
    // The starting value is FIRST, while the major direction starts at BEGIN.
    int minorJustify = 3;
    // These layout members are not declared as fields in the constructor, so reading a FontStyle
    // by its field names does not set them; they keep the values given here until other code
    // changes them.
    float lineSpacing = 1.0f;
    int horizontal = 1;
    int leftToRight = 1;
    int topToBottom = 1;
};

// The index lists that IndexedFaceSet and IndexedLineSet share, with their defaults.
class QvIndexedShape : public QvNode {
public:
    // Positions in the current coordinate list, with -1 closing one face or line: 0, 1, 2, -1
    // describes a single triangle.
    QvMFLong coordIndex;
    // Together with the two lists below, a separate set of positions, so a corner can use one
    // entry for its point and another for its material, normal or texture coordinate.
    QvMFLong materialIndex;
    QvMFLong normalIndex;
    QvMFLong textureCoordIndex;

protected:
    // Protected for the same reason as in QvLight: the face set and the line set each pass their
    // own record.
    explicit QvIndexedShape(QvNodeClass* cls);
};

class QvIndexedFaceSet : public QvIndexedShape {
public:
    QvIndexedFaceSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;
};

class QvIndexedLineSet : public QvIndexedShape {
public:
    QvIndexedLineSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;
};

class QvInfo : public QvNode {
public:
    QvInfo();
    static QvNodeClass nodeClass;

    QvSFString string;
};

class QvLightModel : public QvNode {
public:
    QvLightModel();
    static QvNodeClass nodeClass;

    QvSFEnum model;
};

class QvLOD : public QvGroup {
public:
    QvLOD();
    static QvNodeClass nodeClass;

    // Distances that separate the levels of detail. Two distances split the range into three
    // parts, one for each of three children.
    QvMFFloat range;
    // The point in the node's own space from which the distance to the viewer is measured.
    QvSFVec3f center;
};

class QvMaterial : public QvNode {
public:
    QvMaterial();
    ~QvMaterial() override;
    static QvNodeClass nodeClass;

    // The properties are parallel lists: entry 0 of each belongs to the first material, entry 1 to
    // the second.
    QvMFColor ambientColor;
    QvMFColor diffuseColor;
    QvMFColor specularColor;
    QvMFColor emissiveColor;
    QvMFFloat shininess;
    QvMFFloat transparency;

    // Made by the material builder: one surface index per material value.
    int* materialSurfaces = nullptr;
};

class QvMaterialBinding : public QvNode {
public:
    QvMaterialBinding();
    static QvNodeClass nodeClass;

    // One of the codes 0 to 7 of the binding table, such as 6 for PER_VERTEX. It says how the
    // entries of a Material are spread over a shape.
    QvSFEnum value;
};

class QvMatrixTransform : public QvNode {
public:
    QvMatrixTransform();
    static QvNodeClass nodeClass;

    QvSFMatrix matrix;
};

class QvNormal : public QvNode {
public:
    QvNormal();
    static QvNodeClass nodeClass;

    QvMFVec3f vector;
};

class QvNormalBinding : public QvNode {
public:
    QvNormalBinding();
    static QvNodeClass nodeClass;

    // Uses the same codes as MaterialBinding, but for normals.
    QvSFEnum value;
};

class QvOrthographicCamera : public QvNode {
public:
    QvOrthographicCamera();
    static QvNodeClass nodeClass;

    QvSFVec3f position;
    QvSFRotation orientation;
    QvSFFloat focalDistance;
    // A length, since the view of this camera is equally high at any distance.
    QvSFFloat height;
    QvSFFloat nearDistance;
    QvSFFloat farDistance;
};

class QvPerspectiveCamera : public QvNode {
public:
    QvPerspectiveCamera();
    static QvNodeClass nodeClass;

    QvSFVec3f position;
    QvSFRotation orientation;
    QvSFFloat focalDistance;
    // An angle in radians where the orthographic camera has a length, because here the visible
    // height grows with distance.
    QvSFFloat heightAngle;
    QvSFFloat nearDistance;
    QvSFFloat farDistance;
};

class QvPointLight : public QvLight {
public:
    QvPointLight();
    static QvNodeClass nodeClass;

    QvSFVec3f location;
};

class QvPointSet : public QvNode {
public:
    QvPointSet();
    void AfterRead(QvReader& reader) override;
    static QvNodeClass nodeClass;

    // The first point to draw, counted from 0; with numPoints it picks one run from the coordinate
    // list. A start of 2 and a count of 3 give points 2, 3 and 4.
    QvSFLong startIndex;
    QvSFLong numPoints;
};

class QvRotation : public QvNode {
public:
    QvRotation();
    static QvNodeClass nodeClass;

    QvSFRotation rotation;
};

class QvScale : public QvNode {
public:
    QvScale();
    static QvNodeClass nodeClass;

    QvSFVec3f scaleFactor;
};

class QvSeparator : public QvGroup {
public:
    QvSeparator();
    static QvNodeClass nodeClass;

    // An enumeration because there are three states: besides ON and OFF there is AUTO, which
    // leaves the choice to the viewer.
    QvSFEnum renderCulling;
};

class QvShapeHints : public QvNode {
public:
    QvShapeHints();
    static QvNodeClass nodeClass;

    QvSFEnum vertexOrdering;
    QvSFEnum shapeType;
    QvSFEnum faceType;
    // The limit in radians between smooth and sharp edges: faces that meet at a smaller angle are
    // shaded as one surface.
    QvSFFloat creaseAngle;
};

class QvSphere : public QvNode {
public:
    QvSphere();
    static QvNodeClass nodeClass;

    QvSFFloat radius;
};

class QvSpotLight : public QvLight {
public:
    QvSpotLight();
    static QvNodeClass nodeClass;

    QvSFVec3f location;
    QvSFVec3f direction;
    QvSFFloat dropOffRate;
    QvSFFloat cutOffAngle;
};

class QvSwitch : public QvGroup {
public:
    QvSwitch();
    static QvNodeClass nodeClass;

    // A signed position among the children, so that -1 can mean no child.
    QvSFLong whichChild;
};

class QvTexture2 : public QvNode {
public:
    QvTexture2();
    void AfterRead(QvReader& reader) override;
    // This type replaces the reading of the instance itself, besides the step after it.
    int ReadInstance(QvReader& reader) override;
    static QvNodeClass nodeClass;

    QvSFString filename;
    QvSFImage image;
    QvSFEnum wrapS;
    QvSFEnum wrapT;
};

class QvTexture2Transform : public QvNode {
public:
    QvTexture2Transform();
    static QvNodeClass nodeClass;

    QvSFVec2f translation;
    // A plain angle in radians, unlike the axis and angle of QvTransform.
    QvSFFloat rotation;
    QvSFVec2f scaleFactor;
    QvSFVec2f center;
};

class QvTextureCoordinate2 : public QvNode {
public:
    QvTextureCoordinate2();
    static QvNodeClass nodeClass;

    QvMFVec2f point;
};

class QvTransform : public QvNode {
public:
    QvTransform();
    static QvNodeClass nodeClass;

    QvSFVec3f translation;
    QvSFRotation rotation;
    QvSFVec3f scaleFactor;
    // Turns the axes along which scaleFactor is applied; it does not turn the shape itself.
    QvSFRotation scaleOrientation;
    QvSFVec3f center;
};

class QvTransformSeparator : public QvGroup {
public:
    // Adds no fields to QvGroup; what sets the type apart is its record and its C++ type.
    QvTransformSeparator();
    static QvNodeClass nodeClass;
};

class QvTranslation : public QvNode {
public:
    QvTranslation();
    static QvNodeClass nodeClass;

    QvSFVec3f translation;
};

class QvWWWAnchor : public QvGroup {
public:
    QvWWWAnchor();
    // Lets code that holds a base pointer recognize an anchor by a virtual call. Derived anchor
    // classes answer 1 too unless they override it.
    int AnchorKind() const override { return 1; }
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFString description;
    QvSFEnum map;
    QvSFString target;

protected:
    // For derived anchor classes, which get the four fields above under their own record.
    explicit QvWWWAnchor(QvNodeClass* cls);
};

class QvWWWInline : public QvGroup {
public:
    QvWWWInline();
    ~QvWWWInline() override;
    void AfterRead(QvReader& reader) override;
    // The root read for this node's file; the node holds a reference on it.
    void AttachInlineRoot(QvNode* root, int shared);
    static QvNodeClass nodeClass;

    QvSFString name;
    QvSFVec3f bboxSize;
    QvSFVec3f bboxCenter;

    // Null until a root is attached. NodeReaches follows this pointer as well as the children, so
    // nodes of the inlined file count as lying below this one.
    QvNode* inlineRoot = nullptr;
    int inlineRootShared = 0;
};

// The map enumeration of WWWAnchor, which the extension set's anchors share.
extern const QvEnumeration kAnchorMap;
