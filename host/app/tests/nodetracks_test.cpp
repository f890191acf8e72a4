// The node's separate position, rotation and scale tracks, its visibility track and object
// offset: values set through the controllers, keys, and the scene file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "animate.h"
#include "cameraobject.h"
#include "chunkstream.h"
#include "control.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "scenefile.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

constexpr float kPi = 3.14159265f;

// Compares by the length of the difference, so the tolerance bounds the distance between the two
// points and not each coordinate on its own. A distance equal to the tolerance still passes.
bool Near(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
    return Length(a - b) <= tolerance;
}

// Gives a test a fresh scene holding one box node named "Box", with animation off. The node field
// keeps pointing at the node made in SetUp: a test that reloads the scene must work on the pointer
// Reload returns, and not on node or Transform().
class NodeTracks : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        // Values set while animation is off are plain values, and those set while it is on become
        // keys. The mode is switched by free functions and not held by the fixture, so both SetUp
        // and TearDown turn it off to keep one test's mode from reaching the next.
        AnimateOff();
        ip = GetCOREInterface();
        node = ip->CreateObjectNode(new TestBox());
        node->SetNodeName("Box");
    }
    void TearDown() override {
        AnimateOff();
        standin::ResetScene(ip);
    }
    std::vector<uint8_t> Save() {
        std::vector<uint8_t> bytes;
        std::string error;
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one. After a failed save the test goes on with whatever bytes
        // were written.
        EXPECT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        return bytes;
    }
    // Empties the scene before loading, so what is found afterwards can only come from the bytes.
    // The result is the node called "Box", the name SetUp gave, and callers check it for null
    // before use.
    INode* Reload(const std::vector<uint8_t>& bytes) {
        standin::ResetScene(ip);
        std::string error;
        EXPECT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
        return ip->GetINodeByName("Box");
    }
    PRSController& Transform() { return node->GetTransformController(); }
    IObjParam* ip = nullptr;
    INode* node = nullptr;
};

// Absolute values and increments through SetControllerValue, as the node's matrix shows them.
TEST_F(NodeTracks, ControllerValuesPlaceTheNode) {
    Point3 at(1, 2, 3);
    // The last argument chooses between an absolute value (1) and an increment on the present one
    // (0). Here (1, 2, 3) is set and (1, 0, -1) added, which leaves the node at (2, 2, 2).
    Transform().GetPositionController()->SetControllerValue(0, &at, 1, 1);
    Point3 step(1, 0, -1);
    Transform().GetPositionController()->SetControllerValue(0, &step, 1, 0);
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetTrans(), Point3(2, 2, 2)));

    // The track's convention turns clockwise: -90 degrees about z takes x to y in the matrix.
    const Quat quarter(AngAxis(Point3(0, 0, 1), -kPi / 2));
    Transform().GetRotationController()->SetControllerValue(0, &quarter, 1, 1);
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetRow(0), Point3(0, 1, 0)));
    Quat read;
    Transform().GetRotationController()->GetControllerValue(0, &read);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped: 1 or -1 both mean that the value read is the one set.
    EXPECT_NEAR(std::fabs(QuatDotProd(read, quarter)), 1.0f, 1e-5f);
    // An absolute rotation is passed as a Quat, but an increment as an AngAxis. Two turns of -90
    // degrees about z add up to a half turn, so the x row goes from (0, 1, 0) to (-1, 0, 0).
    const AngAxis more(Point3(0, 0, 1), -kPi / 2);
    Transform().GetRotationController()->SetControllerValue(0, &more, 1, 0);
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetRow(0), Point3(-1, 0, 0)));

    const ScaleValue twice(Point3(2, 3, 4));
    Transform().GetScaleController()->SetControllerValue(0, &twice, 1, 1);
    // A scale increment multiplies where a position increment adds: x becomes 2 * 0.5 = 1 and z
    // stays 4 * 1 = 4. The rotation has already turned the rows, so their lengths are measured and
    // not their coordinates.
    const ScaleValue half(Point3(0.5f, 1, 1));
    Transform().GetScaleController()->SetControllerValue(0, &half, 1, 0);
    EXPECT_NEAR(Length(node->GetNodeTransform(0).GetRow(0)), 1.0f, 1e-5f);
    EXPECT_NEAR(Length(node->GetNodeTransform(0).GetRow(2)), 4.0f, 1e-5f);
    // The position set at the start must survive the later rotation and scale, which belong to
    // other tracks.
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetTrans(), Point3(2, 2, 2)));
}

