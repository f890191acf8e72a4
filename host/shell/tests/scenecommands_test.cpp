/*
 * Types scene commands into a session and compares the printed text, from creating, editing and
 * undoing objects to animation, saving and loading, text shapes and the node listing. Run goes
 * through RunShellLine, which gives back either the command's output or a line beginning with
 * "error: ", so a single string shows both success and failure. The tests build up a scene line by
 * line in the interface, and the fixture clears that scene before and after each of them. Several
 * tests also reach into the scene directly where no command sets or shows a value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../core/tests/testobjects.h"
#include "../../shapes/tests/squarefont.h"
#include "animate.h"
#include "commandtable.h"
#include "interface.h"
#include "lightobject.h"
#include "scriptrunner.h"
#include "shellsession.h"
#include "interfacecontrols.h"
#include "shellline.h"

namespace {

class SceneCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        folder = std::filesystem::temp_directory_path() / ("scenecommands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<ShellSession>(out, err, folder);
        session->Registry().Add(testobjects::TestBoxDesc(), nullptr);
        session->Registry().Add(testobjects::FollowerDesc(), nullptr);
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override {
        standin::ResetScene(GetCOREInterface());
        std::filesystem::remove_all(folder);
    }
    // Runs one command line; its output, or "error: ..." when it failed.
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }
    // Gives a full path inside the test's own folder, so saved scenes vanish with it.
    std::string File(const char* name) { return (folder / name).string(); }
    std::ostringstream out, err;
    std::filesystem::path folder;
    std::unique_ptr<ShellSession> session;
};

// The printed box shows the parameters: Width=20 gives 20 in both x and y, and the untouched
// height is 5. Segs=3 shows up as the material ids 0 1 2.
TEST_F(SceneCommandsTest, CreateSetAndPrintTheMesh) {
    EXPECT_EQ(Run("create TestBox Width=20 Segs=3"), "TestBox01\n");
    EXPECT_EQ(Run("mesh TestBox01"),
              "TestBox01: 8 vertices, 12 faces, 0 texture vertices, box (0, 0, 0) - (20, 20, 5), material ids 0 1 2\n");
    EXPECT_EQ(Run("set TestBox01 Height=7.5"), "");
    EXPECT_NE(Run("mesh TestBox01").find("(20, 20, 7.5)"), std::string::npos);
    // Undo and redo are checked through the mesh and not the parameter, so a mesh kept from before
    // the change would be noticed.
    EXPECT_EQ(Run("undo"), "");
    EXPECT_NE(Run("mesh TestBox01").find("(20, 20, 5)"), std::string::npos);
    EXPECT_EQ(Run("redo"), "");
    EXPECT_NE(Run("mesh TestBox01").find("(20, 20, 7.5)"), std::string::npos);
    EXPECT_EQ(Run("move TestBox01 1 2 3"), "");
    EXPECT_EQ(Run("nodes"), "TestBox01  parent -  class \"TestBox\"  at (1, 2, 3)\n");
}

// The session's scene goes with it, before its modules would be unloaded.
TEST_F(SceneCommandsTest, EndOfTheSessionResetsItsScene) {
    EXPECT_EQ(Run("create TestBox"), "TestBox01\n");
    // The root is fetched before the session ends and used after it, then handed back with
    // ReleaseTempNode. TearDown doesn't touch the session, so the test may leave it null.
    INode* root = GetCOREInterface()->RootNode();
    EXPECT_EQ(root->ChildCount(), 1);
    session.reset();
    EXPECT_EQ(root->ChildCount(), 0);
    GetCOREInterface()->ReleaseTempNode(root);
}

TEST_F(SceneCommandsTest, CreateByClicks) {
    // The clicks are screen points. Going from x 320 to 360 makes a base of 40 by 40, and the last
    // click, 50 pixels further up at y 190, makes the height 50.
    EXPECT_EQ(Run("click TestBox 320,240 360,240 360,190"), "TestBox01\n");
    EXPECT_EQ(Run("mesh TestBox01"),
              "TestBox01: 8 vertices, 12 faces, 0 texture vertices, box (0, 0, 0) - (40, 40, 50), material ids 0\n");
    // One click is too few to finish the box. The aborted creation must leave no undo step,
    // because the single undo that follows has to remove the first box and empty the scene.
    EXPECT_EQ(Run("click TestBox 320,240"), "error: the creation was aborted");
    EXPECT_EQ(Run("undo"), "");
    EXPECT_EQ(Run("nodes"), "");
}

// The listing and a mesh are noted before the save and compared after the load.
TEST_F(SceneCommandsTest, SaveAndLoadTheScene) {
    Run("create TestBox Width=4");
    Run("create TestBox Width=9");
    Run("move TestBox02 10 0 0");
    ASSERT_EQ(Run("save " + File("a.scene")), "");
    std::string before = Run("nodes") + Run("mesh TestBox02");
    // A third box makes the scene differ from the file, so the comparison below fails if load adds
    // to the scene and doesn't replace it.
    Run("create TestBox");
    ASSERT_EQ(Run("load " + File("a.scene")), "");
    EXPECT_EQ(Run("nodes") + Run("mesh TestBox02"), before);
    ASSERT_EQ(Run("save " + File("b.scene")), "");
    // Saving the loaded scene again must give the same bytes, which shows up losses and changes of
    // order that the printed text would miss.
    std::ifstream a(File("a.scene"), std::ios::binary), b(File("b.scene"), std::ios::binary);
    std::string bytesA((std::istreambuf_iterator<char>(a)), {}), bytesB((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(bytesA, bytesB);
}

TEST_F(SceneCommandsTest, ErrorsNameTheProblemAndChangeNothing) {
    Run("create TestBox");
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before load opens it.
    std::ofstream(File("bad.scene")) << "PLMS garbage";
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"create NoSuchClass", "error: no module offers a class named \"NoSuchClass\""},
        {"create TestBox Depth=3", "error: the object has no parameter \"Depth\""},
        {"create TestBox Segs=2.5", "error: \"2.5\" is not an integer"},
        {"set TestBox01 Width=wide", "error: \"wide\" is not a number"},
        {"set Nobody Width=1", "error: no node named \"Nobody\""},
        {"click TestBox 1;2", "error: \"1;2\" is not a screen point X,Y"},
        {"redo", "error: nothing to redo"},
    };
    // The rows run one after another in the same scene. Nothing has been undone, so "redo" fails
    // too, and the listing at the end must still show just the first box at the origin.
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.error) << c.line;
    std::string loadBad = Run("load " + File("bad.scene"));
    EXPECT_EQ(loadBad.rfind("error: ", 0), 0u) << loadBad;
    EXPECT_EQ(Run("nodes"), "TestBox01  parent -  class \"TestBox\"  at (0, 0, 0)\n");
}

// With animation on, move, turn and scale make keys at the current time where the tracks had
// none; a scale factor must be a number other than 0.
TEST_F(SceneCommandsTest, AnimatedCommandsMakeKeys) {
    Run("create TestBox");
    INode* box = GetCOREInterface()->GetINodeByName("TestBox01");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Run("animate on"), "");
    EXPECT_EQ(Run("time 4800"), "");
    EXPECT_EQ(Run("move TestBox01 10 0 0"), "");
    EXPECT_EQ(Run("turn TestBox01 z 90"), "");
    EXPECT_EQ(Run("scale TestBox01 2 2 3"), "");
    EXPECT_EQ(Run("animate off"), "");
    PRSController& transform = box->GetTransformController();
    for (Control* c :
         {transform.GetPositionController(), transform.GetRotationController(), transform.GetScaleController()}) {
        // Each track gets two keys from one command: key 1 at 4800 with the new value, and a key
        // before it that holds the old value.
        ASSERT_EQ(c->KeyCount(), 2);
        EXPECT_EQ(c->KeyTime(1), 4800);
    }
    const Matrix3 end = box->GetNodeTransform(4800);
    // The length of a matrix row is the scale along that axis. The z factor was 3, and a turn
    // about z leaves that row's direction and length alone; at time 0 the length must still be 1.
    EXPECT_NEAR(Length(end.GetRow(2)), 3.0f, 1e-4f);
    EXPECT_NEAR(end.GetTrans().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Length(box->GetNodeTransform(0).GetRow(2)), 1.0f, 1e-4f);
    for (const char* bad : {"scale TestBox01 1 0 1", "scale TestBox01 1 x 1"})
        EXPECT_EQ(Run(bad).rfind("error: ", 0), 0u) << bad;
    EXPECT_EQ(Run("scale TestBox01 1 1"), "error: usage: scale NODE X Y Z");
}

}  // namespace

TEST_F(SceneCommandsTest, FontsTextShapesAndTheirSplines) {
    session->Registry().Add(&squareFontClass, nullptr);
    EXPECT_EQ(Run("fonts"), "Square Regular\tRegular\nSquare Bold\tRegular\nSquare Regular\tRegular\nBroken\tRegular\n");
    EXPECT_EQ(Run("create Text Text=AB Font=Square Size=10"), "Text01\n");
    // The two letters give one closed square each, so 2 splines with 4 knots make 8. At size 10
    // the pair is 20 wide and centred on x = 0, hence -10 to 10.
    EXPECT_EQ(Run("shape Text01"), "splines 2 knots 8 closed 2 bounds -10,0 10,10\n");
    EXPECT_EQ(Run("create Text Italic=2"), "error: Italic is 0 or 1");
    EXPECT_EQ(Run("create Text Font="), "error: a font needs a name");
    EXPECT_EQ(Run("create TestBox"), "TestBox01\n");
    EXPECT_EQ(Run("shape TestBox01"), "error: node \"TestBox01\" holds no shape");
    EXPECT_EQ(Run("shape Nobody"), "error: no node named \"Nobody\"");
    // The refused Text lines above must not leave a node, so only Text01 and the box are listed.
    EXPECT_EQ(Run("nodes"), "Text01  parent -  class \"Text\"  at (0, 0, 0)\nTestBox01  parent -  class \"TestBox\"  at (0, 0, 0)\n");
}

namespace {

// Lights and cameras show their values, a hidden node its visibility, all at the current time.
TEST_F(SceneCommandsTest, NodesPrintLightsCamerasAndVisibility) {
    EXPECT_EQ(Run("light directional Sun 0,0,5 colour=255,0,0 intensity=0.5"), "");
    EXPECT_EQ(Run("camera Eye 0,-10,0 0,0,0 fov=60"), "");
    IObjParam* ip = GetCOREInterface();
    auto* sun = dynamic_cast<LightObject*>(ip->GetINodeByName("Sun")->GetNodeObject());
    ASSERT_NE(sun, nullptr);
    sun->SetLightInnerSize(0, 3);
    sun->SetLightOuterSize(0, 5);
    sun->SetLightUnbounded(1);
    // With animation on, the colour set at 4800 becomes a key and the red of time 0 stays. With it
    // off, the light would be blue throughout and the first listing would fail.
    AnimateOn();
    sun->SetRGBColor(4800, Color(0, 0, 1));
    AnimateOff();
    // The node is fully visible at time 0 and hidden at 4800. The first listing has no visibility
    // entry for it, and the one after "time 4800" prints "visibility 0".
    ip->GetINodeByName("Eye")->SetVisibilityKey(0, 1.0f);
    ip->GetINodeByName("Eye")->SetVisibilityKey(4800, 0.0f);
    EXPECT_EQ(Run("nodes"),
              "Sun  parent -  class \"Directional\"  at (0, 0, 5)  light on  intensity 0.5  colour (1, 0, 0)"
              "  sizes 3 - 5  unbounded\n"
              "Eye  parent -  class \"Free Camera\"  at (0, -10, 0)  camera fov 1.0472  clip off\n");
    EXPECT_EQ(Run("time 4800"), "");
    const std::string later = Run("nodes");
    EXPECT_NE(later.find("colour (0, 0, 1)"), std::string::npos) << later;
    EXPECT_NE(later.find("Eye  parent -  class \"Free Camera\"  at (0, -10, 0)  visibility 0  camera"), std::string::npos)
        << later;
}

}  // namespace
