// Animation keys of the extension key nodes and of interpolators routed from time sensors, as
// host keys on the nodes made in their scope or on their routes' targets.
#include <gtest/gtest.h>

#include <cmath>

#include "animate.h"
#include "control.h"
#include "importfixture.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "scenefile.h"

namespace {

// Checks imported animation by writing a small scene as text, importing it through the fixture and
// reading keys, transforms, visibility or light values back from the host nodes by name. Expected
// times are in ticks, 4800 to the second. Frames run at 30 a second unless the file sets a rate,
// so one frame is 160 ticks and frame 30 is tick 4800. Values are sampled at keys and also between
// them, which covers the interpolation as well as the stored keys. Positions and axes are compared
// by distance within a small tolerance, key times exactly.
bool Near(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
    return Length(a - b) <= tolerance;
}

// A null control gives an empty list, so a controller that was not found can be passed straight
// in.
std::vector<TimeValue> KeyTimes(Control* control) {
    std::vector<TimeValue> times;
    for (int i = 0; control && i < control->KeyCount(); ++i) times.push_back(control->KeyTime(i));
    return times;
}

// Looks nodes up by their DEF name. The helpers accept a missing node and return null, an empty
// list or a far-off point, so the comparison fails instead of the test crashing.
class AnimationKeys : public ImportFixture {
protected:
    void TearDown() override {
        EXPECT_EQ(Animating(), 0);  // the import leaves the animate mode as it found it
        ImportFixture::TearDown();
    }
    PRSController* TransformOf(const std::string& name) {
        INode* node = Node(name);
        return node ? &node->GetTransformController() : nullptr;
    }
    std::vector<TimeValue> PositionKeys(const std::string& name) {
        PRSController* c = TransformOf(name);
        return KeyTimes(c ? c->GetPositionController() : nullptr);
    }
    Point3 At(const std::string& name, TimeValue t) {
        INode* node = Node(name);
        // No scene here comes near this point, so a missing node can't pass a position check.
        return node ? node->GetNodeTransform(t).GetTrans() : Point3(-999, -999, -999);
    }
};

TEST_F(AnimationKeys, PositionKeysAtFramesBecomeTicks) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator {\n"
        "  PositionKey { frame 0 translation 0 0 0 }\n"
        "  PositionKey { frame 30 translation 1 2 3 }\n"
        "  PositionKey { frame 60 translation 2 0 0 }\n"
        "  DEF Lamp PointLight { } }\n");
    EXPECT_EQ(PositionKeys("Lamp"), (std::vector<TimeValue>{0, 4800, 9600}));
    EXPECT_TRUE(Near(At("Lamp", 4800), Point3(1, 2, 3)));
    // Frame 15 lies halfway between the first two keys, so linear interpolation gives half of 1 2
    // 3.
    EXPECT_TRUE(Near(At("Lamp", 2400), Point3(0.5f, 1, 1.5f)));
    EXPECT_TRUE(Near(At("Lamp", 9600), Point3(2, 0, 0)));
    // Position keys alone must not put keys on the rotation track.
    EXPECT_EQ(TransformOf("Lamp")->GetRotationController()->KeyCount(), 0);
}

