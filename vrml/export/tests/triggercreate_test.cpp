// The trigger's own creation mode: a press, a drag and a release make the helper and its target
// in one undo step; clicks, aborts and presses that cannot place anything leave the scene as it
// was; the mode keeps a fresh object ready for the next helper.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "classids.h"
#include "creation.h"
#include "expectassert.h"
#include "exportfixture.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "mousedriver.h"
#include "targetobject.h"
#include "triggercreate.h"
#include "triggerobject.h"

namespace {

using standin::MouseAction;
using standin::MouseInput;

// Every test starts with default trigger values, the trigger's class descriptor and the top view
// at hand, and ends the creation mode before the scene goes.
class TriggerCreation : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // The defaults are shared and follow the last values used, so a distance of 40 set in one
        // test would otherwise show up in the next.
        TriggerDefaults::Current() = TriggerDefaults();
        cd = FindModuleClass(HelperSuperClass, TriggerClassID);
        ASSERT_TRUE(cd);
        top = ip->GetViewport(0);
        ip->ReleaseViewport(top);
    }
    void TearDown() override {
        // The creation mode is a single shared instance that holds an object, so it is ended while
        // the scene still exists.
        standin::EndCreation(ip);
        ExportTest::TearDown();
    }
    void Start() {
        standin::StartCreation(ip, cd);
        ASSERT_EQ(ip->GetCommandMode(), &TriggerCreateMode::Instance());
    }
    // Press at `from`, drag to each of `through`, release at `to`, in the top view.
    void Drag(IPoint2 from, IPoint2 to, const std::vector<IPoint2>& through = {}) {
        // Both ends are clicks: the first places the helper, the second settles the target or,
        // when too close, drops both. The drags between them only move the target.
        standin::SendMouse(ip, top, {MouseAction::Click, from});
        for (IPoint2 p : through) standin::SendMouse(ip, top, {MouseAction::Drag, p});
        standin::SendMouse(ip, top, {MouseAction::Click, to});
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (INode* node : ip->AllNodes()) names.push_back(node->GetNodeName());
        return names;
    }
    // Expected positions go through the viewport's own snapping, so the tests need no fixed world
    // coordinates.
    Point3 Snapped(IPoint2 m) { return top->SnapScreenPoint(m, 1, nullptr); }

    PluginClassDescriptor* cd = nullptr;
    ViewExp* top = nullptr;
};

bool Near(const Point3& a, const Point3& b) {
    return (a - b).Length() < 1e-3f;
}

