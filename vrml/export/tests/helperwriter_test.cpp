// What the trigger, level-of-detail and inline helpers write: read back by our reader and, where
// the nodes are VRML 1.0's own, by Coin3D.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classids.h"
#include "coinread.h"
#include "exportfixture.h"
#include "inlineobject.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "lodobject.h"
#include "readback.h"
#include "resource.h"
#include "simpleobject.h"
#include "triggerobject.h"
#include "vrmlcheck.h"

namespace {

// Builds small scenes, exports them with a callback that sets the export dialog's language, and
// compares the text with exact fragments. The file on disk then goes through our reader, Coin or
// both, so text that matches but doesn't parse still fails. The readers take the fixture's `file`,
// so they belong after the Export they judge. Triggers also depend on class-wide defaults, which
// are reset around each test and between the rows of the trigger table.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Indentation is off because the expected fragments span lines that start at column 0, such as
// "{\nTranslation {"; with indentation on they would not match.
void Dialect(HWND d, const char* language) {
    ExportTest::SetCheck(d, IDC_SHOW_PROGRESS, false);
    ExportTest::SetCheck(d, IDC_INDENT, false);
    ExportTest::SelectItem(d, IDC_LANGUAGE, language);
}

void Dudu(HWND d) {
    Dialect(d, "DUDU");
}

// A named function rather than a lambda, since the trigger table stores its address and compares
// it to decide whether CheckVrml applies.
void VrmlOne(HWND d) {
    Dialect(d, "VRML 1.0");
}

// A triangle that grows with time; from tick `split` on it has a second face.
class GrowingShape : public GeomObject {
public:
    explicit GrowingShape(TimeValue split = TimePosInfinity) : split(split) {}
    Class_ID ClassID() override { return Class_ID(0x7E57AA02, 1); }
    const TCHAR* GetObjectName() override { return "Growing"; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    // Valid for the asked tick alone, which is what marks the shape as animated; a longer interval
    // would let one mesh stand for several ticks.
    Interval ObjectValidity(TimeValue t) override { return Interval(t, t); }
    int CanConvertToType(Class_ID id) override { return id == triObjectClassID; }
    // Makes a new mesh at each call and keeps no pointer to it, so changing one result never
    // alters another.
    Object* ConvertToType(TimeValue t, Class_ID) override {
        TriObject* tri = CreateNewTriObject();
        // The side is 1 at tick 0, 6 at 24,000 and 11 at 48,000, so no two forms have the same
        // points.
        const float s = 1.0f + t / 4800.0f;
        Mesh& m = tri->mesh;
        // The fourth vertex is there even while no face uses it, so the vertex count stays the
        // same and the split changes only the faces.
        m.setNumVerts(4);
        m.setVert(0, 0, 0, 0);
        m.setVert(1, s, 0, 0);
        m.setVert(2, 0, s, 0);
        m.setVert(3, s, s, 0);
        m.setNumFaces(t >= split ? 2 : 1);
        m.faces[0].setVerts(0, 1, 2);
        if (t >= split) m.faces[1].setVerts(1, 3, 2);
        return tri;
    }

private:
    TimeValue split;
};

class HelperWriters : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // Reset here and in TearDown, so that defaults changed by an earlier test can't reach this
        // one, nor this one's a later test.
        TriggerClass()->ResetClassDefaults(TRUE);
    }
    void TearDown() override {
        TriggerClass()->ResetClassDefaults(TRUE);
        ExportTest::TearDown();
    }
    static PluginClassDescriptor* TriggerClass() { return FindModuleClass(HelperSuperClass, TriggerClassID); }
    template <class T>
    T* Create(Class_ID id) {
        PluginClassDescriptor* desc = FindModuleClass(HelperSuperClass, id);
        EXPECT_TRUE(desc);
        // The cast is unchecked: the caller must pair T with the class that `id` names. An unknown
        // id records a failure and gives null.
        return desc ? static_cast<T*>(static_cast<Object*>(desc->CreateInstanceForHost())) : nullptr;
    }
    // `world` is a world matrix even when a parent is given; the exporter derives the local offset
    // from the two.
    INode* Shape(const char* name, INode* parent = nullptr, const Matrix3& world = Matrix3()) {
        return Add(Triangle(), name, parent, world);
    }
};

