#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "doorwindow.h"
#include "expectassert.h"
#include "hold.h"
#include "inode.h"
#include "mesh_checks.h"
#include "mesh_edges.h"
#include "modulescene.h"
#include "scenefile.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

// Counts the wall's change messages as the dependents of its node hear them.
class ChangeCounter : public ReferenceMaker {
public:
    explicit ChangeCounter(INode* node) { MakeRefByID(ForeverInterval, 0, node); }
    ~ChangeCounter() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return node; }
    void SetReference(int, RefTargetHandle target) override { node = static_cast<INode*>(target); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID& part, RefMessage message) override {
        if (target == node && message == REFMSG_CHANGE && part == PART_GEOM) ++changes;
        return REF_SUCCEED;
    }
    INode* node = nullptr;
    int changes = 0;
};

// An object of a door's class without a parameter block.
class BlocklessDoor : public GeomObject {
public:
    Class_ID ClassID() override { return Class_ID(0x29360AE0, 0x19BF003E); }
};

// A room 400 by 300, 10 wide and 250 high, centred on its points; its node moved away from the
// origin so that the openings' transforms are relative to it.
class InsertibleManagerTest : public ModuleScene {
protected:
    InsertibleManagerTest() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(400, 0, 0), Point3(400, 300, 0), Point3(0, 300, 0)})
            wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        wall->paramBlock->SetValue(WallParamHeight, 0, 250.0f);
        wall->paramBlock->SetValue(WallParamJustification, 0, 1);
        wall->BuildSectionsFromPoints(true);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        room = ip->CreateObjectNode(wall);
        room->SetNodeName("room");
        room->SetNodeTransform(0, TransMatrix(Point3(1000, 500, 0)));
        wall->insertManager->BindNode(room, false);
        whole = VolumeOf(wall->UpdateMesh(0));
    }
    void TearDown() override {
        theHold.Reset();
        ModuleScene::TearDown();
    }
    // An object standing upright in the first section at x along it, its y up the wall and its
    // z across it.
    INode* Insert(Object* obj, float x, float z = 0.0f) {
        INode* node = ip->CreateObjectNode(obj);
        node->SetNodeTransform(0,
                               Matrix3(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(1000 + x, 500, z)));
        room->AttachChild(node, 1);
        return node;
    }
    static Object* Window(float height, float width, float depth) {
        auto* w = new WindowObject;
        w->pblock->SetValue(0, 0, height);
        w->pblock->SetValue(1, 0, width);
        w->pblock->SetValue(2, 0, depth);
        return w;
    }
    static Object* Door(float height, float width, float depth) {
        auto* d = new DoorObject;
        d->pblock->SetValue(0, 0, height);
        d->pblock->SetValue(1, 0, width);
        d->pblock->SetValue(12, 0, depth);
        return d;
    }
    const WallOpening* OpeningIn(const std::vector<WallOpening>& list, int id) {
        auto it = std::find_if(list.begin(), list.end(), [id](const WallOpening& o) { return o.id == id; });
        return it == list.end() ? nullptr : &*it;
    }
    double Volume() { return VolumeOf(wall->UpdateMesh(0)); }

    WallObject* wall = nullptr;
    INode* room = nullptr;
    double whole = 0.0;
};

}  // namespace

// The window and the door of the examples give their boxes (in their own space, carried into the
// wall by their node's transform relative to the room's) and cut their area in the wall's face,
// from the wall's bottom up, times its width out of it. A door at the corner reaches the joint
// too.
TEST_F(InsertibleManagerTest, DoorsAndWindowsCutTheirBoxesWhereverTheyReach) {
    struct Row {
        bool door;
        float x;
        Box3 box;
        bool atCorner;
    };
    const Row rows[] = {
        {false, 200, Box3(Point3(-15, 0, -3), Point3(15, 40, 3)), false},
        {true, 100, Box3(Point3(-0.01f, -0.01f, -0.01f), Point3(36.01f, 80.01f, 8.01f)), false},
        {true, 380, Box3(Point3(-0.01f, -0.01f, -0.01f), Point3(36.01f, 80.01f, 8.01f)), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.door ? "door" : "window");
        INode* node = Insert(r.door ? Door(80, 36, 8) : Window(40, 30, 6), r.x);
        ASSERT_EQ(wall->insertManager->Inserted(), std::vector<INode*>{node});
        const WallOpening* o = OpeningIn(wall->sections[0]->openings, 0);
        ASSERT_NE(o, nullptr);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(o->box.pmin[axis], r.box.pmin[axis], 1e-4);
            EXPECT_NEAR(o->box.pmax[axis], r.box.pmax[axis], 1e-4);
        }
        EXPECT_NEAR(o->tm.GetTrans().x, r.x, 1e-3);
        EXPECT_NEAR(o->tm.GetTrans().y, 0.0f, 1e-3);
        EXPECT_NEAR((Point3(0, 1, 0) * o->tm - o->tm.GetTrans()).z, 1.0f, 1e-5);
        EXPECT_EQ(OpeningIn(wall->joints[0].openings, 0) != nullptr, r.atCorner);
        for (std::size_t s = 2; s < wall->sections.size(); ++s) EXPECT_TRUE(wall->sections[s]->openings.empty());
        const double cut = Volume();
        EXPECT_TRUE(IsClosedSurface(wall->mesh));
        if (!r.atCorner) {
            const double high = r.box.pmax.y - std::max(r.box.pmin.y, 0.0f);
            EXPECT_NEAR(cut, whole - (r.box.pmax.x - r.box.pmin.x) * high * 10.0, 2.0);
        } else {
            EXPECT_LT(cut, whole - 20.0 * 80.0 * 10.0);
        }
        ip->DeleteNode(node, 0, 0);
        EXPECT_TRUE(wall->insertManager->Inserted().empty());
        EXPECT_NEAR(Volume(), whole, 1e-3);
    }
}

