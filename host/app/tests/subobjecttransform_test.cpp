/*
 * Sends mouse input and exact values through the sub-object transform tools and checks the
 * selection, the positions and the undo steps of three dots. The fixture links each tool in a
 * chain: a mod box does the transform, a selection processor turns mouse input into selecting or
 * dragging, and a command mode makes that processor the active one. Mouse tests first activate a
 * mode and then send presses, drags and releases to the viewport. Exact drags skip the mode and
 * the processor and call the mod box directly. Tests compare the undo count with the one taken at
 * their start, since only the difference matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hold.h"
#include "hostcommandmode.h"
#include "interfacecontrols.h"
#include "modboxes.h"
#include "mousedriver.h"
#include "selectionprocessor.h"
#include "testobjects.h"

using namespace testobjects;
using standin::MouseAction;
using standin::MouseInput;

namespace {

// Three dots in the top view (1 unit a pixel, the origin at the screen's centre, y up): at
// screen (320, 240), (340, 240) and (400, 160).
std::vector<Point3> Start() {
    return {Point3(0, 0, 0), Point3(20, 0, 0), Point3(80, 80, 0)};
}

// Turns a dot's position into the pixel where it is drawn: (80, 80, 0) gives (400, 160), as screen
// rows grow downwards. The casts drop fractions, so it is exact for whole coordinates only.
IPoint2 Screen(const Point3& p) {
    return IPoint2(320 + static_cast<int>(p.x), 240 - static_cast<int>(p.y));
}

// For results of float arithmetic. Where an undo or a cancel must bring back the stored positions,
// the tests compare exactly instead.
bool Near(const Point3& a, const Point3& b) {
    return Length(a - b) < 1e-3f;
}

class BoundTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        // Tests start in the world frame; the exact drags switch to the local one row by row.
        standin::SetUseLocalSubObjectFrame(ip, 0);
        dots = new Dots(Start());
        node = ip->CreateObjectNode(dots);
        ip->SelectNode(node);
        standin::SetEditedObject(ip, dots);
        moveBoxOf = std::make_unique<MoveModBox>(dots, ip);
        rotateBoxOf = std::make_unique<RotateModBox>(dots, ip);
        scaleBoxOf = std::make_unique<ScaleModBox>(dots, ip, ScaleKind::Uniform);
        move = std::make_unique<GenModSelectionProcessor>(moveBoxOf.get(), dots, ip);
        rotate = std::make_unique<GenModSelectionProcessor>(rotateBoxOf.get(), dots, ip);
        scale = std::make_unique<GenModSelectionProcessor>(scaleBoxOf.get(), dots, ip);
        // No mod box: this processor can select but has nothing to drag with, and it shows the
        // default arrow as its cursor.
        select = std::make_unique<GenModSelectionProcessor>(nullptr, dots, ip);
        // The first two numbers are what Class() and ID() answer, and the third is the button the
        // mode presses and releases, as the last test checks.
        modes[0] = std::make_unique<HostCommandMode>(2, 7, 1, ip, move.get());
        modes[1] = std::make_unique<HostCommandMode>(3, 8, 2, ip, rotate.get());
        modes[2] = std::make_unique<HostCommandMode>(4, 9, 3, ip, scale.get());
        modes[3] = std::make_unique<HostCommandMode>(7, 12, 6, ip, select.get());
        // Dots gets plain pointers; the fixture keeps ownership of the modes.
        dots->moveMode = modes[0].get();
        dots->rotateMode = modes[1].get();
        dots->scaleMode = modes[2].get();
        dots->selectMode = modes[3].get();
        ip->SetSubObjectLevel(1);
        vp = ip->GetViewport(0);
    }
    void TearDown() override {
        // The active mode may be one of the fixture's own, so it is left while the modes still
        // exist; they are destroyed after TearDown.
        ip->ExitToStandardMode(1);
        ip->ReleaseViewport(vp);
        ip->SetSubObjectLevel(0);
        standin::SetEditedObject(ip, nullptr);
        standin::SetUseLocalSubObjectFrame(ip, 0);
        standin::ResetScene(ip);
    }
    void Use(CommandMode* mode) { ip->SetCommandMode(mode); }
    void Send(MouseAction action, IPoint2 m, int flags = 0) {
        standin::SendMouse(ip, vp, MouseInput{action, m, flags});
    }
    // A click is two Click actions at one place, the press and the release, matching the two
    // points that the modes' MouseProc asks for.
    void Click(IPoint2 m, int flags = 0) {
        Send(MouseAction::Click, m, flags);
        Send(MouseAction::Click, m, flags);
    }
    // The end point is sent twice, first as a move with the button down and then as the release
    // that finishes the cycle.
    void DragFromTo(IPoint2 a, IPoint2 b, int flags = 0) {
        Send(MouseAction::Click, a, flags);
        Send(MouseAction::Drag, b, flags);
        Send(MouseAction::Click, b, flags);
    }

    IObjParam* ip = GetCOREInterface();
    Dots* dots = nullptr;
    INode* node = nullptr;
    ViewExp* vp = nullptr;
    // The order of these members matters: processors hold raw pointers to the boxes and modes to
    // the processors. Members are destroyed in reverse, so the modes go first and the boxes last.
    std::unique_ptr<MoveModBox> moveBoxOf;
    std::unique_ptr<RotateModBox> rotateBoxOf;
    std::unique_ptr<ScaleModBox> scaleBoxOf;
    std::unique_ptr<GenModSelectionProcessor> move, rotate, scale, select;
    // 0 moves, 1 rotates, 2 scales and 3 only selects.
    std::unique_ptr<HostCommandMode> modes[4];
};

}  // namespace

TEST_F(BoundTest, ClicksAndRegionsSelectByTheKeysHeld) {
    const Point3 d[] = {Start()[0], Start()[1], Start()[2]};
    // Equal from and to make a click, different ones a region. The numbers in before and after are
    // dot indices in rising order, the form in which Selected() is compared.
    struct Row {
        const char* what;
        std::vector<int> before;
        IPoint2 from, to;
        int flags;
        std::vector<int> after;
    };
    // The region from (300, 230) to (350, 250) holds dots 0 and 1, at x 320 and 340, but not dot 2
    // at (400, 160). With both keys held and {1, 2} selected, dot 0 turns on, dot 1 turns off and
    // dot 2 is left alone, giving {0, 2}. Ending the region at x 330 leaves dot 0 as the single
    // hit.
    const Row rows[] = {
        {"a click selects the dot alone", {0, 2}, Screen(d[1]), Screen(d[1]), 0, {1}},
        {"ctrl adds", {0}, Screen(d[2]), Screen(d[2]), MOUSE_CTRL, {0, 2}},
        {"alt removes", {0, 2}, Screen(d[2]), Screen(d[2]), MOUSE_ALT, {0}},
        {"ctrl and alt toggle", {0, 2}, Screen(d[0]), Screen(d[0]), MOUSE_CTRL | MOUSE_ALT, {2}},
        {"a click on nothing clears", {0, 2}, IPoint2(600, 400), IPoint2(600, 400), 0, {}},
        {"a ctrl click on nothing keeps", {0, 2}, IPoint2(600, 400), IPoint2(600, 400), MOUSE_CTRL, {0, 2}},
        {"a region takes every dot in it", {2}, IPoint2(300, 230), IPoint2(350, 250), 0, {0, 1}},
        {"a ctrl region adds", {2}, IPoint2(300, 230), IPoint2(330, 250), MOUSE_CTRL, {0, 2}},
        {"an alt region removes", {0, 1, 2}, IPoint2(300, 230), IPoint2(350, 250), MOUSE_ALT, {2}},
        {"a region toggles with both", {1, 2}, IPoint2(300, 230), IPoint2(350, 250), MOUSE_CTRL | MOUSE_ALT, {0, 2}},
        {"an empty region clears", {0, 1}, IPoint2(500, 400), IPoint2(550, 450), 0, {}},
    };
    // The move mode must select just like the select mode as long as no drag starts on a dot.
    for (CommandMode* mode : {static_cast<CommandMode*>(modes[3].get()), static_cast<CommandMode*>(modes[0].get())}) {
        Use(mode);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            dots->selected.assign(3, false);
            // Written straight into the dots, so preparing a row adds no undo step.
            for (int i : row.before) dots->selected[i] = true;
            const int steps = theHold.UndoCount();
            if (row.from.x == row.to.x && row.from.y == row.to.y)
                Click(row.from, row.flags);
            else
                DragFromTo(row.from, row.to, row.flags);
            EXPECT_EQ(dots->Selected(), row.after);
            const bool changed = row.after != row.before;
            // A click that changes nothing, such as a ctrl click on empty space, must not leave an
            // undo step that would do nothing.
            EXPECT_EQ(theHold.UndoCount(), steps + (changed ? 1 : 0));
            if (!changed) continue;
            EXPECT_EQ(theHold.UndoLabel(), "Select");
            ip->Undo();
            EXPECT_EQ(dots->Selected(), row.before);
            EXPECT_EQ(dots->points, Start()) << "selecting moved nothing";
        }
    }
}

TEST_F(BoundTest, ARegionHandsEveryHitAtOnceAndAClickOnlyTheClosest) {
    Use(modes[3].get());
    DragFromTo(IPoint2(300, 230), IPoint2(350, 250));
    ASSERT_FALSE(dots->selectCalls.empty());
    // The first flag is TRUE when all hits are handed over together, as for a region, and FALSE
    // for a click, which hands over one.
    EXPECT_EQ(dots->selectCalls.back(), std::make_pair(BOOL(TRUE), BOOL(FALSE)));
    // Two dots 3 pixels apart: the click at the second one picks it, not the first logged.
    dots->points[1] = Point3(3, 0, 0);
    dots->selected.assign(3, false);
    Click(IPoint2(323, 240));
    EXPECT_EQ(dots->Selected(), std::vector<int>{1});
    EXPECT_EQ(dots->selectCalls.back(), std::make_pair(BOOL(FALSE), BOOL(FALSE)));
    // A toggling click inverts the closest alone.
    Click(IPoint2(323, 240), MOUSE_CTRL | MOUSE_ALT);
    EXPECT_EQ(dots->Selected(), std::vector<int>{});
    Click(IPoint2(320, 240), MOUSE_CTRL | MOUSE_ALT);
    EXPECT_EQ(dots->Selected(), std::vector<int>{0});
}

TEST_F(BoundTest, ADragOnTheSelectionMovesItAsOneUndoStep) {
    Use(modes[0].get());
    dots->selected = {true, true, false};
    const int steps = theHold.UndoCount();
    Send(MouseAction::Click, Screen(Start()[1]));
    Send(MouseAction::Drag, Screen(Start()[1]) + IPoint2(5, 0));
    // Offsets count from the press, not from the last move: (5, 0) followed by (10, -20) moves the
    // dots by (10, 20) in the world, not by (15, 20).
    Send(MouseAction::Drag, Screen(Start()[1]) + IPoint2(10, -20));
    Send(MouseAction::Click, Screen(Start()[1]) + IPoint2(10, -20));
    EXPECT_TRUE(Near(dots->points[0], Point3(10, 20, 0)));
    EXPECT_TRUE(Near(dots->points[1], Point3(30, 20, 0)));
    EXPECT_TRUE(Near(dots->points[2], Start()[2])) << "unselected dots stay";
    // Two moves of the mouse still make one start and one finish, which is why a single undo takes
    // the whole drag back.
    EXPECT_EQ(dots->starts, 1);
    EXPECT_EQ(dots->finishes, 1);
    EXPECT_EQ(dots->cancels, 0);
    // The axis sits at the centre of the selection, turned as the world.
    EXPECT_TRUE(Near(dots->lastAxis.GetTrans(), Point3(10, 0, 0)));
    EXPECT_TRUE(Near(dots->lastAxis.GetRow(0), Point3(1, 0, 0)));
    EXPECT_EQ(theHold.UndoCount(), steps + 1);
    EXPECT_EQ(theHold.UndoLabel(), "Move");
    EXPECT_EQ(dots->selectCalls.size(), 0u) << "a drag of the selection selects nothing";
    ip->Undo();
    EXPECT_EQ(dots->points, Start());
    EXPECT_EQ(dots->Selected(), (std::vector<int>{0, 1}));

    // A press on an unselected dot selects it and the drag moves it: two steps.
    Send(MouseAction::Click, Screen(Start()[2]));
    Send(MouseAction::Drag, Screen(Start()[2]) + IPoint2(0, 10));
    Send(MouseAction::Click, Screen(Start()[2]) + IPoint2(0, 10));
    EXPECT_EQ(dots->Selected(), std::vector<int>{2});
    // Ten pixels down the screen lower y by 10, from 80 to 70.
    EXPECT_TRUE(Near(dots->points[2], Start()[2] - Point3(0, 10, 0)));
    // The undo above brought the count back to its starting value, so the 2 stands for one
    // selecting step and one moving step.
    EXPECT_EQ(theHold.UndoCount(), steps + 2);
}

TEST_F(BoundTest, ARightClickOrEscapeCancelsADrag) {
    Use(modes[0].get());
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "right click");
        dots->selected = {true, false, false};
        // The counter keeps adding up, so it restarts for the second way of cancelling.
        dots->cancels = 0;
        const int steps = theHold.UndoCount();
        Send(MouseAction::Click, Screen(Start()[0]));
        Send(MouseAction::Drag, Screen(Start()[0]) + IPoint2(30, 0));
        // Makes sure the dot had really moved, so that finding it at its start below proves the
        // cancel restored it.
        EXPECT_TRUE(Near(dots->points[0], Point3(30, 0, 0)));
        if (escape)
            EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Escape));
        else
            Send(MouseAction::RightClick, Screen(Start()[0]) + IPoint2(30, 0));
        EXPECT_EQ(dots->points, Start());
        EXPECT_EQ(dots->cancels, 1);
        EXPECT_EQ(theHold.UndoCount(), steps);
        // The cancel ends the mouse cycle by itself, so no release is sent afterwards.
        EXPECT_FALSE(standin::InMouseCycle(ip));
    }
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Escape)) << "outside a cycle Escape does nothing";
}

TEST_F(BoundTest, ASmallWobbleIsAClickAndTheSelectModeNeverMoves) {
    Use(modes[0].get());
    dots->selected = {true, true, false};
    Send(MouseAction::Click, Screen(Start()[0]));
    Send(MouseAction::Drag, Screen(Start()[0]) + IPoint2(1, 1));
    Send(MouseAction::Click, Screen(Start()[0]) + IPoint2(1, 1));
    EXPECT_EQ(dots->points, Start());
    // With no start counted, the wobble never began a transform, as opposed to beginning one and
    // taking it back.
    EXPECT_EQ(dots->starts, 0);

    Use(modes[3].get());
    Send(MouseAction::Click, Screen(Start()[0]));
    // Forty pixels each way is far more than a wobble, so what keeps the dots in place here is the
    // mode and not the distance.
    Send(MouseAction::Drag, Screen(Start()[0]) + IPoint2(40, 40));
    Send(MouseAction::Click, Screen(Start()[0]) + IPoint2(40, 40));
    EXPECT_EQ(dots->points, Start());
    EXPECT_EQ(dots->starts, 0);
}

TEST_F(BoundTest, ExactDragsRotateAndScaleAboutTheAxis) {
    dots->selected = {true, true, false};
    struct Row {
        const char* what;
        TransformModBox* box;
        int local;
        // An offset for a move, degrees about the axes for a rotation, and a factor along each
        // axis for a scale.
        Point3 value;
        Point3 first, second;
        const char* label;
    };
    // Dots 0 and 1 have their centre at x 10. A half turn swaps them, and doubling gives 10 + 2 *
    // (0 - 10) = -10 and 10 + 2 * (20 - 10) = 30. In the last row the stretch runs along the
    // world's y, where both dots lie level with the centre, so neither moves; along the world's x
    // they would land at -10 and 30.
    const Row rows[] = {
        {"move by a world offset", moveBoxOf.get(), 0, Point3(5, 6, 7), Point3(5, 6, 7), Point3(25, 6, 7), "Move"},
        {"move in the local frame is still a world offset", moveBoxOf.get(), 1, Point3(5, 0, 0), Point3(5, 0, 0),
         Point3(25, 0, 0), "Move"},
        {"a half turn about z at the centre", rotateBoxOf.get(), 0, Point3(0, 0, 180), Point3(20, 0, 0),
         Point3(0, 0, 0), "Rotate"},
        {"twice the size about the centre", scaleBoxOf.get(), 0, Point3(2, 2, 2), Point3(-10, 0, 0), Point3(30, 0, 0),
         "Scale"},
        {"twice along the local x, which is the world's y", scaleBoxOf.get(), 1, Point3(2, 1, 1), Point3(0, 0, 0),
         Point3(20, 0, 0), "Scale"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The finished drag of the row before is not undone, so the positions are put back by
        // hand. The selection stays as it was set above.
        dots->points = Start();
        standin::SetUseLocalSubObjectFrame(ip, row.local);
        ASSERT_TRUE(row.box->DragBy(vp, row.value));
        EXPECT_TRUE(Near(dots->points[0], row.first)) << dots->points[0].x << "," << dots->points[0].y;
        EXPECT_TRUE(Near(dots->points[1], row.second)) << dots->points[1].x << "," << dots->points[1].y;
        EXPECT_TRUE(Near(dots->points[2], Start()[2]));
        EXPECT_EQ(theHold.UndoLabel(), row.label);
    }
    dots->selected.assign(3, false);
    EXPECT_FALSE(moveBoxOf->DragBy(vp, Point3(1, 0, 0))) << "nothing selected, no drag";
    // One start for each row means that the refused drag did not begin a transform.
    EXPECT_EQ(dots->starts, static_cast<int>(std::size(rows)));
}

TEST_F(BoundTest, MouseDragsRotateAndScaleByTheWayUpTheScreen) {
    dots->selected = {true, true, false};
    // 180 pixels up turn a quarter turn; 100 pixels up scale by 2.
    Use(modes[1].get());
    // Dot 0 lies at (-10, 0) from the centre (10, 0); a quarter turn counter-clockwise takes that
    // to (0, -10), which is (10, -10) in the world.
    DragFromTo(Screen(Start()[0]), Screen(Start()[0]) - IPoint2(0, 180));
    EXPECT_TRUE(Near(dots->points[0], Point3(10, -10, 0))) << "counter-clockwise seen from above";
    EXPECT_TRUE(Near(dots->points[1], Point3(10, 10, 0)));
    // The transformer counts in radians, so a quarter turn is about 1.5708, whereas DragBy above
    // took degrees.
    EXPECT_NEAR(static_cast<RotateTransformer&>(rotateBoxOf->GetTransformer()).Accumulated(), 1.5708f, 1e-4f);
    // Puts the dots back on their starting line, so the scale below again works about (10, 0, 0).
    ip->Undo();
    Use(modes[2].get());
    Send(MouseAction::Click, Screen(Start()[0]));
    Send(MouseAction::Drag, Screen(Start()[0]) - IPoint2(0, 50));
    // The factor follows from the whole way since the press: 100 pixels give 2, and the stop at 50
    // does not multiply into it.
    Send(MouseAction::Drag, Screen(Start()[0]) - IPoint2(0, 100));
    Send(MouseAction::Click, Screen(Start()[0]) - IPoint2(0, 100));
    EXPECT_TRUE(Near(dots->points[0], Point3(-10, 0, 0)));
    EXPECT_TRUE(Near(dots->points[1], Point3(30, 0, 0)));
    EXPECT_EQ(theHold.UndoLabel(), "Scale");
}

TEST_F(BoundTest, ModesAnswerTheirProcessorAndPressTheirButtons) {
    int points = 0;
    EXPECT_EQ(modes[0]->MouseProc(&points), move.get());
    EXPECT_EQ(points, 2);
    EXPECT_EQ(modes[0]->Class(), 2);
    EXPECT_EQ(modes[0]->ID(), 7);
    // Setting up may already have pressed buttons, so only the states added from here on are
    // compared.
    const size_t before = standin::TransformButtonStates(ip).size();
    Use(modes[0].get());
    Use(modes[3].get());
    const std::vector<std::pair<int, int>> pressed(standin::TransformButtonStates(ip).begin() + before,
                                                   standin::TransformButtonStates(ip).end());
    // Each pair is a button and its new state: entering the move mode presses 1, and changing to
    // the select mode releases 1 before it presses 6.
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {6, 1}}));
    EXPECT_EQ(move->GetTransformCursor(), ip->SystemCursor(SYSCUR_MOVE));
    EXPECT_EQ(rotate->GetTransformCursor(), ip->SystemCursor(SYSCUR_ROTATE));
    EXPECT_EQ(scale->GetTransformCursor(), ip->SystemCursor(SYSCUR_USCALE));
    EXPECT_EQ(select->GetTransformCursor(), ip->SystemCursor(SYSCUR_DEFARROW));
    IPoint2 nothing(600, 400), dot = Screen(Start()[0]);
    // AnyHits is given just the viewport and reports on the hit test run before it, so each check
    // needs its own test first: (600, 400) is empty, while the second point lies on dot 0.
    ip->SubObjectHitTest(0, HITTYPE_POINT, 0, 0, &nothing, vp);
    EXPECT_EQ(select->AnyHits(vp), 0);
    ip->SubObjectHitTest(0, HITTYPE_POINT, 0, 0, &dot, vp);
    EXPECT_EQ(select->AnyHits(vp), 1);
}
