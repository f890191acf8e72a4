/*
 * Feeds mouse and key input to the host and compares what the receivers wrote down with expected
 * logs. A mouse action goes through SendMouse to the current command mode: during a creation it
 * ends in RecorderCreate::proc, for a pushed TestMode in that mode's own proc, and both write
 * their entries with Letter. The recorder keeps its log in one script shared by the whole file,
 * which has to be set back before each creation that is checked. Modes and edited objects are
 * mostly locals of a test, so they must be taken from the host before the test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "creation.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "mousedriver.h"
#include "object.h"
#include "testobjects.h"

using namespace testobjects;
using standin::MouseAction;
using standin::MouseInput;

namespace {

// One letter per message (A abort, P point, M move, D double click, F free move, R right click
// outside a cycle) with its point number, and a * when the left button was held.
std::string Letter(int msg, int point, int flags) {
    // The message code is the index into this string, and codes without a letter, or outside 0 to
    // 8, give '?'. Message 2 at point 1 with the left button held becomes "M1*".
    const char* letters = "APMD??F?R";
    std::string s(1, msg >= 0 && msg <= 8 ? letters[msg] : '?');
    s += std::to_string(point);
    if (flags & MOUSE_LBUTTON) s += "*";
    return s;
}

// An object whose creation callback writes down what it hears: it completes at the click with
// point number stopAt, and an abort completes it once two points are placed (else aborts it). The
// matrix follows the snapped click.
inline constexpr Class_ID RecorderClassID(0x7E570010, 0x10);

// What the recorder is told to do and what it heard. The default stopAt of 99 lies beyond the
// points these tests place, so such a creation ends only by a right click or by leaving the
// command.
struct CreationScript {
    int stopAt = 99;
    std::string log;
    INode* selectedAtFirstClick = nullptr;
};
CreationScript script;

class Recorder : public GeomObject {
public:
    Class_ID ClassID() override { return RecorderClassID; }
    const TCHAR* GetObjectName() override { return "Recorder"; }
    CreateMouseCallBack* GetCreateMouseCallBack() override;
};

// Keeps the number of points placed, since an abort has to be answered by how far the creation has
// come.
class RecorderCreate : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override {
        script.log += (script.log.empty() ? "" : " ") + Letter(msg, point, flags);
        // Read inside the callback, because only here can the test see that the node was already
        // selected when the first click arrived.
        if (msg == MOUSE_POINT && point == 0) script.selectedAtFirstClick = GetCOREInterface()->GetSelectedNode(0);
        // The matrix is the caller's own, passed by reference; writing to it is what makes the
        // node follow the cursor.
        if (msg == MOUSE_POINT || msg == MOUSE_MOVE) mat.SetTrans(vpt->SnapScreenPoint(m));
        if (msg == MOUSE_POINT) {
            // Point numbers start at 0, so the click with number 1 makes two points placed.
            placed = point + 1;
            return point == script.stopAt ? CREATE_STOP : CREATE_CONTINUE;
        }
        // After "P0" alone placed is 1 and the creation is aborted; after "P0 M1 P1" it is 2 and
        // the object is kept.
        if (msg == MOUSE_ABORT) return placed >= 2 ? CREATE_STOP : CREATE_ABORT;
        return CREATE_CONTINUE;
    }
    int placed = 0;
};

CreateMouseCallBack* Recorder::GetCreateMouseCallBack() {
    // One callback serves all recorders, so the count is cleared at each request; otherwise the
    // points of the last creation would let an abort after a single click complete the next one.
    static RecorderCreate create;
    create.placed = 0;
    return &create;
}

class RecorderDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return new Recorder; }
    const TCHAR* GetClassNameText() override { return "Recorder"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return RecorderClassID; }
    const TCHAR* GetCategoryText() override { return "Test"; }
};
RecorderDesc recorderDesc;

class InteractionTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
        vp = ip->GetViewport(0);
        script = CreationScript();
    }
    void TearDown() override {
        // The creation and the modes go while the viewport and the scene still exist, and the
        // script is cleared last, so that whatever the callback writes during the clean-up does
        // not reach the next test.
        standin::EndCreation(ip);
        ip->ExitToStandardMode(1);
        ip->ReleaseViewport(vp);
        standin::ResetScene(ip);
        script = CreationScript();
    }
    // Passes on the result of SendMouse, which tells whether a mouse procedure took the input.
    int Send(MouseAction action, IPoint2 m, int flags = 0) {
        return standin::SendMouse(ip, vp, MouseInput{action, m, flags});
    }
    IObjParam* ip;
    ViewExp* vp;
};

}  // namespace

TEST_F(InteractionTest, ClickSequencesGiveTheCallbackItsMessagesAndTheOutcome) {
    const IPoint2 a(320, 240), b(360, 240), c(360, 200);
    struct Row {
        const char* what;
        int stopAt;
        std::vector<MouseInput> inputs;
        const char* log;
        int nodes;
    };
    // A click is logged with the move that leads to it: F0 before the first, M with the next point
    // number within the cycle. In the fourth row the move gives F0, the click F0 P0, the drag M1*,
    // the double click M1 P1 D1 and the right click A2, as two points are placed by then.
    const Row rows[] = {
        {"two clicks and a right click",
         99,
         {{MouseAction::Click, a}, {MouseAction::Click, b}, {MouseAction::RightClick, b}},
         "F0 P0 M1 P1 A2",
         1},
        {"one click and a right click aborts",
         99,
         {{MouseAction::Click, a}, {MouseAction::RightClick, a}},
         "F0 P0 A1",
         0},
        {"the callback completes at its third click",
         2,
         {{MouseAction::Click, a}, {MouseAction::Click, b}, {MouseAction::Click, c}},
         "F0 P0 M1 P1 M2 P2",
         1},
        {"moves before and within the cycle, a drag, a double click",
         99,
         {{MouseAction::Move, a},
          {MouseAction::Click, a},
          {MouseAction::Drag, b},
          {MouseAction::DoubleClick, c},
          {MouseAction::RightClick, c}},
         "F0 F0 P0 M1* M1 P1 D1 A2",
         1},
        {"a right click before any click leaves the command",
         99,
         {{MouseAction::Move, a}, {MouseAction::RightClick, a}},
         "F0",
         0},
    };
    for (const Row& r : rows) {
        // The script is replaced before the creation starts, which clears the log of the row
        // before and puts stopAt in place for the first click.
        script = CreationScript();
        script.stopAt = r.stopAt;
        standin::StartCreation(ip, &recorderDesc);
        for (const MouseInput& input : r.inputs) standin::SendMouse(ip, vp, input);
        EXPECT_EQ(script.log, r.log) << r.what;
        // The command stays active after a completed creation, but the object waiting for the next
        // click has no node yet and is not counted.
        EXPECT_EQ(static_cast<int>(ip->AllNodes().size()), r.nodes) << r.what;
        EXPECT_EQ(standin::CreationOutcome(ip).completed, r.nodes) << r.what;
        // A completed creation is one undo step and an aborted one leaves none, so the same number
        // serves for nodes, completions and undo steps.
        EXPECT_EQ(theHold.UndoCount(), r.nodes) << r.what;
        EXPECT_FALSE(standin::InMouseCycle(ip)) << r.what;
        standin::EndCreation(ip);
        standin::ResetScene(ip);
    }
}

TEST_F(InteractionTest, TheNodeIsMadeAndSelectedBeforeTheFirstClickAndFollowsTheMatrix) {
    standin::StartCreation(ip, &recorderDesc);
    Send(MouseAction::Click, IPoint2(320, 240));
    // A single click is enough for the node to be in the scene, although the creation is still
    // unfinished.
    ASSERT_EQ(ip->AllNodes().size(), 1u);
    INode* node = ip->AllNodes()[0];
    EXPECT_EQ(script.selectedAtFirstClick, node);
    EXPECT_EQ(standin::CreationNode(ip), node);
    Send(MouseAction::Move, IPoint2(420, 140));
    // The recorder writes the snapped point to the matrix on a move, so the node must already
    // stand there before the second click.
    EXPECT_EQ(node->GetNodeTransform(0).GetTrans(), vp->SnapScreenPoint(IPoint2(420, 140)));
    Send(MouseAction::Click, IPoint2(420, 140));
    Send(MouseAction::RightClick, IPoint2(420, 140));
    EXPECT_EQ(standin::CreationOutcome(ip).last, node);
    EXPECT_EQ(theHold.UndoLabel(), "Create");
    // The command stays, with the next object in the panel: the next click starts it.
    ASSERT_NE(standin::GetEditedObject(ip), nullptr);
    // The panel must hold a new object; with the old one still there, the next creation would
    // change the finished node.
    EXPECT_NE(standin::GetEditedObject(ip), node->GetNodeObject());
    EXPECT_EQ(ip->GetCommandMode()->Class(), CREATE_COMMAND);
    Send(MouseAction::Click, IPoint2(300, 240));
    EXPECT_EQ(ip->AllNodes().size(), 2u);
    // Leaving the command drops the unfinished one with its node.
    standin::EndCreation(ip);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(ip->GetCommandMode(), nullptr);
    // The outcome belongs to the creation that is running: one object was completed, but the count
    // reads 0 once the creation has ended.
    EXPECT_EQ(standin::CreationOutcome(ip).completed, 0);
    // One undo empties the scene, which shows that the unfinished creation left no step of its own
    // on top of the finished one.
    ip->Undo();
    EXPECT_TRUE(ip->AllNodes().empty());
}

TEST_F(InteractionTest, CreateByClicksEndsWithARightClickWhenTheClicksRunOut) {
    std::string error;
    // The recorder does not stop by itself at two points, so the added right click, logged as A2,
    // is what completes the object.
    INode* node = CreateByClicks(ip, &recorderDesc, vp, {{320, 240}, {360, 240}}, &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(script.log, "F0 P0 M1 P1 A2");
    EXPECT_EQ(ip->GetCommandMode(), nullptr);
    script = CreationScript();
    // With one point placed the closing right click makes the recorder abort; the caller gets null
    // and a message, and the node of the first call stays.
    EXPECT_EQ(CreateByClicks(ip, &recorderDesc, vp, {{320, 240}}, &error), nullptr);
    EXPECT_EQ(error, "the creation was aborted");
    EXPECT_EQ(ip->AllNodes().size(), 1u);
}

namespace {

// A command mode of n points per cycle whose procedure writes down what it hears and answers 0 at
// the point number stopAt.
class TestMode : public CommandMode, public MouseCallBack, public ChangeForegroundCallback {
public:
    explicit TestMode(int points) : points(points) {}
    int Class() override { return 10; }
    int ID() override { return 0x7E57; }
    MouseCallBack* MouseProc(int* numPoints) override {
        // Counts how often the host asks, which shows whether it keeps the procedure between
        // inputs or fetches it again.
        ++asked;
        *numPoints = points;
        // The mode is its own mouse procedure and foreground callback, so the host holds pointers
        // into this object while the mode is current.
        return this;
    }
    int proc(HWND, int msg, int point, int flags, IPoint2) override {
        log += (log.empty() ? "" : " ") + Letter(msg, point, flags);
        // A right click outside a cycle makes the mode leave from within its own procedure, after
        // the entry has been logged.
        if (msg == MOUSE_PROPCLICK) GetCOREInterface()->ExitToStandardMode(1);
        // The answer 0 ends the cycle; the default stopAt of -1 matches no point number, so the
        // cycle then runs for its full count of points.
        return msg == MOUSE_POINT && point == stopAt ? 0 : 1;
    }
    ChangeForegroundCallback* ChangeFGProc() override { return this; }
    // Asks for a new foreground only when another mode, or none, was current before.
    BOOL ChangeFG(CommandMode* old) override { return old != this; }
    BOOL IsValid() override { return valid; }
    void Invalidate() override { valid = FALSE; }
    void Validate() override { valid = TRUE; }
    // Keeps the times, so a test can see both how often the foreground was brought up and for
    // which time.
    void callback(TimeValue t, IObjParam*) override { foreground.push_back(t); }

    int points;
    int stopAt = -1;
    int asked = 0;
    std::string log;
    BOOL valid = FALSE;
    std::vector<TimeValue> foreground;
};

}  // namespace

TEST_F(InteractionTest, TheCurrentModeHearsItsCyclesOfPoints) {
    const IPoint2 p(300, 200);
    struct Row {
        const char* what;
        int points;
        int stopAt;
        std::vector<MouseAction> actions;
        const char* log;
        bool inCycle;
    };
    // The closing move in several rows probes the state: it is logged as F0 when the cycle has
    // ended and would be an M within one. With two points, click, move, click, move gives F0 P0,
    // M1, M1 P1, F0.
    const Row rows[] = {
        {"two points end the cycle",
         2,
         -1,
         {MouseAction::Click, MouseAction::Move, MouseAction::Click, MouseAction::Move},
         "F0 P0 M1 M1 P1 F0",
         false},
        {"an answer 0 ends it at once", 999999, 0, {MouseAction::Click, MouseAction::Move}, "F0 P0 F0", false},
        {"a right click aborts the cycle",
         999999,
         -1,
         {MouseAction::Click, MouseAction::Click, MouseAction::RightClick, MouseAction::Move},
         "F0 P0 M1 P1 A2 F0",
         false},
        {"a right click outside a cycle", 1, -1, {MouseAction::Click, MouseAction::RightClick}, "F0 P0 R0", false},
        {"a drag holds the left button", 3, -1, {MouseAction::Click, MouseAction::Drag}, "F0 P0 M1*", true},
    };
    for (const Row& r : rows) {
        TestMode mode(r.points);
        mode.stopAt = r.stopAt;
        ip->PushCommandMode(&mode);
        for (MouseAction a : r.actions) EXPECT_GE(Send(a, p), 0) << r.what;
        EXPECT_EQ(mode.log, r.log) << r.what;
        EXPECT_EQ(standin::InMouseCycle(ip), r.inCycle) << r.what;
        // However many inputs a row sends, the procedure is asked for once per push.
        EXPECT_EQ(mode.asked, 1) << r.what;
        // The mode is a local of the loop, so the host must let go of it before the next row. In
        // the row that ends with R0 it has already left by itself, and this call then has nothing
        // to remove.
        ip->RemoveCommandMode(&mode);
    }
    // With the last mode gone nothing receives the click, and the result says so.
    EXPECT_EQ(Send(MouseAction::Click, p), standin::NoMouseProcedure) << "no mode takes the mouse";
}

TEST_F(InteractionTest, ModesAreAskedAgainForTheirProcedureAndBringTheirForeground) {
    TestMode mode(2);
    // The time is set before the push, because the foreground callback is called with the time
    // current at that moment.
    ip->SetTime(160);
    ip->PushCommandMode(&mode);
    EXPECT_EQ(mode.foreground, std::vector<TimeValue>{160});
    EXPECT_TRUE(mode.IsValid());
    // One click of a two-point mode leaves the cycle open, which the second push then has to end.
    Send(MouseAction::Click, IPoint2(1, 1));
    EXPECT_TRUE(standin::InMouseCycle(ip));
    // The same mode again on top of itself changes no foreground; a new mode ends the cycle.
    ip->PushCommandMode(&mode);
    // ChangeFG is given the mode itself as the old one and answers FALSE, so the list keeps its
    // single entry.
    EXPECT_EQ(mode.foreground.size(), 1u);
    EXPECT_FALSE(standin::InMouseCycle(ip));
    Send(MouseAction::Click, IPoint2(1, 1));
    // The second push also dropped the procedure the host had kept, so this click asks for it
    // again.
    EXPECT_EQ(mode.asked, 2);
    ip->ExitToStandardMode(1);
}

namespace {
class CountingUser : public EventUser {
public:
    void Notify() override { ++heard; }
    int heard = 0;
};
}  // namespace

TEST_F(InteractionTest, KeysGoToTheUserRegisteredLast) {
    CountingUser first, second;
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Backspace));
    backspaceRouter.Register(&first);
    backspaceRouter.Register(&second);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Backspace));
    // Removing the last user gives the key back to the one registered before it, so each of the
    // two hears one press.
    backspaceRouter.UnRegister(&second);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Backspace));
    backspaceRouter.UnRegister(&first);
    // Removing a user that is no longer registered must change nothing.
    backspaceRouter.UnRegister(&first);
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Backspace));
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1);

    // Delete: the user while one is registered, else the selected nodes go as one undo step.
    std::string error;
    INode* box = CreateByClicks(ip, TestBoxDesc(), vp, {{320, 240}, {360, 240}, {360, 190}}, &error);
    ASSERT_NE(box, nullptr) << error;
    ip->RegisterDeleteUser(&first);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Delete));
    // The count goes from 1 to 2 with this press, and the node stays because the registered user
    // takes the key in place of the host.
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    ip->UnregisterDeleteUser(&first);
    ip->SelectNode(box);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Delete));
    EXPECT_TRUE(ip->AllNodes().empty());
    EXPECT_EQ(theHold.UndoLabel(), "Delete");
    // With no user and no selection there is nothing to delete, so the key is reported as not
    // handled.
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Delete));
    ip->Undo();
    EXPECT_EQ(ip->AllNodes().size(), 1u);
}

namespace {
// An edited object with sub-object levels: it hits sub-object 7 at distance 2 whenever the cursor
// lies left of x 100, and offers a move and a select mode at level 1.
class Levels : public GeomObject {
public:
    using GeomObject::HitTest;
    Class_ID ClassID() override { return Class_ID(0x7E570011, 0x11); }
    int HitTest(TimeValue, INode* node, int type, int crossing, int, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override {
        // Noted before the test of the cursor, so a miss too shows which arguments came through.
        seen = {type, crossing};
        if (p->x >= 100) return 0;
        vpt->LogSubObjectHit(node, mc, 2, 7);
        return 1;
    }
    // Only level 1 fills in the modes; at another level they stay as passed in, so the host has to
    // clear them before the call or the old ones would remain.
    void ActivateSubobjSel(int level, XFormModes& modes) override {
        if (level == 1) modes = XFormModes{&move, nullptr, nullptr, nullptr, nullptr, &select};
    }
    TestMode move{2}, select{2};
    std::pair<int, int> seen{0, 0};
};
}  // namespace

TEST_F(InteractionTest, SubObjectHitTestsAndLevelsGoToTheEditedObject) {
    Levels levels;
    IPoint2 left(10, 10), right(200, 10);
    // An old hit is put in the list first, so the count of 0 below shows that the list is cleared
    // even when no object is edited.
    vp->LogSubObjectHit(nullptr, nullptr, 1, 1);
    EXPECT_EQ(ip->SubObjectHitTest(0, HITTYPE_POINT, 0, 0, &left, vp), 0) << "nothing is edited";
    EXPECT_EQ(vp->SubObjectHitCount(), 0);
    standin::SetEditedObject(ip, &levels);
    EXPECT_EQ(ip->SelectionCrossing(), 1);
    standin::SetSelectionCrossing(ip, 0);
    EXPECT_EQ(ip->SubObjectHitTest(0, HITTYPE_BOX, ip->SelectionCrossing(), 0, &left, vp), 1);
    EXPECT_EQ(levels.seen, std::make_pair(HITTYPE_BOX, 0));
    ASSERT_EQ(vp->SubObjectHitCount(), 1);
    EXPECT_EQ(vp->SubObjectHitList().First()->hitInfo, 7u);
    // A miss must also remove the hit of the call before, or the caller would take it for a new
    // one.
    EXPECT_EQ(ip->SubObjectHitTest(0, HITTYPE_POINT, 1, 0, &right, vp), 0);
    EXPECT_EQ(vp->SubObjectHitCount(), 0);

    ip->SetSubObjectLevel(1);
    EXPECT_EQ(ip->GetSubObjectLevel(), 1);
    EXPECT_EQ(ip->GetTransformModes().move, &levels.move);
    EXPECT_EQ(ip->GetTransformModes().select, &levels.select);
    // The level gives no rotate mode, so that entry stays null.
    EXPECT_EQ(ip->GetTransformModes().rotate, nullptr);
    ip->SetSubObjectLevel(0);
    EXPECT_EQ(ip->GetTransformModes().move, nullptr);
    ip->SetTransformButtonState(1, 1);
    ip->SetTransformButtonState(1, 0);
    const std::vector<std::pair<int, int>> buttons{{1, 1}, {1, 0}};
    EXPECT_EQ(standin::TransformButtonStates(ip), buttons);
    ip->SetTransformActive(1);
    ip->SetTransformActive(0);
    EXPECT_EQ(standin::TransformActiveCalls(ip), std::vector<int>({1, 0}));
    // The edited object is a local, so the host lets go of it before it is destroyed.
    standin::SetEditedObject(ip, nullptr);
    standin::ResetScene(ip);
    EXPECT_TRUE(standin::TransformButtonStates(ip).empty()) << "a new scene starts unrecorded";
    EXPECT_TRUE(standin::TransformActiveCalls(ip).empty());
}

TEST_F(InteractionTest, SystemCursorsAreTheirOwnAndKept) {
    const int cursors[] = {SYSCUR_MOVE,   SYSCUR_ROTATE, SYSCUR_USCALE,  SYSCUR_NUSCALE,
                           SYSCUR_SQUASH, SYSCUR_SELECT, SYSCUR_DEFARROW};
    std::vector<HCURSOR> seen;
    for (int which : cursors) {
        HCURSOR c = ip->SystemCursor(which);
        ASSERT_NE(c, nullptr) << which;
        EXPECT_EQ(ip->SystemCursor(which), c) << which;
        // Checked before the cursor is added to the list, since it would otherwise find itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << which;
        seen.push_back(c);
    }
    // A number that names no system cursor gives the default arrow.
    EXPECT_EQ(ip->SystemCursor(42), ip->SystemCursor(SYSCUR_DEFARROW));
}

namespace {
// A class with a creation mode of its own.
class CustomDesc : public RecorderDesc {
public:
    // The answer 1 tells the host that the class runs its own creation, so the host does not start
    // its usual one.
    int BeginCustomCreation(Interface* i) override {
        i->PushCommandMode(&mode);
        return 1;
    }
    // Takes off the mode pushed at the start; the count shows whether the host ends a creation
    // more than once.
    int EndCustomCreation(Interface* i) override {
        i->RemoveCommandMode(&mode);
        ++ended;
        return 1;
    }
    TestMode mode{2};
    int ended = 0;
};
}  // namespace

TEST_F(InteractionTest, AClassWithItsOwnCreationRunsItsOwnMode) {
    CustomDesc custom;
    standin::StartCreation(ip, &custom);
    EXPECT_EQ(ip->GetCommandMode(), &custom.mode);
    Send(MouseAction::Click, IPoint2(5, 5));
    EXPECT_EQ(custom.mode.log, "F0 P0");
    EXPECT_TRUE(script.log.empty()) << "the host's creation stays out";
    standin::EndCreation(ip);
    EXPECT_EQ(custom.ended, 1);
    EXPECT_EQ(ip->GetCommandMode(), nullptr);
    // A second end must not reach the descriptor again. TearDown ends the creation once more, when
    // custom is already destroyed, so the host may not keep a pointer to it.
    standin::EndCreation(ip);
    EXPECT_EQ(custom.ended, 1);
}

TEST_F(InteractionTest, NodesMoveAlongTheAxesGivenWithOrWithoutTheirChildren) {
    INode* parent = ip->CreateObjectNode(new Recorder);
    INode* child = ip->CreateObjectNode(new Recorder);
    parent->AttachChild(child, 0);
    child->SetNodeTransform(0, TransMatrix(Point3(1, 0, 0)));
    struct Row {
        const char* what;
        Matrix3 axis;
        BOOL affectKids;
        Point3 parentAt, childAt;
    };
    // In the turned row the offset (10, 0, 0) runs along the axis's x, which points along the
    // world's y: the parent goes to (0, 10, 0) and the child from (1, 0, 0) to (1, 10, 0).
    const Row rows[] = {
        {"along the world's axes", Matrix3(), TRUE, Point3(10, 0, 0), Point3(11, 0, 0)},
        {"along axes turned a quarter", RotateZMatrix(1.5707963f), TRUE, Point3(0, 10, 0), Point3(1, 10, 0)},
        {"the child stays", Matrix3(), FALSE, Point3(10, 0, 0), Point3(1, 0, 0)},
    };
    for (const Row& r : rows) {
        // Both are put back for each row, the parent first, because moving it could carry the
        // child along.
        parent->SetNodeTransform(0, Matrix3());
        child->SetNodeTransform(0, TransMatrix(Point3(1, 0, 0)));
        parent->MoveSceneNode(0, r.axis, Point3(10, 0, 0), FALSE, r.affectKids, 0, FALSE);
        // A tolerance is needed, as the quarter turn is a rounded float and leaves a tiny x.
        EXPECT_LT((parent->GetNodeTransform(0).GetTrans() - r.parentAt).Length(), 1e-4f) << r.what;
        EXPECT_LT((child->GetNodeTransform(0).GetTrans() - r.childAt).Length(), 1e-4f) << r.what;
    }
}
