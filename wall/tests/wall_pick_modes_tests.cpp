#include <gtest/gtest.h>

#include <windows.h>

#include <headless.h>

#include <string>
#include <vector>

#include "controldrivers.h"
#include "creation.h"
#include "custcont.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "iparamm.h"
#include "modulescene.h"
#include "simplespline.h"
#include "wall_class_desc.h"
#include "wall_editing.h"
#include "wall_object.h"
#include "wall_pick_modes.h"

namespace {

HINSTANCE noHandle = nullptr;

constexpr int PickSplineButton = 3023;
constexpr int AttachButton = 1052;

INode* MakeShape(IObjParam* ip, const std::vector<Point3>& knots, bool closed, const char* name) {
    auto* shape = new SplineShape();
    Spline3D* spline = shape->shape.NewSpline();
    for (const Point3& p : knots) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    spline->SetClosed(closed ? 1 : 0);
    INode* node = ip->CreateObjectNode(shape);
    node->SetNodeName(name);
    return node;
}

// A wall of one section from a to b on a node at the origin.
INode* MakeWall(IObjParam* ip, const Point3& a, const Point3& b, const char* name) {
    auto* wall = new WallObject;
    wall->AddPoint(a);
    wall->AddPoint(b);
    wall->BuildSectionsFromPoints(false);
    wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    INode* node = ip->CreateObjectNode(wall);
    node->SetNodeName(name);
    return node;
}

class WallPickModes : public ModuleScene {
protected:
    WallPickModes() : ModuleScene(noHandle) {}
    void TearDown() override {
        if (wallEditing.wall) wallEditing.wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::EndCreation(ip);
        standin::SetEditedObject(ip, nullptr);
        standin::SetCreationNode(ip, nullptr);
        theHold.Reset();
        ModuleScene::TearDown();
    }
    // A click in the current pick mode on the world point, in the top view.
    int PickAt(const Point3& world) {
        ViewExp* top = ip->GetViewport(0);
        IPoint2 at;
        top->ProjectToScreen(world, at);
        const int done = standin::PickClick(ip, top, at);
        ip->ReleaseViewport(top);
        return done;
    }
    bool Pressed(HWND page, int id) {
        ICustButton* button = GetICustButton(GetDlgItem(page, id));
        const bool on = button->IsChecked();
        ReleaseICustButton(button);
        return on;
    }
    // The wall being created, with its create panel.
    WallObject* Creating() {
        auto* wall = new WallObject;
        standin::SetEditedObject(ip, wall);
        wall->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
        return wall;
    }
    INode* NodeOf(WallObject* wall) {
        for (INode* n : ip->AllNodes())
            if (n->GetObjectRef() == wall) return n;
        return nullptr;
    }
};

}  // namespace

// A flat rectangle gives a closed wall of its four corners about its centre; a shape scaled in
// its node gives a wall of the scaled size on a node without scale; a turned shape's wall sits
// at the turned centre. Rows: the shape node's transform, where the click goes, the wall node's
// place and its first point; a second spline of the shape is not used.
TEST_F(WallPickModes, PickSplineBuildsTheWallOfAFlatShape) {
    struct Row {
        const char* name;
        Matrix3 shapeTM;
        Point3 click;
        Point3 centre;
        Point3 firstPoint;
    };
    const Row rows[] = {
        {"as drawn", Matrix3(), Point3(300, 150, 0), Point3(200, 150, 0), Point3(-100, -50, 0)},
        {"scaled by 2", ScaleMatrix(Point3(2, 2, 2)), Point3(600, 300, 0), Point3(400, 300, 0), Point3(-200, -100, 0)},
        {"turned a quarter", RotateZMatrix(1.5707964f), Point3(-150, 300, 0), Point3(-150, 200, 0),
         Point3(-100, -50, 0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        INode* shape =
            MakeShape(ip, {Point3(100, 100, 0), Point3(300, 100, 0), Point3(300, 200, 0), Point3(100, 200, 0)}, true,
                      "rectangle");
        Spline3D* second = static_cast<SplineShape*>(shape->GetObjectRef())->shape.NewSpline();
        second->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(0, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0)));
        second->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(9, 0, 0), Point3(9, 0, 0), Point3(9, 0, 0)));
        shape->SetNodeTM(0, r.shapeTM);
        WallObject* wall = Creating();
        PickSplineMode mode;
        ip->StartPickMode(&mode);
        EXPECT_EQ(PickAt(r.click), 1);
        EXPECT_EQ(standin::GetPickMode(ip), nullptr);
        EXPECT_EQ(wall->points.size(), 4u);
        EXPECT_EQ(wall->sections.size(), 4u);
        ASSERT_FALSE(wall->points.empty());
        EXPECT_LT(Length(wall->points[0] - r.firstPoint), 1e-3f);
        INode* node = NodeOf(wall);
        ASSERT_NE(node, nullptr);
        const Matrix3 tm = node->GetNodeTM(0);
        EXPECT_LT(Length(tm.GetTrans() - r.centre), 1e-3f);
        for (int row = 0; row < 3; ++row) EXPECT_NEAR(Length(tm.GetRow(row)), 1.0f, 1e-5f);
        EXPECT_EQ(wall->insertManager->WallNode(), node);
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
        standin::SetCreationNode(ip, nullptr);
        for (INode* n : ip->AllNodes()) ip->DeleteSceneNode(n, 0);
    }
}

