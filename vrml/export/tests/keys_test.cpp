// The animation keys the exporter writes in the DUDU dialect, read back through our reader's
// key node classes, and through the importer into host tracks again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "animate.h"
#include "coinread.h"
#include "commandtable.h"
#include "control.h"
#include "exportfixture.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "readback.h"
#include "resource.h"
#include "shellsession.h"

namespace {

constexpr int kFrame = 160;  // ticks per frame at the host's 30 frames per second

void Dudu(HWND d) {
    ExportTest::SetCheck(d, IDC_SHOW_PROGRESS, false);
    ExportTest::SelectItem(d, IDC_LANGUAGE, "DUDU");
}

const ReadBackNode* Find(const ReadBackNode& node, const std::string& name) {
    if (node.name == name) return &node;
    for (const ReadBackNode& child : node.children)
        if (const ReadBackNode* found = Find(child, name)) return found;
    return nullptr;
}

bool IsKeyNode(const std::string& type) {
    for (const char* t : {"AnimationStyle", "PositionKey", "RotationKey", "ScaleKey", "ColorKey", "HideKey"})
        if (type == t) return true;
    return false;
}

// The key nodes inside the named separator, "Type value" each.
std::vector<std::string> KeysOf(const ReadBack& back, const std::string& name) {
    std::vector<std::string> keys;
    const ReadBackNode* node = Find(back.root, name);
    if (!node) return {"no node " + name};
    for (const ReadBackNode& child : node->children)
        if (IsKeyNode(child.type)) keys.push_back(child.type + (child.value.empty() ? "" : " " + child.value));
    return keys;
}

// Only the key types and their frames.
std::vector<std::string> Frames(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (const std::string& k : keys) {
        std::istringstream in(k);
        std::string type, word, frame;
        in >> type >> word >> frame;
        out.push_back(type == "AnimationStyle" ? type : type + " " + frame);
    }
    return out;
}

const ReadBackNode* FramesNode(const ReadBack& back) {
    for (const ReadBackNode& child : back.root.children)
        if (child.type == "AnimationFrames") return &child;
    return nullptr;
}

class Keys : public ExportTest {
public:
    void SetUp() override {
        ExportTest::SetUp();
        AnimateOff();
        ip->SetAnimRange(Interval(0, 21 * kFrame));
    }
    void TearDown() override {
        AnimateOff();
        ExportTest::TearDown();
    }
    INode* Box() { return Add(Triangle(), "Box"); }
    // A TCB position track of keys at frames 5 and 15 only, the second with a tension.
    void TCBTrack(INode* node) {
        node->GetTransformController().UseTCBControllers();
        auto* keys = static_cast<IKeyControl*>(
            node->GetTransformController().GetPositionController()->GetInterface(I_KEYCONTROL));
        const TCBKey<Point3> first{5 * kFrame, TCBParams(), Point3(1, 2, 3)};
        const TCBKey<Point3> second{15 * kFrame, TCBParams{0.5f}, Point3(4, 5, 6)};
        keys->KeyInterfaceSetKey(&first);
        keys->KeyInterfaceSetKey(&second);
    }
    void PositionKey(INode* node, int frame, const Point3& p) {
        AnimateOn();
        node->GetTransformController().GetPositionController()->SetControllerValue(frame * kFrame, &p, 1, 1);
        AnimateOff();
    }
};

struct KeyRow {
    const char* what;
    std::function<void(Keys&, INode*)> animate;
    std::vector<std::string> frames;
};

TEST_F(Keys, WhichKeysAreWritten) {
    const KeyRow rows[] = {
        {"a still node", [](Keys&, INode*) {}, {}},
        {"still from frame 10 to 20",
         [](Keys& k, INode* n) {
             k.PositionKey(n, 9, Point3(0, 0, 0));
             k.PositionKey(n, 10, Point3(1, 0, 0));
             k.PositionKey(n, 20, Point3(1, 0, 0));
             k.PositionKey(n, 21, Point3(2, 0, 0));
         },
         {"AnimationStyle", "PositionKey 0", "PositionKey 9", "PositionKey 10", "PositionKey 20", "PositionKey 21"}},
        {"a TCB track from frame 5",
         [](Keys& k, INode* n) { k.TCBTrack(n); },
         {"AnimationStyle", "PositionKey 0", "PositionKey 4", "PositionKey 5", "AnimationStyle", "PositionKey 15"}},
        {"a TCB scale from frame 5",
         [](Keys&, INode* n) {
             n->GetTransformController().UseTCBControllers();
             auto* keys = static_cast<IKeyControl*>(
                 n->GetTransformController().GetScaleController()->GetInterface(I_KEYCONTROL));
             const TCBKey<ScaleValue> first{5 * kFrame, TCBParams(), ScaleValue(Point3(2, 2, 2))};
             const TCBKey<ScaleValue> same{10 * kFrame, TCBParams(), ScaleValue(Point3(2, 2, 2))};
             const TCBKey<ScaleValue> last{15 * kFrame, TCBParams(), ScaleValue(Point3(3, 3, 3))};
             for (const auto* k : {&first, &same, &last}) keys->KeyInterfaceSetKey(k);
         },
         // A key equal to the one before is left out.
         {"AnimationStyle", "ScaleKey 0", "ScaleKey 4", "ScaleKey 5", "ScaleKey 15"}},
        {"hidden from frame 10 to 19",
         [](Keys&, INode* n) {
             n->SetVisibilityKey(9 * kFrame, 1.0f);
             n->SetVisibilityKey(10 * kFrame, 0.0f);
             n->SetVisibilityKey(19 * kFrame, 0.0f);
             n->SetVisibilityKey(20 * kFrame, 1.0f);
         },
         {"HideKey 10", "HideKey 20"}},
        {"hidden from the start",
         [](Keys&, INode* n) {
             n->SetVisibilityKey(0, 0.0f);
             n->SetVisibilityKey(4 * kFrame, 0.0f);
             n->SetVisibilityKey(5 * kFrame, 1.0f);
         },
         {"HideKey 0", "HideKey 5"}},
        {"a scale that grows, placed apart",
         [](Keys&, INode* n) {
             const Point3 at(1, 2, 3);
             n->GetTransformController().GetPositionController()->SetControllerValue(0, &at, 1, 1);
             AnimateOn();
             const ScaleValue twice(Point3(2, 2, 2));
             n->GetTransformController().GetScaleController()->SetControllerValue(21 * kFrame, &twice, 1, 1);
             AnimateOff();
         },
         // Each frame grows: every sample stays; the still position gets its one start key.
         [] {
             std::vector<std::string> f{"AnimationStyle"};
             for (int i = 0; i <= 21; ++i) f.push_back("ScaleKey " + std::to_string(i));
             f.push_back("PositionKey 0");
             return f;
         }()},
    };
    for (const KeyRow& row : rows) {
        standin::ResetScene(ip);
        ip->SetAnimRange(Interval(0, 21 * kFrame));
        INode* box = Box();
        row.animate(*this, box);
        Export(Dudu);
        const ReadBack back = ReadBackExport(file);
        ASSERT_TRUE(back.errors.empty()) << row.what << ": " << (back.errors.empty() ? "" : back.errors.front());
        EXPECT_EQ(Frames(KeysOf(back, "Box")), row.frames) << row.what << "\n" << back.Summary();
        // The declarations let another VRML 1.0 reader take the key nodes, all but the spline
        // style: Coin knows no names for the bits of a declared SFBitMask.
        const CoinRead coin = ReadWithCoin(file);
        if (ReadFile(file).find("splineUse") == std::string::npos) {
            EXPECT_TRUE(coin.read && coin.errors.empty())
                << row.what << ": " << (coin.errors.empty() ? "" : coin.errors.front());
        } else {
            ASSERT_FALSE(coin.errors.empty()) << row.what;
            EXPECT_NE(coin.errors.front().find("SoSFBitMask field splineUse"), std::string::npos) << row.what;
        }
        const ReadBackNode* frames = FramesNode(back);
        if (row.frames.empty()) {
            EXPECT_EQ(frames, nullptr) << row.what;
        } else {
            ASSERT_NE(frames, nullptr) << row.what;
            EXPECT_EQ(frames->value, "length 22 rate 30") << row.what;
        }
    }
}

// Values: the start keys before a TCB track carry the start position, in the file's axes.
TEST_F(Keys, TCBKeysKeepTheirValuesAndParameters) {
    TCBTrack(Box());
    Export(Dudu);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("splineUse (TENSION)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("splineUse ()\n"), std::string::npos) << text;
    const std::vector<std::string> expected = {
        "AnimationStyle splineUse 0 tcb 0 0 0 0 0 pivot 0 0 0",
        "PositionKey frame 0 1 3 -2",
        "PositionKey frame 4 1 3 -2",
        "PositionKey frame 5 1 3 -2",
    };
    const std::vector<std::string> read = KeysOf(ReadBackExport(file), "Box");
    ASSERT_EQ(read.size(), 6u) << text;
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 4), expected);
    EXPECT_EQ(read[4].rfind("AnimationStyle", 0), 0u);
    EXPECT_NE(read[4].find("tcb 0.5 0 0 0 0"), std::string::npos) << read[4];
    EXPECT_EQ(read[5], "PositionKey frame 15 4 6 -5");
}

