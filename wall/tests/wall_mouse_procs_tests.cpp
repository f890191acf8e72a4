#include <gtest/gtest.h>

#include <headless.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controldrivers.h"
#include "custcont.h"
#include "expectassert.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "modulescene.h"
#include "mousedriver.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_command_modes.h"
#include "wall_editing.h"
#include "wall_mouse_procs.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

using standin::MouseAction;

// An L of two sections, (0,0)-(100,0)-(100,100), edited in the modify panel; the mouse works in
// the top view unless a test picks another.
class WallMouseModes : public ModuleScene {
protected:
    WallMouseModes() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0)}) wall->AddPoint(p);
        wall->BuildSectionsFromPoints(false);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        ip->SelectNode(node);
        wall->BeginEditParams(ip, 0, nullptr);
        standin::SetEditedObject(ip, wall);
        view = ip->GetViewport(0);
        theHold.Reset();
        headless::ClearLines();
        headless::ClearBeeps();
    }
    void TearDown() override {
        ip->ExitToStandardMode(1);
        standin::SetEditedObject(ip, nullptr);
        if (wallEditing.wall) wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        ip->SetActiveGrid(nullptr);
        // The mouse makes the view it works in the active one.
        ip->ActivateViewport(view->GetHWnd());
        theHold.Reset();
        ModuleScene::TearDown();
    }
    // The page of a level with a mode's button pressed on it.
    HWND Press(int level, int button) {
        wall->level = level;
        wall->ShowLevelRollup(ip);
        HWND page = wallEditing.levelRollup;
        SimulateButtonClick(GetDlgItem(page, button));
        return page;
    }
    IPoint2 At(const Point3& objectPoint, ViewExp* in = nullptr) {
        IPoint2 s;
        (in ? in : view)->ProjectToScreen(objectPoint * node->GetObjectTransform(0), s);
        return s;
    }
    int Send(MouseAction action, const Point3& objectPoint, ViewExp* in = nullptr) {
        return standin::SendMouse(ip, in ? in : view, {action, At(objectPoint, in)});
    }
    int Right(ViewExp* in = nullptr) {
        return standin::SendMouse(ip, in ? in : view, {MouseAction::RightClick, {0, 0}});
    }
    static HCURSOR Cursor(int id) {
        return id ? LoadCursor(ModuleHandle(), MAKEINTRESOURCE(id)) : LoadCursor(nullptr, IDC_ARROW);
    }
    bool Prompted(const std::string& text) {
        for (const std::string& p : standin::PromptHistory(ip))
            if (p == text) return true;
        return false;
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
    ViewExp* view = nullptr;
};

bool Near(const Point3& a, const Point3& b, float tolerance = 0.5f) {
    return Length(a - b) < tolerance;
}

}  // namespace

// Each page button enters its mode with the button shown pressed; the same button leaves it.
TEST_F(WallMouseModes, ThePageButtonsEnterAndLeaveTheModes) {
    const struct {
        int level;
        int button;
        int modeId;
    } rows[] = {{1, 1050, 0x15313}, {1, 1042, 0x15314}, {1, 1062, 0x15315}, {2, 1029, 0x15314},
                {2, 1009, 0x15315}, {2, 1051, 0x15316}, {0, 1056, 0x15312}};
    for (const auto& row : rows) {
        HWND page = Press(row.level, row.button);
        CommandMode* mode = ip->CurrentCommandMode();
        ASSERT_NE(mode, nullptr) << row.button;
        EXPECT_EQ(mode->ID(), row.modeId) << row.button;
        ICustButton* b = GetICustButton(GetDlgItem(page, row.button));
        EXPECT_TRUE(b->IsChecked()) << row.button;
        SimulateButtonClick(GetDlgItem(page, row.button));
        EXPECT_NE(ip->CurrentCommandMode(), mode) << row.button;
        EXPECT_FALSE(b->IsChecked()) << row.button;
        ReleaseICustButton(b);
        EXPECT_FALSE(theHold.Holding()) << row.button;
        EXPECT_EQ(wall->level, row.level) << row.button;
    }
}