// Keys after a style with spline parameters make TCB controllers holding them, at the same times
// and values; keys without any stay on linear tracks.
TEST_F(AnimationKeys, SplineStylesMakeTCBControllers) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator {\n"
        "  AnimationStyle { splineUse (TENSION | BIAS) tension 0.5 bias -0.25 }\n"
        "  PositionKey { frame 0 translation 0 0 0 }\n"
        "  PositionKey { frame 30 translation 1 2 3 }\n"
        "  ScaleKey { frame 30 scale 2 2 2 }\n"
        "  DEF Lamp PointLight { } }\n"
        "Separator {\n"
        "  AnimationStyle { pivotOffset 0 0 0 }\n"
        "  PositionKey { frame 30 translation 1 2 3 }\n"
        "  DEF Plain PointLight { } }\n");
    // The style applies to the position and the scale keys that follow it, but ends with its
    // Separator: Plain has a style of its own without spline parameters.
    PRSController* lamp = TransformOf("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetPositionController()->ClassID(), TCBPositionClassID);
    EXPECT_EQ(lamp->GetScaleController()->ClassID(), TCBScaleClassID);
    EXPECT_EQ(PositionKeys("Lamp"), (std::vector<TimeValue>{0, 4800}));
    auto* keys = static_cast<IKeyControl*>(lamp->GetPositionController()->GetInterface(I_KEYCONTROL));
    ASSERT_NE(keys, nullptr);
    TCBKey<Point3> key;
    ASSERT_TRUE(keys->KeyInterfaceGetKey(1, &key));
    // Tension comes first and bias third. Continuity is not named in splineUse and stays 0, as do
    // the last two values.
    EXPECT_EQ(key.tcb, (TCBParams{0.5f, 0.0f, -0.25f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(key.value, Point3(1, 2, 3)));
    EXPECT_TRUE(Near(At("Lamp", 4800), Point3(1, 2, 3)));
    EXPECT_EQ(TransformOf("Plain")->GetPositionController()->ClassID(), PositionTrackClassID);
    // A linear track offers no key interface, so its keys can only be read through the control
    // itself.
    EXPECT_EQ(TransformOf("Plain")->GetPositionController()->GetInterface(I_KEYCONTROL), nullptr);
}

TEST_F(AnimationKeys, TheFileFrameRateSetsTheTicks) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { AnimationFrames { length 100 rate 10 }\n"
        "  PositionKey { frame 5 translation 1 0 0 }\n"
        "  DEF Lamp PointLight { } }\n");
    // At 10 frames a second a frame is 480 ticks, so frame 5 is tick 2400. The file has no key at
    // frame 0; the import adds one to hold the start value.
    EXPECT_EQ(PositionKeys("Lamp"), (std::vector<TimeValue>{0, 2400}));
}

TEST_F(AnimationKeys, HideKeysToggleTheVisibilityInSteps) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { HideKey { frame 10 } HideKey { frame 20 }\n"
        "  DEF Lamp PointLight { } }\n");
    INode* lamp = Node("Lamp");
    ASSERT_NE(lamp, nullptr);
    // Frames 10 and 20 are ticks 1600 and 3200. Each switch has a second key one tick earlier that
    // repeats the old value, so the visibility jumps instead of fading between the switches.
    EXPECT_EQ(KeyTimes(lamp->GetVisController()), (std::vector<TimeValue>{0, 1599, 1600, 3199, 3200}));
    struct Case {
        TimeValue t;
        float visibility;
    };
    // Samples both sides of each switch: visible up to 1599, hidden from 1600 to 3199, visible
    // again from 3200.
    for (const Case& c : {Case{0, 1}, Case{1599, 1}, Case{1600, 0}, Case{3199, 0}, Case{3200, 1}})
        EXPECT_EQ(lamp->GetVisibility(c.t), c.visibility) << c.t;
}

// Without a later key there is nothing to animate to, so neither the translation of 5 nor the
// hiding takes effect.
TEST_F(AnimationKeys, KeysAtFrameZeroAloneAnimateNothing) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { PositionKey { frame 0 translation 5 0 0 } HideKey { frame 0 }\n"
        "  DEF Lamp PointLight { } }\n");
    EXPECT_TRUE(PositionKeys("Lamp").empty());
    EXPECT_TRUE(Near(At("Lamp", 0), Point3(0, 0, 1)));  // the light's own location
    EXPECT_EQ(Node("Lamp")->GetVisibility(0), 1.0f);
}

// The style's pivot moves the keys and becomes the node's object offset, so the object stays
// where the key puts it.
TEST_F(AnimationKeys, TheStylePivotOffsetsTheNode) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { AnimationStyle { pivotOffset 1 0 0 }\n"
        "  PositionKey { frame 30 translation 2 0 0 }\n"
        "  DEF Tri Separator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "    IndexedFaceSet { coordIndex [0, 1, 2, -1] } } } \n");
    INode* tri = Node("Tri");
    ASSERT_NE(tri, nullptr);
    // The key's 2 plus the pivot's 1 puts the node at 3, and the object offset of -1 brings the
    // object back to 2.
    EXPECT_TRUE(Near(tri->GetNodeTransform(4800).GetTrans(), Point3(3, 0, 0)));
    EXPECT_TRUE(Near(tri->GetObjOffsetPos(), Point3(-1, 0, 0)));
    EXPECT_TRUE(Near(tri->GetObjectTransform(4800).GetTrans(), Point3(2, 0, 0)));
}