// A node turning at constant speed gets one rotation key per frame, each the same turn.
TEST_F(Keys, ConstantTurnsGiveEqualIncrements) {
    ip->SetAnimRange(Interval(0, 100 * kFrame));
    INode* box = Box();
    AnimateOn();
    const Quat half(AngAxis(Point3(0, 0, 1), 3.0f));
    box->GetTransformController().GetRotationController()->SetControllerValue(100 * kFrame, &half, 1, 1);
    AnimateOff();
    Export(Dudu);
    std::vector<std::string> rotations;
    for (const std::string& k : KeysOf(ReadBackExport(file), "Box"))
        if (k.rfind("RotationKey", 0) == 0) rotations.push_back(k.substr(k.find(' ', 18)));
    ASSERT_EQ(rotations.size(), 100u);
    // The track's turn about the host's z, about the file's y.
    for (const std::string& r : rotations) {
        std::istringstream turn(r);
        float axis[3], angle = 0;
        turn >> axis[0] >> axis[1] >> axis[2] >> angle;
        EXPECT_EQ(axis[0], 0.0f) << r;
        EXPECT_EQ(axis[1], 1.0f) << r;
        EXPECT_EQ(axis[2], 0.0f) << r;
        EXPECT_NEAR(angle, 0.03f, 1e-4f) << r;
    }
}

