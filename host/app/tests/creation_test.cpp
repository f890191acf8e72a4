/*
 * Exercises object creation, pick modes, command modes, viewport projection and the spacing tool
 * with scripted input. The fixture starts each of its tests from a fresh scene and borrows the
 * first viewport, where one pixel is one unit, the origin is at (320, 240) and y points up.
 * Creation is judged by the node, its object and the undo stack. The viewport and spacing tests at
 * the end do without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "creation.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "simplespline.h"
#include "spacing.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

class CreationTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
        vp = ip->GetViewport(0);
    }
    void TearDown() override {
        // Gives back the viewport from SetUp before the scene is reset.
        ip->ReleaseViewport(vp);
        standin::ResetScene(ip);
    }
    IObjParam* ip;
    ViewExp* vp;
};

TEST_F(CreationTest, ClicksBuildTheObjectAndItsNode) {
    std::string error;
    // The first two points are 40 pixels apart across and the last two 50 upwards, which gives the
    // width and height expected below.
    INode* node = CreateByClicks(ip, TestBoxDesc(), vp, {{320, 240}, {360, 240}, {360, 190}}, &error);
    ASSERT_NE(node, nullptr) << error;
    auto* box = static_cast<TestBox*>(node->GetNodeObject());
    EXPECT_FLOAT_EQ(box->pblock->GetFloat(kWidth, 0), 40.0f);
    EXPECT_FLOAT_EQ(box->pblock->GetFloat(kHeight, 0), 50.0f);
    EXPECT_EQ(box->creation, 0);
    EXPECT_EQ(ip->GetSelectedNode(0), node);
    EXPECT_GT(box->builds, 0);  // the redraw built it
    EXPECT_EQ(theHold.UndoLabel(), "Create");
    EXPECT_GT(vp->SnapPreviewCount(), 0);
    ip->Undo();
    EXPECT_TRUE(ip->AllNodes().empty());
    ip->Redo();
    EXPECT_EQ(ip->AllNodes().size(), 1u);
}

TEST_F(CreationTest, WhatTheObjectMakesWhileItBuildsBelongsToTheCreateStep) {
    // Makes the box add a second node while it is being built, which then has to be undone with
    // it.
    followerPending = 1;
    std::string error;
    INode* node = CreateByClicks(ip, TestBoxDesc(), vp, {{320, 240}, {360, 240}, {360, 190}}, &error);
    ASSERT_NE(node, nullptr) << error;
    ASSERT_EQ(node->ChildCount(), 1);
    EXPECT_EQ(standin::OpenTempNodes(ip), 0);
    // A single undo entry shows that the extra node joined the create step instead of recording
    // its own.
    EXPECT_EQ(theHold.UndoCount(), 1);
    ip->Undo();
    EXPECT_TRUE(ip->AllNodes().empty());
    ip->Redo();
    ASSERT_EQ(ip->AllNodes().size(), 2u);
    EXPECT_EQ(node->ChildCount(), 1);  // linked under the box again
}

TEST_F(CreationTest, TheMatrixBecomesTheNodeTransform) {
    std::string error;
    // (420, 140) is 100 right of and 100 above (320, 240), hence the node at (100, 100, 0).
    INode* node = CreateByClicks(ip, TestBoxDesc(), vp, {{420, 140}, {460, 140}, {460, 100}}, &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(node->GetNodeTransform(0).GetTrans(), Point3(100, 100, 0));
}

TEST_F(CreationTest, RunningOutOfClicksAbortsAndLeavesNothing) {
    std::string error;
    // The box needs three points, so two leave it half made and the creation has to be rolled
    // back.
    EXPECT_EQ(CreateByClicks(ip, TestBoxDesc(), vp, {{320, 240}, {330, 240}}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(ip->AllNodes().empty());
    EXPECT_EQ(theHold.UndoCount(), 0);
}

TEST_F(CreationTest, PickModesPickNodesUnderTheCursor) {
    // Serves as both the mode and its node filter: HitTest passes this to PickNodeAt, which can
    // then consult Filter, and Pick reads the node the viewport found.
    struct Picker : HostPickModeCallback, PickNodeCallback {
        INode* picked = nullptr;
        int entered = 0, exited = 0;
        bool onlyFollowers = false;
        int Filter(INode* n) override { return !onlyFollowers || dynamic_cast<Follower*>(n->GetNodeObject()); }
        int HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override {
            return ip->PickNodeAt(hwnd, m, this) != nullptr;
        }
        int Pick(IObjParam*, ViewExp* vpt) override {
            picked = vpt->ClosestHitNode();
            return 1;
        }
        void EnterMode(IObjParam*) override { ++entered; }
        void ExitMode(IObjParam*) override { ++exited; }
    } pick;
    INode* box = ip->CreateObjectNode(new TestBox());
    ip->StartPickMode(&pick);
    ASSERT_NE(ip->CurrentCommandMode(), nullptr);
    EXPECT_EQ(ip->CurrentCommandMode()->Class(), PICK_COMMAND);
    EXPECT_EQ(pick.entered, 1);
    IPoint2 onBox;
    ASSERT_TRUE(vp->ProjectToScreen(Point3(5, 5, 0), onBox));
    pick.onlyFollowers = true;
    // -1 is a click that picked nothing: first the filter refuses the box, then the point lies 200
    // pixels to its side. Neither ends the mode.
    EXPECT_EQ(standin::PickClick(ip, vp, onBox), -1);
    pick.onlyFollowers = false;
    EXPECT_EQ(standin::PickClick(ip, vp, IPoint2(onBox.x + 200, onBox.y)), -1);
    // Pick returns 1, which ends the mode, so ExitMode runs once and no command mode is left.
    EXPECT_EQ(standin::PickClick(ip, vp, onBox), 1);
    EXPECT_EQ(pick.picked, box);
    EXPECT_EQ(pick.exited, 1);
    EXPECT_EQ(ip->CurrentCommandMode(), nullptr);
    EXPECT_EQ(standin::OpenViewports(ip), 1);  // only the fixture's own
}

TEST_F(CreationTest, PickModesShowTheirCursorOverWhatTheyWouldTakeOnly) {
    struct Picker : HostPickModeCallback {
        HCURSOR own = nullptr;
        int HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override {
            return ip->PickNodeAt(hwnd, m, nullptr) != nullptr;
        }
        int Pick(IObjParam*, ViewExp*) override { return 0; }
        HCURSOR PickModeCursor(IObjParam*) override { return own; }
    } pick;
    const HCURSOR ownCursor = LoadCursor(nullptr, IDC_CROSS);
    ip->CreateObjectNode(new TestBox());
    IPoint2 onBox;
    ASSERT_TRUE(vp->ProjectToScreen(Point3(5, 5, 0), onBox));
    const IPoint2 offBox(onBox.x + 200, onBox.y);
    EXPECT_EQ(standin::PickMove(ip, vp, onBox), nullptr) << "no pick mode";
    ip->StartPickMode(&pick);
    const struct {
        const char* what;
        HCURSOR own;
        IPoint2 at;
        HCURSOR shown;
    } cases[] = {
        {"the mode's own over the box", ownCursor, onBox, ownCursor},
        {"the arrow beside it", ownCursor, offBox, ip->SystemCursor(SYSCUR_DEFARROW)},
        {"the host's select cursor for a mode without one", nullptr, onBox, ip->SystemCursor(SYSCUR_SELECT)},
        {"the arrow beside the box without one", nullptr, offBox, ip->SystemCursor(SYSCUR_DEFARROW)},
    };
    for (const auto& c : cases) {
        pick.own = c.own;
        EXPECT_EQ(standin::PickMove(ip, vp, c.at), c.shown) << c.what;
        EXPECT_EQ(GetCursor(), c.shown) << c.what;
    }
    EXPECT_NE(ip->SystemCursor(SYSCUR_SELECT), ip->SystemCursor(SYSCUR_DEFARROW));
    // No click ended this mode, so it is closed by hand before viewports are counted.
    ip->EndPickMode();
    EXPECT_EQ(standin::OpenViewports(ip), 1);
}

TEST_F(CreationTest, CreationWithoutTheMouse) {
    EXPECT_EQ(ip->CreateNodeAtTransform(Matrix3()), nullptr);  // nothing is being created
    auto* box = new TestBox();
    standin::SetEditedObject(ip, box);
    // With an object being edited, the call makes its node but returns the object, not the node.
    EXPECT_EQ(ip->CreateNodeAtTransform(TransMatrix(Point3(1, 0, 0))), box);
    INode* node = standin::CreationNode(ip);
    ASSERT_NE(node, nullptr);
    Matrix3 plane = RotateXMatrix(1.5707964f);  // a construction plane standing up
    ip->ActivateViewport(vp->GetHWnd());         // the plane used is the active viewport's
    vp->SetConstructionTM(plane);
    // A quarter turn about x carries the plane's y axis onto world z, so a move of 2 along y in
    // the plane ends as 2 along z. Its sign is left open by the fabs below.
    ip->SetNodeTransformInPlane(TransMatrix(Point3(0, 2, 0)));
    Point3 p = node->GetNodeTransform(0).GetTrans();
    EXPECT_NEAR(p.y, 0.0f, 1e-5);
    EXPECT_NEAR(std::fabs(p.z), 2.0f, 1e-5);
    vp->SetConstructionTM(Matrix3());
    standin::SetEditedObject(ip, nullptr);
}

TEST_F(CreationTest, CommandModesGetTheMouseEvents) {
    struct Proc : MouseCallBack {
        std::vector<int> seen;
        int proc(HWND, int msg, int point, int, IPoint2) override {
            // Packs message and point number into one value: a MOUSE_POINT at point 0 gives 1 * 10
            // + 0 = 10.
            seen.push_back(msg * 10 + point);
            return msg == MOUSE_PROPCLICK ? 0 : 1;
        }
    };
    struct Mode : CommandMode {
        Proc proc;
        int Class() override { return 1; }
        MouseCallBack* MouseProc(int* n) override {
            *n = 2;
            return &proc;
        }
    } mode;
    EXPECT_EQ(DriveCommandMode(ip, vp, {{MOUSE_POINT, 0, 0, {1, 1}}}), -1);  // no mode yet
    ip->EnterCommandMode(&mode);
    // The proc answers 0 to MOUSE_PROPCLICK, which stops the run, so the fourth event is not
    // delivered and three entries are seen.
    EXPECT_EQ(DriveCommandMode(ip, vp,
                               {{MOUSE_POINT, 0, 0, {1, 1}},
                                {MOUSE_MOVE, 1, 0, {2, 2}},
                                {MOUSE_PROPCLICK, 1, 0, {2, 2}},
                                {MOUSE_POINT, 1, 0, {3, 3}}}),
              0);
    EXPECT_EQ(mode.proc.seen, (std::vector<int>{10, 21, 81}));
    ip->ExitToStandardMode(1);
    EXPECT_EQ(ip->CurrentCommandMode(), nullptr);
}

TEST(Viewport, ProjectionAndSnapping) {
    ViewExp top;
    // 330 - 320 = 10 across and 240 - 220 = 20 up.
    Point3 p = top.SnapScreenPoint(IPoint2(330, 220));
    EXPECT_EQ(p, Point3(10, 20, 0));
    top.SetGridSnap(1, 10.0f);
    // Unsnapped this would be (14, 14); each coordinate goes to the nearest multiple of 10, as 17
    // goes to 20 below.
    EXPECT_EQ(top.SnapScreenPoint(IPoint2(334, 226)), Point3(10, 10, 0));
    EXPECT_FLOAT_EQ(top.SnapLength(17.0f), 20.0f);
    top.SetGridSnap(0);
    // Along x the mouse motion is the distance; along the view axis the vertical motion is.
    EXPECT_FLOAT_EQ(top.DragDistanceAlong(Point3(), Point3(1, 0, 0), IPoint2(0, 0), IPoint2(25, 3), 0), 25.0f);
    EXPECT_FLOAT_EQ(top.DragDistanceAlong(Point3(), Point3(0, 0, 1), IPoint2(0, 0), IPoint2(5, -30), 0), 30.0f);

    ViewExp persp;
    // With an identity view the eye is on the positive z axis and looks towards -z, so the origin
    // is in front of it.
    persp.SetViewTM(Matrix3());
    persp.SetPerspective(1.0f, 100.0f);
    IPoint2 s;
    ASSERT_TRUE(persp.ProjectToScreen(Point3(0, 0, 0), s));
    EXPECT_EQ(s, IPoint2(320, 240));
    EXPECT_FALSE(persp.ProjectToScreen(Point3(0, 0, 200), s));  // behind the eye
    Point3 o, d;
    persp.ScreenRay(IPoint2(400, 240), o, d);
    EXPECT_GT(d.x, 0);
    EXPECT_LT(d.z, 0);
}

TEST(SpacingTool, ByCountAndBySpacing) {
    struct Callback : SpacingCallback {
        int silent = 0;
        int IsSilent() override { return silent; }
    } cb;
    auto* path = new SplineShape();
    Spline3D* s = path->shape.NewSpline();
    s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(), Point3(), Point3()));
    // A straight path of length 36; the offsets of 3 at each end leave 30 to fill.
    s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(0, 0, 36), Point3(0, 0, 36), Point3(0, 0, 36)));
    s->ComputeBezPoints();
    cb.record.path = path;
    cb.record.startOffset = 3;
    cb.record.endOffset = 3;
    cb.record.count = 4;
    int dialogs = SpacingDialogCount();
    EXPECT_EQ(RunSpacingTool(&cb), 0);
    // 4 objects leave 3 gaps in 30, so 10 each.
    EXPECT_NEAR(cb.record.spacing, 10.0f, 1e-3);
    EXPECT_EQ(SpacingDialogCount(), dialogs + 1);
    cb.silent = 1;
    // In this mode the spacing is given and the count worked out; the object width is added, so a
    // step is 7 + 3 = 10.
    cb.record.spacingMode = 1;
    cb.record.spacing = 7;
    cb.record.objectWidth = 3;
    EXPECT_EQ(RunSpacingTool(&cb), 0);
    EXPECT_EQ(cb.record.count, 4);  // 30 / 10 + 1
    EXPECT_EQ(SpacingDialogCount(), dialogs + 1);
    // The limit wins over the 4 that would fit.
    cb.record.maxCount = 2;
    RunSpacingTool(&cb);
    EXPECT_EQ(cb.record.count, 2);
    cb.record.path = nullptr;
    EXPECT_EQ(RunSpacingTool(&cb), -1);
    path->DeleteThis();
}

}  // namespace