// What Pick Spline cannot take: the hit test answers no, so the click does nothing.
TEST_F(WallPickModes, PickSplineRefusesWhatIsNotAFlatSplineOfTwoKnots) {
    struct Row {
        const char* name;
        std::vector<Point3> knots;
        bool closed;
    };
    const Row rows[] = {{"a lifted knot", {Point3(0, 0, 0), Point3(200, 0, 0), Point3(200, 200, 5)}, true},
                        {"one knot", {Point3(200, 0, 0)}, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeShape(ip, r.knots, r.closed, r.name);
        WallObject* wall = Creating();
        PickSplineMode mode;
        ip->StartPickMode(&mode);
        EXPECT_EQ(PickAt(Point3(200, 0, 0)), -1);
        EXPECT_EQ(standin::GetPickMode(ip), &mode);
        EXPECT_TRUE(wall->points.empty());
        ip->EndPickMode();
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
        for (INode* n : ip->AllNodes()) ip->DeleteSceneNode(n, 0);
        wall->DeleteThis();
    }
}

// The Keyboard Entry's "Pick Spline" starts the pick from the creation command, shows it on the
// button, and ends it when pressed again; a pick names the button after the shape.
TEST_F(WallPickModes, ThePickSplineButtonStartsAndEndsTheMode) {
    MakeShape(ip, {Point3(0, 0, 0), Point3(200, 0, 0)}, false, "path");
    standin::StartCreation(ip, &WallClassDesc);
    auto* wall = dynamic_cast<WallObject*>(standin::GetEditedObject(ip));
    ASSERT_NE(wall, nullptr);
    HWND page = wallEditing.keyboardMap->GetHWnd();
    SimulateButtonClick(GetDlgItem(page, PickSplineButton));
    ASSERT_NE(standin::GetPickMode(ip), nullptr);
    EXPECT_TRUE(Pressed(page, PickSplineButton));
    SimulateButtonClick(GetDlgItem(page, PickSplineButton));
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_FALSE(Pressed(page, PickSplineButton));
    EXPECT_EQ(ip->CurrentCommandMode()->Class(), CREATE_COMMAND);
    SimulateButtonClick(GetDlgItem(page, PickSplineButton));
    EXPECT_EQ(PickAt(Point3(100, 0, 0)), 1);
    EXPECT_EQ(wall->sections.size(), 1u);
    char caption[64] = {};
    GetWindowText(GetDlgItem(page, PickSplineButton), caption, sizeof caption);
    EXPECT_STREQ(caption, "path");
    EXPECT_FALSE(Pressed(page, PickSplineButton));
}

// Pick Spline from the host's creation command: each picked shape's wall completes a creation
// of its own, one undo step "Create" with its node, and the next wall takes the panel over.
TEST_F(WallPickModes, EachPickedSplineCompletesTheHostsCreation) {
    MakeShape(ip, {Point3(100, 100, 0), Point3(300, 100, 0), Point3(300, 200, 0), Point3(100, 200, 0)}, true,
              "rectangle");
    standin::StartCreation(ip, &WallClassDesc);
    HWND page = wallEditing.keyboardMap->GetHWnd();
    theHold.Reset();
    std::vector<INode*> made;
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE(pick);
        auto* wall = dynamic_cast<WallObject*>(standin::GetEditedObject(ip));
        ASSERT_NE(wall, nullptr);
        SimulateButtonClick(GetDlgItem(page, PickSplineButton));
        EXPECT_EQ(PickAt(Point3(300, 150, 0)), 1);
        const standin::CreationTally tally = standin::CreationOutcome(ip);
        EXPECT_EQ(tally.completed, pick);
        ASSERT_NE(tally.last, nullptr);
        EXPECT_EQ(tally.last->GetObjectRef(), wall);
        EXPECT_EQ(wall->sections.size(), 4u);
        EXPECT_LT(Length(tally.last->GetNodeTM(0).GetTrans() - Point3(200, 150, 0)), 1e-3f);
        EXPECT_NE(standin::GetEditedObject(ip), wall);
        EXPECT_EQ(ip->CurrentCommandMode()->Class(), CREATE_COMMAND);
        EXPECT_EQ(theHold.UndoCount(), pick);
        EXPECT_EQ(theHold.UndoLabel(), "Create");
        made.push_back(tally.last);
    }
    EXPECT_NE(made[0], made[1]);
    standin::EndCreation(ip);
    EXPECT_EQ(ip->AllNodes().size(), 3u);
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(NodeOf(static_cast<WallObject*>(made[0]->GetObjectRef())), made[0]);
    EXPECT_EQ(ip->AllNodes().size(), 2u);
}