// A light's colour track is sampled into colour keys.
TEST_F(Keys, LightColoursAreSampled) {
    LightObject* light = NewLight(OMNI_LIGHT);
    AnimateOn();
    light->SetRGBColor(21 * kFrame, Color(0, 0, 1));
    AnimateOff();
    INode* lamp = Add(light, "Lamp");
    const Point3 at(0, 0, 5);
    AnimateOn();
    lamp->GetTransformController().GetPositionController()->SetControllerValue(21 * kFrame, &at, 1, 1);
    AnimateOff();
    Export(Dudu);
    const std::string text = ReadFile(file);
    int colours = 0;
    for (size_t at = text.find("ColorKey_brl_ext {"); at != std::string::npos;
         at = text.find("ColorKey_brl_ext {", at + 1))
        ++colours;
    EXPECT_EQ(colours, 22) << text;
}

// The VRML 1.0 dialect writes no key and no AnimationFrames.
TEST_F(Keys, VrmlOneWritesNoKeys) {
    INode* box = Box();
    PositionKey(box, 10, Point3(1, 0, 0));
    box->SetVisibilityKey(5 * kFrame, 0.0f);
    const std::string text = Export([](HWND d) {
        ExportTest::SetCheck(d, IDC_SHOW_PROGRESS, false);
        ExportTest::SelectItem(d, IDC_LANGUAGE, "VRML 1.0");
    });
    for (const char* type : {"Key_brl_ext", "AnimationStyle", "AnimationFrames"})
        EXPECT_EQ(text.find(type), std::string::npos) << type;
}

