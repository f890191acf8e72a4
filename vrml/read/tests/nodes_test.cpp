/*
 * Reads scenes made of the built-in VRML 1.0, extension and VRML 2.0 node classes and compares the
 * resulting nodes with expected text, flags and counts. The tables of defaults read each class
 * with an empty body, so what they see comes from the class itself. Further tests cover the
 * tidying of index lists, the facts nodes leave on the reader while it reads, and the lifetime of
 * nodes shared between files. Where a test frees a tree itself, it also clears or replaces the
 * fixture's root so that nothing is freed twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "builtinfixture.h"
#include "qv2nodes.h"
#include "qvarena.h"
#include "qvextnodes.h"
#include "qvnodes1.h"

namespace {

using NodesTest = BuiltInFixture;

// The fields string is the exact output of AllFields, names and values in its order, so a renamed
// or reordered field fails as well as a wrong default.
struct DefaultsCase {
    const char* type;
    const char* fields;
};

TEST_F(NodesTest, EveryVrml1AndExtensionClassReadsWithItsDefaults) {
    // Brackets mark a field that holds a list, even with a single default value. An empty string
    // belongs to a class without fields, such as Group.
    const DefaultsCase cases[] = {
        {"AsciiText", "string [\"\"] spacing 1 justification LEFT width [0]"},
        {"CollideStyle", "collide FALSE"},
        {"Cone", "parts ALL bottomRadius 1 height 2"},
        {"Coordinate3", "point [0 0 0]"},
        {"Cube", "width 2 height 2 depth 2"},
        {"Cylinder", "parts ALL radius 1 height 2"},
        {"DirectionalLight", "on TRUE intensity 1 color 1 1 1 direction 0 0 -1"},
        {"FontStyle", "size 10 family SERIF style NONE"},
        {"IndexedFaceSet", "coordIndex [0] materialIndex [-1] normalIndex [-1] textureCoordIndex [-1]"},
        {"IndexedLineSet", "coordIndex [0] materialIndex [-1] normalIndex [-1] textureCoordIndex [-1]"},
        {"Info", "string \"<Undefined info>\""},
        {"LightModel", "model PHONG"},
        {"LOD", "range [0] center 0 0 0"},
        {"Material",
         "ambientColor [0.2 0.2 0.2] diffuseColor [0.8 0.8 0.8] specularColor [0 0 0] emissiveColor [0 0 0] shininess "
         "[0.2] transparency [0]"},
        {"MaterialBinding", "value DEFAULT"},
        {"MatrixTransform", "matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"},
        {"Normal", "vector [0 0 1]"},
        {"NormalBinding", "value DEFAULT"},
        {"OrthographicCamera",
         "position 0 0 1 orientation 0 0 1 0 focalDistance 5 height 2 nearDistance 0.0001 farDistance 999999"},
        {"PerspectiveCamera",
         "position 0 0 1 orientation 0 0 1 0 focalDistance 5 heightAngle 0.785398 nearDistance 0.0001 farDistance "
         "999999"},
        {"PointLight", "on TRUE intensity 1 color 1 1 1 location 0 0 1"},
        {"PointSet", "startIndex 0 numPoints -1"},
        {"Rotation", "rotation 0 0 1 0"},
        {"Scale", "scaleFactor 1 1 1"},
        {"Separator", "renderCulling AUTO"},
        {"ShapeHints", "vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE faceType CONVEX creaseAngle 0.5"},
        {"Sphere", "radius 1"},
        {"SpotLight",
         "on TRUE intensity 1 color 1 1 1 location 0 0 1 direction 0 0 -1 dropOffRate 0 cutOffAngle 0.785398"},
        {"Switch", "whichChild -1"},
        {"Texture2", "filename \"\" image 0 0 0 wrapS REPEAT wrapT REPEAT"},
        {"Texture2Transform", "translation 0 0 rotation 0 scaleFactor 1 1 center 0 0"},
        {"TextureCoordinate2", "point [0 0]"},
        {"Transform", "translation 0 0 0 rotation 0 0 1 0 scaleFactor 1 1 1 scaleOrientation 0 0 1 0 center 0 0 0"},
        {"TransformSeparator", ""},
        {"Translation", "translation 0 0 0"},
        {"WWWAnchor", "name \"\" description \"\" map NONE target \"\""},
        {"WWWInline", "name \"\" bboxSize 0 0 0 bboxCenter 0 0 0"},
        {"Group", ""},
        {"AimTarget", "aimer \"\""},
        {"AnimateOnLineOfSight", "objectname \"\" angle 0.5 distance 0 start TRUE"},
        {"AnimateOnLineOfSightObject",
         "objectname \"\" sightAngle 0.5 vector 0 0 0 vectorAngle 0.5 distance 0 start TRUE"},
        {"AnimateOnPick", "objectname \"\" start TRUE"},
        {"AnimateOnProximityBBox", "objectname \"\" point [0 0 0] start TRUE"},
        {"AnimateOnProximityObject", "objectname \"\" distance 1 start TRUE"},
        {"AnimateOnProximityPoint", "objectname \"\" point 0 0 0 distance 1 start TRUE"},
        {"AnimationFrames", "length -1 segmentStart -1 segmentEnd -1 current -1 rate 30"},
        {"AnimationStyle",
         "loop FALSE splineUse NONE tension 0 continuity 0 bias 0 easeTo 0 easeFrom 0 pivotOffset 0 0 0"},
        {"ColorKey", "frame 0 color 1 1 1"},
        {"HideKey", "frame 0"},
        {"MorphForm", ""},
        {"MorphShape", "frame [0] form [\"\"]"},
        {"PositionKey", "frame 0 translation 0 0 0"},
        {"ReferenceMark", "description \"*\""},
        {"RotationKey", "frame 0 rotation 0 0 0 0"},
        {"ScaleKey", "frame 0 scale 1 1 1"},
        {"WWWAnchorLineOfSight", "name \"\" map NONE angle 0.5 distance 0"},
        {"WWWAnchorLineOfSightObject", "name \"\" map NONE sightAngle 0.5 vector 0 0 0 vectorAngle 0.5 distance 0"},
        {"WWWAnchorPick", "name \"\" description \"\" map NONE target \"\""},
        {"WWWAnchorProximityBBox", "name \"\" map NONE point [0 0 0]"},
        {"WWWAnchorProximityObject", "name \"\" map NONE distance 1"},
        {"WWWAnchorProximityPoint", "name \"\" map NONE point 0 0 0 distance 1"},
    };
    for (const DefaultsCase& c : cases) {
        // The body is empty, so the values printed below can't come from the file.
        ASSERT_EQ(Read(kV1 + c.type + " {}"), 1) << c.type << ": " << FirstError();
        EXPECT_STREQ(root->NodeClass()->typeName, c.type);
        EXPECT_EQ(AllFields(root), c.fields) << c.type;
        // Extension classes count as built in, too, unlike nodes kept through a fields
        // declaration.
        EXPECT_EQ(root->builtIn, 1) << c.type;
        EXPECT_EQ(root->statusFlags, NODE_STATUS_DEFAULT) << c.type;
    }
    // Guards against a row being lost. A new class needs its own row here and a higher number.
    EXPECT_EQ(std::size(cases), 61u);
}

TEST_F(NodesTest, EveryVrml2ClassReadsWithItsDefaults) {
    // Lists mostly start empty here, unlike the one-element defaults of VRML 1.0, and fields that
    // hold a node start as NULL. A bounding box size of -1 -1 -1 means that no box was given.
    const DefaultsCase cases[] = {
        {"Anchor", "children [] description \"\" parameter [] url [] bboxCenter 0 0 0 bboxSize -1 -1 -1"},
        {"Appearance", "material NULL texture NULL textureTransform NULL"},
        {"AudioClip", "description \"\" loop FALSE pitch 1 startTime 0 stopTime 0 url []"},
        {"Background",
         "groundAngle [] groundColor [] backUrl [] bottomUrl [] frontUrl [] leftUrl [] rightUrl [] topUrl [] skyAngle "
         "[] skyColor [0 0 0]"},
        {"Billboard", "axisOfRotation 0 1 0 children [] bboxCenter 0 0 0 bboxSize -1 -1 -1"},
        {"Box", "size 2 2 2"},
        {"Collision", "children [] collide TRUE bboxCenter 0 0 0 bboxSize -1 -1 -1 proxy NULL"},
        {"Color", "color []"},
        {"ColorInterpolator", "key [] keyValue []"},
        {"Cone", "bottomRadius 1 height 2 side TRUE bottom TRUE"},
        {"Coordinate", "point []"},
        {"CoordinateInterpolator", "key [] keyValue []"},
        {"Cylinder", "bottom TRUE height 2 radius 1 side TRUE top TRUE"},
        {"CylinderSensor", "autoOffset TRUE diskAngle 0.262 enabled TRUE maxAngle -1 minAngle 0 offset 0"},
        {"DirectionalLight", "ambientIntensity 0 color 1 1 1 direction 0 0 -1 intensity 1 on TRUE"},
        {"ElevationGrid",
         "color NULL normal NULL texCoord NULL height [] ccw TRUE colorPerVertex TRUE creaseAngle 0 normalPerVertex "
         "TRUE solid TRUE xDimension 0 xSpacing 1 zDimension 0 zSpacing 1"},
        {"Extrusion",
         "beginCap TRUE ccw TRUE convex TRUE creaseAngle 0 crossSection [1 1, 1 -1, -1 -1, -1 1, 1 1] endCap TRUE "
         "orientation [0 0 1 0] scale [1 1] solid TRUE spine [0 0 0, 0 1 0]"},
        {"Fog", "color 1 1 1 fogType \"LINEAR\" visibilityRange 0"},
        {"FontStyle",
         "family \"SERIF\" horizontal TRUE justify [\"BEGIN\"] language \"\" leftToRight TRUE size 1 spacing 1 style "
         "\"PLAIN\" topToBottom TRUE"},
        {"Group", "children [] bboxCenter 0 0 0 bboxSize -1 -1 -1"},
        {"ImageTexture", "url [] repeatS TRUE repeatT TRUE"},
        {"IndexedFaceSet",
         "color NULL coord NULL normal NULL texCoord NULL ccw TRUE colorIndex [] colorPerVertex TRUE convex TRUE "
         "coordIndex [] creaseAngle 0 normalIndex [] normalPerVertex TRUE solid TRUE texCoordIndex []"},
        {"IndexedLineSet", "color NULL coord NULL colorIndex [] colorPerVertex TRUE coordIndex []"},
        {"Inline", "url [] bboxCenter 0 0 0 bboxSize -1 -1 -1"},
        {"LOD", "level [] center 0 0 0 range []"},
        {"Material",
         "ambientIntensity 0.2 diffuseColor 0.8 0.8 0.8 emissiveColor 0 0 0 shininess 0.2 specularColor 0 0 0 "
         "transparency 0"},
        {"MFColorGate", "color []"},
        {"MFColorVar", "color []"},
        {"MovieTexture", "loop FALSE speed 1 startTime 0 stopTime 0 url [] repeatS TRUE repeatT TRUE"},
        {"NavigationInfo", "avatarSize [0.25, 1.6, 0.75] headlight TRUE speed 1 type [\"WALK\"] visibilityLimit 0"},
        {"Normal", "vector []"},
        {"NormalInterpolator", "key [] keyValue []"},
        {"OrientationInterpolator", "key [] keyValue []"},
        {"PixelTexture", "image 0 0 0 repeatS TRUE repeatT TRUE"},
        {"PlaneSensor", "autoOffset TRUE enabled TRUE maxPosition -1 -1 minPosition 0 0 offset 0 0 0"},
        {"PointLight",
         "ambientIntensity 0 attenuation 1 0 0 color 1 1 1 intensity 1 location 0 0 0 on TRUE radius 100"},
        {"PointSet", "color NULL coord NULL"},
        {"PositionInterpolator", "key [] keyValue []"},
        {"ProximitySensor", "center 0 0 0 size 0 0 0 enabled TRUE"},
        {"ScalarInterpolator", "key [] keyValue []"},
        {"Shape", "appearance NULL geometry NULL"},
        {"Sound",
         "direction 0 0 1 intensity 1 location 0 0 0 maxBack 10 maxFront 10 minBack 1 minFront 1 priority 0 source "
         "NULL spatialize TRUE"},
        {"Sphere", "radius 1"},
        {"SphereSensor", "autoOffset TRUE enabled TRUE offset 0 1 0 0"},
        {"SpotLight",
         "ambientIntensity 0 attenuation 1 0 0 beamWidth 1.5708 color 1 1 1 cutOffAngle 0.785398 direction 0 0 -1 "
         "intensity 1 location 0 0 0 on TRUE radius 100"},
        {"Switch", "choice [] whichChoice -1"},
        {"Text", "string [] fontStyle NULL length [] maxExtent 0"},
        {"TextureCoordinate", "point []"},
        {"TextureTransform", "center 0 0 rotation 0 scale 1 1 translation 0 0"},
        {"TimeSensor", "cycleInterval 1 enabled TRUE loop FALSE startTime 0 stopTime 0"},
        {"TouchSensor", "enabled TRUE"},
        {"Transform",
         "center 0 0 0 children [] rotation 0 0 1 0 scale 1 1 1 scaleOrientation 0 0 1 0 translation 0 0 0 bboxCenter "
         "0 0 0 bboxSize -1 -1 -1"},
        {"Viewpoint", "fieldOfView 0.785398 jump TRUE orientation 0 0 1 0 position 0 0 10 description \"\""},
        {"VisibilitySensor", "center 0 0 0 enabled TRUE size 0 0 0"},
        {"WorldInfo", "info [] title \"\""},
    };
    for (const DefaultsCase& c : cases) {
        ASSERT_EQ(Read(kV2 + c.type + " {}"), 1) << c.type << ": " << FirstError();
        // A VRML 2.0 file can hold several top-level nodes, so the node under test is fetched
        // through First and not taken from root.
        EXPECT_STREQ(First()->NodeClass()->typeName, c.type);
        EXPECT_EQ(AllFields(First()), c.fields) << c.type;
    }
    EXPECT_EQ(std::size(cases), 55u);
}

TEST_F(NodesTest, ExtensionNamesWithTheSuffixMakeTheSameClassOnlyInVrml1) {
    for (const char* name : {"PositionKey", "AnimateOnPick", "WWWAnchorProximityBBox", "MorphForm"}) {
        // The suffix is dropped on reading: the node reports the plain class name, so code that
        // looks at the type sees no difference.
        ASSERT_EQ(Read(kV1 + name + "_brl_ext {}"), 1) << name;
        EXPECT_STREQ(root->NodeClass()->typeName, name);
    }
    // Another suffix doesn't work, and neither does the right suffix on a standard class such as
    // WWWInline.
    EXPECT_EQ(Read(kV1 + "PositionKey_ext {}"), 0);
    EXPECT_EQ(Read(kV1 + "WWWInline_brl_ext {}"), 0);
    // The failed reads above have logged errors, and FirstError would otherwise return one of
    // those.
    log.Clear();
    EXPECT_EQ(Read(kV2 + "PositionKey {}"), 0);
    EXPECT_EQ(FirstError(), "Unknown class \"PositionKey\"");
}

TEST_F(NodesTest, KindsAnchorsAndTextureKinds) {
    // The numbers are sums of bits, and a class may carry several. MovieTexture has the 8 of
    // ImageTexture and the 32 of AudioClip, which makes 40. Whole numbers are compared, so a stray
    // extra bit fails too.
    const std::pair<const char*, int> kinds[] = {
        {"Appearance", 2},
        {"Material", 4},
        {"ImageTexture", 8},
        {"TextureTransform", 16},
        {"AudioClip", 32},
        {"PixelTexture", 32},
        {"MovieTexture", 40},
        {"Box", 64},
        {"Text", 64},
        {"Color", 128},
        {"Coordinate", 256},
        {"Normal", 512},
        {"TextureCoordinate", 1024},
        {"FontStyle", 2048},
        {"MFColorVar", 1 + 8192},
        {"MFColorGate", 1 + 8192 + 16384},
        {"Transform", 1},
        {"TimeSensor", 1},
    };
    for (const auto& [type, kind] : kinds) {
        ASSERT_EQ(Read(kV2 + type + " {}"), 1) << type;
        EXPECT_EQ(First()->statusFlags, kind) << type;
    }
    ASSERT_EQ(Read(kV2 + "ImageTexture {}"), 1);
    // The shared texture base class has a field that tells the kinds apart: 1 for an image from a
    // file, 0 for a movie.
    EXPECT_EQ(static_cast<Qv2Texture*>(First())->textureKind, 1);
    ASSERT_EQ(Read(kV2 + "MovieTexture {}"), 1);
    EXPECT_EQ(static_cast<Qv2Texture*>(First())->textureKind, 0);

    // Each anchor class listed here has a kind of its own from 1 to 4. Nodes that are no anchors
    // answer 0, so the result can be used directly as a condition.
    const std::pair<std::string, int> anchors[] = {
        {kV1 + "WWWAnchor {}", 1}, {kV1 + "WWWAnchorPick {}", 2}, {kV1 + "AnimateOnPick {}", 3},
        {kV2 + "Anchor {}", 4},    {kV1 + "Separator {}", 0},     {kV2 + "Group {}", 0},
    };
    for (const auto& [file, kind] : anchors) {
        ASSERT_EQ(Read(file), 1) << file;
        EXPECT_EQ(First()->AnchorKind(), kind) << file;
    }
}

// The builder's colour element takes colour nodes only, never a node that merely has a high kind bit.
TEST_F(NodesTest, OnlyColourNodesGiveColourValues) {
    ASSERT_EQ(Read(kV2 + "Group { children [ Color { color [ 1 0 0 ] } MFColorVar {} Coordinate {} "
                         "Normal {} FontStyle {} TextureCoordinate {} MFColorGate {} ] }"),
              1)
        << FirstError();
    auto* group = static_cast<Qv2Group*>(First());
    ASSERT_EQ(group->children.count, 7);
    // In the order of the children above: Color, MFColorVar and, in last place, MFColorGate have
    // colour values. The four between them don't, though their kind numbers are as high or higher
    // than that of Color.
    const bool colour[] = {true, true, false, false, false, false, true};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ColorNodeValues(group->children.values[i].node) != nullptr, colour[i]) << i;
    // Values lie one after another as plain floats, so index 0 is the red part of the first
    // colour.
    EXPECT_EQ(ColorNodeValues(group->children.values[0].node)->values[0], 1.0f);
    // A null node is allowed and gives null, so callers may pass an unset colour field.
    EXPECT_EQ(ColorNodeValues(nullptr), nullptr);
}

struct ErrorCase {
    std::string file;
    std::string error;
};

TEST_F(NodesTest, UnknownFieldsAndLeafOrGroupBodies) {
    // The expected text is the first error logged, the one nearest the cause: in the last row it
    // names size in the Box, not geometry in the Shape around it. A leaf such as Cube takes a
    // child's type name for a field name. Images with five components or a negative width are
    // refused by their size.
    const ErrorCase cases[] = {
        {kV1 + "Cube { radius 1 }", "Unknown field \"radius\""},
        {kV1 + "Cube { Sphere {} }", "Unknown field \"Sphere\""},
        {kV2 + "Transform { set_translation 1 2 3 }", "Unknown field \"set_translation\""},
        {kV2 + "Box { size 1 2 }", "Couldn't read value for field \"size\""},
        {kV1 + "Cone { parts ( SIDES | TOP ) }", "Unknown QvSFBitMask bit mask value \"TOP\""},
        {kV1 + "MaterialBinding { value PER_VERTICES }", "Unknown QvSFEnum enumeration value \"PER_VERTICES\""},
        {kV1 + "Texture2 { image 1 1 5 0 }", "Invalid SFImage size 1 x 1 x 5"},
        {kV2 + "PixelTexture { image -2 1 1 }", "Invalid SFImage size -2 x 1 x 1"},
        {kV2 + "Shape { geometry Box { size x } }", "Couldn't read value for field \"size\""},
    };
    for (const ErrorCase& c : cases) {
        // FirstError returns the oldest entry, so the log must be emptied before each case.
        log.Clear();
        EXPECT_EQ(Read(c.file), 0) << c.file;
        EXPECT_EQ(FirstError(), c.error) << c.file;
    }

    // Groups read their fields, then children; nested triggers and a separator become children.
    ASSERT_EQ(Read(kV1 + "AnimateOnProximityObject { distance 4 AnimateOnLineOfSight { Separator { Cube {} } } }"), 1)
        << FirstError();
    auto* outer = static_cast<QvAnimateOnProximityObject*>(root);
    // The distance was read as a field before the first word that is not a field name opened the
    // list of children.
    EXPECT_EQ(outer->distance.value, 4.0f);
    ASSERT_EQ(outer->ChildCount(), 1);
    EXPECT_EQ(static_cast<QvGroup*>(outer->ChildAt(0))->ChildCount(), 1);

    // The point and box triggers are groups too: a trigger under the root nests the rest inside
    // them, as the exporter writes it.
    ASSERT_EQ(Read(kV1 + "WWWAnchorProximityBBox { point [ -1 -1 -1, 1 1 1 ] WWWAnchorLineOfSight { distance 2 } }"), 1)
        << FirstError();
    auto* box = static_cast<QvWWWAnchorProximityBBox*>(root);
    // The count is in points, not in numbers: six numbers make two corners.
    EXPECT_EQ(box->point.count, 2);
    EXPECT_EQ(box->ChildCount(), 1);
    ASSERT_EQ(Read(kV1 + "AnimateOnProximityPoint { distance 3 DEF A Separator { Cube {} } }"), 1) << FirstError();
    EXPECT_EQ(static_cast<QvAnimateOnProximityPoint*>(root)->distance.value, 3.0f);
    // DEF in front of the separator also ends the fields, and the named node becomes a child like
    // an unnamed one.
    EXPECT_EQ(static_cast<QvGroup*>(root)->ChildCount(), 1);

    // A declared field without a value is harmless in a built-in class.
    ASSERT_EQ(Read(kV1 + "WWWAnchorProximityBBox { fields [ SFString name, SFEnum map, SFFloat distance ] "
                         "name \"x\" map POINT }"),
              1)
        << FirstError();
    // The fields declaration mentions distance but no value follows; name and map are still read.
    EXPECT_TRUE(static_cast<QvWWWAnchorProximityBBox*>(root)->name.value.Equals("x"));

    ASSERT_EQ(Read(kV1 + "Cylinder { parts ( SIDES | BOTTOM ) }"), 1);
    // The names in the parentheses are combined as bits: 5 has two bits set, one for each name.
    EXPECT_EQ(static_cast<QvCylinder*>(root)->parts.value, 5);
}

TEST_F(NodesTest, IndexListsAreTidiedAfterReading) {
    // A list that lacks its closing -1 gets one, and a run of them at the end shrinks to one.
    // Empty lists and the default [-1] stay as they are. A coordIndex of a single number is left
    // alone, while a materialIndex of 5 becomes [5, -1].
    const std::pair<std::string, std::string> cases[] = {
        {kV1 + "IndexedFaceSet { coordIndex [ 0, 1, 2 ] }", "[0, 1, 2, -1] [-1] [-1] [-1]"},
        {kV1 + "IndexedFaceSet { coordIndex [ 0, 1, 2, -1, -1, -1 ] }", "[0, 1, 2, -1] [-1] [-1] [-1]"},
        {kV1 + "IndexedFaceSet { coordIndex 5 materialIndex 5 }", "[5] [5, -1] [-1] [-1]"},
        {kV1 + "IndexedFaceSet { coordIndex [] normalIndex [] }", "[] [-1] [] [-1]"},
        {kV1 + "IndexedLineSet { coordIndex [ 0, 1 ] }", "[0, 1, -1] [-1] [-1] [-1]"},
    };
    for (const auto& [file, lists] : cases) {
        ASSERT_EQ(Read(file), 1) << file;
        std::string text;
        // The four lists are joined with blanks in this order, which the expected strings must
        // follow.
        for (const char* name : {"coordIndex", "materialIndex", "normalIndex", "textureCoordIndex"})
            text += (text.empty() ? "" : " ") + Text(Field(root, name));
        EXPECT_EQ(text, lists) << file;
    }

    // For VRML 2.0 faces, colorIndex gets its closing -1 only when there is a colour node and
    // colours are given per vertex. Otherwise it holds one index per face, or nothing uses it, and
    // [1, 2] stays unchanged. For the line set a single 7 becomes [7, -1].
    const std::pair<std::string, std::string> v2[] = {
        {"IndexedFaceSet { coordIndex [0 1 2] }", "[0, 1, 2, -1] []"},
        {"IndexedFaceSet { coordIndex [0 1 2 -1 -1] }", "[0, 1, 2, -1] []"},
        {"IndexedFaceSet { coordIndex [] colorIndex [ 1 2 ] }", "[] [1, 2]"},
        {"IndexedFaceSet { color Color {} colorIndex [ 1 2 ] }", "[] [1, 2, -1]"},
        {"IndexedFaceSet { color Color {} colorPerVertex FALSE colorIndex [ 1 2 ] }", "[] [1, 2]"},
        {"IndexedLineSet { coordIndex [ 3 4 ] color Color {} colorIndex 7 }", "[3, 4, -1] [7, -1]"},
    };
    for (const auto& [body, lists] : v2) {
        ASSERT_EQ(Read(kV2 + body), 1) << body;
        EXPECT_EQ(Text(Field(First(), "coordIndex")) + " " + Text(Field(First(), "colorIndex")), lists) << body;
    }
}

TEST_F(NodesTest, FactsLeftOnTheReader) {
    // Nodes add their bits while they are read, at whatever depth they stand, so geometry inside a
    // Shape counts. A NavigationInfo sets its bit only for a visibility limit other than zero.
    const std::pair<std::string, int> flags[] = {
        {kV1 + "Separator { PointSet {} }", READ_POINTS_OR_LINES},
        {kV1 + "Separator { IndexedLineSet {} DirectionalLight {} }", READ_POINTS_OR_LINES | READ_DIRECTIONAL_LIGHT},
        {kV2 + "Viewpoint {} DirectionalLight {}", READ_VIEWPOINT | READ_DIRECTIONAL_LIGHT},
        {kV2 + "Shape { geometry PointSet {} }", READ_POINTS_OR_LINES},
        {kV2 + "NavigationInfo { visibilityLimit 20 }", READ_VISIBILITY_LIMIT},
        {kV2 + "NavigationInfo {}", 0},
    };
    for (const auto& [file, expected] : flags) {
        ASSERT_EQ(Read(file), 1) << file;
        EXPECT_EQ(reader->nodeFlags, expected) << file;
    }

    ASSERT_EQ(Read(kV1 + "Separator { AnimationFrames { length 100 rate 25 } AnimationFrames { length 50 rate 15 } }"),
              1);
    // The later, shorter length does not lower the frame count, but the rate comes from the last
    // node read.
    EXPECT_EQ(reader->frameCount, 100);
    EXPECT_EQ(reader->frameRate, 15.0f);
    ASSERT_EQ(Read(kV1 + "Separator { AnimationFrames { length 10 rate 12 } AnimationFrames { } }"), 1);
    // The second node has no length, so its default of -1 leaves the 10 in place. Its default rate
    // of 30 still replaces the 12.
    EXPECT_EQ(reader->frameCount, 10);
    EXPECT_EQ(reader->frameRate, 30.0f);
    ASSERT_EQ(Read(kV1 + "Cube {}"), 1);
    // Nothing is carried over from the read before: without AnimationFrames the count is 0 and the
    // rate 30.
    EXPECT_EQ(reader->frameCount, 0);
    EXPECT_EQ(reader->frameRate, 30.0f);

    // The first NavigationInfo sets the values; a later one only its flag.
    ASSERT_EQ(Read(kV2 + "NavigationInfo { avatarSize [ 2 ] visibilityLimit 8 headlight FALSE } "
                         "NavigationInfo { avatarSize 6 visibilityLimit 0 }"),
              1);
    // Half of the first avatarSize entry is stored, 2 / 2 = 1. The second node's 6 would have made
    // it 3.
    EXPECT_EQ(reader->avatarHalfSize, 1.0);
    EXPECT_EQ(reader->visibilityLimit, 8.0);
    EXPECT_EQ(reader->headlight, 0);
    // The bit set by the first node stays, although the second one gives a limit of 0.
    EXPECT_EQ(reader->nodeFlags, READ_VISIBILITY_LIMIT);
    ASSERT_EQ(Read(kV2 + "NavigationInfo { avatarSize [] }"), 1);
    // An empty list has no number to halve, and the half size is 0.25.
    EXPECT_EQ(reader->avatarHalfSize, 0.25);
}

TEST_F(NodesTest, ImagesGivenWithAFileNameCountAsNotGiven) {
    ASSERT_EQ(Read(kV1 + "Texture2 { filename \"a.gif\" image 1 1 1 255 }"), 1) << FirstError();
    EXPECT_TRUE(static_cast<QvTexture2*>(root)->image.IsDefault());
    // The pixels were read all the same, so IsDefault says nothing about whether the image holds
    // data.
    EXPECT_EQ(static_cast<QvTexture2*>(root)->image.width, 1);
    ASSERT_EQ(Read(kV1 + "Texture2 { image 1 1 1 255 }"), 1);
    EXPECT_FALSE(static_cast<QvTexture2*>(root)->image.IsDefault());
    ASSERT_EQ(Read(kV2 + "PixelTexture { image 2 1 3 0xFF0000 0x00FF00 }"), 1);
    auto* pixel = static_cast<Qv2PixelTexture*>(First());
    // A PixelTexture image counts as not given even without a file name, so code that needs the
    // pixels can't rely on IsDefault.
    EXPECT_TRUE(pixel->image.IsDefault());
    EXPECT_EQ(pixel->image.bytes[0], 0xFF);
    // Pixels are stored with the highest byte first and three bytes each: byte 3 starts the second
    // pixel, and byte 4 is its green part.
    EXPECT_EQ(pixel->image.bytes[4], 0xFF);
}

TEST_F(NodesTest, FieldTablesAreRebuiltOnceTheirNamesAreFreed) {
    ASSERT_EQ(Read(kV1 + "Material {}"), 1);
    const std::string first = AllFields(root);
    QvFieldData* table = root->GetFieldData();
    Reset();
    // Destroying the last Material does not free the table; that is left to FreeNodeDictionaries.
    EXPECT_EQ(QvMaterial::nodeClass.fieldData, table);
    FreeNodeDictionaries();
    EXPECT_EQ(QvMaterial::nodeClass.fieldData, nullptr);
    // A list of other colours is read between the two default reads, to show that values read into
    // one node do not become defaults of the next.
    ASSERT_EQ(Read(kV1 + "Material { diffuseColor [ 1 0 0, 0 1 0 ] }"), 1);
    EXPECT_EQ(root->GetFieldData()->FieldCount(), 6);
    Reset();
    ASSERT_EQ(Read(kV1 + "Material {}"), 1);
    EXPECT_EQ(AllFields(root), first);
}

// A node a VRML 2.0 field created, named by USE in a VRML 1.0 file of the same import, outlives
// neither holder and is freed once, whichever goes first.
TEST_F(NodesTest, NodesSharedAcrossVersionsAreFreedOnce) {
    // Both orders are tried, because the last holder to go has to free the box, whichever file it
    // came from.
    for (bool mainFirst : {true, false}) {
        ASSERT_EQ(Read(kV2 + "Shape { geometry DEF B Box { size 1 2 3 } }"), 1);
        QvNode* main = root;
        // The tree is now held by main alone. Clearing root keeps the fixture from freeing it a
        // second time.
        root = nullptr;
        QvNode* other = nullptr;
        // ReadNext goes on with the same import, so the name B from the first file can still be
        // found.
        ASSERT_EQ(ReadNext(kV1 + "Separator { USE B }", other), 1) << FirstError();
        QvNode* box = static_cast<QvGroup*>(other)->ChildAt(0);
        EXPECT_EQ(box->NodeClass(), &Qv2Box::nodeClass);
        // One reference is held by the geometry field of the Shape and one by the Separator of the
        // second file.
        EXPECT_EQ(box->refCount, 2);
        DestroyUnowned(mainFirst ? main : other);
        // The first holder gives back its reference and the box lives on for the other.
        EXPECT_EQ(Qv2Box::nodeClass.liveCount, 1);
        DestroyUnowned(mainFirst ? other : main);
        EXPECT_EQ(Qv2Box::nodeClass.liveCount, 0);
    }
}

// Many small nodes share blocks: a node kept after its tree is freed keeps its values through
// the reads after it, and the tree's blocks go back, all but the kept node's.
TEST_F(NodesTest, AKeptNodeOutlivesItsTreeAndTheBlocksGoBackWithTheTree) {
    // Writes n separators, each with a point list and an index list. The first x of shape i is
    // first + i, so a node can be recognised later by its values.
    const auto shapes = [](int n, int first) {
        std::string text = kV1 + "Separator {\n";
        for (int i = 0; i < n; ++i)
            text += "Separator { Coordinate3 { point [ " + std::to_string(first + i) +
                    " 1 2, 3 4 5, 6 7 8 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }\n";
        return text + "}\n";
    };
    // Blocks may be in use already, so the checks below compare with this count and not with zero.
    const int before = qvarena::BlockCount();
    ASSERT_EQ(Read(shapes(600, 0)), 1) << FirstError();
    // The 600 shapes make about 1800 nodes, enough to spread over several blocks.
    EXPECT_GT(qvarena::BlockCount(), before + 3);
    // Shape 300 is taken from the middle, where its block is shared with nodes that will be freed.
    // Its first x is 0 + 300.
    auto* kept =
        static_cast<QvCoordinate3*>(static_cast<QvGroup*>(static_cast<QvGroup*>(root)->ChildAt(300))->ChildAt(0));
    // This reference must be taken before the tree is destroyed, or the node would go with its
    // parent.
    kept->AddRef();
    DestroyUnowned(root);
    root = nullptr;
    // The kept node holds on to its own block, so the count may stay slightly above the starting
    // value while the rest is returned.
    EXPECT_LE(qvarena::BlockCount(), before + 2);
    QvNode* next = nullptr;
    // The second scene starts at 1000, so if its nodes were placed over the kept one, the first
    // value would no longer be 300.
    ASSERT_EQ(ReadNext(shapes(600, 1000), next), 1) << FirstError();
    DestroyUnowned(next);
    ASSERT_EQ(kept->point.count, 3);
    EXPECT_EQ(kept->point.values[0], 300.0f);
    // Index 8 is the last of the nine floats, so both ends of the list are checked.
    EXPECT_EQ(kept->point.values[8], 8.0f);
    // The parent's reference went with the tree, and what remains is the test's own.
    EXPECT_EQ(kept->refCount, 1);
    kept->Release();
    // With the kept node gone its block can go back too, so the allowance is one smaller than
    // before.
    EXPECT_LE(qvarena::BlockCount(), before + 1);
}

}  // namespace