// Each track keeps its own key times; the node is animated when any track has keys.
TEST_F(NodeTracks, TracksKeepTheirOwnKeyTimes) {
    AnimateOn();
    for (TimeValue t : {0, 4800, 9600}) {
        const Point3 p(t / 4800.0f, 0, 0);
        Transform().GetPositionController()->SetControllerValue(t, &p, 1, 1);
    }
    const Quat turned(AngAxis(Point3(0, 0, 1), -kPi / 2));
    // Only time 2400 is keyed, yet two keys are expected below: the first key set away from time 0
    // also puts a key at 0 that holds the value from before. The position track was keyed at 0
    // itself, so it has just its three.
    Transform().GetRotationController()->SetControllerValue(2400, &turned, 1, 1);
    AnimateOff();
    EXPECT_EQ(Transform().GetPositionController()->KeyCount(), 3);
    EXPECT_EQ(Transform().GetRotationController()->KeyCount(), 2);
    EXPECT_EQ(Transform().GetScaleController()->KeyCount(), 0);
    // The transform counts distinct key times over its tracks: 0, 4800 and 9600 from position and
    // 0 and 2400 from rotation make four, since time 0 is shared.
    EXPECT_EQ(Transform().KeyCount(), 4);
    EXPECT_EQ(node->IsAnimated(), 1);
    struct Case {
        TimeValue t;
        Point3 position;
        Point3 xAxis;
    };
    // The sine and cosine of 45 degrees. Time 1200 is halfway between the rotation keys at 0 and
    // 2400, so the -90 degree turn is half done, while the position is 1200 / 4800 = 0.25 of the
    // way to its second key.
    const float r = std::sqrt(0.5f);
    // The later times check that a track holds its last key's value: the rotation stays at its
    // 2400 key from then on, and at 12000 the position is still the (2, 0, 0) of time 9600.
    for (const Case& c :
         {Case{0, Point3(0, 0, 0), Point3(1, 0, 0)}, Case{1200, Point3(0.25f, 0, 0), Point3(r, r, 0)},
          Case{4800, Point3(1, 0, 0), Point3(0, 1, 0)}, Case{12000, Point3(2, 0, 0), Point3(0, 1, 0)}}) {
        const Matrix3 tm = node->GetNodeTransform(c.t);
        EXPECT_TRUE(Near(tm.GetTrans(), c.position)) << c.t;
        EXPECT_TRUE(Near(tm.GetRow(0), c.xAxis)) << c.t;
    }
}

// The axis and angle must satisfy first * turn = second, up to the sign of the quaternion, with
// the angle between 0 and pi. The order of the product matters, because the axes of the second
// pair differ and their rotations do not commute.
TEST_F(NodeTracks, QangAxisTurnsTheFirstIntoTheSecond) {
    // The third pair needs the short way round: going from 3 to -3 radians about one axis is a
    // turn of -6, which equals a turn of 2 * pi - 6, about 0.283, the other way.
    const Quat cases[][2] = {
        {Quat(), Quat(AngAxis(Point3(0, 0, 1), 1.0f))},
        {Quat(AngAxis(Point3(1, 0, 0), 0.5f)), Quat(AngAxis(Point3(0, 1, 0), 2.0f))},
        {Quat(AngAxis(Point3(1, 1, 0), 3.0f)), Quat(AngAxis(Point3(1, 1, 0), -3.0f))},
    };
    for (const auto& c : cases) {
        float angle = 0;
        Point3 axis;
        QangAxis(c[0], c[1], angle, axis);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, kPi + 1e-5f);
        const Quat back = c[0] * Quat(AngAxis(axis, angle));
        EXPECT_NEAR(std::fabs(QuatDotProd(back, c[1])), 1.0f, 1e-5f);
    }
    // The angle starts at 1 so that the 0 expected below must have been written by the call. A
    // quaternion of zeros is no rotation, and the answer for it is no turn.
    float angle = 1;
    Point3 axis;
    QangAxis(Quat(0, 0, 0, 0), Quat(), angle, axis);
    EXPECT_EQ(angle, 0.0f);
}