// An animated export imported again gives the same key times and values: the file's values,
// as the importer reads them in its own axes.
TEST_F(Keys, TheImporterReadsTheKeysBack) {
    ip->SetAnimRange(Interval(0, 20 * kFrame));
    INode* box = Box();
    PositionKey(box, 0, Point3(1, 2, 3));
    PositionKey(box, 10, Point3(1, 2, 3));
    PositionKey(box, 20, Point3(5, 2, 3));
    AnimateOn();
    const Quat turned(AngAxis(Point3(0, 0, 1), -0.5f));
    box->GetTransformController().GetRotationController()->SetControllerValue(20 * kFrame, &turned, 1, 1);
    AnimateOff();
    box->SetVisibilityKey(5 * kFrame, 1.0f);
    box->SetVisibilityKey(6 * kFrame, 0.0f);
    Export(Dudu);

    standin::ResetScene(ip);
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    ASSERT_EQ(RunCommand(session, {"import", file, "quiet"}), "");
    // The separator becomes a group, its face set the node that takes the keys.
    INode* group = ip->GetINodeByName("Box");
    ASSERT_TRUE(group && group->ChildCount() == 1) << out.str();
    INode* back = group->GetChildNode(0);
    Control* position = back->GetTransformController().GetPositionController();
    // Still from 0 to 10: the keys of frames 0 and 10, then one per frame while it moves.
    ASSERT_EQ(position->KeyCount(), 12);
    EXPECT_EQ(position->KeyTime(0), 0);
    EXPECT_EQ(position->KeyTime(1), 10 * kFrame);
    EXPECT_EQ(position->KeyTime(11), 20 * kFrame);
    const auto at = [&](int frame) {
        Point3 p;
        position->GetControllerValue(frame * kFrame, &p);
        return p;
    };
    for (int frame : {0, 10, 15, 20}) {
        const float x = frame <= 10 ? 1.0f : 1.0f + 4.0f * (frame - 10) / 10.0f;
        EXPECT_NEAR(Length(at(frame) - Point3(x, 3, -2)), 0.0f, 1e-3f) << frame;
    }
    // The turn about the host's z is one about the file's y, read as the importer's y.
    Control* rotation = back->GetTransformController().GetRotationController();
    EXPECT_EQ(rotation->KeyTime(rotation->KeyCount() - 1), 20 * kFrame);
    Quat end;
    rotation->GetControllerValue(20 * kFrame, &end);
    EXPECT_NEAR(std::fabs(QuatDotProd(end, Quat(AngAxis(Point3(0, 1, 0), -0.5f)))), 1.0f, 1e-4f);
    // Hidden from frame 6: visible before, hidden at and after.
    EXPECT_GT(back->GetVisibility(5 * kFrame), 0.0f);
    EXPECT_EQ(back->GetVisibility(6 * kFrame), 0.0f);
    EXPECT_EQ(back->GetVisibility(20 * kFrame), 0.0f);
}

// TCB keys exported and imported again come back on a TCB controller, each key with its
// parameters, at the same times and values.
TEST_F(Keys, TheImporterReadsTCBKeysBack) {
    TCBTrack(Box());
    Export(Dudu);
    standin::ResetScene(ip);
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    ASSERT_EQ(RunCommand(session, {"import", file, "quiet"}), "");
    INode* group = ip->GetINodeByName("Box");
    ASSERT_TRUE(group && group->ChildCount() == 1) << out.str();
    Control* position = group->GetChildNode(0)->GetTransformController().GetPositionController();
    EXPECT_EQ(position->ClassID(), TCBPositionClassID);
    auto* keys = static_cast<IKeyControl*>(position->GetInterface(I_KEYCONTROL));
    ASSERT_NE(keys, nullptr);
    struct Row {
        TimeValue time;
        Point3 value;
        float tension;
    };
    const Row rows[] = {{0, Point3(1, 3, -2), 0},
                        {4 * kFrame, Point3(1, 3, -2), 0},
                        {5 * kFrame, Point3(1, 3, -2), 0},
                        {15 * kFrame, Point3(4, 6, -5), 0.5f}};
    ASSERT_EQ(keys->KeyInterfaceCount(), 4);
    for (int i = 0; i < 4; ++i) {
        TCBKey<Point3> key;
        ASSERT_TRUE(keys->KeyInterfaceGetKey(i, &key));
        EXPECT_EQ(key.time, rows[i].time) << i;
        EXPECT_NEAR(Length(key.value - rows[i].value), 0.0f, 1e-4f) << i;
        EXPECT_EQ(key.tcb, TCBParams{rows[i].tension}) << i;
    }
}

}  // namespace