TEST_F(TriggerCreation, AReleaseTwoPixelsAwayMakesTheHelperAndItsTargetInOneStep) {
    // The distance is cut to whole pixels and must reach 2. One pixel each way is about 1.41, cut
    // to 1, so nothing is made; two pixels straight up is exactly 2 and is enough.
    const struct {
        const char* what;
        IPoint2 to;
        bool made;
    } cases[] = {
        {"a still click", {320, 240}, false},
        {"a pixel away", {321, 240}, false},
        {"a pixel each way, under two in whole pixels", {321, 241}, false},
        {"two pixels away", {322, 240}, true},
        {"two pixels up", {320, 238}, true},
        {"far away", {400, 180}, true},
    };
    for (const auto& c : cases) {
        standin::ResetScene(ip);
        Start();
        const int steps = theHold.UndoCount();
        // Each drag first wanders to (330, 250), some 14 pixels off. A still click must
        // nevertheless make nothing, so only the release point counts.
        Drag({320, 240}, c.to, {{330, 250}});
        EXPECT_FALSE(theHold.Holding()) << c.what;
        if (!c.made) {
            EXPECT_TRUE(Names().empty()) << c.what;
            // A cycle that made nothing must not leave an empty step for the user to undo.
            EXPECT_EQ(theHold.UndoCount(), steps) << c.what;
            EXPECT_EQ(ip->SelectedNodeCount(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(Names(), (std::vector<std::string>{"VRML01", "VRML01.Target"})) << c.what;
        INode* helper = ip->GetINodeByName("VRML01");
        INode* target = ip->GetINodeByName("VRML01.Target");
        EXPECT_EQ(helper->TargetNode(), target) << c.what;
        EXPECT_EQ(target->GetNodeObject()->ClassID(), TargetClassID) << c.what;
        auto* trigger = dynamic_cast<TriggerObject*>(helper->GetNodeObject());
        ASSERT_TRUE(trigger) << c.what;
        EXPECT_EQ(trigger->Placed(), 1) << c.what;
        EXPECT_TRUE(Near(helper->GetNodeTransform(0).GetTrans(), Snapped({320, 240}))) << c.what;
        EXPECT_TRUE(Near(target->GetNodeTransform(0).GetTrans(), Snapped(c.to))) << c.what;
        // Both nodes are selected while dragging, but the release leaves only the helper selected.
        ASSERT_EQ(ip->SelectedNodeCount(), 1) << c.what;
        EXPECT_EQ(ip->GetSelectedNode(0), helper) << c.what;
        // Helper, target and the link between them count as one step, so a single undo takes all
        // of it back.
        EXPECT_EQ(theHold.UndoCount(), steps + 1) << c.what;
        EXPECT_EQ(theHold.UndoLabel(), "Create") << c.what;
    }
}

TEST_F(TriggerCreation, TheHelperLooksAtItsTargetAsItIsDragged) {
    Start();
    standin::SendMouse(ip, top, {MouseAction::Click, {320, 240}});
    INode* target = ip->GetINodeByName("VRML01.Target");
    ASSERT_TRUE(target);
    EXPECT_EQ(ip->SelectedNodeCount(), 2);
    for (IPoint2 p : {IPoint2(340, 240), IPoint2(300, 200)}) {
        standin::SendMouse(ip, top, {MouseAction::Drag, p});
        EXPECT_TRUE(Near(target->GetNodeTransform(0).GetTrans(), Snapped(p)));
    }
    standin::SendMouse(ip, top, {MouseAction::Click, {300, 200}});
    INode* helper = ip->GetINodeByName("VRML01");
    const Matrix3 tm = helper->GetNodeTransform(0);
    const Point3 towards = Normalize(Snapped({300, 200}) - Snapped({320, 240}));
    // Row 2 is the helper's Z axis. It points away from the target, hence the minus sign before
    // comparing it with the direction from the helper to the target.
    EXPECT_TRUE(Near(-Normalize(tm.GetRow(2)), towards));
}

TEST_F(TriggerCreation, TheNextPressMakesAnotherHelperFromTheLastUsedValues) {
    Start();
    Drag({320, 240}, {360, 240});
    auto* first = dynamic_cast<TriggerObject*>(ip->GetINodeByName("VRML01")->GetNodeObject());
    ASSERT_TRUE(first);
    // The mode holds on to the object it has just placed, so that it can still be edited until the
    // next press.
    EXPECT_EQ(TriggerCreateMode::Instance().CurrentObject(), first);
    // Changing the placed helper also changes the last used values, which is how the second helper
    // comes to have 40.
    first->SetProximityDistance(40.0f);
    Drag({200, 100}, {220, 120});
    EXPECT_EQ(Names(), (std::vector<std::string>{"VRML01", "VRML01.Target", "VRML02", "VRML02.Target"}));
    auto* second = dynamic_cast<TriggerObject*>(ip->GetINodeByName("VRML02")->GetNodeObject());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Fields().proximityDistance, 40.0f);
    // The next press must make a new object and leave the first node with its own.
    EXPECT_EQ(ip->GetINodeByName("VRML01")->GetNodeObject(), first);
    EXPECT_EQ(theHold.UndoCount(), 2);
}

TEST_F(TriggerCreation, TheModeLetsGoOfAHelperThatIsDeletedOrLeft) {
    const struct {
        const char* what;
        bool deleteIt;
    } cases[] = {{"the helper deleted", true}, {"another node selected", false}};
    for (const auto& c : cases) {
        standin::ResetScene(ip);
        INode* other = Add(new TestDummy(), "Other");
        Start();
        Drag({320, 240}, {360, 240});
        INode* helper = ip->GetINodeByName("VRML01");
        TriggerObject* made = TriggerCreateMode::Instance().CurrentObject();
        ASSERT_EQ(helper->GetNodeObject(), made) << c.what;
        if (c.deleteIt)
            ip->DeleteNode(helper);
        else
            ip->SelectNode(other);
        // Deleting the helper or selecting something else must make the mode drop it at once and
        // hold a new, unplaced object, without waiting for the next press.
        TriggerObject* fresh = TriggerCreateMode::Instance().CurrentObject();
        EXPECT_TRUE(fresh) << c.what;
        EXPECT_NE(fresh, made) << c.what;
        EXPECT_EQ(fresh->Placed(), 0) << c.what;
        // The mode's one reference followed the placed object; the fresh one is in no scene node
        // yet and is not referenced.
        EXPECT_EQ(TriggerCreateMode::Instance().GetReference(0), nullptr) << c.what;
        if (!c.deleteIt) {
            EXPECT_EQ(helper->GetNodeObject(), made) << c.what;
        }
        Drag({100, 100}, {120, 100});
        // Whether a number is used again after a deletion is left open here, so either name
        // passes. The next check is the strict one: the node must carry the very object the mode
        // had ready.
        EXPECT_TRUE(ip->GetINodeByName("VRML02") || ip->GetINodeByName("VRML01")) << c.what;
        EXPECT_EQ(ip->GetSelectedNode(0)->GetNodeObject(), fresh) << c.what;
    }
}

TEST_F(TriggerCreation, AnAbortOrAnEndHalfwayLeavesNothing) {
    const struct {
        const char* what;
        bool endCreation;
    } cases[] = {{"a right click while dragging", false}, {"the creation ended while dragging", true}};
    for (const auto& c : cases) {
        standin::ResetScene(ip);
        Start();
        standin::SendMouse(ip, top, {MouseAction::Click, {320, 240}});
        standin::SendMouse(ip, top, {MouseAction::Drag, {360, 240}});
        // Both nodes are already in the scene during the drag, so the abort has something real to
        // take away.
        EXPECT_EQ(Names().size(), 2u) << c.what;
        if (c.endCreation)
            standin::EndCreation(ip);
        else
            standin::SendMouse(ip, top, {MouseAction::RightClick, {360, 240}});
        EXPECT_TRUE(Names().empty()) << c.what;
        EXPECT_FALSE(theHold.Holding()) << c.what;
        // The creation is cancelled, not accepted and then undone, so no step may appear in the
        // undo list.
        EXPECT_EQ(theHold.UndoCount(), 0) << c.what;
        if (c.endCreation) {
            EXPECT_EQ(TriggerCreateMode::Instance().CurrentObject(), nullptr) << c.what;
            EXPECT_EQ(ip->GetCommandPanelRollup()->GetNumPanels(), 0) << c.what << ": the pages go with it";
            EXPECT_NE(ip->GetCommandMode(), &TriggerCreateMode::Instance()) << c.what;
        } else {
            // After a right click the mode goes on. The next helper is VRML01 again, so the
            // aborted one used up no number.
            Drag({320, 240}, {360, 240});
            EXPECT_EQ(Names(), (std::vector<std::string>{"VRML01", "VRML01.Target"})) << c.what;
        }
    }
}

TEST_F(TriggerCreation, UndoTakesBothNodesAwayAndRedoBringsThemBack) {
    Start();
    Drag({320, 240}, {360, 240});
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(Names().empty());
    // Undo removes the nodes but must not leave the mode without an object for the next press.
    EXPECT_TRUE(TriggerCreateMode::Instance().CurrentObject());
    ASSERT_TRUE(ip->Redo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"VRML01", "VRML01.Target"}));
    // Redo has to restore the link to the target as well as the two nodes.
    EXPECT_EQ(ip->GetINodeByName("VRML01")->TargetNode(), ip->GetINodeByName("VRML01.Target"));
}

