/*
 * Feeds lines of shell text to RunShellLine and checks how the mouse, key and pick commands drive
 * object creation, command modes and pick modes. The test classes stand at the receiving end: Dots
 * counts clicks, Listener logs each event its procedure gets, and a local picker collects nodes.
 * All tests work on the one core interface, so the fixture resets the scene before and after each
 * of them. The expected texts carry the "error: " prefix and the line breaks of the shell's
 * output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../../core/tests/testobjects.h"
#include "eventrouter.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "mousecallback.h"
#include "shellline.h"
#include "shellsession.h"

namespace {

// Dots: a test object drawn click by click. Each click places a dot, Backspace takes the last one
// back while it is drawn, and the abort of a right click completes it with two dots or more.
inline constexpr Class_ID DotsClassID(0x7E570020, 0x20);

class Dots : public GeomObject {
public:
    Class_ID ClassID() override { return DotsClassID; }
    const TCHAR* GetObjectName() override { return "Dots"; }
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    int dots = 0;
};

class DotsCreate : public CreateMouseCallBack, public EventUser {
public:
    // The first click signs up for backspace and the abort signs off, so the router is held for
    // just as long as the object is being drawn. An abort after two dots keeps the object with
    // CREATE_STOP; after one it gives CREATE_ABORT and no node is left.
    int proc(ViewExp*, int msg, int point, int, IPoint2, Matrix3&) override {
        if (msg == MOUSE_POINT) {
            if (point == 0) backspaceRouter.Register(this);
            ++dots->dots;
        }
        if (msg != MOUSE_ABORT) return CREATE_CONTINUE;
        backspaceRouter.UnRegister(this);
        return dots->dots >= 2 ? CREATE_STOP : CREATE_ABORT;
    }
    // Backspace never takes the first dot: with 3 dots it leaves 2, with 1 it does nothing.
    void Notify() override {
        if (dots->dots > 1) --dots->dots;
    }
    Dots* dots = nullptr;
};

// One callback serves all Dots and points at the object that asked last, so only one of them can
// be drawn at a time.
CreateMouseCallBack* Dots::GetCreateMouseCallBack() {
    static DotsCreate create;
    create.dots = this;
    return &create;
}

class DotsDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return new Dots; }
    const TCHAR* GetClassNameText() override { return "Dots"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return DotsClassID; }
    const TCHAR* GetCategoryText() override { return "Test"; }
};
DotsDesc dotsDesc;

// A command mode of two points per cycle that writes down what its procedure hears.
class Listener : public CommandMode, public MouseCallBack {
public:
    int Class() override { return 10; }
    // The mode is its own mouse procedure. The two points set here make the point number in the
    // log start again at 0 after the second click.
    MouseCallBack* MouseProc(int* numPoints) override {
        *numPoints = 2;
        return this;
    }
    // Writes each event as msg/point/flags@x,y, with a space before all but the first. The test
    // sets the answer to see how the sender deals with it.
    int proc(HWND, int msg, int point, int flags, IPoint2 m) override {
        log << (log.tellp() ? " " : "") << msg << "/" << point << "/" << flags << "@" << m.x << "," << m.y;
        return answer;
    }
    std::ostringstream log;
    int answer = 1;
};

class InteractionCommandsTest : public testing::Test {
protected:
    // The registry belongs to the new session, so both test classes are added again for every
    // test.
    void SetUp() override {
        session = std::make_unique<ShellSession>(out, err, std::filesystem::temp_directory_path());
        session->Registry().Add(&dotsDesc, nullptr);
        session->Registry().Add(testobjects::TestBoxDesc(), nullptr);
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override {
        // Leaves any mode or unfinished creation before the scene is emptied, so that neither
        // carries over into the next test.
        GetCOREInterface()->ExitToStandardMode(1);
        standin::ResetScene(GetCOREInterface());
    }
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }
    // The cast is unchecked, so the name must be that of a Dots node. -1 tells a missing node from
    // one with no dots.
    int DotsOf(const char* node) {
        INode* n = GetCOREInterface()->GetINodeByName(node);
        return n ? static_cast<Dots*>(n->GetNodeObject())->dots : -1;
    }
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

}  // namespace

TEST_F(InteractionCommandsTest, ClicksKeysAndRightClicksDrawAnObject) {
    struct Row {
        const char* what;
        std::vector<const char*> lines;
        std::vector<std::string> answers;
        int dots;  // of Dots01, -1 when there is none
    };
    // The lines and answers of a row pair up by index, so both lists need the same length. In the
    // backspace row three clicks give 3 dots, the key leaves 2, and the click of the next line
    // continues the same object to 3 before the right click ends it.
    const Row rows[] = {
        {"three clicks and a right click", {"click Dots 10,10 20,20 30,30 right"}, {"Dots01\n"}, 3},
        {"the clicks running out end it as a right click", {"click Dots 10,10 20,20"}, {"Dots01\n"}, 2},
        {"backspace while it stays open",
         {"click Dots 10,10 20,20 30,30 open", "key backspace", "click Dots 40,40 right"},
         {"", "", "Dots01\n"},
         3},
        {"one click is not enough", {"click Dots 10,10 right"}, {"error: the creation was aborted"}, -1},
        {"backspace with nothing drawn", {"key backspace"}, {"error: nothing takes backspace now"}, -1},
        {"a bad event", {"click Dots 10,10 jump=3,3"}, {"error: \"jump=3,3\" is not a screen point X,Y"}, -1},
    };
    for (const Row& r : rows) {
        for (size_t i = 0; i < r.lines.size(); ++i)
            EXPECT_EQ(Run(r.lines[i]), r.answers[i]) << r.what << ": " << r.lines[i];
        EXPECT_EQ(DotsOf("Dots01"), r.dots) << r.what;
        // However the creation ended, nothing may stay registered for backspace.
        EXPECT_EQ(backspaceRouter.Count(), 0) << r.what;
        standin::ResetScene(GetCOREInterface());
    }
}

TEST_F(InteractionCommandsTest, MouseEventsReachTheCurrentMode) {
    EXPECT_EQ(Run("mouse current 1,1"), "error: no command mode takes the mouse");
    Listener listener;
    GetCOREInterface()->PushCommandMode(&listener);
    // flags=1 holds for the words after it, so drag=7,7 still comes without it and everything from
    // 8,8 on carries 1. The click at 5,5 arrives as two events at point 0, the one at 8,8 as two
    // at point 1. That fills the cycle of two points, so the double click at 9,9 begins at point 0
    // again.
    EXPECT_EQ(Run("mouse current 5,5 move=6,6 drag=7,7 flags=1 8,8 dbl=9,9 right view=1"), "");
    EXPECT_EQ(listener.log.str(),
              "6/0/0@5,5 1/0/0@5,5 2/1/0@6,6 2/1/8@7,7 2/1/1@8,8 1/1/1@8,8 6/0/1@9,9 1/0/1@9,9 3/0/1@9,9 0/1/1@9,9");
    EXPECT_EQ(Run("mouse current 1;1"), "error: \"1;1\" is not a screen point X,Y");
    EXPECT_EQ(Run("mouse 4321 1,1"), "error: no open rollup has a control 4321");
    listener.answer = -1;  // a procedure may answer -1 to end its own cycle
    EXPECT_EQ(Run("mouse current 3,3 right"), "");
    // The listener is a local of this test, so the mode must be off the stack before it goes. The
    // last line checks that the mouse has no taker again.
    GetCOREInterface()->RemoveCommandMode(&listener);
    EXPECT_EQ(Run("mouse current 1,1"), "error: no command mode takes the mouse");
}

TEST_F(InteractionCommandsTest, DeleteTakesTheSelectedNodesAsOneStep) {
    EXPECT_EQ(Run("key delete"), "error: nothing to delete");
    EXPECT_EQ(Run("click TestBox 320,240 360,240 360,190"), "TestBox01\n");
    EXPECT_EQ(Run("key delete"), "");
    EXPECT_EQ(GetCOREInterface()->GetINodeByName("TestBox01"), nullptr);
    // A single undo has to bring the box back.
    EXPECT_EQ(Run("undo"), "");
    EXPECT_NE(GetCOREInterface()->GetINodeByName("TestBox01"), nullptr);
}

TEST_F(InteractionCommandsTest, PickClicksTheNamedNodeInThePickMode) {
    // Takes two picks; the filter can shut out the boxes' first.
    struct Picker : HostPickModeCallback, PickNodeCallback {
        std::vector<INode*> picked;
        // Null shuts out nothing; a node set here fails the filter and so cannot be hit.
        INode* refused = nullptr;
        int Filter(INode* n) override { return n != refused; }
        // Passes the picker itself as the filter, so a refused node counts as no hit and Pick is
        // not called for it.
        int HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override {
            return ip->PickNodeAt(hwnd, m, this) != nullptr;
        }
        // A true result ends the pick mode. The first pick gives false and the second true, hence
        // the "(pick mode ended)" in the second answer.
        int Pick(IObjParam*, ViewExp* vpt) override {
            picked.push_back(vpt->ClosestHitNode());
            return picked.size() == 2;
        }
        PickNodeCallback* GetFilter() override { return this; }
    } pick;
    EXPECT_EQ(Run("pick TestBox01"), "error: no pick mode is on");
    // The small box lies over the middle of the big one, so the big one is picked at a corner.
    EXPECT_EQ(Run("click TestBox 320,240 340,240 340,200"), "TestBox01\n");
    EXPECT_EQ(Run("click TestBox 320,240 400,240 400,200"), "TestBox02\n");
    IObjParam* ip = GetCOREInterface();
    INode* small = ip->GetINodeByName("TestBox01");
    INode* big = ip->GetINodeByName("TestBox02");
    ip->StartPickMode(&pick);
    EXPECT_EQ(Run("pick Nobody"), "error: no node named \"Nobody\"");
    pick.refused = small;
    EXPECT_EQ(Run("pick TestBox01"), "error: TestBox01 cannot be picked in this view");
    pick.refused = nullptr;
    EXPECT_EQ(Run("pick TestBox02"), "picked TestBox02\n");
    EXPECT_EQ(Run("pick TestBox01 view=0"), "picked TestBox01 (pick mode ended)\n");
    // Only the two picks that succeeded are listed, in the order they were made; the refused one
    // left no trace.
    EXPECT_EQ(pick.picked, (std::vector<INode*>{big, small}));
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_EQ(Run("pick TestBox01"), "error: no pick mode is on");
}
