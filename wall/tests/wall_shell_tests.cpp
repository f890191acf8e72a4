#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
#include "creation.h"
#include "hold.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "shellline.h"
#include "shellsession.h"

namespace {

// The shell with the real module alone, which offers the wall commands through its descriptor.
class WallShellTest : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path none = std::filesystem::path(testing::TempDir()) / "wall-shell-no-modules";
        std::filesystem::create_directories(none);
        session = std::make_unique<ShellSession>(out, err, none);
        std::string error;
        ASSERT_NE(session->Loader().Load(std::filesystem::path(MODULE_DIR) / "talvuwall.so", error), nullptr) << error;
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

}  // namespace

TEST_F(WallShellTest, AWallIsASceneNodeThatTheSceneCommandsReach) {
    ASSERT_EQ(Run("wall room 0,0,0,10,250 400,0,0 400,300,0 0,300,0 closed"), "");
    EXPECT_NE(Run("wall room 0,0,0 1,0,0"), "");
    EXPECT_NE(Run("mesh room").find("box (-5, -5, 0) - (405, 305, 250)"), std::string::npos);
    const std::string whole = Run("wall-summary room");
    EXPECT_EQ(Run("wall-opening room 0 100 190 0 210"), "");
    const std::string cut = Run("wall-summary room");
    EXPECT_NE(cut.find("4 points, 4 sections"), std::string::npos);
    EXPECT_NE(cut, whole);
    EXPECT_EQ(Run("wall-delete room"), "");
    EXPECT_NE(Run("mesh room"), "");
    EXPECT_EQ(Run("undo"), "");
    EXPECT_NE(Run("mesh room").find("material ids 0 1 2 3 4"), std::string::npos);
    EXPECT_EQ(Run("wall-summary room"), cut);
    // The opening is a step of its own: its undo keeps the wall.
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(Run("wall-summary room"), whole);
    EXPECT_EQ(Run("undo"), "");  // the making of the wall
    EXPECT_EQ(GetCOREInterface()->GetINodeByName("room"), nullptr);
    EXPECT_EQ(Run("redo"), "");
    EXPECT_NE(Run("wall-summary room").find("4 points, 4 sections"), std::string::npos);
    EXPECT_NE(Run("wall-opening nowhere 0 1 2 0 1"), "");
    theHold.Reset();
}

// A creation started without a click shows the Keyboard Entry: walls typed one after another are
// creations of their own, and so is a shape's wall picked from the same panel; leaving the
// creation keeps them all.
TEST_F(WallShellTest, TypedAndPickedWallsAreCreationsOfTheirOwn) {
    const char* lines[] = {"click Wall open", "spin 3020 0",   "spin 3022 0",   "press 3061", "spin 3020 100",
                           "press 3061",      "press 3027",    "spin 3022 200", "press 3061", "spin 3020 300",
                           "press 3061",      "spin 3022 400", "press 3061",    "press 3026", "move plot -300 -220 0",
                           "press 3023"};
    ASSERT_EQ(Run("line plot 0,0,0 200,0,0 200,100,0 0,100,0 closed"), "plot\n");
    for (const char* line : lines) ASSERT_EQ(Run(line), "") << line;
    EXPECT_EQ(Run("pick plot view=0"), "picked plot (pick mode ended)\n");
    EXPECT_EQ(theHold.UndoLabel(), "Create");
    ASSERT_EQ(Run("mouse current right"), "");
    EXPECT_NE(Run("wall-summary Wall01").find("2 points, 1 sections"), std::string::npos);
    EXPECT_NE(Run("wall-summary Wall02").find("3 points, 3 sections"), std::string::npos);
    EXPECT_NE(Run("wall-summary Wall03").find("4 points, 4 sections"), std::string::npos);
    EXPECT_EQ(Run("wall-summary Wall04").rfind("error", 0), 0u);
    // The modify panel ends a creation going on, whose panel it takes.
    ASSERT_EQ(Run("click Wall open"), "");
    ASSERT_EQ(Run("edit Wall01"), "");
    EXPECT_EQ(standin::CurrentCreationClass(GetCOREInterface()), nullptr);
    EXPECT_EQ(Run("press 3061").rfind("error", 0), 0u);
    ASSERT_EQ(Run("endedit"), "");
    theHold.Reset();
}