TEST_F(AnimationKeys, RotationScaleAndColourKeys) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator {\n"
        "  RotationKey { frame 30 rotation 0 0 1 1.5707963 }\n"
        "  ScaleKey { frame 30 scale 2 3 4 }\n"
        "  ColorKey { frame 30 color 1 0 0 }\n"
        "  RotationKey { frame 45 rotation 0 0 0 1 }\n"
        "  DEF Lamp PointLight { } }\n");
    PRSController* lamp = TransformOf("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(KeyTimes(lamp->GetRotationController()), (std::vector<TimeValue>{0, 4800}));  // no axis: no key
    // Each track holds only its own frames plus the added start key, so the rotation key at frame
    // 45 leaves no trace here either.
    EXPECT_EQ(KeyTimes(lamp->GetScaleController()), (std::vector<TimeValue>{0, 4800}));
    const Matrix3 tm = Node("Lamp")->GetNodeTransform(4800);
    // Row 2 is the node's z axis, whose length is the z scale of 4. The x axis below is normalized
    // first because it carries the scale of 2.
    EXPECT_NEAR(Length(tm.GetRow(2)), 4.0f, 1e-4f);
    // The key turns a quarter clockwise in the track's convention.
    EXPECT_TRUE(Near(Normalize(tm.GetRow(0)), Point3(0, -1, 0)));
    auto* light = dynamic_cast<LightObject*>(Node("Lamp")->GetNodeObject());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetRGBColor(4800), Color(1, 0, 0));
    // The start key keeps the light's own white, so the colour runs from white to red.
    EXPECT_EQ(light->GetRGBColor(0), Color(1, 1, 1));
}

// A rotation key at frame 0 sets the start rotation of a camera (with the camera's own
// orientation) or of another node, never of a light; later keys turn on from it.
TEST_F(AnimationKeys, StartRotationsOfCamerasAndOtherNodes) {
    // The quarter turn at frame 0 takes the x axis to 0 -1 0 on a plain camera. In the second case
    // the camera's own orientation turns a quarter the other way, so the two cancel out and the
    // axis is back at 1 0 0.
    struct Case {
        const char* node;
        int rotationKeys;
        Point3 xAxis;  // at time 0
    };
    const Case cases[] = {
        {"DEF It PerspectiveCamera { }", 2, Point3(0, -1, 0)},
        {"DEF It PerspectiveCamera { orientation 0 0 1 1.5707963 }", 2, Point3(1, 0, 0)},
        {"DEF It PointLight { location 0 0 0 }", 2, Point3(1, 0, 0)},  // frame 0 unturned
    };
    for (const Case& c : cases) {
        ImportText(std::string("#VRML V1.0 ascii\nSeparator {\n"
                               "  RotationKey { frame 0 rotation 0 0 1 1.5707963 }\n"
                               "  RotationKey { frame 30 rotation 0 0 1 0.5 }\n  ") +
                   c.node + " }\n");
        ASSERT_NE(Node("It"), nullptr) << c.node;
        // The keys at frames 0 and 30 make two, also for the light, whose start key holds no turn.
        EXPECT_EQ(TransformOf("It")->GetRotationController()->KeyCount(), c.rotationKeys) << c.node;
        const Matrix3 tm = Node("It")->GetNodeTransform(0);
        EXPECT_TRUE(Near(tm.GetRow(0), c.xAxis)) << c.node;
    }
}

// At 0.001 frames a second one frame is 4,800,000 ticks, so the last frame would land near
// 1.03e16, far beyond a 32-bit time. The key must end up at the largest time value, not at a
// wrapped one.
TEST_F(AnimationKeys, HugeFramesAreClampedNotOverflowed) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { AnimationFrames { rate 0.001 }\n"
        "  PositionKey { frame 2147483647 translation 1 0 0 }\n"
        "  DEF Lamp PointLight { } }\n");
    const std::vector<TimeValue> times = PositionKeys("Lamp");
    // The added start key comes first, which makes the file's own key number 1.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[1], 2147483647);
}

// A time sensor's cycle reaches the interpolator's target whether the target stands before or
// after the sensor in the file.
TEST_F(AnimationKeys, RoutedPositionsReachTheirTransformInEitherOrder) {
    const std::string target = "DEF Mover Transform { children [ PointLight { } ] }\n";
    const std::string clock =
        "DEF Clock TimeSensor { cycleInterval 2 }\n"
        "DEF Path PositionInterpolator { key [0, 0.5, 1] keyValue [0 0 0, 1 0 0, 1 1 0] }\n";
    // The routes come last in both orders, because a ROUTE may only name nodes defined above it.
    const std::string routes =
        "ROUTE Clock.fraction_changed TO Path.set_fraction\n"
        "ROUTE Path.value_changed TO Mover.set_translation\n";
    for (const std::string& body : {target + clock + routes, clock + target + routes}) {
        ImportText("#VRML V2.0 utf8\n" + body);
        // A cycle of 2 seconds is 9600 ticks, so the fractions 0, 0.5 and 1 fall on 0, 4800 and
        // 9600.
        EXPECT_EQ(PositionKeys("Mover"), (std::vector<TimeValue>{0, 4800, 9600})) << body;
        EXPECT_TRUE(Near(At("Mover", 4800), Point3(1, 0, 0))) << body;
        // Tick 7200 is fraction 0.75, halfway from 1 0 0 to 1 1 0.
        EXPECT_TRUE(Near(At("Mover", 7200), Point3(1, 0.5f, 0))) << body;
    }
}

