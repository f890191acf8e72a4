/*
 * Runs command lines for the LOD, Inline and trigger helpers and compares what they print, or
 * their error, with a table. The lines of a table run in order in one session, so later ones rely
 * on nodes and names that earlier ones made. The scene is reached through GetCOREInterface and not
 * through the session, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "commandtable.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "shellsession.h"

namespace {

// The exporter's helpers made, filled and shown through the commands, with the build's modules.
class HelperCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<ShellSession>(out, err, MODULE_DIR);
        // Clears whatever is in the scene, so that numbered names start again at 01, as the tables
        // expect.
        standin::ResetScene(GetCOREInterface());
    }
    // Runs before the fixture's members are destroyed, so the nodes go while the session still
    // exists.
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
    // What the command printed, or "error: ..." when it failed.
    std::string Run(const Words& words) {
        // Emptied for each command, so a result holds only that command's output. The "error: "
        // prefix lets one comparison cover both outcomes; anything printed before a failure is
        // dropped.
        out.str("");
        const std::string error = RunCommand(*session, words);
        return error.empty() ? out.str() : "error: " + error;
    }
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

// The helpers are shown only after the save and load, so the expected lines prove what the scene
// file keeps, including spaces in names, urls and descriptions. The LOD's members stay in the
// order they were added, 50, 10, 0, and not sorted. Box01 may be entered twice with different
// distances, and a distance left out is 0.
TEST_F(HelperCommandsTest, HelpersAreMadeFilledAndKeptByTheSceneFile) {
    // The trigger is changed by a set after it was made: onProximity=0 takes the proximity sensor
    // out of the shown list, though its distance of 25 is still printed, and animStartStop=1 shows
    // as Stop before the member. The second angle, 60, was never given and is the helper's own
    // value.
    const struct {
        Words line;
        std::string result;
    } steps[] = {
        {{"create", "Box"}, "Box01\n"},
        {{"create", "Box"}, "Box02\n"},
        {{"camera", "Eye", "0,-100,50", "0,0,0"}, ""},
        {{"create", "LOD", "iconSize=10"}, "LOD01\n"},
        {{"helper-add", "LOD01", "Box02", "50"}, ""},
        {{"helper-add", "LOD01", "Box01", "10"}, ""},
        {{"helper-add", "LOD01", "Box01"}, ""},
        {{"create", "Inline", "url=my world.wrl", "iconSize=5"}, "VRML Inline01\n"},
        {{"set", "VRML Inline01", "iconSize=2.5"}, ""},
        {{"create", "VRML/DUDU", "action=2", "onProximity=1", "onLineOfSight=1", "boxSize=1,2,3", "sightMode=1",
          "viewpointAngle=45", "cameraNode=Eye", "cameraDescription=Front door", "url=http://x/y z.wrl"},
         "VRML01\n"},
        {{"helper-add", "VRML01", "Box02"}, ""},
        {{"set", "VRML01", "animStartStop=1", "onProximity=0"}, ""},
        {{"save", testing::TempDir() + "helpers.scene"}, ""},
        {{"load", testing::TempDir() + "helpers.scene"}, ""},
        {{"helper-show", "LOD01"}, "LOD01: LOD: icon size 10, members Box02   50, Box01   10, Box01   0\n"},
        {{"helper-show", "VRML Inline01"}, "VRML Inline01: Inline: icon size 2.5, url \"my world.wrl\"\n"},
        {{"helper-show", "VRML01"},
         "VRML01: Trigger: Set Camera, on Line of Sight, proximity 25, box 1 2 3, See and Seen, angles 45 60, url "
         "\"http://x/y z.wrl\" \"\" \"\", camera Eye \"Front door\", Stop Box02\n"},
    };
    // EXPECT lets the table run on after a mismatch, so one early failure can bring others in
    // lines that build on it.
    for (const auto& step : steps) EXPECT_EQ(Run(step.line), step.result) << step.line[0] << " " << step.line[1];
}

// Points that coincide, or lie one pixel apart on each axis, abort the creation. An aborted one
// uses up no name: the next successful drags still get VRML01 and VRML02.
TEST_F(HelperCommandsTest, ATriggerIsDrawnOutByADragFromItsPlaceToItsTarget) {
    const struct {
        Words line;
        std::string result;
    } steps[] = {
        {{"click", "VRML/DUDU", "320,240", "320,240"}, "error: the creation was aborted"},
        {{"click", "VRML/DUDU", "320,240", "drag=340,250", "360,260"}, "VRML01\nVRML01.Target\n"},
        {{"click", "VRML/DUDU", "100,100", "101,101"}, "error: the creation was aborted"},
        {{"click", "VRML/DUDU", "100,100", "drag=120,100", "140,100", "view=0"}, "VRML02\nVRML02.Target\n"},
        {{"undo"}, ""},
        {{"select", "VRML01.Target"}, ""},
    };
    for (const auto& step : steps) EXPECT_EQ(Run(step.line), step.result) << step.line[0] << " " << step.line[1];
    IObjParam* ip = GetCOREInterface();
    // Two drags made four nodes; the single undo takes back VRML02 together with its target.
    // Asserted first, because the next line uses the nodes without a test for null.
    ASSERT_EQ(ip->AllNodes().size(), 2u);
    EXPECT_EQ(ip->GetINodeByName("VRML01")->TargetNode(), ip->GetINodeByName("VRML01.Target"));
}

// Three good nodes are made first, so that each refusal has something it could have changed. The
// cases cover bad values, unknown names and nodes of the wrong kind, and a helper added to itself,
// which would make a loop.
TEST_F(HelperCommandsTest, WrongWordsAreRefusedAndChangeNothing) {
    ASSERT_EQ(Run({"create", "LOD", "iconSize=4"}), "LOD01\n");
    ASSERT_EQ(Run({"create", "Box"}), "Box01\n");
    ASSERT_EQ(Run({"create", "VRML/DUDU"}), "VRML01\n");
    const struct {
        Words line;
        std::string error;
    } cases[] = {
        {{"create", "LOD", "iconSize=big"}, "error: \"big\" is not a number of at most 1e7"},
        {{"create", "LOD", "size=4"}, "error: the LOD helper has no value \"size\""},
        {{"create", "Inline", "iconSize=1e9"}, "error: \"1e9\" is not a number of at most 1e7"},
        {{"create", "VRML/DUDU", "action=4"}, "error: an action is 1, 2 or 3"},
        {{"create", "VRML/DUDU", "onMouseClick=2"}, "error: \"2\" is not 0 or 1"},
        {{"create", "VRML/DUDU", "boxSize=1,2"}, "error: \"1,2\" is not a point x,y,z"},
        {{"create", "VRML/DUDU", "cameraNode=Box01"}, "error: \"Box01\" is no camera"},
        {{"create", "VRML/DUDU", "cameraNode=Nobody"}, "error: no node named \"Nobody\""},
        {{"helper-add", "LOD01"}, "error: usage: helper-add NODE MEMBER [DISTANCE]"},
        {{"helper-add", "Box01", "LOD01"}, "error: node \"Box01\" holds no such helper"},
        {{"helper-add", "Nobody", "Box01"}, "error: no node named \"Nobody\""},
        {{"helper-add", "LOD01", "Nobody"}, "error: no node named \"Nobody\""},
        {{"helper-add", "LOD01", "LOD01"}, "error: \"LOD01\" holds this helper or is above it"},
        {{"helper-add", "LOD01", "Box01", "-1"}, "error: a distance is not below 0"},
        {{"helper-add", "LOD01", "Box01", "x"}, "error: \"x\" is not a number of at most 1e7"},
        {{"helper-add", "VRML01", "Box01", "10"}, "error: a trigger's entries have no distance"},
        {{"helper-add", "VRML01", "VRML01"}, "error: \"VRML01\" holds this helper or is above it"},
        {{"helper-show", "Box01"}, "error: node \"Box01\" holds no such helper"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.error) << c.line[0] << " " << c.line[1];
    // No refused helper-add may leave a member behind, and no refused create a node: the count
    // stays at the three made above.
    EXPECT_EQ(Run({"helper-show", "LOD01"}), "LOD01: LOD: icon size 4, members none\n");
    EXPECT_EQ(GetCOREInterface()->AllNodes().size(), 3u);
}

}  // namespace