// Connect: a first click off any vertex ends the cycle at once; the same vertex twice, or two
// vertices a section already joins, connect nothing; two free vertices are joined as one step.
TEST_F(WallMouseModes, ConnectJoinsTwoFreeVerticesOnly) {
    const struct {
        Point3 first;
        Point3 second;
        size_t sections;
    } rows[] = {{Point3(50, 50, 0), Point3(100, 100, 0), 2},
                {Point3(0, 0, 0), Point3(0, 0, 0), 2},
                {Point3(0, 0, 0), Point3(100, 0, 0), 2},
                {Point3(0, 0, 0), Point3(100, 100, 0), 3}};
    for (const auto& row : rows) {
        Press(1, 1050);
        const int steps = theHold.UndoCount();
        const int answer = Send(MouseAction::Click, row.first);
        EXPECT_EQ(standin::InMouseCycle(ip), answer != 0);
        if (answer) {
            Send(MouseAction::Move, (row.first + row.second) / 2.0f);
            Send(MouseAction::Click, row.second);
        }
        EXPECT_FALSE(standin::InMouseCycle(ip));
        EXPECT_EQ(wall->sections.size(), row.sections);
        EXPECT_EQ(theHold.UndoCount(), steps + (row.sections == 3 ? 1 : 0));
        ip->ExitToStandardMode(1);
    }
    EXPECT_EQ(theHold.UndoLabel(), "Vertex Connect");
    theHold.Undo();
    EXPECT_EQ(wall->sections.size(), 2u);
}

// The band is a dotted white XOR line from the first vertex to the cursor; every line drawn is
// drawn again to erase it, by the end of the cycle and by an abort.
TEST_F(WallMouseModes, TheConnectBandIsErasedWhateverEndsIt) {
    for (const bool abort : {false, true}) {
        Press(1, 1050);
        headless::ClearLines();
        Send(MouseAction::Click, Point3(0, 0, 0));
        Send(MouseAction::Move, Point3(30, 40, 0));
        Send(MouseAction::Move, Point3(60, 80, 0));
        if (abort)
            Right();
        else
            Send(MouseAction::Click, Point3(100, 100, 0));
        std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> drawn;
        const std::vector<headless::LineRecord> lines = headless::Lines();
        ASSERT_FALSE(lines.empty());
        for (const headless::LineRecord& l : lines) {
            EXPECT_EQ(l.rop2, R2_XORPEN);
            EXPECT_EQ(l.style, PS_DOT);
            EXPECT_EQ(l.colour, 0xFFFFFFu);
            EXPECT_EQ(l.bkMode, TRANSPARENT);
            ++drawn[{{l.from.x, l.from.y}, {l.to.x, l.to.y}}];
        }
        const IPoint2 start = At(Point3(0, 0, 0)), end = At(Point3(60, 80, 0));
        const int toLastEnd = drawn[{{start.x, start.y}, {end.x, end.y}}];
        EXPECT_GT(toLastEnd, 0) << abort;
        for (const auto& [line, times] : drawn) EXPECT_EQ(times % 2, 0) << abort;
        ip->ExitToStandardMode(1);
    }
}

// The cursor shows a vertex under it, and during the band a vertex the first one may join; a
// right click outside the cycle leaves the mode.
TEST_F(WallMouseModes, ConnectsCursorShowsWhatTheClickWouldDo) {
    Press(1, 1050);
    Send(MouseAction::Move, Point3(100, 0, 0));
    EXPECT_EQ(GetCursor(), Cursor(101));
    Send(MouseAction::Move, Point3(50, 50, 0));
    EXPECT_EQ(GetCursor(), Cursor(0));
    Send(MouseAction::Click, Point3(0, 0, 0));
    Send(MouseAction::Move, Point3(100, 100, 0));
    EXPECT_EQ(GetCursor(), Cursor(106));
    Send(MouseAction::Move, Point3(100, 0, 0));
    EXPECT_EQ(GetCursor(), Cursor(0)) << "already joined";
    Right();
    EXPECT_NE(ip->CurrentCommandMode(), nullptr);
    Right();
    EXPECT_TRUE(ip->CurrentCommandMode() == nullptr || ip->CurrentCommandMode()->ID() != 0x15313);
}