// Unlinking the second of three drops its reference and its opening; the third takes its place
// and its id.
TEST_F(InsertibleManagerTest, UnlinkingTheSecondOfThreeRenumbersTheThird) {
    INode* a = Insert(Window(40, 30, 6), 60);
    INode* b = Insert(Window(40, 30, 6), 200);
    INode* c = Insert(Window(40, 30, 6), 330);
    ASSERT_EQ(wall->insertManager->NumRefs(), 4);
    b->Detach(0, 1);
    EXPECT_EQ(wall->insertManager->Inserted(), (std::vector<INode*>{a, c}));
    EXPECT_EQ(wall->insertManager->GetReference(2), c);
    const auto& openings = wall->sections[0]->openings;
    ASSERT_EQ(openings.size(), 2u);
    ASSERT_NE(OpeningIn(openings, 1), nullptr);
    EXPECT_NEAR(OpeningIn(openings, 1)->tm.GetTrans().x, 330.0f, 1e-3);
    EXPECT_EQ(OpeningIn(openings, 2), nullptr);
    EXPECT_NEAR(Volume(), whole - 2 * 30.0 * 40.0 * 10.0, 2.0);
}

// Between the begin and the end of a batch nothing is placed; the end places every opening once.
TEST_F(InsertibleManagerTest, ABatchUpdatesOnceAtItsEnd) {
    INode* a = Insert(Window(40, 30, 6), 60);
    INode* b = Insert(Window(40, 30, 6), 200);
    Volume();
    ChangeCounter counter(room);
    for (INode* n : {room, a, b}) n->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_BATCH_BEGIN, NOTIFY_ALL, 0);
    for (INode* n : {a, b}) {
        Matrix3 tm = n->GetNodeTransform(0);
        tm.SetTrans(tm.GetTrans() + Point3(20, 0, 0));
        n->SetNodeTransform(0, tm);
    }
    EXPECT_EQ(counter.changes, 0);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 0)->tm.GetTrans().x, 60.0f, 1e-3);
    for (INode* n : {room, a, b}) n->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_BATCH_END, NOTIFY_ALL, 0);
    EXPECT_EQ(counter.changes, 1);
    // The openings moved; the bodies stand and only the first section's mesh is cut again.
    for (const auto& section : wall->sections) EXPECT_TRUE(section->built);
    EXPECT_TRUE(wall->sections[0]->cutStale);
    EXPECT_NEAR(Volume(), whole - 2 * 30.0 * 40.0 * 10.0, 2.0);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 0)->tm.GetTrans().x, 80.0f, 1e-3);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 1)->tm.GetTrans().x, 220.0f, 1e-3);
    // An end without a begin is nothing to finish.
    room->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_BATCH_END, NOTIFY_ALL, 0);
    EXPECT_EQ(counter.changes, 1);
}

// A moved window moves its opening; a moved room keeps the openings where the windows went with
// it. A change of the room's node that is no move or shape change places nothing.
TEST_F(InsertibleManagerTest, OpeningsFollowTheirNodesAndTheRoom) {
    INode* a = Insert(Window(40, 30, 6), 60);
    Matrix3 tm = a->GetNodeTransform(0);
    tm.SetTrans(tm.GetTrans() + Point3(100, 0, 0));
    a->SetNodeTransform(0, tm);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 0)->tm.GetTrans().x, 160.0f, 1e-3);
    room->SetNodeTransform(0, TransMatrix(Point3(0, 0, 0)));
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 0)->tm.GetTrans().x, 160.0f, 1e-3);
    ChangeCounter counter(room);
    room->NotifyDependents(ForeverInterval, PART_TEXMAP, REFMSG_CHANGE, NOTIFY_ALL, 0);
    room->NotifyDependents(ForeverInterval, PART_TM, REFMSG_CHANGE, NOTIFY_ALL, 0);
    EXPECT_EQ(counter.changes, 1);
}