TEST_F(TriggerCreation, APressThatCannotPlaceAHelperEndsTheCycle) {
    // In the first row another viewport is active, so the press only switches to the view. In the
    // second the front view is already active, so it is the edge-on ground and not the switch that
    // stops the press.
    const struct {
        const char* what;
        int view;
        int activeFirst;  // the viewport made active before the press
    } cases[] = {
        {"a press that only makes the viewport active", 0, 3},
        {"a press in the front view, where the ground is seen edge-on", 1, 1},
    };
    for (const auto& c : cases) {
        standin::ResetScene(ip);
        Start();
        ViewExp* first = ip->GetViewport(c.activeFirst);
        ip->ActivateViewport(first->GetHWnd());
        ip->ReleaseViewport(first);
        ViewExp* vpt = ip->GetViewport(c.view);
        // The result 0 tells the host that the cycle is over, so no move or second click will
        // follow this press.
        EXPECT_EQ(DriveCommandMode(ip, vpt, {{MOUSE_POINT, 0, 0, {320, 240}}}), 0) << c.what;
        ip->ReleaseViewport(vpt);
        EXPECT_TRUE(Names().empty()) << c.what;
        EXPECT_FALSE(theHold.Holding()) << c.what;
    }
}

TEST_F(TriggerCreation, AWindowWithoutAViewportIsReportedAndEndsTheCycle) {
    Start();
    // This view is made here and is not one of the host's viewports, so looking it up by its
    // window finds nothing.
    ViewExp stray;
    // The expectation must be in place before the press, since the report is made while the press
    // is handled.
    ExpectAssert expect(kTriggerSource, kNoViewportReport);
    EXPECT_EQ(DriveCommandMode(ip, &stray, {{MOUSE_POINT, 0, 0, {320, 240}}}), 0);
    EXPECT_TRUE(Names().empty());
}