TEST_F(NodeTracks, VisibilityKeysInterpolate) {
    // Without keys a node is fully visible at any time asked for.
    EXPECT_EQ(node->GetVisibility(100), 1.0f);
    node->SetVisibilityKey(0, 1.0f);
    // The second key of 1.0 holds the node visible up to one tick before the drop. With keys at 0
    // and 1600 alone the value would already be falling at time 1000. The keys are made although
    // animation is off, so SetVisibilityKey does not depend on that mode.
    node->SetVisibilityKey(1599, 1.0f);
    node->SetVisibilityKey(1600, 0.0f);
    EXPECT_EQ(node->GetVisController()->KeyCount(), 3);
    EXPECT_EQ(node->GetVisibility(1000), 1.0f);
    EXPECT_EQ(node->GetVisibility(5000), 0.0f);
}

TEST_F(NodeTracks, ObjectOffsetMovesTheObjectNotTheNode) {
    // RotateZMatrix with +90 degrees takes x to y here, while the rotation track needs -90 degrees
    // for the same matrix.
    node->SetNodeTransform(0, RotateZMatrix(kPi / 2) * TransMatrix(Point3(10, 0, 0)));
    node->SetObjOffsetPos(Point3(1, 0, 0));
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetTrans(), Point3(10, 0, 0)));
    // The offset is applied before the node's own transform: (1, 0, 0) is turned to (0, 1, 0) and
    // then moved by (10, 0, 0), which gives (10, 1, 0). Added after the rotation it would give
    // (11, 0, 0).
    EXPECT_TRUE(Near(node->GetObjectTransform(0).GetTrans(), Point3(10, 1, 0)));
}

// Separate tracks, visibility keys and the object offset come back from the scene file, and the
// loaded scene saves to the same bytes.
TEST_F(NodeTracks, SceneFileKeepsEveryTrack) {
    AnimateOn();
    const Point3 p(1, 2, 3);
    Transform().GetPositionController()->SetControllerValue(960, &p, 1, 1);
    const ScaleValue s(Point3(2, 2, 2));
    Transform().GetScaleController()->SetControllerValue(480, &s, 1, 1);
    AnimateOff();
    node->SetVisibilityKey(0, 1.0f);
    node->SetVisibilityKey(100, 0.0f);
    node->SetObjOffsetPos(Point3(0, 0, -1));
    const std::vector<uint8_t> bytes = Save();
    INode* back = Reload(bytes);
    ASSERT_NE(back, nullptr);
    // One value was keyed on each of these two tracks, and the key at time 0 that came with it
    // makes two. The rotation track was left alone and must come back without keys.
    EXPECT_EQ(back->GetTransformController().GetPositionController()->KeyCount(), 2);
    EXPECT_EQ(back->GetTransformController().GetScaleController()->KeyCount(), 2);
    EXPECT_EQ(back->GetTransformController().GetRotationController()->KeyCount(), 0);
    // Time 480 is halfway between the position keys at 0 and 960, hence half of (1, 2, 3). The
    // scale's last key is at 480, so at 960 its value of 2 is simply held.
    EXPECT_TRUE(Near(back->GetNodeTransform(480).GetTrans(), Point3(0.5f, 1, 1.5f)));
    EXPECT_NEAR(Length(back->GetNodeTransform(960).GetRow(1)), 2.0f, 1e-5f);
    EXPECT_EQ(back->GetVisibility(200), 0.0f);
    EXPECT_TRUE(Near(back->GetObjOffsetPos(), Point3(0, 0, -1)));
    // Comparing whole files also covers what the checks above do not name, and it requires that
    // saving the same content gives the same bytes in the same order.
    EXPECT_EQ(Save(), bytes);
}

