#include <gtest/gtest.h>

#include "custcont.h"
#include "headless.h"
#include "hold.h"
#include "inode.h"
#include "modulescene.h"
#include "mousedriver.h"
#include "viewport.h"
#include "wall_command_modes.h"
#include "wall_creation.h"
#include "wall_editing.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

class WallModesTest : public ModuleScene {
protected:
    WallModesTest() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wallCreation = WallCreationState();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0)}) wall->AddPoint(p);
        wall->AddSection(0, 1);
        node = ip->CreateObjectNode(wall);
        ip->SelectNode(node);
        wall->BeginEditParams(ip, 0, nullptr);
        view = ip->GetActiveViewport();
    }
    void TearDown() override {
        ip->ExitToStandardMode(1);
        if (wallEditing.wall) wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        ip->SetActiveGrid(nullptr);
        ModuleScene::TearDown();
    }
    void Send(standin::MouseAction action, IPoint2 m) { standin::SendMouse(ip, view, {action, m}); }
    CreateWallMode* Mode() { return wallEditing.modes ? wallEditing.modes->createWall.get() : nullptr; }
    bool ButtonPressed() {
        ICustButton* b = GetICustButton(GetDlgItem(Mode()->window, Mode()->button));
        const bool on = b && b->IsChecked();
        ReleaseICustButton(b);
        return on;
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
    ViewExp* view = nullptr;
};

}  // namespace

// Editing makes the mode with its button; entering presses it, leaving releases it.
TEST_F(WallModesTest, TheButtonShowsTheMode) {
    ASSERT_NE(Mode(), nullptr);
    ASSERT_NE(Mode()->window, nullptr);
    ip->EnterCommandMode(Mode());
    EXPECT_EQ(ip->CurrentCommandMode(), Mode());
    EXPECT_TRUE(ButtonPressed());
    ip->ExitToStandardMode(1);
    EXPECT_FALSE(ButtonPressed());
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_EQ(wallEditing.modes, nullptr);
}

// A chain of two clicks ended by a right click joins the wall; a right click outside the cycle
// leaves the mode with one undo step that takes the chain back.
TEST_F(WallModesTest, AChainDrawnIntoTheWallIsOneStep) {
    const int steps = theHold.UndoCount();
    ip->EnterCommandMode(Mode());
    Send(standin::MouseAction::Click, {100, 300});
    Send(standin::MouseAction::Click, {300, 300});
    Send(standin::MouseAction::RightClick, {300, 300});
    EXPECT_EQ(wall->points.size(), 4u);
    EXPECT_EQ(wall->sections.size(), 2u);
    Send(standin::MouseAction::RightClick, {300, 300});
    EXPECT_NE(ip->CurrentCommandMode(), Mode());
    EXPECT_FALSE(theHold.Holding());
    ASSERT_EQ(theHold.UndoCount(), steps + 1);
    EXPECT_EQ(theHold.UndoLabel(), "Wall Created");
    theHold.Undo();
    EXPECT_EQ(wall->points.size(), 2u);
    EXPECT_EQ(wall->sections.size(), 1u);
}

// In a wall turned and scaled on its node, the chain's points stay where they were clicked, also
// after the right click that centres the wall on its points and moves the node to match.
TEST_F(WallModesTest, AChainStaysWhereItWasDrawnInATurnedWall) {
    Matrix3 tm;
    tm.RotateZ(1.2f);
    tm.Scale(Point3(2, 2, 2));
    tm.SetTrans(Point3(40, -30, 0));
    node->SetNodeTM(0, tm);
    const IPoint2 clicks[] = {{100, 300}, {300, 300}};
    ip->EnterCommandMode(Mode());
    for (const IPoint2& m : clicks) Send(standin::MouseAction::Click, m);
    Send(standin::MouseAction::RightClick, clicks[1]);
    Send(standin::MouseAction::RightClick, clicks[1]);
    ASSERT_EQ(wall->points.size(), 4u);
    const Matrix3 objectTm = node->GetObjectTransform(0);
    for (int i = 0; i < 2; ++i) {
        const Point3 drawn = wall->points[2 + i] * objectTm;
        const Point3 clicked = view->SnapScreenPoint(clicks[i], 1);
        EXPECT_LT(Length(drawn - clicked), 1e-2f) << i;
    }
    EXPECT_LT(Length(wall->points[1] * objectTm - Point3(100, 0, 0) * tm), 1e-2f);
}

// A chain drawn on a raised construction plane lies on that plane in the world.
TEST_F(WallModesTest, AChainLiesOnTheConstructionPlane) {
    const Matrix3 plane = view->GetConstructionTransform();
    view->SetConstructionTM(TransMatrix(Point3(0, 0, 50)));
    ip->EnterCommandMode(Mode());
    Send(standin::MouseAction::Click, {100, 300});
    Send(standin::MouseAction::Click, {300, 300});
    Send(standin::MouseAction::RightClick, {300, 300});
    view->SetConstructionTM(plane);
    ASSERT_EQ(wall->points.size(), 4u);
    const Matrix3 objectTm = node->GetObjectTransform(0);
    for (int i = 2; i < 4; ++i) EXPECT_NEAR((wall->points[i] * objectTm).z, 50.0f, 1e-3f) << i;
}

