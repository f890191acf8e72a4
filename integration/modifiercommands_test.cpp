/*
 * Drives the shell's modifier and space warp commands against modules loaded from MODULE_DIR, and
 * judges them by their answers and by the box they leave a mesh with. Each test begins with an
 * empty scene and a new session, then sends text lines through Run and reads sizes back through
 * Bounds. Steps within a test build on one another, since the scene, the modifier stack and the
 * undo history carry over from line to line. A plain Box measures 10 on each side with its base at
 * z = 0, and the expected bounds start from that.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "commandtable.h"
#include "hold.h"
#include "interface.h"
#include "shellsession.h"
#include "interfacecontrols.h"
#include "shellline.h"

namespace {

// The commands with the real modules of the build: the stretch and spherify modifiers.
class ModifierCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<ShellSession>(out, err, MODULE_DIR);
        standin::ResetScene(GetCOREInterface());
    }
    // Runs before the fixture's members are destroyed, so the scene is emptied while the session
    // still exists.
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }
    // Cuts the text between "box " and ", material" out of the mesh answer; the 4 is the length of
    // "box ". An answer without a box comes back whole, so a failed comparison shows the error
    // itself.
    std::string Bounds(const std::string& node) {
        std::string mesh = Run("mesh " + node);
        size_t at = mesh.find("box ");
        return at == std::string::npos ? mesh : mesh.substr(at + 4, mesh.find(", material") - at - 4);
    }
    std::ostringstream out, err;
    // Declared after the streams it is given, so it is destroyed before them.
    std::unique_ptr<ShellSession> session;
};

TEST_F(ModifierCommandsTest, ModifyAndEditWithUndo) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 10)");
    // Stretch=1 doubles the height about the box's base: z from 0 to 10 becomes 0 to 20, while x
    // and y keep their extent.
    EXPECT_EQ(Run("modify Box01 Stretch Stretch=1"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 20)");
    // The number after the node is the modifier's position in the stack, counted from 0.
    EXPECT_EQ(Run("modset Box01 0 Stretch=0"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 10)");
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 20)");
    EXPECT_EQ(Run("redo"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 10)");
    // set still edits the box under the stack.
    EXPECT_EQ(Run("set Box01 Height=4"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 4)");
    // Undo of the modifier itself gives the plain box back.
    EXPECT_EQ(Run("undo"), "");
    // The three undos take back the Height change, then the redone modset, then the modify, which
    // leaves only the creation of the box.
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(Run("undo"), "");
    EXPECT_NE(Run("nodes").find("class \"Box\""), std::string::npos);
}

TEST_F(ModifierCommandsTest, Errors) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    EXPECT_EQ(Run("modify Nothing Stretch"), "error: no node named \"Nothing\"");
    EXPECT_EQ(Run("modify Box01 Box"), "error: no module offers a modifier named \"Box\"");
    // A refused parameter must also leave no modifier behind: the next line still finds nothing at
    // position 0.
    EXPECT_EQ(Run("modify Box01 Spherify Radius=2"), "error: the object has no parameter \"Radius\"");
    EXPECT_EQ(Run("modset Box01 0 Percent=1"), "error: node \"Box01\" has no modifier 0");
    EXPECT_EQ(Run("modify Box01 Spherify Percent=50"), "");
    // One modifier has been added by now, so position 0 exists and 1 is the first one past the
    // end.
    EXPECT_EQ(Run("modset Box01 1 Percent=1"), "error: node \"Box01\" has no modifier 1");
    EXPECT_EQ(Run("modset Box01 x Percent=1"), "error: node \"Box01\" has no modifier x");
    EXPECT_EQ(Run("spacewarp Spherify"), "error: no module offers a space warp named \"Spherify\"");
    EXPECT_EQ(Run("spacewarp Stretch size=1,2"), "error: size must be three lengths L,W,H");
    EXPECT_EQ(Run("bind Box01 Box01"),
              "error: cannot bind \"Box01\" to \"Box01\": a node cannot be bound to itself");
    EXPECT_EQ(Run("bind Box01"), "error: usage: bind NODE WARPNODE");
}

TEST_F(ModifierCommandsTest, SpaceWarpBindingFollowsTheWarp) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    ASSERT_EQ(Run("spacewarp Stretch size=20,20,20 Stretch=1"), "Stretch01\n");
    EXPECT_EQ(Run("bind Box01 Stretch01"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 20)");
    EXPECT_EQ(Run("set Stretch01 Stretch=0"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 10)");
    // Brings the warp back to Stretch=1, which the move below needs in order to show any effect.
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(Run("move Stretch01 0 0 10"), "");
    // The stretch is centred on the warp, now at z = 10. The box's top lies there and stays, while
    // its base, 10 below, moves to 20 below: 10 - 2 * 10 = -10.
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, -10) - (5, 5, 10)");
}

TEST_F(ModifierCommandsTest, AWarpIsBoundOnceAndNeitherBoundNorModifiedItself) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    ASSERT_EQ(Run("spacewarp Stretch size=20,20,20 Stretch=1"), "Stretch01\n");
    ASSERT_EQ(Run("spacewarp Stretch size=20,20,20 Stretch=1"), "Stretch02\n");
    ASSERT_EQ(Run("bind Box01 Stretch01"), "");
    const struct {
        const char* command;
        const char* answer;
    } rows[] = {
        {"bind Box01 Stretch01", "error: cannot bind \"Box01\" to \"Stretch01\": already bound to that space warp"},
        {"bind Stretch02 Stretch01",
         "error: cannot bind \"Stretch02\" to \"Stretch01\": a space warp cannot be bound to a space warp"},
        {"bind Box01 Box01", "error: cannot bind \"Box01\" to \"Box01\": a node cannot be bound to itself"},
        {"modify Stretch01 Spherify", "error: node \"Stretch01\" holds a space warp"},
    };
    // The refused commands run in one scene, so any binding or modifier they wrongly added would
    // show in the bounds checked after the loop.
    for (const auto& row : rows) EXPECT_EQ(Run(row.command), row.answer) << row.command;
    // The box is stretched once, and still follows its warp.
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, 0) - (5, 5, 20)");
    EXPECT_EQ(Run("move Stretch01 0 0 10"), "");
    EXPECT_EQ(Bounds("Box01"), "(-5, -5, -10) - (5, 5, 10)");
}

TEST_F(ModifierCommandsTest, SpherifyPercentOutsideItsRangeActsAsTheNearestEnd) {
    ASSERT_EQ(Run("create Box"), "Box01\n");
    ASSERT_EQ(Run("modify Box01 Spherify Percent=100"), "");
    // The bounds at the two ends of the range are measured rather than written out, so the test
    // depends only on out-of-range values matching them.
    const std::string full = Bounds("Box01");
    ASSERT_EQ(Run("modset Box01 0 Percent=0"), "");
    const std::string none = Bounds("Box01");
    const struct {
        const char* percent;
        std::string bounds;
    } rows[] = {{"1e30", full}, {"250", full}, {"-1e30", none}, {"-5", none}};
    // The same modifier is edited from row to row; full and none rows both occur, so a value that
    // was ignored would leave the wrong bounds at the change from 250 to -1e30.
    for (const auto& row : rows) {
        EXPECT_EQ(Run(std::string("modset Box01 0 Percent=") + row.percent), "") << row.percent;
        EXPECT_EQ(Bounds("Box01"), row.bounds) << row.percent;
    }
}

}  // namespace