// The interpolator's rotations turn the node as the file's rotations do (right-handed), also when
// the first key is not at 0.
TEST_F(AnimationKeys, RoutedRotationsTurnTheWayTheFileDoes) {
    for (const char* keys :
         {"key [0, 1] keyValue [0 0 1 0, 0 0 1 1.5707963]", "key [0.5, 1] keyValue [0 0 1 0, 0 0 1 1.5707963]"}) {
        ImportText(std::string("#VRML V2.0 utf8\n"
                               "DEF Spin Transform { children [ PointLight { } ] }\n"
                               "DEF Clock TimeSensor { cycleInterval 1 }\n"
                               "DEF Turn OrientationInterpolator { ") +
                   keys +
                   " }\n"
                   "ROUTE Clock.fraction_changed TO Turn.set_fraction\n"
                   "ROUTE Turn.value_changed TO Spin.set_rotation\n");
        INode* spin = Node("Spin");
        ASSERT_NE(spin, nullptr);
        const Matrix3 tm = spin->GetNodeTransform(4800);
        // A right-handed quarter turn about z takes the x axis to 0 1 0, the opposite way to the
        // same angle in a RotationKey.
        EXPECT_TRUE(Near(tm.GetRow(0), Point3(0, 1, 0))) << keys;
        // In the second case the first key is at fraction 0.5; before it the first value must
        // hold, so the node is still unturned at time 0.
        EXPECT_TRUE(Near(spin->GetNodeTransform(0).GetRow(0), Point3(1, 0, 0))) << keys;
    }
}

// Only the colour route has an effect that is expected here. The routes to the intensity and to a
// Transform without children must pass without harm to the rest of the import.
TEST_F(AnimationKeys, RoutedColoursAndIgnoredRoutes) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "DEF Clock TimeSensor { cycleInterval 1 }\n"
        "DEF Glow ColorInterpolator { key [0, 1] keyValue [1 1 1, 0 0 1] }\n"
        "DEF Dim ScalarInterpolator { key [0, 1] keyValue [1, 0] }\n"
        "DEF Lost PositionInterpolator { key [0, 1] keyValue [0 0 0, 1 1 1] }\n"
        "DEF Lamp PointLight { }\n"
        "DEF Empty Transform { }\n"
        "ROUTE Clock.fraction_changed TO Glow.set_fraction\n"
        "ROUTE Clock.fraction_changed TO Dim.set_fraction\n"
        "ROUTE Clock.fraction_changed TO Lost.set_fraction\n"
        "ROUTE Glow.value_changed TO Lamp.set_color\n"
        "ROUTE Dim.value_changed TO Lamp.set_intensity\n"
        "ROUTE Lost.value_changed TO Empty.set_translation\n");
    auto* light = dynamic_cast<LightObject*>(Node("Lamp")->GetNodeObject());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetRGBColor(4800), Color(0, 0, 1));
    // Had the route been followed, the intensity would have reached 0 at this time.
    EXPECT_EQ(light->GetIntensity(4800), 1.0f);
    // The keys meant for Empty must not end up on the light either.
    EXPECT_TRUE(PositionKeys("Lamp").empty());
}

// An imported scene with lights, a camera and keys comes back from the scene file as it was.
TEST_F(AnimationKeys, ImportedKeysSaveAndLoadBackEqual) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator {\n"
        "  PositionKey { frame 30 translation 1 0 0 } RotationKey { frame 30 rotation 0 1 0 1 }\n"
        "  ScaleKey { frame 60 scale 2 2 2 } HideKey { frame 15 } ColorKey { frame 30 color 0 1 0 }\n"
        "  DEF Lamp PointLight { } DEF Eye PerspectiveCamera { position 0 0 5 } }\n");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    // Tick 3000 lies between keys, so the comparison covers the interpolation after loading and
    // not just the stored values.
    const Matrix3 before = Node("Eye")->GetNodeTransform(3000);
    standin::ResetScene(ip);
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    // Looked up again, since the reset ends the life of the nodes found before it.
    ASSERT_NE(Node("Eye"), nullptr);
    const Matrix3 after = Node("Eye")->GetNodeTransform(3000);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(after.GetRow(i), before.GetRow(i))) << i;
    EXPECT_EQ(PositionKeys("Lamp"), (std::vector<TimeValue>{0, 4800}));
    // The HideKey at frame 15 is tick 2400, the first hidden moment.
    EXPECT_EQ(Node("Lamp")->GetVisibility(2400), 0.0f);
    std::vector<uint8_t> again;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, &error)) << error;
    // Saving the loaded scene must give the same bytes, which also catches losses in data that the
    // checks above don't sample.
    EXPECT_EQ(again, bytes);
}

}  // namespace
