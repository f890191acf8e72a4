#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creation.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "mousedriver.h"
#include "object.h"
#include "testobjects.h"

using namespace testobjects;
using standin::MouseAction;
using standin::MouseInput;

namespace {

// What the objects of the class heard, in order: "begin", "end" with the flags, and each mouse
// message with whether a hold was open and whether the object had a node.
struct PanelLog {
    std::vector<std::string> events;
    std::vector<Animatable*> begun;
    std::vector<Animatable*> previous;
};
PanelLog panelLog;

inline constexpr Class_ID PanelObjectClassID(0x7E570011, 0x11);

class PanelObject : public GeomObject {
public:
    Class_ID ClassID() override { return PanelObjectClassID; }
    const TCHAR* GetObjectName() override { return "Panel"; }
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    void BeginEditParams(IObjParam*, ULONG flags, Animatable* prev) override {
        panelLog.events.push_back(std::string("begin") + (flags & BEGIN_EDIT_CREATE ? " create" : "") +
                                  (theHold.Holding() ? " held" : ""));
        panelLog.begun.push_back(this);
        panelLog.previous.push_back(prev);
    }
    void EndEditParams(IObjParam*, ULONG flags, Animatable*) override {
        panelLog.events.push_back(std::string("end") + (flags & END_EDIT_REMOVEUI ? " remove" : ""));
    }
};

// Two clicks make the object; each message notes the hold and the node.
class PanelCreate : public CreateMouseCallBack {
public:
    int proc(ViewExp*, int msg, int point, int, IPoint2, Matrix3&) override {
        std::string e = msg == MOUSE_POINT ? "P" + std::to_string(point) : msg == MOUSE_FREEMOVE ? "F" : "m";
        if (theHold.Holding()) e += " held";
        if (standin::CreationNode(GetCOREInterface())) e += " node";
        panelLog.events.push_back(e);
        return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
    }
};

CreateMouseCallBack* PanelObject::GetCreateMouseCallBack() {
    static PanelCreate create;
    return &create;
}

class PanelDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return new PanelObject; }
    const TCHAR* GetClassNameText() override { return "Panel"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return PanelObjectClassID; }
    const TCHAR* GetCategoryText() override { return "Test"; }
};
PanelDesc panelDesc;

class CreationPanelTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
        vp = ip->GetViewport(0);
        panelLog = PanelLog();
    }
    void TearDown() override {
        standin::EndCreation(ip);
        ip->ReleaseViewport(vp);
        standin::ResetScene(ip);
        panelLog = PanelLog();
    }
    void Send(MouseAction action, IPoint2 m) { standin::SendMouse(ip, vp, MouseInput{action, m, 0}); }
    Object* Edited() { return dynamic_cast<Object*>(standin::GetEditedObject(ip)); }
    // What the object's own panel does to finish it without the mouse: inside a hold of its own
    // or none, its node made and placed.
    INode* MakeWithoutTheMouse(bool ownHold) {
        if (ownHold) theHold.SuperBegin();
        Object* obj = ip->CreateNodeAtTransform(Matrix3());
        EXPECT_EQ(obj, Edited());
        ip->SetNodeTransformInPlane(TransMatrix(Point3(5, 6, 0)));
        if (ownHold) theHold.SuperAccept("Create");
        return standin::FindNodeOfObject(ip, obj);
    }
    IObjParam* ip;
    ViewExp* vp;
};

}  // namespace