// A child that is no door or window gets a reference and no opening, and no notch on a full
// update either; an inverted window keeps its old opening while the others are placed.
TEST_F(InsertibleManagerTest, OtherChildrenAndInvertedBoxesCutNothing) {
    auto* box =
        static_cast<Object*>(static_cast<Animatable*>(ip->CreateInstance(GeomObjectSuperClass, Class_ID(0x10, 0))));
    ASSERT_NE(box, nullptr);
    INode* other = Insert(box, 120);
    INode* a = Insert(Window(40, 30, 6), 200);
    INode* b = Insert(Window(40, 30, 6), 300);
    EXPECT_EQ(wall->insertManager->Inserted(), (std::vector<INode*>{other, a, b}));
    EXPECT_EQ(OpeningIn(wall->sections[0]->openings, 0), nullptr);
    auto* inverted = static_cast<WindowObject*>(a->GetObjectRef());
    inverted->pblock->SetValue(1, 0, -30.0f);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 1)->box.pmax.x, 15.0f, 1e-4);
    for (INode* n : {b}) {
        Matrix3 tm = n->GetNodeTransform(0);
        tm.SetTrans(tm.GetTrans() + Point3(40, 0, 0));
        n->SetNodeTransform(0, tm);
    }
    wall->NotifyDependents(ForeverInterval, 0, WallMsgPlaceOpenings);
    EXPECT_EQ(OpeningIn(wall->sections[0]->openings, 0), nullptr);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 1)->box.pmax.x, 15.0f, 1e-4);
    EXPECT_NEAR(OpeningIn(wall->sections[0]->openings, 2)->tm.GetTrans().x, 340.0f, 1e-3);
    EXPECT_NEAR(Volume(), whole - 2 * 30.0 * 40.0 * 10.0, 2.0);
}

// The manager's references: 0 the room, then the inserted nodes; a reference beyond the list's
// end neither grows it nor is read.
TEST_F(InsertibleManagerTest, ReferencesStayWithinTheList) {
    INode* a = Insert(Window(40, 30, 6), 60);
    InsertibleManager& m = *wall->insertManager;
    EXPECT_EQ(m.GetReference(0), room);
    EXPECT_EQ(m.GetReference(1), a);
    m.SetReference(7, a);
    EXPECT_EQ(m.NumRefs(), 2);
    ExpectAssert expect("tab", 115);
    EXPECT_EQ(m.GetReference(5), nullptr);
}

// Undoing the link takes the opening away; redoing it puts it back. A saved room loads with its
// windows linked and cut.
TEST_F(InsertibleManagerTest, LinksUndoAndLoadWithTheirOpenings) {
    INode* a = ip->CreateObjectNode(Window(40, 30, 6));
    a->SetNodeTransform(0, Matrix3(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(1200, 500, 0)));
    theHold.Begin();
    room->AttachChild(a, 1);
    theHold.Accept("Link");
    EXPECT_NEAR(Volume(), whole - 30.0 * 40.0 * 10.0, 2.0);
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(wall->insertManager->Inserted().empty());
    EXPECT_NEAR(Volume(), whole, 1e-3);
    ASSERT_TRUE(ip->Redo());
    EXPECT_EQ(wall->insertManager->Inserted(), std::vector<INode*>{a});
    EXPECT_NEAR(Volume(), whole - 30.0 * 40.0 * 10.0, 2.0);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* loadedRoom = ip->GetINodeByName("room");
    ASSERT_NE(loadedRoom, nullptr);
    auto* loaded = dynamic_cast<WallObject*>(loadedRoom->GetObjectRef());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->insertManager->WallNode(), loadedRoom);
    ASSERT_EQ(loaded->insertManager->Inserted().size(), 1u);
    EXPECT_NEAR(VolumeOf(loaded->UpdateMesh(0)), whole - 30.0 * 40.0 * 10.0, 2.0);
}

// A door without a parameter block is reported, once per reading, and cuts nothing.
TEST_F(InsertibleManagerTest, ADoorWithoutParametersIsReportedAndCutsNothing) {
    INode* door = ip->CreateObjectNode(new BlocklessDoor);
    door->SetNodeTransform(0, Matrix3(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(1100, 500, 0)));
    {
        // The link, then the changes of the door's transform that the link makes.
        ExpectAssert linked("NotifyMngr", 226);
        ExpectAssert moved("NotifyMngr", 367, 2);
        room->AttachChild(door, 1);
    }
    EXPECT_EQ(wall->insertManager->Inserted(), std::vector<INode*>{door});
    {
        ExpectAssert updated("NotifyMngr", 126);
        wall->NotifyDependents(ForeverInterval, 0, WallMsgPlaceOpenings);
    }
    EXPECT_EQ(OpeningIn(wall->sections[0]->openings, 0), nullptr);
    EXPECT_NEAR(Volume(), whole, 1e-3);
}