TEST_F(TriggerCreation, TheModeIsTheHostsCreationModeForTheSelection) {
    TriggerCreateMode& mode = TriggerCreateMode::Instance();
    EXPECT_EQ(mode.Class(), CREATE_COMMAND);
    EXPECT_EQ(mode.ID(), 0x10005);
    int points = 0;
    EXPECT_EQ(mode.MouseProc(&points), &mode);
    // With so many points allowed the count does not end a cycle in practice; the mouse procedure
    // decides that by its result.
    EXPECT_EQ(points, 1000000);
    EXPECT_EQ(mode.ChangeFGProc(), GetCOREInterface()->SelectionForeground());
    // The foreground need not change when the mode is asked about itself, only when it is asked
    // about another mode or none.
    EXPECT_FALSE(mode.ChangeFG(&mode));
    EXPECT_TRUE(mode.ChangeFG(nullptr));
    EXPECT_EQ(mode.NumRefs(), 1);
    Start();
    EXPECT_EQ(standin::CurrentCreationClass(ip), cd);
    EXPECT_TRUE(mode.CurrentObject());
    EXPECT_EQ(mode.CurrentObject()->Placed(), 0);
}

// The callback of the host's standard creation, which the trigger keeps for the host's asking.
TEST_F(TriggerCreation, TheObjectsOwnCreationCallbackPlacesItAndFollowsTheMouse) {
    // The first and second points and a move set the matrix to the mouse position, while a free
    // move and an abort leave it alone. Only the second point ends the creation.
    const struct {
        const char* what;
        int msg, point;
        int result;
        bool moves;
    } cases[] = {
        {"the first point", MOUSE_POINT, 0, CREATE_CONTINUE, true},
        {"a move", MOUSE_MOVE, 1, CREATE_CONTINUE, true},
        {"the second point", MOUSE_POINT, 1, CREATE_STOP, true},
        {"a free move", MOUSE_FREEMOVE, 0, CREATE_CONTINUE, false},
        {"an abort", MOUSE_ABORT, 1, CREATE_ABORT, false},
    };
    ViewExp view;
    view.SetOrthographic(0.5f);
    for (const auto& c : cases) {
        // The instance arrives as an untyped host pointer that stands for an Object, so it is cast
        // to that first and only then down to the trigger.
        TriggerObject* trigger = static_cast<TriggerObject*>(static_cast<Object*>(cd->CreateInstanceForHost()));
        // Starting away from every expected mouse position makes an untouched matrix easy to tell
        // from a moved one.
        Matrix3 mat = TransMatrix(Point3(1, 2, 3));
        EXPECT_EQ(trigger->GetCreateMouseCallBack()->proc(&view, c.msg, c.point, 0, IPoint2(320, 260), mat), c.result)
            << c.what;
        // The object counts as placed after any of these messages, even a free move or an abort.
        EXPECT_EQ(trigger->Placed(), 1) << c.what;
        // The point (320, 260) is 20 pixels below the middle of the view. At half a unit a pixel
        // with y up, that is (0, -10, 0).
        EXPECT_TRUE(Near(mat.GetTrans(), c.moves ? Point3(0, -10, 0) : Point3(1, 2, 3))) << c.what;
        // The object was not put into a node, so it has to be deleted here.
        trigger->DeleteThis();
    }
}

}  // namespace