// The members in the order of their distances, the range without the last one; Coin reads the
// LOD with its children in that order.
TEST_F(HelperWriters, LodMembersFollowTheirDistances) {
    auto* lod = Create<LODObject>(LodClassID);
    Add(lod, "Group");
    // Added in an order that is neither by distance nor by name (which would give L10, L100, L50),
    // so only sorting by distance gives L10, L50, L100.
    const std::pair<const char*, float> members[] = {{"L50", 50}, {"L10", 10}, {"L100", 100}};
    for (const auto& [name, distance] : members) {
        ASSERT_TRUE(lod->AddMember(Shape(name)));
        lod->SetMemberDistance(static_cast<int>(lod->Members().size()) - 1, distance);
    }
    const std::string text = Export(VrmlOne);
    // Three children need two switching distances, so the largest, 100, is dropped.
    EXPECT_TRUE(Contains(text, "range [ 10, 50 ]\n")) << text;
    EXPECT_EQ(CheckVrml(text), "");
    EXPECT_TRUE(ReadBackExport(file).errors.empty());

    const CoinRead coin = ReadWithCoin(file);
    ASSERT_TRUE(coin.read) << (coin.errors.empty() ? "" : coin.errors.front());
    const std::vector<const CoinNode*> lods = coin.OfType("LOD");
    ASSERT_EQ(lods.size(), 1u);
    EXPECT_EQ(lods[0]->fields.at("range"), "[ 10, 50 ]");
    EXPECT_EQ(lods[0]->children, (std::vector<std::string>{"L10", "L50", "L100"}));
}

// The LOD's centre and its members sit in the frame of the helper's parent, where the helper's
// own separator places them; one member alone is written without an LOD.
TEST_F(HelperWriters, LodCentreAndMembersAreRelativeToTheHelpersParent) {
    INode* base = Shape("Base", nullptr, TransMatrix(Point3(10, 0, 0)));
    auto* lod = Create<LODObject>(LodClassID);
    Add(lod, "Group", base, TransMatrix(Point3(12, 0, 0)));
    // Both members are children of the root, yet are written relative to the base: 13 - 10 = 3,
    // not 13 - 12 = 1 from the helper. The centre is the helper's own offset, 12 - 10 = 2.
    lod->AddMember(Shape("Near", nullptr, TransMatrix(Point3(13, 0, 0))));
    lod->AddMember(Shape("Far", nullptr, TransMatrix(Point3(14, 0, 0))));
    lod->SetMemberDistance(1, 30);
    std::string text = Export(VrmlOne);
    EXPECT_TRUE(Contains(text, "center 2 0 0\n")) << text;
    // Inside the base's frame at 10: where the host shows it.
    EXPECT_TRUE(Contains(text, "DEF Near Separator {\nTranslation { translation 3 0 0 }\n")) << text;

    EXPECT_TRUE(ReadWithCoin(file).read);

    // Removes Far, the second member, so that Near is left with nothing to switch to.
    lod->DeleteMember(1);
    text = Export(VrmlOne);
    EXPECT_FALSE(Contains(text, "LOD {")) << text;
    EXPECT_TRUE(Contains(text, "DEF Near Separator")) << text;
}

// The inline's URL goes inside quotes, so that a space or an empty URL keeps the file whole.
TEST_F(HelperWriters, InlineWritesItsUrlAndHalfItsSize) {
    auto* in = Create<InlineObject>(InlineClassID);
    in->SetUrl("my world.wrl");
    in->SetIconSize(10);
    Add(in, "World");
    const std::string text = Export(VrmlOne);
    EXPECT_TRUE(Contains(text, "WWWInline {\nname \"my world.wrl\"\nbboxSize 5 5 5\n}\n")) << text;
    EXPECT_EQ(CheckVrml(text), "");
    const CoinRead coin = ReadWithCoin(file);
    ASSERT_TRUE(coin.read);
    const std::vector<const CoinNode*> inlines = coin.OfType("WWWInline");
    ASSERT_EQ(inlines.size(), 1u);
    EXPECT_EQ(inlines[0]->fields.at("name"), "\"my world.wrl\"");
    EXPECT_EQ(inlines[0]->fields.at("bboxSize"), "5 5 5");
}

void Morphing(HWND d) {
    VrmlOne(d);
    ExportTest::SetCheck(d, IDC_MORPH_FORMS, true);
}