// Refine drops a vertex where the click meets a section, one step; a click at a section's end
// is refused with the prompt and a beep. The wall's level is back after the mode.
TEST_F(WallMouseModes, RefineDropsAVertexOntoTheSection) {
    Press(1, 1042);
    EXPECT_EQ(wall->level, 6);
    Send(MouseAction::Move, Point3(40, 0, 0));
    EXPECT_EQ(GetCursor(), Cursor(1058));
    Send(MouseAction::Click, Point3(40, 0, 0));
    ASSERT_EQ(wall->points.size(), 4u);
    EXPECT_EQ(wall->sections.size(), 3u);
    EXPECT_TRUE(Near(wall->points[3], Point3(40, 0, 0)));
    EXPECT_EQ(theHold.UndoLabel(), "Section Refine");
    EXPECT_EQ(wall->activeView, nullptr);

    Send(MouseAction::Click, Point3(0, 0, 0));
    EXPECT_EQ(wall->points.size(), 4u);
    EXPECT_TRUE(Prompted("Point selected too close to section end point."));
    ASSERT_EQ(headless::Beeps().size(), 1u);
    EXPECT_EQ(headless::Beeps()[0].frequency, 800u);
    EXPECT_FALSE(theHold.Holding());
    ip->ExitToStandardMode(1);
    EXPECT_EQ(wall->level, 1);
}

// Break splits the section clicked at the snapped point into two with a point each, one step.
TEST_F(WallMouseModes, BreakSplitsTheSectionClicked) {
    Press(2, 1051);
    Send(MouseAction::Move, Point3(100, 30, 0));
    EXPECT_EQ(GetCursor(), Cursor(104));
    Send(MouseAction::Click, Point3(100, 30, 0));
    EXPECT_EQ(wall->points.size(), 5u);
    EXPECT_EQ(wall->sections.size(), 3u);
    EXPECT_TRUE(Near(wall->points[3], Point3(100, 30, 0)));
    EXPECT_EQ(theHold.UndoLabel(), "Section Break");
    Send(MouseAction::Click, Point3(50, 60, 0));
    EXPECT_EQ(wall->sections.size(), 3u) << "off every section";
}

// Insert: a cycle aborted after one insertion leaves the wall as it was and no step; after three
// it keeps two new points, where the clicks were, as one step "Section Refine".
TEST_F(WallMouseModes, InsertKeepsAllButTheFloatingPoint) {
    const Point3 clicks[] = {Point3(20, 0, 0), Point3(40, 30, 0), Point3(60, 30, 0)};
    for (const int insertions : {1, 3}) {
        Press(1, 1062);
        const int steps = theHold.UndoCount();
        for (int i = 0; i < insertions; ++i) {
            Send(MouseAction::Click, clicks[i]);
            if (i + 1 < insertions) Send(MouseAction::Move, clicks[i + 1]);
        }
        Send(MouseAction::Move, Point3(80, 30, 0));
        Right();
        EXPECT_EQ(wall->points.size(), 3u + insertions - 1) << insertions;
        EXPECT_EQ(wall->sections.size(), 2u + insertions - 1) << insertions;
        EXPECT_FALSE(theHold.Holding()) << insertions;
        ip->ExitToStandardMode(1);
        EXPECT_FALSE(theHold.Holding()) << insertions;
        EXPECT_EQ(theHold.UndoCount(), steps + (insertions > 1 ? 1 : 0)) << insertions;
    }
    EXPECT_TRUE(Near(wall->points[3], clicks[1]));
    EXPECT_TRUE(Near(wall->points[4], clicks[2]));
    EXPECT_EQ(theHold.UndoLabel(), "Section Refine");
    theHold.Undo();
    EXPECT_EQ(wall->points.size(), 3u);
    EXPECT_EQ(wall->sections.size(), 2u);
}