// A light's colour keys, a directional light's beam and a camera's clip slots come back from the
// scene file.
TEST_F(NodeTracks, LightsAndCamerasKeepTheirTracksAndSlots) {
    LightObject* light = NewLight(DIR_LIGHT);
    // White is set with animation off, so it is a plain value. Keying blue at 4800 then turns it
    // into the key at time 0, which gives two keys and (0.5, 0.5, 1) halfway at 2400.
    light->SetRGBColor(0, Color(1, 1, 1));
    AnimateOn();
    light->SetRGBColor(4800, Color(0, 0, 1));
    AnimateOff();
    light->SetLightInnerSize(0, 7);
    light->SetLightOuterSize(0, 9);
    light->SetLightUnbounded(1);
    ip->CreateObjectNode(light)->SetNodeName("Sun");
    auto* camera = new CameraObject();
    camera->SetClipDist(0, CAM_HITHER_CLIP, 0.5f);
    camera->SetClipDist(0, CAM_YON_CLIP, 80.0f);
    camera->SetManualClip(1);
    ip->CreateObjectNode(camera)->SetNodeName("Eye");
    EXPECT_EQ(light->GetColorController()->KeyCount(), 2);
    EXPECT_EQ(light->GetRGBColor(2400), Color(0.5f, 0.5f, 1));
    const std::vector<uint8_t> bytes = Save();
    // The node Reload returns is not needed here. The light and the camera are looked up again by
    // name, because the pointers made above belong to the scene from before the reset.
    Reload(bytes);
    auto* sun = dynamic_cast<LightObject*>(ip->GetINodeByName("Sun")->GetNodeObject());
    auto* eye = dynamic_cast<CameraObject*>(ip->GetINodeByName("Eye")->GetNodeObject());
    ASSERT_TRUE(sun && eye);
    EXPECT_EQ(sun->GetRGBColor(2400), Color(0.5f, 0.5f, 1));
    EXPECT_EQ(sun->GetLightInnerSize(0), 7.0f);
    EXPECT_EQ(sun->GetLightOuterSize(0), 9.0f);
    EXPECT_EQ(sun->GetLightUnbounded(), 1);
    EXPECT_EQ(eye->GetClipDist(0, CAM_HITHER_CLIP), 0.5f);
    EXPECT_EQ(eye->GetClipDist(0, CAM_YON_CLIP), 80.0f);
    EXPECT_EQ(Save(), bytes);
}

// A scene saved when the transform was one combined track still loads, keys and all.
TEST_F(NodeTracks, ACombinedTransformTrackLoads) {
    std::ifstream in(TEST_DATA_DIR "/combined-transform-keys.scene", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. A file that cannot be opened yields an empty vector, which the next
    // check reports before any loading is tried.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    standin::ResetScene(ip);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* box = ip->GetINodeByName("TestBox01");
    ASSERT_NE(box, nullptr);
    // Loading splits the combined track in three, and each part takes over its key times, so
    // position, rotation and scale all have a second key at 480. At 240 the position is midway
    // between (1, 2, 3) and (5, 5, 5), which is (3, 3.5, 4).
    for (Control* c :
         {box->GetTransformController().GetPositionController(), box->GetTransformController().GetRotationController(),
          box->GetTransformController().GetScaleController()}) {
        ASSERT_EQ(c->KeyCount(), 2);
        EXPECT_EQ(c->KeyTime(1), 480);
    }
    EXPECT_TRUE(Near(box->GetNodeTransform(0).GetTrans(), Point3(1, 2, 3)));
    EXPECT_TRUE(Near(box->GetNodeTransform(240).GetTrans(), Point3(3, 3.5f, 4)));
    EXPECT_TRUE(Near(box->GetNodeTransform(480).GetTrans(), Point3(5, 5, 5)));
}

// Only a TCB controller offers the key interface; made one, a track keeps its keys and takes the
// spline parameters of each key through the interface.
TEST_F(NodeTracks, TCBControllersOfferTheirKeysWithTheirParameters) {
    for (Control* c :
         {Transform().GetPositionController(), Transform().GetRotationController(), Transform().GetScaleController()})
        EXPECT_EQ(c->GetInterface(I_KEYCONTROL), nullptr);
    AnimateOn();
    const Point3 p(4, 5, 6);
    Transform().GetPositionController()->SetControllerValue(960, &p, 1, 1);
    AnimateOff();
    Transform().UseTCBControllers();
    EXPECT_EQ(Transform().GetPositionController()->ClassID(), TCBPositionClassID);
    EXPECT_EQ(Transform().GetRotationController()->ClassID(), TCBRotationClassID);
    EXPECT_EQ(Transform().GetScaleController()->ClassID(), TCBScaleClassID);
    EXPECT_EQ(Transform().GetPositionController()->GetInterface(0x1061), nullptr);
    // The interface is fetched after the change to TCB, since before it the same call gave null.
    // Index 0 is the key at time 0 that came with the first key, so index 1 is the one set at 960.
    auto* keys = static_cast<IKeyControl*>(Transform().GetPositionController()->GetInterface(I_KEYCONTROL));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->KeyInterfaceCount(), 2);
    TCBKey<Point3> key;
    ASSERT_TRUE(keys->KeyInterfaceGetKey(1, &key));
    EXPECT_EQ(key.time, 960);
    EXPECT_EQ(key.value, p);
    EXPECT_EQ(key.tcb, TCBParams());
    // With two keys, index 2 is one past the end and the read is refused. The lines below still
    // use the key as it was read at index 1, time 960 included.
    EXPECT_FALSE(keys->KeyInterfaceGetKey(2, &key));

    key.tcb = TCBParams{0.5f, -0.25f, 0.125f, 0.75f, 0.5f};
    key.value = Point3(7, 8, 9);
    // No index is passed: the key's time says where it goes. A key already stands at 960, so it is
    // replaced, and index 1 reads back the new value and parameters.
    keys->KeyInterfaceSetKey(&key);
    TCBKey<Point3> back;
    ASSERT_TRUE(keys->KeyInterfaceGetKey(1, &back));
    EXPECT_EQ(back.tcb, key.tcb);
    EXPECT_TRUE(Near(node->GetNodeTransform(960).GetTrans(), Point3(7, 8, 9)));

    // A rotation key is in the track's convention, as the controller's value.
    auto* turns = static_cast<IKeyControl*>(Transform().GetRotationController()->GetInterface(I_KEYCONTROL));
    const TCBKey<Quat> quarter{480, TCBParams(), Quat(AngAxis(Point3(0, 0, 1), -kPi / 2))};
    // The rotation track has no keys yet, so this call adds one at 480 where the call on the
    // position track replaced one.
    turns->KeyInterfaceSetKey(&quarter);
    EXPECT_TRUE(Near(node->GetNodeTransform(480).GetRow(0), Point3(0, 1, 0)));
}