// Attach takes other walls only, one undo step "Attach Object" per pick, and stays on; each
// picked wall's node goes, and undo brings it back.
TEST_F(WallPickModes, EachAttachIsOneUndoStep) {
    INode* own = MakeWall(ip, Point3(0, 0, 0), Point3(100, 0, 0), "own");
    const std::vector<INode*> others = {MakeWall(ip, Point3(0, 200, 0), Point3(100, 200, 0), "a"),
                                        MakeWall(ip, Point3(0, 400, 0), Point3(100, 400, 0), "b"),
                                        MakeWall(ip, Point3(0, 600, 0), Point3(100, 600, 0), "c")};
    MakeShape(ip, {Point3(0, 800, 0), Point3(100, 800, 0)}, false, "line");
    ip->SelectNode(own);
    auto* wall = static_cast<WallObject*>(own->GetObjectRef());
    wall->BeginEditParams(ip, 0, nullptr);
    theHold.Reset();
    SimulateButtonClick(GetDlgItem(wallEditing.levelRollup, AttachButton));
    ASSERT_NE(standin::GetPickMode(ip), nullptr);
    EXPECT_TRUE(Pressed(wallEditing.levelRollup, AttachButton));
    EXPECT_EQ(PickAt(Point3(50, 0, 0)), -1);
    EXPECT_EQ(PickAt(Point3(50, 800, 0)), -1);
    for (float y : {200.0f, 400.0f, 600.0f}) EXPECT_EQ(PickAt(Point3(50, y, 0)), 0);
    EXPECT_EQ(wall->sections.size(), 4u);
    EXPECT_EQ(wall->points.size(), 8u);
    EXPECT_EQ(theHold.UndoCount(), 3);
    EXPECT_EQ(theHold.UndoLabel(), "Attach Object");
    EXPECT_EQ(ip->GetINodeByName("b"), nullptr);
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(wall->sections.size(), 3u);
    EXPECT_EQ(ip->GetINodeByName("c"), others[2]);
    // The Edit Object page takes its mode along when it closes.
    wall->level = 1;
    wall->ShowLevelRollup(ip);
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
}

// Attach Multiple lists the other walls only and attaches every one chosen as one undo step.
TEST_F(WallPickModes, AttachMultipleIsOneUndoStep) {
    INode* own = MakeWall(ip, Point3(0, 0, 0), Point3(100, 0, 0), "own");
    for (const char* name : {"a", "b", "c"}) MakeWall(ip, Point3(0, 200, 0), Point3(100, 300, 0), name);
    MakeShape(ip, {Point3(0, 800, 0), Point3(100, 800, 0)}, false, "line");
    ip->SelectNode(own);
    auto* wall = static_cast<WallObject*>(own->GetObjectRef());
    wall->BeginEditParams(ip, 0, nullptr);
    theHold.Reset();
    std::string title;
    std::vector<std::string> listed;
    headless::SetDialogDriver([&](HWND d) {
        char text[64] = {};
        GetWindowText(d, text, sizeof text);
        title = text;
        HWND list = GetDlgItem(d, 1000);
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
            SendMessage(list, LB_SETSEL, TRUE, i);
        }
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    SimulateButtonClick(GetDlgItem(wallEditing.levelRollup, 1053));
    headless::SetDialogDriver(nullptr);
    EXPECT_EQ(title, "Attach Multiple");
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(wall->sections.size(), 4u);
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Attach Object");
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(ip->GetINodeByName(name), nullptr);
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(wall->sections.size(), 1u);
    for (const char* name : {"a", "b", "c"}) EXPECT_NE(ip->GetINodeByName(name), nullptr);
    // A dialog closed with nothing chosen attaches nothing and makes no step.
    headless::SetDialogDriver([](HWND d) { SendMessage(d, WM_COMMAND, IDOK, 0); });
    SimulateButtonClick(GetDlgItem(wallEditing.levelRollup, 1053));
    headless::SetDialogDriver(nullptr);
    EXPECT_EQ(wall->sections.size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), 0);
}