// The panel opens with the command, before any hold; the hold and the node come with the first
// click; a finished object hands the panel, still open, to the next object of the class.
TEST_F(CreationPanelTest, ThePanelOpensFirstAndTheHoldAtTheFirstClick) {
    standin::StartCreation(ip, &panelDesc);
    Object* first = Edited();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(panelLog.events, (std::vector<std::string>{"begin create"}));
    EXPECT_TRUE(ip->AllNodes().empty());
    Send(MouseAction::Move, IPoint2(320, 240));
    Send(MouseAction::Click, IPoint2(320, 240));
    Send(MouseAction::Click, IPoint2(360, 240));
    const std::vector<std::string> heard = {"begin create", "F",   "F",           "P0 held node", "m held node",
                                            "P1 held node", "end", "begin create"};
    EXPECT_EQ(panelLog.events, heard);
    ASSERT_EQ(panelLog.begun.size(), 2u);
    Object* second = Edited();
    EXPECT_EQ(panelLog.begun[1], second);
    EXPECT_NE(second, first);
    EXPECT_EQ(panelLog.previous[1], first);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(standin::CreationOutcome(ip).completed, 1);
    // Leaving ends the panel and drops the object that has no node.
    auto alive = second->AliveToken();
    standin::EndCreation(ip);
    EXPECT_EQ(panelLog.events.back(), "end remove");
    EXPECT_FALSE(*alive);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(standin::GetEditedObject(ip), nullptr);
}

// An object that makes and places its node itself completes the creation, inside a hold of its
// own or with none: one step "Create" that undo takes back, and the next object takes the panel.
TEST_F(CreationPanelTest, AnObjectMadeWithoutTheMouseCompletesTheCreation) {
    for (bool ownHold : {true, false}) {
        SCOPED_TRACE(ownHold ? "in its own hold" : "without a hold");
        standin::StartCreation(ip, &panelDesc);
        Object* typed = Edited();
        INode* node = MakeWithoutTheMouse(ownHold);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(5, 6, 0));
        EXPECT_EQ(ip->GetSelectedNode(0), node);
        const standin::CreationTally tally = standin::CreationOutcome(ip);
        EXPECT_EQ(tally.completed, 1);
        EXPECT_EQ(tally.last, node);
        EXPECT_NE(Edited(), typed);
        EXPECT_EQ(panelLog.events.back(), "begin create");
        EXPECT_EQ(theHold.UndoCount(), 1);
        EXPECT_EQ(theHold.UndoLabel(), "Create");
        standin::EndCreation(ip);
        EXPECT_EQ(ip->AllNodes(), std::vector<INode*>{node});
        ASSERT_TRUE(ip->Undo());
        EXPECT_TRUE(ip->AllNodes().empty());
        standin::ResetScene(ip);
    }
}

// Leaving the command after an object placed its node, before the host looked, keeps it.
TEST_F(CreationPanelTest, LeavingAfterAnObjectMadeItselfKeepsIt) {
    standin::StartCreation(ip, &panelDesc);
    Object* typed = Edited();
    auto alive = typed->AliveToken();
    INode* node = MakeWithoutTheMouse(true);
    standin::EndCreation(ip);
    EXPECT_TRUE(*alive);
    EXPECT_EQ(ip->AllNodes(), std::vector<INode*>{node});
    EXPECT_EQ(node->GetNodeObject(), typed);
    EXPECT_EQ(theHold.UndoLabel(), "Create");
}

// What is given up leaves nothing: a node whose hold is cancelled goes and the object stays to be
// made again; an aborted click, or leaving before any click, leaves no node and no step.
TEST_F(CreationPanelTest, ACancelledCreationLeavesNothing) {
    standin::StartCreation(ip, &panelDesc);
    Object* typed = Edited();
    auto alive = typed->AliveToken();
    theHold.SuperBegin();
    ip->CreateNodeAtTransform(Matrix3());
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    theHold.SuperCancel();
    EXPECT_TRUE(ip->AllNodes().empty());
    ASSERT_TRUE(*alive);
    EXPECT_EQ(standin::CreationOutcome(ip).completed, 0);
    EXPECT_EQ(Edited(), typed);
    // Made again, its node is new.
    INode* node = MakeWithoutTheMouse(true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(standin::CreationOutcome(ip).completed, 1);

    Send(MouseAction::Click, IPoint2(320, 240));
    Send(MouseAction::RightClick, IPoint2(320, 240));
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(standin::CreationOutcome(ip).aborted, 1);
    EXPECT_NE(Edited(), nullptr);

    auto last = Edited()->AliveToken();
    standin::EndCreation(ip);
    EXPECT_FALSE(*last);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), 1);
}
