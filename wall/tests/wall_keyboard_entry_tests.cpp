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
#include "wall_class_desc.h"
#include "wall_editing.h"
#include "wall_keyboard_entry.h"
#include "wall_object.h"
#include "wall_restore.h"
#include "wall_rollup_controls.h"

namespace {

HINSTANCE noHandle = nullptr;

constexpr int XSpinner = 3020;
constexpr int YSpinner = 3022;
constexpr int ZSpinner = 3025;
constexpr int AddPointButton = 3061;
constexpr int CloseButton = 3026;
constexpr int FinishButton = 3027;

const Matrix3 topPlane;
const Matrix3 frontPlane(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3());
const Matrix3 sidePlane(Point3(0, 1, 0), Point3(0, 0, 1), Point3(1, 0, 0), Point3());

class WallKeyboardEntry : public ModuleScene {
protected:
    WallKeyboardEntry() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wallCreationDefaults = WallCreationDefaults();
        wallEditing.keyboardEntryInProgress = 0;
        headless::ClearBeeps();
        HomeViews();
        // The host's creation command opens the create panel with the wall it makes.
        standin::StartCreation(ip, &WallClassDesc);
        wall = dynamic_cast<WallObject*>(standin::GetEditedObject(ip));
        ASSERT_NE(wall, nullptr);
        page = wallEditing.keyboardMap->GetHWnd();
        theHold.Reset();
    }
    void TearDown() override {
        standin::EndCreation(ip);
        theHold.Reset();
        HomeViews();
        ModuleScene::TearDown();
    }
    // Every view on the home grid, the top one active: other tests take the views as they are.
    void HomeViews() {
        for (int i = 0; i < NumViewports; ++i) SetPlane(i, Matrix3());
        standin::SetActiveViewport(ip, 0);
    }
    void SetPlane(int view, const Matrix3& plane) {
        ViewExp* v = ip->GetViewport(view);
        v->SetConstructionTM(plane);
        ip->ReleaseViewport(v);
    }
    void Type(float x, float y, float z) {
        SimulateSpinnerChange(GetDlgItem(page, XSpinner), x);
        SimulateSpinnerChange(GetDlgItem(page, YSpinner), y);
        SimulateSpinnerChange(GetDlgItem(page, ZSpinner), z);
    }
    void Add(float x, float y, float z = 0.0f) {
        Type(x, y, z);
        SimulateButtonClick(GetDlgItem(page, AddPointButton));
    }
    bool Enabled(int spinner) {
        ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinner));
        const bool on = spin->IsEnabled();
        ReleaseISpinner(spin);
        return on;
    }
    std::string LastPrompt() {
        const std::vector<std::string>& prompts = standin::PromptHistory(ip);
        return prompts.empty() ? std::string() : prompts.back();
    }
    // A view whose plane no row uses: the change ends what is typed.
    void ChangeView() {
        SetPlane(ActiveView(), Matrix3(Point3(0.6f, 0.8f, 0), Point3(-0.8f, 0.6f, 0), Point3(0, 0, 1), Point3()));
        ip->RedrawViewports(0);
    }
    int ActiveView() {
        ViewExp* active = ip->GetActiveViewport();
        int index = 0;
        for (int i = 0; i < NumViewports; ++i) {
            ViewExp* v = ip->GetViewport(i);
            if (v == active) index = i;
            ip->ReleaseViewport(v);
        }
        ip->ReleaseViewport(active);
        return index;
    }
    INode* WallNode() {
        for (INode* n : ip->AllNodes())
            if (n->GetObjectRef() == wall) return n;
        return nullptr;
    }

    WallObject* wall = nullptr;
    HWND page = nullptr;
};

}  // namespace

TEST(ViewAxisBits, TheAxesOfThePlaneRows) {
    struct Row {
        Matrix3 plane;
        int bits;
    };
    const Matrix3 tilted(Point3(0.6f, 0.8f, 0), Point3(-0.8f, 0.6f, 0), Point3(0, 0, 1), Point3());
    const Matrix3 flipped(Point3(-1, 0, 0), Point3(0, 0, -1), Point3(0, -1, 0), Point3(5, 5, 5));
    const Row rows[] = {{topPlane, 3}, {frontPlane, 5}, {sidePlane, 6}, {tilted, 3}, {flipped, 5}};
    for (const Row& r : rows) EXPECT_EQ(ViewAxisBits(r.plane), r.bits);
}