// Between keys a TCB track follows its tangents: with tension 0 a Catmull-Rom curve that
// overshoots the corner, with tension 1 the keys' straight blend; a linear track the chord.
TEST_F(NodeTracks, TCBTracksCurveThroughTheirKeys) {
    struct Row {
        bool tcb;
        float tension;
        Point3 halfway;
    };
    const Row rows[] = {
        {false, 0.0f, Point3(5, 0, 0)},
        {true, 0.0f, Point3(5.625f, -0.625f, 0)},
        {true, 1.0f, Point3(5, 0, 0)},
    };
    // Tension 1 makes the tangents zero, so the curve gives the plain midpoint, as the linear
    // track does. The two agree at this time of 50, but away from the middle the TCB track eases
    // in and out of its keys.
    for (const Row& row : rows) {
        PositionTrack track(row.tcb ? TCBPositionClassID : PositionTrackClassID);
        const Point3 at[3] = {Point3(0, 0, 0), Point3(10, 0, 0), Point3(10, 10, 0)};
        for (int i = 0; i < 3; ++i) track.SetKey(100 * i, at[i]);
        if (row.tcb) {
            auto* keys = static_cast<IKeyControl*>(track.GetInterface(I_KEYCONTROL));
            for (int i = 0; i < 3; ++i) {
                TCBKey<Point3> k;
                // The key is read first and written back with only its tension changed, so its
                // time and value stay as SetKey left them.
                keys->KeyInterfaceGetKey(i, &k);
                k.tcb.tension = row.tension;
                keys->KeyInterfaceSetKey(&k);
            }
        }
        EXPECT_TRUE(Near(track.Value(50), row.halfway)) << row.tcb << " " << row.tension;
        // Whatever the kind of track or its tension, a key's own time must give its value exactly.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(track.Value(100 * i), at[i]);
    }
}