// In a turned, shrunk and moved wall, a chain started a pixel off one of its points offers to
// weld onto it: the points are found on the screen through the node's transform. Yes starts the
// chain there.
TEST_F(WallModesTest, AChainStartedOnAPointOfATurnedWallWeldsOntoIt) {
    Matrix3 tm;
    tm.RotateZ(0.7f);
    tm.Scale(Point3(0.1f, 0.1f, 0.1f));
    tm.SetTrans(Point3(40, -30, 0));
    node->SetNodeTM(0, tm);
    headless::ClearMessageBoxes();
    headless::SetMessageBoxDriver([](const headless::MessageBoxRecord&) { return IDYES; });
    IPoint2 onPoint;
    ASSERT_TRUE(view->ProjectToScreen(wall->points[0] * node->GetObjectTransform(0), onPoint));
    ip->EnterCommandMode(Mode());
    Send(standin::MouseAction::Click, {onPoint.x + 1, onPoint.y});
    Send(standin::MouseAction::Click, {100, 300});
    Send(standin::MouseAction::RightClick, {100, 300});
    headless::SetMessageBoxDriver(nullptr);
    const std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Weld Point?");
    EXPECT_EQ(wall->points.size(), 3u);
    ASSERT_EQ(wall->sections.size(), 2u);
    EXPECT_EQ(wall->sections[1]->startPoint, 0);
}

// Leaving the mode without a chain, or after a chain of one point, closes the hold its entry
// opened and leaves the wall as it was.
TEST_F(WallModesTest, LeavingWithoutAChainClosesTheHold) {
    for (const bool onePoint : {false, true}) {
        ip->EnterCommandMode(Mode());
        EXPECT_TRUE(theHold.Holding());
        if (onePoint) {
            Send(standin::MouseAction::Click, {100, 300});
            Send(standin::MouseAction::RightClick, {100, 300});
        }
        ip->ExitToStandardMode(1);
        EXPECT_FALSE(theHold.Holding()) << onePoint;
        EXPECT_EQ(wall->points.size(), 2u) << onePoint;
        EXPECT_EQ(wall->sections.size(), 1u) << onePoint;
        EXPECT_EQ(backspaceRouter.Count(), 0) << onePoint;
    }
}

namespace {

// Hears the wall's messages with their intervals and parts, as a scene node would.
struct Listener : ReferenceMaker {
    explicit Listener(WallObject* wall) { MakeRefByID(ForeverInterval, 0, wall); }
    ~Listener() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return 0x10; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return wall; }
    void SetReference(int, RefTargetHandle t) override { wall = t; }
    RefResult NotifyRefChanged(Interval changed, RefTargetHandle, PartID& part, RefMessage message) override {
        if (message == 0x70) heard.push_back({changed.Start(), changed.End(), part});
        return REF_SUCCEED;
    }
    struct Heard {
        TimeValue start;
        TimeValue end;
        PartID part;
    };
    RefTargetHandle wall = nullptr;
    std::vector<Heard> heard;
};

}  // namespace

// The foreground callback tells the wall's dependents of the change at its one time; a mode
// changes the foreground unless the mode before it brings the same callback. The host runs it
// as the mode becomes current.
TEST_F(WallModesTest, TheForegroundCallbackTellsTheWallsDependents) {
    Listener listener(wall);
    WallForegroundCallback callback(wall);
    EXPECT_TRUE(callback.IsValid());
    callback.Invalidate();
    EXPECT_FALSE(callback.IsValid());
    callback.Validate();
    EXPECT_TRUE(callback.IsValid());
    callback.callback(320, ip);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].start, 320);
    EXPECT_EQ(listener.heard[0].end, 320);
    EXPECT_EQ(listener.heard[0].part, PART_TOPO);

    WallModes& modes = *wallEditing.modes;
    EXPECT_TRUE(modes.connect->ChangeFG(nullptr));
    EXPECT_TRUE(modes.connect->ChangeFG(modes.refine.get()));
    EXPECT_FALSE(modes.connect->ChangeFG(modes.connect.get()));
    EXPECT_EQ(modes.connect->ChangeFGProc(), modes.connect->ChangeFGProc());
    EXPECT_NE(modes.connect->ChangeFGProc(), modes.refine->ChangeFGProc());

    listener.heard.clear();
    ip->SetTime(160);
    ip->EnterCommandMode(modes.segmentBreak.get());
    ip->SetTime(0);
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(!listener.heard.empty() && listener.heard[0].start == 160);
}