// Three forms a second up to tick 48,000 (frame 300): 31 forms, every tenth frame, the first
// defining the faces the others reuse; a form with other faces is written whole.
TEST_F(HelperWriters, AnimatedGeometryBecomesMorphForms) {
    ip->SetAnimRange(Interval(0, 48000));
    Add(new GrowingShape(), "Grow");
    Add(new GrowingShape(24000), "Split");
    const std::string text = Export(Morphing);
    std::string frames, forms;
    // Builds the expected lists in the writer's layout: frame numbers break the line after every
    // tenth value (90, 190, 290), form names after each one, and the last entry, 300, takes no
    // comma.
    for (int i = 0; i <= 300; i += 10) {
        frames += std::to_string(i) + (i == 300 ? "" : i % 100 == 90 ? ", \n" : ", ");
        forms += "\"Grow_form" + std::to_string(i) + "\"" + (i == 300 ? " ]\n" : ",\n");
    }
    EXPECT_TRUE(Contains(text, "MorphShape_brl_ext {\nfields [ MFLong frame, MFString form ]\nframe [ " + frames +
                                   " ]\nform [ " + forms + "}\n"))
        << text;
    EXPECT_TRUE(Contains(text, "DEF Grow_form0 MorphForm_brl_ext {\nfields [ ]\n"));
    EXPECT_TRUE(Contains(text, "DEF Grow_form300 MorphForm_brl_ext {\n"));
    EXPECT_TRUE(Contains(text, "DEF Grow_FACES IndexedFaceSet"));
    size_t reused = 0;
    for (size_t at = text.find("USE Grow_FACES"); at != std::string::npos; at = text.find("USE Grow_FACES", at + 1))
        ++reused;
    // 31 forms less the one that defines the faces.
    EXPECT_EQ(reused, 30u);
    // Split gains a face at frame 150: the forms from there on are whole meshes.
    size_t splitUses = 0;
    for (size_t at = text.find("USE Split_FACES"); at != std::string::npos; at = text.find("USE Split_FACES", at + 1))
        ++splitUses;
    // Frames 0 to 140 make 15 forms with one face: the first defines the faces and 14 reuse them.
    // The 16 forms from 150 to 300 have two faces and can't.
    EXPECT_EQ(splitUses, 14u);
    EXPECT_TRUE(ReadBackExport(file).errors.empty());
    const CoinRead coin = ReadWithCoin(file);
    EXPECT_TRUE(coin.read) << (coin.errors.empty() ? "" : coin.errors.front());
}

// A trigger under the root writes its own separator, a translation only (its box stays aligned
// with the world), and inside it every trigger node nested and closed at once.
TEST_F(HelperWriters, ATriggerUnderTheRootNestsInItsOwnSeparator) {
    INode* target = Shape("Target", nullptr, TransMatrix(Point3(0, 30, 0)));
    auto* trigger = Create<TriggerObject>(TriggerClassID);
    // The turn is there to be dropped: the expected separator holds a translation and no rotation.
    Matrix3 turned = RotateZMatrix(0.5f);
    turned.SetTrans(Point3(0, 10, 0));
    INode* helper = Add(trigger, "Trigger", nullptr, turned);
    ASSERT_TRUE(helper->SetTarget(target));
    trigger->SetTriggers(1, 1, 1, 1);
    trigger->SetBoxSize(Point3(2, 4, 6));
    trigger->SetTexts("next.wrl", "", "", "");
    const std::string text = Export(Dudu);
    EXPECT_TRUE(Contains(text,
                         "DEF Trigger_TopLevel Separator {\nTranslation { translation 0 0 -10 }\n"
                         "DEF Trigger WWWAnchor {\nname \"next.wrl\"\n"
                         "WWWAnchorProximityPoint_brl_ext {\n"))
        << text;
    EXPECT_TRUE(Contains(text, "distance 25\npoint 0 0 0 \nWWWAnchorProximityBBox_brl_ext {\n")) << text;
    // Host (x, y, z) becomes (x, z, -y) in the file. The box of 2, 4, 6 has the host corners (-1,
    // -2, -3) and (1, 2, 3), hence -1 -3 2 and 1 3 -2; the same rule turns the helper's y of 10
    // into z -10.
    EXPECT_TRUE(Contains(text, "point [ -1 -3 2,  1 3 -2 ]\nWWWAnchorLineOfSight_brl_ext {\n")) << text;
    // The distance is that from trigger to target, 30 - 10. The four braces close the sight, box,
    // proximity and anchor nodes in turn.
    EXPECT_TRUE(Contains(text, "distance 20\nangle 0.5236\n}\n}\n}\n}\n")) << text;
    const CoinRead coin = ReadWithCoin(file);
    EXPECT_TRUE(coin.read && coin.errors.empty()) << (coin.errors.empty() ? "" : coin.errors.front());
    ASSERT_NE(coin.Named("Trigger"), nullptr);
    EXPECT_EQ(coin.Named("Trigger")->children.size(), 1u);  // the proximity node, holding the rest
    const ReadBack ours = ReadBackExport(file);
    // The streamed message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(ours.errors.empty()) << ours.errors.front();
    EXPECT_NE(ours.Summary().find("WWWAnchorLineOfSight"), std::string::npos) << ours.Summary();
}