// TCB tracks of a node, a light and a camera come back from the scene file with their
// parameters, and the loaded scene saves to the same bytes.
TEST_F(NodeTracks, SceneFileKeepsTCBControllers) {
    AnimateOn();
    const Point3 p(1, 2, 3);
    Transform().GetPositionController()->SetControllerValue(960, &p, 1, 1);
    AnimateOff();
    Transform().UseTCBControllers();
    auto* keys = static_cast<IKeyControl*>(Transform().GetPositionController()->GetInterface(I_KEYCONTROL));
    TCBKey<Point3> key;
    keys->KeyInterfaceGetKey(1, &key);
    // The parameters are compared for exact equality after the load, and 0.1 and 0.2 have no exact
    // binary form, so the file has to hold the floats without rounding them through text or a
    // shorter type.
    key.tcb = TCBParams{0.25f, 0.5f, -0.5f, 0.1f, 0.2f};
    keys->KeyInterfaceSetKey(&key);

    LightObject* light = NewLight(OMNI_LIGHT);
    const Color red(1, 0, 0);
    light->GetColorController()->SetControllerValue(0, &red, 1, 1);
    AnimateOn();
    const Color blue(0, 0, 1);
    light->GetColorController()->SetControllerValue(4800, &blue, 1, 1);
    AnimateOff();
    // Here one track is changed through its class id, where UseTCBControllers changes the node's
    // three together. The keys already set stay, as the blue read at 4800 after the load shows.
    static_cast<ColorTrack*>(light->GetColorController())->SetClassID(TCBPoint3ClassID);
    ip->CreateObjectNode(light)->SetNodeName("Lamp");

    const std::vector<uint8_t> bytes = Save();
    INode* back = Reload(bytes);
    ASSERT_NE(back, nullptr);
    Control* position = back->GetTransformController().GetPositionController();
    EXPECT_EQ(position->ClassID(), TCBPositionClassID);
    // The scale track has no keys, so this shows that the kind of controller is saved even for a
    // track with nothing on it.
    EXPECT_EQ(back->GetTransformController().GetScaleController()->ClassID(), TCBScaleClassID);
    auto* loaded = static_cast<IKeyControl*>(position->GetInterface(I_KEYCONTROL));
    ASSERT_NE(loaded, nullptr);
    TCBKey<Point3> again;
    ASSERT_TRUE(loaded->KeyInterfaceGetKey(1, &again));
    EXPECT_EQ(again.tcb, key.tcb);
    EXPECT_EQ(again.value, p);
    auto* lamp = dynamic_cast<LightObject*>(ip->GetINodeByName("Lamp")->GetNodeObject());
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetColorController()->ClassID(), TCBPoint3ClassID);
    EXPECT_EQ(lamp->GetRGBColor(4800), blue);
    EXPECT_EQ(Save(), bytes);
}

// A node's chunks as its Save writes them, rewritten with the TCB chunk of its position track
// changed: a set of parameters too few, or a parameter that is not a number, fails the load.
TEST_F(NodeTracks, DamagedTCBChunksFailTheLoad) {
    AnimateOn();
    const Point3 p(1, 2, 3);
    Transform().GetPositionController()->SetControllerValue(960, &p, 1, 1);
    AnimateOff();
    Transform().UseTCBControllers();
    ChunkWriter saved;
    // The outer chunk gives the node's chunks one parent, which the readers below enter with their
    // first OpenChunk.
    saved.BeginChunk(1);
    ASSERT_EQ(node->Save(&saved), IO_OK);
    saved.EndChunk();
    // Copies the node's chunks one by one into a new outer chunk and hands the data of chunk
    // 0x000B to the change on the way. The writer frames the chunks anew, so their lengths fit the
    // altered data and a failed load is due to the contents alone.
    const auto rewrite = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        ChunkReader reader(saved.Bytes(), 0);
        reader.OpenChunk();
        ChunkWriter out;
        out.BeginChunk(1);
        while (reader.OpenChunk() == IO_OK) {
            std::vector<uint8_t> data(reader.CurChunkLength());
            uint32_t n = 0;
            reader.Read(data.data(), static_cast<uint32_t>(data.size()), &n);
            if (reader.CurChunkID() == 0x000B) change(data);
            out.BeginChunk(reader.CurChunkID());
            out.Write(data.data(), static_cast<uint32_t>(data.size()), &n);
            out.EndChunk();
            reader.CloseChunk();
        }
        out.EndChunk();
        return out.Bytes();
    };
    const auto load = [&](const std::vector<uint8_t>& bytes) {
        ChunkReader reader(bytes, 0);
        reader.OpenChunk();
        // The node is loaded on its own, outside the scene, so a failed load leaves the fixture's
        // node as it was.
        INode fresh;
        return fresh.Load(&reader);
    };
    // The unchanged copy must load, which shows that the errors below come from the changes and
    // not from the rewriting.
    EXPECT_EQ(load(rewrite([](std::vector<uint8_t>&) {})), IO_OK);
    // One set of parameters is five floats of 4 bytes, so cutting 20 bytes leaves a whole set too
    // few for the two keys. Cutting 3 bytes instead ends the data in the middle of a float.
    EXPECT_EQ(load(rewrite([](std::vector<uint8_t>& d) { d.resize(d.size() - 20); })), IO_ERROR);
    EXPECT_EQ(load(rewrite([](std::vector<uint8_t>& d) { d.resize(d.size() - 3); })), IO_ERROR);
    EXPECT_EQ(load(rewrite([](std::vector<uint8_t>& d) {
                  const float nan = std::nanf("");
                  // The chunk keeps its length here, so only a check of the values themselves can
                  // refuse it.
                  std::memcpy(d.data() + 4, &nan, 4);
              })),
              IO_ERROR);
}

