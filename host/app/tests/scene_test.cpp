/*
 * Exercises the scene through the host interface: names, transforms, notifications, undo, files,
 * materials, targets and redraws. SceneTest gives its tests a fresh scene and resets it
 * afterwards. The file tests save to bytes, load, look the nodes up again, since loading replaces
 * the scene and its pointers, and often save once more to compare bytes. The refusal tests alter
 * saved bytes, and several also check that the scene still saves as before. NodeNames extends the
 * fixture with a plain walk of the scene to compare the name lookup against.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "animate.h"
#include "bitmapmanager.h"
#include "cameraobject.h"
#include "dummyobject.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "material.h"
#include "numberedname.h"
#include "scenefile.h"
#include "targetobject.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }
    // The width is set before a node refers to the box, so no node hears of that change.
    INode* MakeBox(float width = 10) {
        auto* box = new TestBox();
        box->pblock->SetValue(kWidth, 0, width);
        return ip->CreateObjectNode(box);
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the caller gets whatever bytes were written.
    std::vector<uint8_t> Save() {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        return bytes;
    }
    IObjParam* ip;
};

TEST_F(SceneTest, ApplicationFoldersAreTheBitmapManagersFolders) {
    TheManager->SetDir(APP_HELP_DIR, "/srv/help");
    EXPECT_STREQ(ip->GetAppDirectory(APP_HELP_DIR), "/srv/help");
    EXPECT_STREQ(ip->GetAppDirectory(APP_PLUGCFG_DIR), TheManager->GetDir(APP_PLUGCFG_DIR));
    // Indices outside the folders answer an empty string rather than null.
    EXPECT_STREQ(ip->GetAppDirectory(-1), "");
    EXPECT_STREQ(ip->GetAppDirectory(16), "");
    // The manager is shared by the tests of this program, so the folder is emptied again.
    TheManager->SetDir(APP_HELP_DIR, "");
}

TEST_F(SceneTest, NodesAreNamedAndFoundByName) {
    INode* a = MakeBox();
    INode* b = MakeBox();
    EXPECT_STREQ(a->GetNodeName(), "TestBox01");
    EXPECT_STREQ(b->GetNodeName(), "TestBox02");
    b->SetNodeName("Other");
    EXPECT_EQ(ip->GetINodeByName("Other"), b);
    INode* root = ip->RootNode();
    EXPECT_EQ(root->ChildCount(), 2);
    // The root is handed out as a counted temporary; each one taken needs its release, and the
    // count below must come back to zero.
    ip->ReleaseTempNode(root);
    EXPECT_EQ(standin::OpenTempNodes(ip), 0);
}

TEST_F(SceneTest, TransformsByTimeWithKeysAndChildrenKeepingTheirPlace) {
    INode* parent = MakeBox();
    INode* child = MakeBox();
    parent->SetNodeTransform(0, TransMatrix(Point3(10, 0, 0)));
    child->SetNodeTransform(0, TransMatrix(Point3(0, 5, 0)));
    // The 1 keeps the child's place in the world, so its offset from the parent becomes (0, 5, 0)
    // - (10, 0, 0) = (-10, 5, 0).
    parent->AttachChild(child, 1);
    EXPECT_EQ(child->GetParentNode(), parent);
    EXPECT_EQ(child->GetNodeTransform(0).GetTrans(), Point3(0, 5, 0));

    AnimateOn();
    Matrix3 moved = RotateZMatrix(1.0f);
    moved.SetTrans(Point3(20, 0, 0));
    // With animation on this makes a key at 480 and leaves the value at 0 standing as a key of its
    // own, which gives the two keys counted below.
    parent->SetNodeTransform(480, moved);
    AnimateOff();
    Interval valid = ForeverInterval;
    Matrix3 half = parent->GetNodeTransform(240, &valid);
    // While the node moves between keys, its transform holds for that single moment, so the
    // interval passed in as forever shrinks to 240 alone. The position is half way from 10 to 20.
    EXPECT_EQ(valid, Interval(240, 240));
    EXPECT_NEAR(half.GetTrans().x, 15.0f, 1e-4);
    // The child follows its parent.
    Point3 c = child->GetNodeTransform(480).GetTrans();
    // Points are row vectors, so the child's local offset is multiplied by the parent's matrix
    // from the left.
    Point3 expect = Point3(-10, 5, 0) * moved;
    EXPECT_NEAR(c.x, expect.x, 1e-4);
    EXPECT_NEAR(c.y, expect.y, 1e-4);
    EXPECT_EQ(parent->GetTransformController().KeyCount(), 2);

    // Without keep-transform the child keeps its local offset.
    INode* other = MakeBox();
    other->SetNodeTransform(0, TransMatrix(Point3(1, 1, 1)));
    parent->AttachChild(other, 0);
    // The former world position (1, 1, 1) is now read as an offset from the parent, which stands
    // at x = 10 at time 0.
    EXPECT_EQ(other->GetNodeTransform(0).GetTrans(), Point3(11, 1, 1));
}

TEST_F(SceneTest, DeletingANodeDeletesItsDependentsThroughNotifications) {
    INode* boxNode = MakeBox();
    auto* box = static_cast<TestBox*>(boxNode->GetNodeObject());
    INode* pathNode = ip->CreateObjectNode(new Follower(box));
    boxNode->AttachChild(pathNode, 1);
    // Not below the box's node: this one can go only because its object refers to the box.
    INode* elsewhere = ip->CreateObjectNode(new Follower(box));
    // Tokens are taken beforehand because the objects themselves cannot be asked once they are
    // deleted.
    auto pathAlive = pathNode->AliveToken();
    auto elsewhereAlive = elsewhere->AliveToken();
    auto boxAlive = box->AliveToken();
    // No undo step is open, so nothing keeps the deleted objects alive.
    ip->DeleteSceneNode(boxNode);
    EXPECT_FALSE(*boxAlive);
    EXPECT_FALSE(*pathAlive);
    EXPECT_FALSE(*elsewhereAlive);
    EXPECT_TRUE(ip->AllNodes().empty());
}

// Counts the transform changes of the node it watches, and may change the scene on the first.
class TransformListener : public ReferenceMaker {
public:
    // The reference is made in the body, after the member has its null starting value, so that
    // value cannot overwrite it.
    explicit TransformListener(INode* node) { MakeRefByID(ForeverInterval, 0, node); }
    // References are dropped here, where virtual calls still reach the overrides of this class;
    // from a base destructor they would not.
    ~TransformListener() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return node; }
    // A null target gives null, which is how the test later sees that the watched node was
    // deleted.
    void SetReference(int, RefTargetHandle t) override { node = dynamic_cast<INode*>(t); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override {
        if (message != REFMSG_CHANGE || !(part & PART_TM)) return REF_SUCCEED;
        // The count rises before the callback runs, so a change that comes back during the
        // callback cannot start it again.
        if (++changes == 1 && onFirst) onFirst();
        return REF_SUCCEED;
    }
    INode* node = nullptr;
    int changes = 0;
    std::function<void()> onFirst;
};

// A transform change reaches every node below, in order, except those that a notification on the
// way deleted or moved elsewhere.
TEST_F(SceneTest, TransformChangesPassOverChildrenThatLeaveOnTheWay) {
    INode* parent = MakeBox();
    std::vector<INode*> kids;
    std::vector<std::unique_ptr<TransformListener>> listeners;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(MakeBox());
        parent->AttachChild(kids.back(), 0);
        // Attached first, listened to second: building the family then adds nothing to the counts.
        listeners.push_back(std::make_unique<TransformListener>(kids.back()));
    }
    INode* grandchild = MakeBox();
    kids[4]->AttachChild(grandchild, 0);
    TransformListener below(grandchild);
    // Runs while the parent's change is still being passed down: the first child has heard it, the
    // second is deleted and the third moved to the root before their turn.
    listeners[0]->onFirst = [&] {
        ip->DeleteSceneNode(kids[1], 0);
        INode* root = ip->GetRootNode();
        root->AttachChild(kids[2], 0);
        ip->ReleaseTempNode(root);
    };
    parent->SetNodeTransform(0, TransMatrix(Point3(5, 0, 0)));
    // The moved child hears its move alone, the deleted one nothing.
    const int expected[] = {1, 0, 1, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(listeners[i]->changes, expected[i]) << i;
    // The grandchild hears through the last child, so the pass went on to the end and below it.
    EXPECT_EQ(below.changes, 1);
    EXPECT_EQ(listeners[1]->node, nullptr);
}

TEST_F(SceneTest, HeldDeletionAndCreationUndoAndRedo) {
    theHold.Begin();
    INode* node = MakeBox();
    theHold.Accept("Create");
    // Selected outside a step, so undo has two steps to go through, the creation and the deletion.
    // The deletion must also take the node out of the selection.
    ip->SelectNode(node);
    theHold.Begin();
    ip->DeleteSceneNode(node);
    theHold.Accept("Delete");
    EXPECT_TRUE(ip->AllNodes().empty());
    EXPECT_EQ(ip->SelectedNodeCount(), 0);
    ip->Undo();
    ASSERT_EQ(ip->AllNodes().size(), 1u);
    // Undo brings back the very same node, not a copy, so pointers to it held from before stay
    // good.
    EXPECT_EQ(ip->AllNodes()[0], node);
    // This takes back the creation as well; the redo that follows brings the node in again and
    // leaves the deletion as the next thing to redo.
    ip->Undo();
    EXPECT_TRUE(ip->AllNodes().empty());
    ip->Redo();
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    // A new step drops the redo of the deletion; the node stays.
    theHold.Begin();
    MakeBox();
    theHold.Accept("Create");
    EXPECT_EQ(ip->AllNodes().size(), 2u);
}

TEST_F(SceneTest, MovesUndoAndRedo) {
    INode* node = MakeBox();
    // The box is made before the step opens, so undo takes back the move and not the node.
    theHold.Begin();
    node->SetNodeTransform(0, TransMatrix(Point3(5, 0, 0)));
    theHold.Accept("Move");
    ip->Undo();
    EXPECT_EQ(node->GetNodeTransform(0).GetTrans(), Point3(0, 0, 0));
    ip->Redo();
    EXPECT_EQ(node->GetNodeTransform(0).GetTrans(), Point3(5, 0, 0));
}

TEST_F(SceneTest, SelectionAndRenameReachDependents) {
    // Records the messages in the order in which they arrive from the node it refers to.
    struct Listener : ReferenceTarget {
        std::vector<RefMessage> heard;
        INode* node = nullptr;
        SClass_ID SuperClassID() override { return 0x100; }
        int NumRefs() override { return 1; }
        RefTargetHandle GetReference(int) override { return node; }
        void SetReference(int, RefTargetHandle t) override { node = static_cast<INode*>(t); }
        RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
            heard.push_back(m);
            return REF_SUCCEED;
        }
    };
    INode* node = MakeBox();
    auto* listener = new Listener();
    listener->MakeRefByID(ForeverInterval, 0, node);
    ip->SelectNode(node);
    node->SetNodeName("Renamed");
    node->SetNodeTransform(0, TransMatrix(Point3(1, 2, 3)));
    INode* child = MakeBox();
    node->AttachChild(child);
    std::vector<RefMessage> expect = {REFMSG_NODE_SELECTION, REFMSG_NODE_NAMECHANGE, REFMSG_CHANGE, REFMSG_NODE_LINK};
    // Guards the comparison below, which reads as many messages as are expected. Further ones may
    // follow, since only the start of the list is compared.
    ASSERT_GE(listener->heard.size(), expect.size());
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), listener->heard.begin()));
    listener->DeleteMe();
}

TEST_F(SceneTest, SaveLoadSaveGivesTheSameBytes) {
    INode* a = MakeBox(12);
    a->SetNodeTransform(0, TransMatrix(Point3(3, 4, 5)));
    INode* path = ip->CreateObjectNode(new Follower(static_cast<TestBox*>(a->GetNodeObject())));
    a->AttachChild(path);
    AnimateOn();
    // Made with animation on, so the height gets a key at 320 beside the one for time 0; the
    // loaded box must show both.
    static_cast<TestBox*>(a->GetNodeObject())->pblock->SetValue(kHeight, 320, 9.0f);
    AnimateOff();
    void* data = std::malloc(4);
    std::memcpy(data, "abcd", 4);
    a->AddAppDataChunk(Class_ID(5, 6), 0x10, 1, 4, data);
    ip->SelectNode(path);
    std::vector<uint8_t> first = Save();

    std::string error;
    // Replaces the scene: two nodes afterwards, not four. The pointers taken before are not used
    // from here on.
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, first, &error)) << error;
    std::vector<INode*> nodes = ip->AllNodes();
    ASSERT_EQ(nodes.size(), 2u);
    INode* box = nodes[0];
    EXPECT_STREQ(box->GetNodeName(), "TestBox01");
    EXPECT_EQ(box->GetNodeTransform(0).GetTrans(), Point3(3, 4, 5));
    ASSERT_EQ(box->ChildCount(), 1);
    auto* follower = dynamic_cast<Follower*>(box->ChildNodeAt(0)->GetNodeObject());
    ASSERT_NE(follower, nullptr);
    // The reference must lead to the box made by this load, the same object that the node holds.
    EXPECT_EQ(follower->box, box->GetNodeObject());
    EXPECT_EQ(ip->GetSelectedNode(0), box->ChildNodeAt(0));
    auto* loadedBox = static_cast<TestBox*>(box->GetNodeObject());
    EXPECT_FLOAT_EQ(loadedBox->pblock->GetFloat(kWidth, 0), 12.0f);
    EXPECT_EQ(loadedBox->pblock->KeyCount(kHeight), 2);
    ASSERT_NE(box->GetAppDataChunk(Class_ID(5, 6), 0x10, 1), nullptr);
    EXPECT_EQ(Save(), first);

    // The follower still follows through notifications after loading.
    follower->UpdateShape(0);
    loadedBox->pblock->SetValue(kWidth, 0, 30.0f);
    EXPECT_NEAR(follower->LengthOfCurve(0, 0), 30.0f, 1e-3);
}

TEST_F(SceneTest, BadFilesAreRefusedAndTheSceneStays) {
    MakeBox(7);
    std::vector<uint8_t> good = Save();
    standin::ResetScene(ip);
    // Loading finds classes through this lookup, so it is set again after the reset; without it
    // the good file would be refused for another reason than the damage.
    standin::SetClassLookup(ip, Lookup);
    // Width 3 here against 7 in the file, so a partly loaded file would show in the saved bytes.
    MakeBox(3);
    std::vector<uint8_t> before = Save();

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"wrong magic", {'X', 'L', 'M', 'S', 1, 0, 0, 0}});
    // The cuts fall one byte after the first eight, in the middle, and one byte before the end.
    // The suffix makes 9 the same type as the sizes, which the braced list needs.
    for (size_t cut : {9ul, good.size() / 2, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0xFF;
    cases.push_back({"flipped byte", flipped});
    for (auto& [what, bytes] : cases) {
        std::string error;
        bool ok = SceneFile::LoadFromBytes(ip, bytes, &error);
        // A flipped byte may land inside a plain value and leave a file that still loads, so the
        // message and the untouched scene are checked where the load was refused.
        if (!ok) {
            EXPECT_FALSE(error.empty()) << what;
            EXPECT_EQ(Save(), before) << what;
        }
    }
    // A class no module offers.
    standin::SetClassLookup(ip, nullptr);
    std::string error;
    standin::ResetScene(ip);
    MakeBox();  // made directly, no lookup needed
    std::vector<uint8_t> kept = Save();
    // The bytes are the undamaged ones from the start; the lookup taken away above is the sole
    // reason for this refusal.
    EXPECT_FALSE(SceneFile::LoadFromBytes(ip, good, &error));
    EXPECT_NE(error.find("no module offers"), std::string::npos) << error;
    EXPECT_EQ(Save(), kept);
}

TEST_F(SceneTest, AReferenceOfTheWrongKindIsRefused) {
    MakeBox();
    std::vector<uint8_t> bytes = Save();
    // Item 0 is the node, 1 the box, 2 its block: point the box's reference at the node.
    const std::vector<uint8_t> boxRefs = {0x02, 0x01, 14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), boxRefs.begin(), boxRefs.end());
    ASSERT_NE(at, bytes.end());
    // Byte 10 is the low byte of the index, after six bytes of header and four of count. It turns
    // 2 into 0, which still names an existing item, so just the kind is wrong.
    at[10] = 0;
    std::vector<uint8_t> before = Save();
    std::string error;
    EXPECT_FALSE(SceneFile::LoadFromBytes(ip, bytes, &error));
    EXPECT_EQ(error, "a reference holds an object of the wrong kind");
    EXPECT_EQ(Save(), before);
}

TEST_F(SceneTest, OldParameterBlocksAreConvertedOnLoad) {
    // A box saved with a version-0 block (height id 1 first, width id 0 second).
    INode* node = MakeBox();
    auto* box = static_cast<TestBox*>(node->GetNodeObject());
    // The last field of each row is the id. Position 0 carries id 1 and position 1 carries id 0,
    // the reverse of their order.
    ParamBlockDescID v0[] = {{TYPE_FLOAT, nullptr, 1, 1}, {TYPE_FLOAT, nullptr, 1, 0}};
    IParamBlock* old = CreateParameterBlock(v0, 2, 0);
    old->SetValue(0, 0, 4.0f);
    old->SetValue(1, 0, 8.0f);
    // Puts the old block in the place of the one the box was made with, so the save writes version
    // 0.
    box->ReplaceReference(0, old);
    std::vector<uint8_t> bytes = Save();
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    auto* loaded = static_cast<TestBox*>(ip->AllNodes()[0]->GetNodeObject());
    EXPECT_EQ(loaded->pblock->GetVersion(), 1u);
    EXPECT_EQ(loaded->pblock->NumParams(), 3);
    // Values are matched by id. Going by position would give width 4 and height 8.
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(kWidth, 0), 8.0f);
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(kHeight, 0), 4.0f);
}

TEST_F(SceneTest, MeshIsBuiltLazilyAndConvertsToAMesh) {
    INode* node = MakeBox(2);
    auto* box = static_cast<TestBox*>(node->GetNodeObject());
    box->Eval(0);
    box->Eval(0);
    // The second evaluation finds the mesh still valid and does not build again.
    EXPECT_EQ(box->builds, 1);
    box->pblock->SetValue(kWidth, 0, 4.0f);
    Box3 bounds;
    box->GetLocalBoundBox(0, node, nullptr, bounds);
    // The width change built nothing by itself; asking for the bounds did, which makes two builds.
    EXPECT_EQ(box->builds, 2);
    EXPECT_EQ(bounds.pmax, Point3(4, 4, 5));
    Object* tri = box->ConvertToType(0, triObjectClassID);
    ASSERT_NE(tri, nullptr);
    // Six sides of two triangles each.
    EXPECT_EQ(static_cast<TriObject*>(tri)->mesh.getNumFaces(), 12);
    // The conversion gave a separate object, which the caller has to delete.
    tri->DeleteThis();
    ViewExp* vp = ip->GetViewport(0);
    IPoint2 centre;
    // Goes from the scene to the screen, so that the hit test gets a pixel that is known to lie on
    // the box, whatever the view is.
    ASSERT_TRUE(vp->ProjectToScreen(Point3(2, 2, 0), centre));
    EXPECT_TRUE(box->HitTest(0, node, HITTYPE_POINT, 0, 0, &centre, vp));
    // A hundred pixels to the side is far enough to miss.
    IPoint2 away(centre.x + 100, centre.y);
    EXPECT_FALSE(box->HitTest(0, node, HITTYPE_POINT, 0, 0, &away, vp));
    ip->ReleaseViewport(vp);
}

}  // namespace

namespace {

TEST_F(SceneTest, ReferencesToNodesOutsideTheSceneAreSavedAsNone) {
    MakeBox();
    INode* gone = MakeBox();
    auto* watcher = new Watcher();
    watcher->MakeRefByID(ForeverInterval, 0, gone);
    INode* watching = ip->CreateObjectNode(watcher);
    watching->SetNodeName("Watching");
    // The open step matters: the undo record keeps the deleted node alive, so the watcher still
    // points at it when saving. Without it the reference would be gone before the save.
    theHold.Begin();
    ip->DeleteSceneNode(gone);  // kept by the undo record
    theHold.Accept("Delete");
    std::vector<uint8_t> bytes = Save();
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    auto* loaded = dynamic_cast<Watcher*>(ip->GetINodeByName("Watching")->GetNodeObject());
    ASSERT_NE(loaded, nullptr);
    // The saved scene has no item for the deleted node, so the reference comes back empty instead
    // of the file being refused.
    EXPECT_EQ(loaded->node, nullptr);
    EXPECT_EQ(ip->AllNodes().size(), 2u);
}

}  // namespace

namespace {

TEST(InterfaceServices, TimeRangeRatePromptsAndLog) {
    IObjParam* ip = GetCOREInterface();
    // No fixture here, so the test clears what others may have left, and resets again at the end.
    standin::ResetScene(ip);
    EXPECT_EQ(ip->GetTicksPerFrame(), 160);
    ip->SetFrameRate(25);
    // A second has 4800 ticks: 4800 / 30 = 160 at the starting rate and 4800 / 25 = 192 now. Seven
    // would give a fraction, so the next call leaves 25 in place.
    EXPECT_EQ(ip->GetTicksPerFrame(), 192);
    ip->SetFrameRate(7);  // does not divide 4800: refused
    EXPECT_EQ(ip->GetFrameRate(), 25);
    ip->SetAnimRange(Interval(0, 9600));
    EXPECT_EQ(ip->GetAnimRange(), Interval(0, 9600));
    ip->ShowPrompt("Specify lower corner of stair.");
    EXPECT_EQ(standin::GetPrompt(ip), "Specify lower corner of stair.");
    // Counted from the present value, since earlier tests may have redrawn.
    int redraws = standin::RedrawCount(ip);
    ip->RedrawViewports(0, 2);
    EXPECT_EQ(standin::RedrawCount(ip), redraws + 1);
    EXPECT_EQ(standin::LastRedrawFlags(ip), 2u);
    EXPECT_EQ(ip->Log(), GetSystemLog());
    standin::ResetScene(ip);
    EXPECT_EQ(ip->GetFrameRate(), 30);
}

// Panel windows are kept once each, in order, until unregistered; the panels' font is one font.
TEST(InterfaceServices, PanelWindowsAndTheirFont) {
    IObjParam* ip = GetCOREInterface();
    HWND first = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
    // Windows registered before the test are kept in the comparison, so the list need not start
    // empty.
    const std::vector<HWND> before = standin::PanelWindows(ip);
    ip->RegisterPanelWindow(first);
    ip->RegisterPanelWindow(second);
    // Neither a second registration nor a null window may add an entry.
    ip->RegisterPanelWindow(first);
    ip->RegisterPanelWindow(nullptr);
    std::vector<HWND> expected = before;
    expected.insert(expected.end(), {first, second});
    EXPECT_EQ(standin::PanelWindows(ip), expected);
    ip->UnregisterPanelWindow(first);
    // Unregistering a window that is no longer listed changes nothing.
    ip->UnregisterPanelWindow(first);
    // The expected list ends in first, second, so two before the end is first.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(standin::PanelWindows(ip), expected);
    ip->UnregisterPanelWindow(second);
    EXPECT_EQ(standin::PanelWindows(ip), before);
    DestroyWindow(first);
    DestroyWindow(second);

    HFONT font = ip->AppFont();
    ASSERT_NE(font, nullptr);
    // The same handle on both calls: the host keeps one font instead of making one for each
    // caller.
    EXPECT_EQ(ip->AppFont(), font);
}

}  // namespace

namespace {

// The host's cameras and lights come back from the scene file with their values, the field of
// view's keys included; a save of the loaded scene gives the same bytes.
TEST_F(SceneTest, CamerasAndLightsKeepTheirValues) {
    auto* camera = new CameraObject();
    camera->SetFOV(0, 0.9f);
    AnimateOn();
    // Together with the value at 0 this makes two keys, and half way at 480 the field of view is
    // (0.9 + 1.3) / 2 = 1.1.
    camera->SetFOV(960, 1.3f);
    AnimateOff();
    camera->SetClipDist(0, 1, 250.0f);
    ip->CreateObjectNode(camera)->SetNodeName("Cam");
    // The values depend on the type, so lights that were mixed up on loading would fail. One type
    // alone is switched off, to cover both states.
    for (int type : {OMNI_LIGHT, TSPOT_LIGHT, DIR_LIGHT, FSPOT_LIGHT}) {
        LightObject* light = NewLight(type);
        light->SetRGBColor(0, Color(0.25f, 0.5f, 0.75f + 0.05f * type));
        light->SetIntensity(0, 0.5f + type);
        light->SetHotspot(0, 20.0f + type);
        light->SetUseLight(type != DIR_LIGHT);
        ip->CreateObjectNode(light)->SetNodeName(("Light" + std::to_string(type)).c_str());
    }
    const std::vector<uint8_t> bytes = Save();
    // Empties the scene, so what is found by name below can come only from the file.
    standin::ResetScene(ip);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    auto* back = dynamic_cast<CameraObject*>(ip->GetINodeByName("Cam")->GetNodeObject());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->NumFOVKeys(), 2);
    EXPECT_FLOAT_EQ(back->GetFOV(480), 1.1f);
    EXPECT_FLOAT_EQ(back->GetClipDist(0, 1), 250.0f);
    for (int type : {OMNI_LIGHT, TSPOT_LIGHT, DIR_LIGHT, FSPOT_LIGHT}) {
        auto* light =
            dynamic_cast<LightObject*>(ip->GetINodeByName(("Light" + std::to_string(type)).c_str())->GetNodeObject());
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Type(), type);
        EXPECT_FLOAT_EQ(light->GetRGBColor(0).b, 0.75f + 0.05f * type);
        EXPECT_FLOAT_EQ(light->GetIntensity(0), 0.5f + type);
        EXPECT_FLOAT_EQ(light->GetHotspot(0), 20.0f + type);
        EXPECT_EQ(light->GetUseLight(), type != DIR_LIGHT);
    }
    // Also covers the values that are not read back one by one above.
    EXPECT_EQ(Save(), bytes);
}

TEST_F(SceneTest, MaterialsAndMapsKeepTheirValues) {
    StdMat* plain = NewDefaultStdMat();
    plain->SetName("Plain");
    plain->SetAmbientColour(Color(0.1f, 0.2f, 0.3f), 0);
    plain->SetDiffuseColour(Color(0.4f, 0.5f, 0.6f), 0);
    plain->SetSpecularColour(Color(0.7f, 0.8f, 0.9f), 0);
    plain->SetShininess(0.35f, 0);
    plain->SetShininessStrength(0.45f, 0);
    plain->SetOpacity(0.625f, 0);
    plain->SetSelfIllumination(0.15f, 0);
    plain->SetMaterialOption(1);
    BitmapTex* map = NewDefaultBitmapTex();
    map->SetName("Wood");
    map->SetBitmapFileName("maps/wood.bmp");
    map->GetUVGenerator()->SetUVMappingOption(2);
    map->GetUVGenerator()->SetUVTiling(1);
    map->GetUVGenerator()->SetUOffset(0.25f, 0);
    map->GetUVGenerator()->SetVOffset(-0.5f, 0);
    map->GetUVGenerator()->SetUTiling(2.0f, 0);
    map->GetUVGenerator()->SetVTiling(3.0f, 0);
    map->GetUVGenerator()->SetAngle(0.75f, 0);
    StdMat* mapped = NewDefaultStdMat();
    // The map goes into channel 1 and channel 0 stays empty, so a map that came back in the wrong
    // channel would show.
    mapped->SetSubTexmap(1, map);
    mapped->SetTexmapAmount(1, 0.75f, 0);
    mapped->EnableMapChannel(1, 1);
    mapped->SetMapChannelActive(1);
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetName("Both");
    // Three places with the middle one left empty: the empty place must survive, or the last
    // material would move up to index 1.
    multi->SetSubMaterialCount(3);
    multi->SetSubMaterial(0, plain);
    multi->SetSubMaterial(2, mapped);
    // The materials are reached from the scene through a node, so a plain helper object carries
    // them into the file.
    INode* holder = ip->CreateObjectNode(new DummyObject());
    holder->SetNodeName("Holder");
    holder->SetNodeMaterial(multi);
    const std::vector<uint8_t> bytes = Save();
    standin::ResetScene(ip);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* node = ip->GetINodeByName("Holder");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(dynamic_cast<DummyObject*>(node->GetNodeObject()), nullptr);
    auto* multiBack = dynamic_cast<MultiMtl*>(node->GetNodeMaterial());
    ASSERT_NE(multiBack, nullptr);
    EXPECT_NE(multiBack, multi);
    EXPECT_EQ(multiBack->GetName(), "Both");
    ASSERT_EQ(multiBack->NumSubMtls(), 3);
    EXPECT_EQ(multiBack->GetSubMtl(1), nullptr);
    auto* plainBack = dynamic_cast<StdMat*>(multiBack->GetSubMtl(0));
    ASSERT_NE(plainBack, nullptr);
    EXPECT_EQ(plainBack->GetName(), "Plain");
    // One component of each colour is looked at, a different one each time; the byte comparison at
    // the end covers the others.
    EXPECT_FLOAT_EQ(plainBack->GetAmbient().b, 0.3f);
    EXPECT_FLOAT_EQ(plainBack->GetDiffuse().g, 0.5f);
    EXPECT_FLOAT_EQ(plainBack->GetSpecular().r, 0.7f);
    EXPECT_FLOAT_EQ(plainBack->GetShininess(), 0.35f);
    EXPECT_FLOAT_EQ(plainBack->GetShininessStrength(), 0.45f);
    EXPECT_FLOAT_EQ(plainBack->GetOpacity(), 0.625f);
    EXPECT_FLOAT_EQ(plainBack->GetSelfIllumination(), 0.15f);
    EXPECT_EQ(plainBack->MaterialOption(), 1);
    auto* mappedBack = dynamic_cast<StdMat*>(multiBack->GetSubMtl(2));
    ASSERT_NE(mappedBack, nullptr);
    EXPECT_EQ(mappedBack->ActiveChannel(), 1);
    EXPECT_FLOAT_EQ(mappedBack->GetTexmapAmount(1), 0.75f);
    EXPECT_EQ(mappedBack->MapChannelEnabled(1), 1);
    EXPECT_EQ(mappedBack->GetSubTexmap(0), nullptr);
    auto* mapBack = dynamic_cast<BitmapTex*>(mappedBack->GetSubTexmap(1));
    ASSERT_NE(mapBack, nullptr);
    EXPECT_EQ(mapBack->GetName(), "Wood");
    EXPECT_EQ(mapBack->BitmapFileName(), "maps/wood.bmp");
    EXPECT_EQ(mapBack->GetUVGenerator()->UVMappingOption(), 2);
    EXPECT_EQ(mapBack->GetUVGenerator()->UVTiling(), 1);
    const UVGen* uv = mapBack->GetUVGenerator();
    // These five numbers have exact binary forms, so they can be compared without tolerance.
    EXPECT_EQ(std::vector<float>(
                  {uv->GetUOffset(0), uv->GetVOffset(0), uv->GetUTiling(0), uv->GetVTiling(0), uv->GetAngle(0)}),
              std::vector<float>({0.25f, -0.5f, 2.0f, 3.0f, 0.75f}));
    EXPECT_EQ(Save(), bytes);
}

// Channels never set answer no map, full amount and off, in a new material and a reloaded one;
// setting one channel leaves the others so; channels outside the twelve answer nothing.
TEST_F(SceneTest, MapChannelsNeverSetKeepTheirDefaults) {
    StdMat* fresh = NewDefaultStdMat();
    StdMat* one = NewDefaultStdMat();
    // One amount alone is changed; it must not bring the other channels of this material out of
    // their defaults.
    one->SetTexmapAmount(4, 0.5f, 0);
    INode* holder = ip->CreateObjectNode(new DummyObject());
    holder->SetNodeName("Holder");
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetSubMaterialCount(2);
    multi->SetSubMaterial(0, fresh);
    multi->SetSubMaterial(1, one);
    holder->SetNodeMaterial(multi);
    const std::vector<uint8_t> bytes = Save();
    // Checks a material whose channels are unset but for the amount of one; -1 means no exception.
    auto expectDefaults = [](StdMat* m, int except) {
        // Starts one below the first channel and ends one past the last, so both outside
        // neighbours are asked too.
        for (int c = -1; c <= StdMat::kChannels; ++c) {
            SCOPED_TRACE(c);
            const bool inside = c >= 0 && c < StdMat::kChannels;
            EXPECT_EQ(m->GetSubTexmap(c), nullptr);
            EXPECT_EQ(m->GetReference(c), nullptr);
            EXPECT_EQ(m->MapChannelEnabled(c), 0);
            // Outside channels answer 0, the exception 0.5 and the rest 1. The outside test comes
            // first, so an exception of -1 does not turn index -1 into 0.5.
            EXPECT_FLOAT_EQ(m->GetTexmapAmount(c), !inside ? 0.0f : c == except ? 0.5f : 1.0f);
        }
    };
    expectDefaults(fresh, -1);
    expectDefaults(one, 4);
    standin::ResetScene(ip);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    auto* back = dynamic_cast<MultiMtl*>(ip->GetINodeByName("Holder")->GetNodeMaterial());
    ASSERT_NE(back, nullptr);
    expectDefaults(dynamic_cast<StdMat*>(back->GetSubMtl(0)), -1);
    expectDefaults(dynamic_cast<StdMat*>(back->GetSubMtl(1)), 4);
    EXPECT_EQ(Save(), bytes);
}

TEST_F(SceneTest, AMaterialValueThatIsNotFiniteRefusesTheFile) {
    StdMat* material = NewDefaultStdMat();
    material->SetOpacity(0.625f, 0);
    ip->CreateObjectNode(new DummyObject())->SetNodeMaterial(material);
    std::vector<uint8_t> bytes = Save();
    const float opacity = 0.625f;
    uint8_t pattern[4];
    std::memcpy(pattern, &opacity, 4);
    // The float is stored as its four raw bytes, so it can be found by pattern. The search takes
    // the first match, so the value must not occur earlier in the file.
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
    ASSERT_NE(at, bytes.end());
    const float nan = std::nanf("");
    // The size and the structure of the file stay intact, which leaves the value itself as the
    // reason for the refusal.
    std::memcpy(&*at, &nan, 4);
    std::string error;
    EXPECT_FALSE(SceneFile::LoadFromBytes(ip, bytes, &error));
}

// Where the chunks of an id start inside the chunk at [begin, end), searched through containers.
void FindChunks(const std::vector<uint8_t>& bytes, size_t begin, size_t end, uint16_t id, std::vector<size_t>& at) {
    while (begin + 6 <= end) {
        uint16_t chunk = 0;
        uint32_t length = 0;
        std::memcpy(&chunk, &bytes[begin], 2);
        // The length counts the six header bytes, and its top bit marks a container. The bit has
        // to be masked off before the length is used as a step.
        std::memcpy(&length, &bytes[begin + 2], 4);
        const bool container = length & 0x80000000u;
        length &= 0x7FFFFFFFu;
        if (chunk == id) at.push_back(begin);
        // The inner chunks begin right after the header. A chunk that matched is searched as well
        // if it is a container.
        if (container) FindChunks(bytes, begin + 6, begin + length, id, at);
        begin += length;
    }
}

TEST_F(SceneTest, AnItemWithoutItsDataIsRefused) {
    MakeBox();
    const std::vector<uint8_t> good = Save();
    std::vector<size_t> data;
    // The first eight bytes belong to the file itself; chunks start after them.
    FindChunks(good, 8, good.size(), 0x0103, data);
    // The node, the box and the box's block.
    ASSERT_EQ(data.size(), 3u);
    standin::ResetScene(ip);
    MakeBox(3);
    const std::vector<uint8_t> before = Save();
    for (size_t item = 0; item < data.size(); ++item) {
        std::vector<uint8_t> renamed = good;
        // Changes the low byte of the id, 0x0103 to 0x0199. The lengths still fit, so the file can
        // be walked as before and just misses the data of this item.
        renamed[data[item]] = 0x99;
        std::string error;
        EXPECT_FALSE(SceneFile::LoadFromBytes(ip, renamed, &error)) << item;
        // The positions are in file order, so the index in this list is also the item number in
        // the message.
        EXPECT_EQ(error, "item " + std::to_string(item) + " has no data");
        EXPECT_EQ(Save(), before) << item;
    }
}

TEST_F(SceneTest, AKeyAtTheEndOfTimeRefusesTheFile) {
    INode* node = MakeBox();
    AnimateOn();
    // An odd time, so that its four bytes can be found in the file; the search below takes the
    // first place where they occur.
    static_cast<TestBox*>(node->GetNodeObject())->pblock->SetValue(kHeight, 4321, 9.0f);
    AnimateOff();
    std::vector<uint8_t> bytes = Save();
    const TimeValue keyTime = 4321;
    uint8_t pattern[4];
    std::memcpy(pattern, &keyTime, 4);
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
    ASSERT_NE(at, bytes.end());
    // The same four bytes are overwritten on each turn, so one position serves both ends of time.
    for (TimeValue end : {TimeNegInfinity, TimePosInfinity}) {
        std::memcpy(&*at, &end, 4);
        std::string error;
        EXPECT_FALSE(SceneFile::LoadFromBytes(ip, bytes, &error)) << end;
        // Item 0 is the node, 1 the box and 2 its parameter block, where the key lies.
        EXPECT_NE(error.find("item 2"), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The name index against a walk of the scene, after each step of a session that renames,
// duplicates, deletes, undoes, re-parents and reloads.
class NodeNames : public SceneTest {
protected:
    // Gives the first match in scene order. With two nodes of one name the lookup by name has to
    // pick that same node.
    INode* Walk(const std::string& name) {
        for (INode* n : ip->AllNodes())
            if (name == n->GetNodeName()) return n;
        return nullptr;
    }
    // The slow but plain answer: counts up from 1 until no node has the name. A scene has finitely
    // many nodes, so it ends.
    std::string FirstFree(const std::string& base) {
        for (int n = 1;; ++n) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", n);
            if (!Walk(base + digits)) return base + digits;
        }
    }
    // The fixed names include ones that are absent at a given step; then both sides must answer
    // null.
    void Check(const char* step) {
        SCOPED_TRACE(step);
        for (const char* name : {"TestBox01", "TestBox02", "TestBox03", "TestBox04", "Twin", "Kept"})
            EXPECT_EQ(ip->GetINodeByName(name), Walk(name)) << name;
        EXPECT_EQ(ip->MakeUniqueNodeName("TestBox").str(), FirstFree("TestBox"));
    }
};

// Two is the least width, not a fixed one: 0 becomes "00", while -5 fills two places already and
// 123 takes three. A base ending in a digit gets no separator, so "A1" and 2 give "A102".
TEST(NumberedNames, TwoDigitsOrMore) {
    const struct {
        const char* base;
        int number;
        const char* name;
    } rows[] = {{"Box", 1, "Box01"},   {"Box", 9, "Box09"},     {"Box", 10, "Box10"}, {"Box", 123, "Box123"},
                {"", 0, "00"},         {"Box", -5, "Box-5"},    {"A1", 2, "A102"},    {"Box", 2147483647, "Box2147483647"}};
    for (const auto& row : rows) EXPECT_EQ(NumberedName(row.base, row.number), row.name) << row.number;
}

TEST_F(NodeNames, FindAndUniqueNamesFollowTheScene) {
    INode* a = MakeBox();
    INode* b = MakeBox();
    INode* c = MakeBox();
    Check("created");
    // Frees "TestBox01" while "TestBox02" is still in use, so the next unique name falls back to
    // 01 instead of going on to 04.
    a->SetNodeName("Twin");
    c->SetNodeName("Twin");
    Check("renamed to one name twice");
    // Changes the place of one twin in the tree, and with it possibly the order that decides which
    // twin is found.
    b->AttachChild(c, 1);
    Check("re-parented");
    theHold.Begin();
    ip->DeleteSceneNode(b);
    theHold.Accept("Delete");
    Check("deleted");
    // The deleted node takes its name back, so that name must stop being free again.
    ip->Undo();
    Check("deletion undone");
    c->SetNodeName("Kept");
    // Takes "TestBox01", since b still holds "TestBox02"; the next free number is then 3.
    MakeBox();
    Check("renamed and created");
    const std::vector<uint8_t> bytes = Save();
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    // The check goes by names alone, so it holds for the new nodes; a, b and c are not used after
    // the load.
    Check("loaded");
    standin::ResetScene(ip);
    Check("reset");
}

// Long random sessions: after any mix of creations, renames to names that other bases may end in
// ("TestBox1" + "23" is also "TestBox" + "123"), deletions with and without undo records, undos,
// redos, re-parenting and detaching, each base gets the lowest free number a walk finds.
TEST_F(NodeNames, UniqueNamesAreTheLowestFreeAfterRandomSessions) {
    const char* const bases[] = {"TestBox", "TestBox1", "TestBox0", "Twin"};
    // "TestBox001" is "TestBox0" with 01, but not "TestBox" with 1, which would be "TestBox01".
    // "TestBox0102" likewise belongs to "TestBox0" with 102. Such names must block a number for
    // one base and not for the other.
    const char* const renames[] = {"TestBox05",  "TestBox123", "TestBox1", "TestBox10",  "TestBox0102",
                                   "TestBox001", "Twin07",     "Twin",     "TestBox107", "TestBox2"};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        standin::ResetScene(ip);
        // The session follows from the seed, so the seed in the trace and the step in the message
        // lead back to a failure.
        std::srand(seed);
        // Needs n above zero, which is why an empty scene is handled before nodes are picked.
        auto pick = [](int n) { return std::rand() % n; };
        for (int step = 0; step < 400; ++step) {
            std::vector<INode*> nodes = ip->AllNodes();
            INode* some = nodes.empty() ? nullptr : nodes[pick(static_cast<int>(nodes.size()))];
            // Drawn independently of the first, so both may be one node, or one may lie below the
            // other.
            INode* other = nodes.empty() ? nullptr : nodes[pick(static_cast<int>(nodes.size()))];
            switch (pick(10)) {
            case 0:
            case 1:
                MakeBox();
                break;
            case 2:
                theHold.Begin();
                MakeBox();
                theHold.Accept("Create");
                break;
            case 3:
                if (some) some->SetNodeName(renames[pick(std::size(renames))]);
                break;
            case 4:
                theHold.Begin();
                // Not guarded like the renames: in an empty scene the node passed here, and in the
                // next case, is null.
                ip->DeleteSceneNode(some);
                theHold.Accept("Delete");
                break;
            case 5:
                ip->DeleteSceneNode(some);
                break;
            case 6:
                ip->Undo();
                break;
            case 7:
                ip->Redo();
                break;
            case 8:
                if (some && other) other->AttachChild(some, 1);
                break;
            default:
                if (some) some->Detach(0, 1);
            }
            // About one step in three is checked. Several changes can pile up between checks, and
            // the slow walk runs less often.
            if (pick(3) != 0) continue;
            for (const char* base : bases) ASSERT_EQ(ip->MakeUniqueNodeName(base).str(), FirstFree(base)) << step;
        }
    }
}

}  // namespace

namespace {

// Compares the three axes and the position row by row; a row may differ by a length of 1e-4.
bool SameMatrix(const Matrix3& a, const Matrix3& b) {
    for (int i = 0; i < 4; ++i)
        if (Length(a.GetRow(i) - b.GetRow(i)) > 1e-4f) return false;
    return true;
}

// Whole affine transforms stay whole: scales along turned axes, shears, mirrors and centres,
// set on a node under a turned and scaled parent, read back, saved and loaded.
TEST_F(SceneTest, NodeTransformsKeepTheirShear) {
    Matrix3 shear;
    // The Y axis now leans over, to (0.5, 1, 0), while the other axes stay.
    shear.SetRow(1, Point3(0.5f, 1, 0));
    // Turns back, scales and turns forward, so the factor 3 acts along a direction 0.7 radians
    // away from X. A scale along the node's own axes cannot express this.
    Matrix3 turnedScale = RotateZMatrix(-0.7f) * ScaleMatrix(Point3(3, 1, 1)) * RotateZMatrix(0.7f);
    const std::pair<const char*, Matrix3> cases[] = {
        {"turn", RotAngleAxisMatrix(Normalize(Point3(1, 2, 3)), 0.9f) * TransMatrix(Point3(1, 2, 3))},
        {"scale then turn", ScaleMatrix(Point3(2, 1, 0.5f)) * RotateXMatrix(0.6f)},
        {"scale along turned axes", turnedScale},
        {"shear", shear * TransMatrix(Point3(4, 0, 0))},
        {"mirrored shear", shear * ScaleMatrix(Point3(1, 1, -2)) * RotateZMatrix(1.1f)},
        {"about a centre",
         TransMatrix(Point3(-1, -1, 0)) * turnedScale * RotateZMatrix(0.3f) * TransMatrix(Point3(1, 1, 0))},
    };
    INode* parent = MakeBox();
    // Uneven scaling after a turn, so the parent itself brings shear into the world transforms of
    // its children.
    parent->SetNodeTransform(0, RotateYMatrix(0.4f) * ScaleMatrix(Point3(1, 2, 1)) * TransMatrix(Point3(0, 5, 0)));
    std::vector<INode*> nodes;
    for (const auto& [what, local] : cases) {
        INode* node = MakeBox();
        node->SetNodeName(what);
        parent->AttachChild(node, 0);
        // Written to the controller directly, so the matrix is the local one, with no parent
        // divided out.
        node->GetTransformController().SetValue(0, local, 0);
        EXPECT_TRUE(SameMatrix(node->GetTransformController().GetValue(0), local)) << what;
        // Row vectors again: the local transform comes first and the parent's after it.
        EXPECT_TRUE(SameMatrix(node->GetNodeTransform(0), local * parent->GetNodeTransform(0))) << what;
        nodes.push_back(node);
    }
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, Save(), &error)) << error;
    for (const auto& [what, local] : cases) {
        // The label of the case doubles as the node's name, which is how it is found after the
        // load.
        INode* node = ip->GetINodeByName(what);
        ASSERT_NE(node, nullptr) << what;
        EXPECT_TRUE(SameMatrix(node->GetTransformController().GetValue(0), local)) << what;
    }
}

}  // namespace

TEST_F(SceneTest, TargetLinksComeBackFromTheSceneFile) {
    INode* camera = ip->CreateObjectNode(new TargetCameraObject());
    INode* target = ip->CreateObjectNode(new TargetObject());
    // A camera of the same class without a target: it must load unlinked rather than pick up the
    // other one's target.
    INode* free = ip->CreateObjectNode(new TargetCameraObject());
    camera->SetNodeName("Looker");
    target->SetNodeName("Aim");
    free->SetNodeName("Free");
    camera->SetNodeTransform(0, TransMatrix(Point3(0, -10, 5)));
    target->SetNodeTransform(0, TransMatrix(Point3(3, 4, 1)));
    ASSERT_TRUE(camera->SetTarget(target));
    // Taken after the link is made, so it includes the turn towards the target.
    const Matrix3 before = camera->GetNodeTM(0);
    const std::vector<uint8_t> bytes = Save();

    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* looker = ip->GetINodeByName("Looker");
    INode* aim = ip->GetINodeByName("Aim");
    ASSERT_NE(looker, nullptr);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(looker->TargetNode(), aim);
    // The link is checked from both ends, since each node answers for its own side.
    EXPECT_EQ(aim->LookAtSource(), looker);
    EXPECT_EQ(ip->GetINodeByName("Free")->TargetNode(), nullptr);
    // Exact equality: position and target come back unchanged, so the same turn is computed.
    EXPECT_TRUE(looker->GetNodeTM(0) == before);
    EXPECT_EQ(Save(), bytes);
}

TEST_F(SceneTest, ANodeWithATargetLooksAtIt) {
    INode* camera = ip->CreateObjectNode(new TargetCameraObject());
    INode* target = ip->CreateObjectNode(new TargetObject());
    camera->SetNodeTransform(0, TransMatrix(Point3(0, -10, 5)));
    target->SetNodeTransform(0, TransMatrix(Point3(3, 4, 1)));
    ASSERT_TRUE(camera->SetTarget(target));
    EXPECT_EQ(camera->TargetNode(), target);
    EXPECT_EQ(target->LookAtSource(), camera);
    Matrix3 at;
    ASSERT_EQ(camera->GetTargetTransform(0, at), 1);
    EXPECT_EQ(at.GetTrans(), Point3(3, 4, 1));
    // The target has no target of its own and answers 0.
    EXPECT_EQ(target->GetTargetTransform(0, at), 0);

    // -Z towards the target, X level, the position kept; the target moves, the camera turns.
    for (const Point3& place : {Point3(3, 4, 1), Point3(-7, 2, 9), Point3(0, -10, -20)}) {
        target->SetNodeTransform(0, TransMatrix(place));
        // Just the target was moved; the camera's turn is worked out when its transform is asked
        // for.
        const Matrix3 tm = camera->GetNodeTM(0);
        const Point3 looks = Normalize(tm.VectorTransform(Point3(0, 0, -1)));
        const Point3 wanted = Normalize(place - Point3(0, -10, 5));
        EXPECT_NEAR(Length(looks - wanted), 0.0f, 1e-5f);
        EXPECT_NEAR(tm.GetRow(0).z, 0.0f, 1e-6f);
        EXPECT_EQ(tm.GetTrans(), Point3(0, -10, 5));
    }
    // A child of the camera moves with its turned frame.
    INode* child = ip->CreateObjectNode(new TargetObject());
    camera->AttachChild(child, 0);
    child->GetTransformController().SetValue(0, TransMatrix(Point3(0, 0, -1)), 0);
    // From height 5 to -20 the direction is (0, 0, -25), of length one (0, 0, -1). One unit along
    // the camera's view thus puts the child at (0, -10, 4).
    EXPECT_NEAR(Length(child->GetNodeTM(0).GetTrans() - (Point3(0, -10, 5) + Normalize(Point3(0, 0, -25)))), 0.0f,
                1e-5f);

    // Links that would turn round on themselves are refused.
    INode* other = ip->CreateObjectNode(new TargetCameraObject());
    // In turn: the node itself, a node below it, whose place depends on the camera's own turn, and
    // a node that is looking at a target already.
    EXPECT_FALSE(camera->SetTarget(camera));
    EXPECT_FALSE(camera->SetTarget(child));
    EXPECT_FALSE(other->SetTarget(camera));
    // A target put below its looker afterwards still gives a transform.
    ASSERT_TRUE(other->SetTarget(child));
    child->GetTransformController().SetValue(0, TransMatrix(Point3(1, 1, 1)), 0);
    // The link was fine when it was made and turns into a circle here, through the parent and not
    // through SetTarget. The transform must still come to an end with a finite number.
    other->AttachChild(child, 0);
    EXPECT_TRUE(std::isfinite(other->GetNodeTM(0).GetTrans().x));
    // Unlinking and deleting leave no link behind.
    ASSERT_TRUE(camera->SetTarget(nullptr));
    EXPECT_EQ(target->LookAtSource(), nullptr);
    ASSERT_TRUE(camera->SetTarget(target));
    // Linked again first, so that the deletion itself has to clear the camera's side.
    ip->DeleteNode(target);
    EXPECT_EQ(camera->TargetNode(), nullptr);
}

// A redraw at the time of the last one displays the nodes whose object, transform or visibility
// changed, or that came into the scene, with the nodes below them, and builds what changed; one
// at another time, or a forced one, displays every node.
TEST_F(SceneTest, RedrawsDisplayWhatChanged) {
    INode* a = MakeBox();
    INode* b = MakeBox();
    INode* child = MakeBox();
    a->AttachChild(child, 1);
    auto* boxA = static_cast<TestBox*>(a->GetObjectRef());
    // An edit, the time of the redraw after it, and what that redraw should cost.
    struct Row {
        const char* what;
        std::function<void()> edit;
        TimeValue at;
        int displayed;  // in each viewport
        int builtA;     // times a's box was built by the redraw
        bool forced = false;
    };
    // The rows build on one another, so their order matters. Three nodes become four with the new
    // box and three again when b goes, hence the 3 for a full display. A change to a counts 2,
    // since its child is displayed with it. After b is deleted no later row may use it.
    const Row rows[] = {
        {"nothing", [] {}, 0, 0, 0},
        {"a moved, with its child", [&] { a->SetNodeTransform(0, TransMatrix(Point3(5, 0, 0))); }, 0, 2, 0},
        {"the child moved", [&] { child->SetNodeTransform(0, TransMatrix(Point3(0, 5, 0))); }, 0, 1, 0},
        {"a's object changed", [&] { boxA->pblock->SetValue(kWidth, 0, 20.0f); }, 0, 2, 1},
        {"b hidden", [&] { b->HideNode(1); }, 0, 0, 0},
        {"b shown", [&] { b->HideNode(0); }, 0, 1, 0},
        {"a new box", [&] { MakeBox(); }, 0, 1, 0},
        {"b deleted", [&] { ip->DeleteNode(b, 0); }, 0, 0, 0},
        {"another time", [] {}, 160, 3, 0},
        {"back at the first", [] {}, 0, 3, 0},
        {"the same time", [] {}, 0, 0, 0},
        {"forced", [] {}, 0, 3, 0, true},
        // What others draw may follow a selection (a helper's volumes while its target is selected).
        {"the child selected", [&] { ip->SelectNode(child); }, 0, 3, 0},
        {"the child deselected", [&] { ip->DeselectNode(child); }, 0, 3, 0},
        {"the child frozen", [&] { child->Freeze(1); }, 0, 1, 0},
    };
    ViewExp* views[4];
    for (int v = 0; v < 4; ++v) views[v] = ip->GetViewport(v);
    // Displays and builds the scene once, so the first row starts with nothing left to do.
    ip->ForceFullRedraw();
    for (const Row& r : rows) {
        // Reset before the edit, so a display caused by the edit itself would be counted as well.
        for (ViewExp* view : views) view->ResetCounts();
        // Builds are compared as a difference, because the box's counter runs on through all rows.
        const int builds = boxA->builds;
        r.edit();
        if (r.forced)
            ip->ForceFullRedraw();
        else
            ip->RedrawViewports(r.at);
        // Each of the four viewports must show the same count.
        for (int v = 0; v < 4; ++v) EXPECT_EQ(views[v]->DisplayCount(), r.displayed) << r.what << " " << v;
        EXPECT_EQ(boxA->builds - builds, r.builtA) << r.what;
    }
    for (ViewExp* view : views) ip->ReleaseViewport(view);
}