// The fields of the active view's plane are enabled, and a point typed there takes its two
// coordinates from them.
TEST_F(WallKeyboardEntry, ThePointComesFromTheFieldsOfTheActiveView) {
    struct Row {
        const char* view;
        Matrix3 plane;
        bool x, y, z;
        Point3 point;
    };
    const Row rows[] = {{"top", topPlane, true, true, false, Point3(10, 20, 0)},
                        {"front", frontPlane, true, false, true, Point3(10, 30, 0)},
                        {"side", sidePlane, false, true, true, Point3(20, 30, 0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        SetPlane(0, r.plane);
        ip->RedrawViewports(0);
        EXPECT_EQ(Enabled(XSpinner), r.x);
        EXPECT_EQ(Enabled(YSpinner), r.y);
        EXPECT_EQ(Enabled(ZSpinner), r.z);
        Add(10, 20, 30);
        ASSERT_EQ(wall->points.size(), 1u);
        EXPECT_EQ(wall->points[0], r.point);
        ChangeView();
        EXPECT_TRUE(wall->points.empty());
    }
}

// Three points and Close in the top view: a closed wall of three sections centred on its own
// node, one undo step "Create" that takes the points away again.
TEST_F(WallKeyboardEntry, ThreePointsAndCloseMakeAClosedWall) {
    Add(0, 0);
    Add(300, 0);
    Add(300, 300);
    SimulateButtonClick(GetDlgItem(page, CloseButton));
    ASSERT_EQ(wall->points.size(), 3u);
    ASSERT_EQ(wall->sections.size(), 3u);
    EXPECT_EQ(wall->sections[2]->startPoint, 2);
    EXPECT_EQ(wall->sections[2]->endPoint, 0);
    INode* node = WallNode();
    ASSERT_NE(node, nullptr);
    EXPECT_LT(Length(node->GetNodeTM(0).GetTrans() - Point3(200, 100, 0)), 1e-3f);
    EXPECT_LT(Length(wall->points[0] - Point3(-200, -100, 0)), 1e-3f);
    EXPECT_EQ(wall->insertManager->WallNode(), node);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Create");
    EXPECT_EQ(SpinnerValue(page, XSpinner), 0.0f);
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(wall->points.empty());
}

// Typed walls are the host's creations: each Close or Finish completes one, the next wall takes
// the panel that stays open, and each is one undo step that takes its node along.
TEST_F(WallKeyboardEntry, EachTypedWallCompletesTheHostsCreation) {
    Add(0, 0);
    Add(300, 0);
    Add(300, 300);
    SimulateButtonClick(GetDlgItem(page, CloseButton));
    standin::CreationTally tally = standin::CreationOutcome(ip);
    EXPECT_EQ(tally.completed, 1);
    INode* first = WallNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tally.last, first);
    auto* next = dynamic_cast<WallObject*>(standin::GetEditedObject(ip));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, wall);
    EXPECT_TRUE(next->points.empty());
    ASSERT_NE(wallEditing.keyboardMap, nullptr);
    EXPECT_EQ(wallEditing.keyboardMap->GetHWnd(), page);
    Add(0, 500);
    Add(200, 500);
    SimulateButtonClick(GetDlgItem(page, FinishButton));
    tally = standin::CreationOutcome(ip);
    EXPECT_EQ(tally.completed, 2);
    ASSERT_NE(tally.last, nullptr);
    EXPECT_EQ(tally.last->GetObjectRef(), next);
    EXPECT_EQ(next->sections.size(), 1u);
    EXPECT_EQ(wall->sections.size(), 3u);
    EXPECT_EQ(theHold.UndoCount(), 2);
    standin::EndCreation(ip);
    EXPECT_EQ(ip->AllNodes().size(), 2u);
    ASSERT_TRUE(ip->Undo());
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(ip->AllNodes().empty());
}

// Leaving the creation with a typed wall open finishes it on its node; a single point is given
// up, leaving neither a node nor an undo step.
TEST_F(WallKeyboardEntry, LeavingTheCreationKeepsWhatWasTyped) {
    Add(0, 0);
    standin::EndCreation(ip);
    EXPECT_TRUE(ip->AllNodes().empty());
    EXPECT_EQ(theHold.UndoCount(), 0);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);

    standin::StartCreation(ip, &WallClassDesc);
    wall = dynamic_cast<WallObject*>(standin::GetEditedObject(ip));
    ASSERT_NE(wall, nullptr);
    page = wallEditing.keyboardMap->GetHWnd();
    Add(0, 0);
    Add(100, 0);
    standin::EndCreation(ip);
    INode* node = WallNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(wall->sections.size(), 1u);
    EXPECT_LT(Length(node->GetNodeTM(0).GetTrans() - Point3(50, 0, 0)), 1e-3f);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Create");
}