struct TriggerRow {
    const char* what;
    // Compared with VrmlOne as well as called, so a row must name the function itself.
    void (*dialect)(HWND);
    TriggerAction action;
    // In the argument order of SetTriggers.
    int click, proximity, box, sight;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// A trigger under a node wraps the node's separator; one under the root nests in its own.
TEST_F(HelperWriters, TriggersWriteTheirNodes) {
    // The VRML 1.0 rows expect extension triggers to be left out: animation on click writes
    // nothing, and a jump keeps its anchor but loses the proximity node. In DUDU a trigger under a
    // node uses the proximity node for objects, without a point, and writes no box node even when
    // asked. The camera name "Cam 1" becomes "#Cam_1", after the URL for a jump and alone for a
    // camera. A lamp is animated through its "_TopLevel" separator, a shape through its own name.
    const TriggerRow rows[] = {
        {"VRML 1.0 animate on click", VrmlOne, TriggerAction::Animate, 1, 0, 0, 0, {}, {"AnimateOnPick", "WWWAnchor"}},
        {"VRML 1.0 jump",
         VrmlOne,
         TriggerAction::HyperlinkJump,
         1,
         1,
         0,
         0,
         {"DEF Door WWWAnchor {\nname \"http://x/a \\\"b\\\".wrl#Cam_1\"\ndescription \"Go\"\n"},
         {"_brl_ext"}},
        {"DUDU jump on click and near",
         Dudu,
         TriggerAction::HyperlinkJump,
         1,
         1,
         0,
         0,
         {"DEF Door WWWAnchor {\n",
          "description \"Go\"\nWWWAnchorProximityObject_brl_ext {\nfields [ SFString name, SFEnum map, SFFloat "
          "distance ]\n"
          "name \"http://x/a \\\"b\\\".wrl#Cam_1\"\ndistance 25\nDEF Door_TopLevel Separator {\n"},
         {"point 0 0 0"}},
        {"DUDU camera on sight",
         Dudu,
         TriggerAction::SetCamera,
         0,
         0,
         1,
         1,
         {"DEF Door WWWAnchorLineOfSight_brl_ext {\n", "name \"#Cam_1\"\n", "angle 0.5236\n"},
         {"BBox", "description \"Go\""}},
        {"DUDU animate the lamp",
         Dudu,
         TriggerAction::Animate,
         1,
         0,
         0,
         0,
         {"DEF Door AnimateOnPick_brl_ext {\n", "objectname \"Lamp_TopLevel Fan\"\nstart TRUE\n"},
         {}},
    };
    for (const TriggerRow& row : rows) {
        // SetUp runs once for the whole table, so each row clears the scene and the defaults
        // itself; otherwise the nodes of earlier rows would be exported too.
        standin::ResetScene(ip);
        TriggerClass()->ResetClassDefaults(TRUE);
        INode* door = Shape("Door");
        INode* camera = Add(new TestCamera(), "Cam 1");
        INode* lamp = Add(NewLight(OMNI_LIGHT), "Lamp");
        INode* fan = Shape("Fan");
        auto* trigger = Create<TriggerObject>(TriggerClassID);
        Add(trigger, "Trigger", door);
        trigger->SetAction(row.action);
        trigger->SetTriggers(row.click, row.proximity, row.box, row.sight);
        // Camera, texts and entries are the same in each row, so differences in the output come
        // from the dialect, action and flags alone. The quotes in the URL test its escaping.
        trigger->SetTexts("http://x/a \"b\".wrl", "Cam 1", "Go", "");
        trigger->ReplaceReference(0, camera);
        ASSERT_TRUE(trigger->AddEntry(lamp));
        ASSERT_TRUE(trigger->AddEntry(fan));
        const std::string text = Export(row.dialect);
        for (const std::string& p : row.present)
            EXPECT_TRUE(Contains(text, p)) << row.what << ": " << p << "\n" << text;
        for (const std::string& a : row.absent)
            EXPECT_FALSE(Contains(text, a)) << row.what << ": " << a << "\n" << text;
        const ReadBack back = ReadBackExport(file);
        EXPECT_TRUE(back.errors.empty()) << row.what << ": " << (back.errors.empty() ? "" : back.errors.front());
        // The DUDU rows write extension nodes that aren't VRML 1.0's own, so this check is for the
        // plain dialect only.
        if (row.dialect == VrmlOne) {
            EXPECT_EQ(CheckVrml(text), "") << row.what;
        }
    }
}

}  // namespace