// Insert leaves no hold open when nothing was inserted: a right click at once, a click off every
// section, or leaving the mode in the middle of a cycle.
TEST_F(WallMouseModes, InsertClosesItsHoldHoweverItEnds) {
    const struct {
        Point3 click;
        bool viaButton;
    } rows[] = {{Point3(50, 50, 0), false}, {Point3(50, 50, 0), true}, {Point3(30, 0, 0), true}};
    for (const auto& row : rows) {
        HWND page = Press(1, 1062);
        EXPECT_TRUE(theHold.Holding());
        Send(MouseAction::Click, row.click);
        if (row.viaButton)
            SimulateButtonClick(GetDlgItem(page, 1062));
        else
            Right();
        EXPECT_FALSE(theHold.Holding()) << row.click.x;
        EXPECT_EQ(wall->points.size(), 3u) << row.click.x;
        ip->ExitToStandardMode(1);
    }
    Press(1, 1062);
    Right();
    EXPECT_FALSE(theHold.Holding());
}

namespace {

// The profile of section 0 selected at the profile level, its grid in the profile's plane.
class WallProfileInsert : public WallMouseModes {
protected:
    void SetUp() override {
        WallMouseModes::SetUp();
        wall->profileSel.SetSize(2);
        wall->profileSel.Set(0);
        wall->level = 3;
        wall->FollowGrid(0);
        front = ip->GetViewport(1);
    }
    // A point of the profile's top edge between its two top corners, in object space.
    Point3 TopEdge(float along) {
        const WallProfile& p = wall->sections[0]->profile;
        const Point3 a = p.Knot(p.EndTopKnot()) * p.planeMatrix, b = p.Knot(p.LastKnot()) * p.planeMatrix;
        return a + (b - a) * along;
    }

    ViewExp* front = nullptr;
};

}  // namespace

// In a view that faces the profile, a click inserts a knot on the outline at the cursor and a
// drag moves it within the profile's plane; the next click, or an abort, keeps it as one step.
TEST_F(WallProfileInsert, AKnotIsInsertedWhereTheCursorMeetsTheProfile) {
    for (const bool byAbort : {false, true}) {
        Press(3, 1010);
        ASSERT_EQ(ip->CurrentCommandMode()->ID(), 0x15317);
        WallProfile& profile = wall->sections[0]->profile;
        const int knots = profile.KnotCount();
        Send(MouseAction::Click, TopEdge(0.5f), front);
        ASSERT_EQ(profile.KnotCount(), knots + 1);
        const Point3 raised = TopEdge(0.4f) + Point3(0, 0, 20);
        Send(MouseAction::Move, raised, front);
        if (byAbort)
            Right(front);
        else
            Send(MouseAction::Click, raised, front);
        EXPECT_FALSE(standin::InMouseCycle(ip)) << byAbort;
        EXPECT_FALSE(theHold.Holding()) << byAbort;
        ASSERT_EQ(profile.KnotCount(), knots + 1) << byAbort;
        const Point3 knot = profile.Knot(profile.EndTopKnot() + 1) * profile.planeMatrix;
        EXPECT_TRUE(Near(knot, raised)) << knot.x << "," << knot.y << "," << knot.z;
        EXPECT_EQ(theHold.UndoLabel(), "Insert Profile Vertex");
        theHold.Undo();
        EXPECT_EQ(wall->sections[0]->profile.KnotCount(), knots);
        ip->ExitToStandardMode(1);
    }
}

// In a view along the profile's plane only the prompt shows; without the grid the check has
// nothing to look along and the click is taken.
TEST_F(WallProfileInsert, AnEdgeOnViewOnlyPrompts) {
    Press(3, 1010);
    const int knots = wall->sections[0]->profile.KnotCount();
    EXPECT_EQ(Send(MouseAction::Click, TopEdge(0.5f)), 0);
    EXPECT_TRUE(Prompted("Invalid view for this subobject mode"));
    EXPECT_EQ(wall->sections[0]->profile.KnotCount(), knots);
    EXPECT_FALSE(theHold.Holding());

    theHold.Suspend();
    ip->DeleteNode(wallEditing.gridNode, 0, 0);
    theHold.Resume();
    EXPECT_EQ(wallEditing.gridNode, nullptr);
    Send(MouseAction::Click, TopEdge(0.5f), front);
    EXPECT_EQ(wall->sections[0]->profile.KnotCount(), knots + 1);
    Right(front);
    EXPECT_FALSE(theHold.Holding());
}