// Close needs three points and Finish two: refused, the prompt shown and nothing changed.
TEST_F(WallKeyboardEntry, CloseAndFinishRefuseTooFewPoints) {
    struct Row {
        int points;
        int button;
        const char* prompt;
        DWORD beep;
    };
    const Row rows[] = {{0, FinishButton, "Must have two or more points for a valid wall.", 500},
                        {1, FinishButton, "Must have two or more points for a valid wall.", 500},
                        {1, CloseButton, "Must have two or more points for a valid wall.", 500},
                        {2, CloseButton, "Must have three or more points for a closed wall.", 500}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.points);
        theHold.Reset();
        wall->RemoveAllSections();
        wall->RemoveAllPoints();
        headless::ClearBeeps();
        for (int i = 0; i < r.points; ++i) Add(100.0f * i, 0);
        const std::size_t sections = wall->sections.size();
        SimulateButtonClick(GetDlgItem(page, r.button));
        EXPECT_EQ(LastPrompt(), r.prompt);
        ASSERT_EQ(headless::Beeps().size(), 1u);
        EXPECT_EQ(headless::Beeps()[0].frequency, r.beep);
        EXPECT_EQ(wall->points.size(), static_cast<std::size_t>(r.points));
        EXPECT_EQ(wall->sections.size(), sections);
        EXPECT_EQ(wallEditing.keyboardEntryInProgress, r.points ? 1 : 0);
        ChangeView();
        SetPlane(0, topPlane);
        ip->RedrawViewports(0);
    }
}

// The same point twice in a row is refused with the prompt; after another point it is taken.
TEST_F(WallKeyboardEntry, ARepeatedPointIsRefused) {
    Add(0, 0);
    Add(0, 0);
    EXPECT_EQ(LastPrompt(), "Error: Cannot have consecutive identical wall points.");
    ASSERT_EQ(headless::Beeps().size(), 1u);
    EXPECT_EQ(headless::Beeps()[0].frequency, 800u);
    EXPECT_EQ(wall->points.size(), 1u);
    Add(100, 0);
    Add(0, 0);
    EXPECT_EQ(wall->points.size(), 3u);
    EXPECT_EQ(wall->sections.size(), 2u);
}

// A change of the active view finishes an open wall of two or more points in the plane it was
// typed in; a single point is given up, and its super hold with it.
TEST_F(WallKeyboardEntry, ChangingTheViewFinishesOrGivesUp) {
    SetPlane(1, frontPlane);
    Add(0, 0);
    Add(100, 0);
    standin::SetActiveViewport(ip, 1);
    ip->RedrawViewports(0);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_EQ(wall->sections.size(), 1u);
    EXPECT_LT(Length(WallNode()->GetNodeTM(0).GetTrans() - Point3(50, 0, 0)), 1e-3f);
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_FALSE(Enabled(YSpinner));

    // The plane of the view itself changes: the wall stays in the side plane it was typed in.
    theHold.Reset();
    wall->RemoveAllSections();
    wall->RemoveAllPoints();
    SetPlane(1, sidePlane);
    ip->RedrawViewports(0);
    Add(0, 0, 0);
    Add(0, 100, 20);
    ChangeView();
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    const Matrix3 placed = WallNode()->GetNodeTM(0);
    EXPECT_LT(Length(placed.GetTrans() - Point3(0, 50, 10)), 1e-3f);
    EXPECT_LT(Length(placed.GetRow(0) - sidePlane.GetRow(0)), 1e-5f);
    EXPECT_LT(Length(placed.GetRow(1) - sidePlane.GetRow(1)), 1e-5f);

    theHold.Reset();
    wall->RemoveAllSections();
    wall->RemoveAllPoints();
    Add(5, 7);
    standin::SetActiveViewport(ip, 0);
    ip->RedrawViewports(0);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_TRUE(wall->points.empty());
    EXPECT_EQ(theHold.UndoCount(), 0);
}

// The rollup's end finishes an open wall of two points and gives up none that is not its own:
// a super hold another began stays open.
TEST_F(WallKeyboardEntry, TheRollupsEndCancelsOnlyItsOwnHold) {
    Add(0, 0);
    Add(100, 0);
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_EQ(wall->sections.size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), 1);

    theHold.Reset();
    auto* next = new WallObject;
    ip->CreateObjectNode(next);
    next->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    theHold.SuperBegin();
    theHold.Begin();
    theHold.Put(new WallRestore(next));
    next->AddPoint(Point3(1, 2, 3));
    theHold.Accept("Other");
    next->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    theHold.SuperAccept("Other");
    EXPECT_EQ(next->points.size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Other");
}
