#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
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