// The chunks of a light's colour keys and a camera's field-of-view keys keep the layout that
// scenes saved before TCB tracks hold: per key its time and its value, nothing else; such bytes
// load as linear tracks.
TEST_F(NodeTracks, LightAndCameraKeyChunksKeepTheirLayout) {
    // Writes each word with its lowest byte first, whatever the machine's own order: 480, which is
    // 0x1E0, becomes E0 01 00 00.
    const auto bytesOf = [](const std::vector<uint32_t>& words) {
        std::vector<uint8_t> out;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
        return out;
    };
    const auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    LightObject* light = NewLight(OMNI_LIGHT);
    AnimateOn();
    light->SetRGBColor(480, Color(0.5f, 0.25f, 1));
    AnimateOff();
    auto* camera = new CameraObject();
    AnimateOn();
    camera->SetFOV(960, 0.5f);
    AnimateOff();
    // The key at time 0 holds the colour a new light starts with, white, and the one for the
    // camera its starting field of view, so a change to either default changes these bytes. Two
    // keys of a time and three floats make 32 bytes, and two of a time and one float make 16.
    const std::vector<uint8_t> colourKeys =
        bytesOf({0, bits(1), bits(1), bits(1), 480, bits(0.5f), bits(0.25f), bits(1)});
    const std::vector<uint8_t> fovKeys = bytesOf({0, bits(0.7853982f), 960, bits(0.5f)});
    const std::pair<ReferenceTarget*, std::pair<uint16_t, std::vector<uint8_t>>> cases[] = {
        {light, {0x0120, colourKeys}}, {camera, {0x0110, fovKeys}}};
    for (const auto& [object, expected] : cases) {
        ChunkWriter writer;
        writer.BeginChunk(1);
        ASSERT_EQ(object->Save(&writer), IO_OK);
        writer.EndChunk();
        ChunkReader reader(writer.Bytes(), 0);
        ASSERT_EQ(reader.OpenChunk(), IO_OK);
        // Stays empty if the object writes no chunk with the expected id, and then the comparison
        // below fails.
        std::vector<uint8_t> found;
        while (reader.OpenChunk() == IO_OK) {
            if (reader.CurChunkID() == expected.first) {
                found.resize(reader.CurChunkLength());
                uint32_t n = 0;
                reader.Read(found.data(), static_cast<uint32_t>(found.size()), &n);
            }
            reader.CloseChunk();
        }
        EXPECT_EQ(found, expected.second) << std::hex << expected.first;

        // The old bytes load: the keys come back on a linear track.
        ChunkReader again(writer.Bytes(), 0);
        ASSERT_EQ(again.OpenChunk(), IO_OK);
        ReferenceTarget* fresh = object == light ? static_cast<ReferenceTarget*>(NewLight(OMNI_LIGHT))
                                                 : static_cast<ReferenceTarget*>(new CameraObject());
        EXPECT_EQ(fresh->Load(&again), IO_OK);
        if (auto* l = dynamic_cast<LightObject*>(fresh)) {
            EXPECT_EQ(l->GetColorController()->ClassID(), ColorTrackClassID);
            // Time 240 is halfway between white at 0 and (0.5, 0.25, 1) at 480, which a linear
            // track blends to (0.75, 0.625, 1).
            EXPECT_EQ(l->GetRGBColor(240), Color(0.75f, 0.625f, 1));
        } else if (auto* c = dynamic_cast<CameraObject*>(fresh)) {
            EXPECT_EQ(c->GetFOVController()->KeyCount(), 2);
            EXPECT_EQ(c->GetFOV(960), 0.5f);
        }
        // These objects were not put on a node, so resetting the scene does not free them and the
        // test deletes them itself.
        fresh->DeleteThis();
    }
    light->DeleteThis();
    camera->DeleteThis();
}

}  // namespace
