/*
 * Drives sub-object editing by command lines: open an object, choose a level, select its dots by
 * screen position, then transform them. The fixture puts one object of three dots in the scene and
 * hands it a move mode and a select mode, which the commands switch between. Lines have to come in
 * that order, since selecting needs a level and moving needs a selection. The dots object itself
 * records the outcome, so the tests read its points and selection directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "../../core/tests/testobjects.h"
#include "hold.h"
#include "hostcommandmode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "modboxes.h"
#include "selectionprocessor.h"
#include "shellline.h"
#include "shellsession.h"
#include "windows.h"

namespace {

// Dots that note whether Shift was down at the start of each drag.
class ShiftNotingDots : public testobjects::Dots {
public:
    using Dots::Dots;
    // The high bit of GetKeyState is set while a key is down. It's read at the start of the drag,
    // so the list grows by one entry per drag.
    void SubObjectTransformStart(TimeValue t) override {
        shiftAtStart.push_back((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        Dots::SubObjectTransformStart(t);
    }
    std::vector<bool> shiftAtStart;
};

// Dots at top-view screen (320, 240), (340, 240) and (400, 160), with a move mode and a select
// mode at level 1.
class SubObjectCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<ShellSession>(out, err, std::filesystem::temp_directory_path());
        standin::ResetScene(ip);
        // Kept as a plain pointer and never deleted by the fixture; the node made on the next line
        // puts it in the scene.
        dots = new ShiftNotingDots({Point3(0, 0, 0), Point3(20, 0, 0), Point3(80, 80, 0)});
        ip->CreateObjectNode(dots);
        // Built from the inside out: the box moves the dots, the processor uses the box, and the
        // mode uses the processor. The selecting processor gets no box, as it transforms nothing.
        moveBox = std::make_unique<MoveModBox>(dots, ip);
        moveProc = std::make_unique<GenModSelectionProcessor>(moveBox.get(), dots, ip);
        selectProc = std::make_unique<GenModSelectionProcessor>(nullptr, dots, ip);
        move = std::make_unique<HostCommandMode>(2, 7, 1, ip, moveProc.get());
        select = std::make_unique<HostCommandMode>(7, 12, 6, ip, selectProc.get());
        // The dots hold plain pointers to modes that the fixture owns.
        dots->moveMode = move.get();
        dots->selectMode = select.get();
    }
    void TearDown() override {
        // Leaves the command mode and ends the edit while the modes and processors still exist;
        // they are destroyed only after TearDown, and the interface must not be left with a
        // pointer to them.
        ip->ExitToStandardMode(1);
        Run("endedit");
        standin::ResetScene(ip);
    }
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }

    IObjParam* ip = GetCOREInterface();
    ShiftNotingDots* dots = nullptr;
    std::unique_ptr<MoveModBox> moveBox;
    std::unique_ptr<GenModSelectionProcessor> moveProc, selectProc;
    std::unique_ptr<HostCommandMode> move, select;
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

}  // namespace

TEST_F(SubObjectCommandsTest, SelectAndTransformDriveTheLevelsModes) {
    EXPECT_EQ(Run("subobject Dots01 1"), "error: \"Dots01\" is not being edited (edit it first)");
    ASSERT_EQ(Run("edit Dots01"), "");
    // Editing has started, but no sub-object level has been chosen yet, so there is nothing to
    // select from.
    EXPECT_EQ(Run("select 320,240 view=0"), "error: the current sub-object level offers no selection");
    ASSERT_EQ(Run("subobject Dots01 1"), "");
    EXPECT_EQ(ip->GetSubObjectLevel(), 1);
    EXPECT_EQ(dots->level, 1);

    struct Row {
        const char* line;
        const char* answer;
        std::vector<int> selected;
    };
    // Each row starts from the selection the row before left. The box 390,150 to 410,170 holds
    // only the dot at (400, 160), so "add" brings in index 2; the toggled box holds dots 0 and 1,
    // both unselected by then. Refused lines keep the selection, and a click on empty space clears
    // it.
    const Row rows[] = {
        {"select 320,240 view=0", "", {0}},
        {"select 390,150 410,170 add view=0", "", {0, 2}},
        {"select 320,240 remove view=0", "", {2}},
        {"select 300,230 350,250 toggle view=0", "", {0, 1, 2}},
        {"select 320,240 sideways view=0", "error: usage: select X,Y [X2,Y2] [add|remove|toggle] [view=N]", {0, 1, 2}},
        {"select 320,240 view=7", "error: view must be 0 to 3", {0, 1, 2}},
        {"select 600,400 view=0", "", {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Run(r.line), r.answer) << r.line;
        EXPECT_EQ(dots->Selected(), r.selected) << r.line;
    }
    EXPECT_EQ(ip->GetCommandMode(), select.get());
    // The last row left nothing selected, and the move is refused instead of running an empty
    // drag.
    EXPECT_EQ(Run("transform move 5,0,0"), "error: nothing is selected to move");

    ASSERT_EQ(Run("select 300,230 350,250 view=0"), "");
    // Dots 0 and 1 are selected and shift by the whole offset, so (20, 0, 0) becomes (25, -2, 1),
    // while dot 2 stays. One undo takes the drag back as a single step.
    EXPECT_EQ(Run("transform move 5,-2,1"), "");
    EXPECT_EQ(ip->GetCommandMode(), move.get());
    EXPECT_EQ(dots->points[0], Point3(5, -2, 1));
    EXPECT_EQ(dots->points[1], Point3(25, -2, 1));
    EXPECT_EQ(dots->points[2], Point3(80, 80, 0));
    EXPECT_EQ(theHold.UndoLabel(), "Move");
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(dots->points[0], Point3(0, 0, 0));

    // The object was given modes for moving and selecting only, so a well-formed rotate is refused
    // by the level, whereas "spin" is refused as a word.
    EXPECT_EQ(Run("transform rotate 0,0,90"), "error: the current sub-object level offers no rotate");
    EXPECT_EQ(Run("transform spin 0,0,90"),
              "error: usage: transform move|rotate|scale|uscale|squash DX,DY,DZ [flags=N] [view=N]");
    EXPECT_EQ(Run("transform move 1,2"), "error: \"1,2\" is not DX,DY,DZ");
    EXPECT_EQ(Run("subobject Dots01 one"), "error: \"one\" is not a level");
    EXPECT_EQ(Run("select Dots01"), "") << "a node name still selects the node";
}

// flags=N holds its keys for the drag only, as mouse does for its events.
TEST_F(SubObjectCommandsTest, TransformHoldsTheKeysOfItsFlags) {
    ASSERT_EQ(Run("edit Dots01"), "");
    ASSERT_EQ(Run("subobject Dots01 1"), "");
    ASSERT_EQ(Run("select 300,230 350,250 view=0"), "");
    struct Row {
        const char* line;
        const char* answer;
        std::vector<bool> shiftAtStart;
    };
    // The expected lists add up over the rows. Flag 1 is Shift and flag 2 leaves Shift up, and
    // flags=9 is refused before a drag starts, so the list doesn't grow.
    const Row rows[] = {
        {"transform move 1,0,0 view=0", "", {false}},
        {"transform move 1,0,0 flags=1 view=0", "", {false, true}},
        {"transform move 1,0,0 flags=2", "", {false, true, false}},
        {"transform move 1,0,0 flags=9", "error: flags must be 0 to 7", {false, true, false}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Run(r.line), r.answer) << r.line;
        EXPECT_EQ(dots->shiftAtStart, r.shiftAtStart) << r.line;
        EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "released after " << r.line;
    }
    // Three of the four moves went through, each by 1 in x.
    EXPECT_EQ(dots->points[0], Point3(3, 0, 0));
}
