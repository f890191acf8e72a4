/*
 * Runs the camera, light, material, viewport and render commands through a session and then reads
 * the result back from the scene through the core interface. A command returns an empty string
 * when it succeeds and its error text when it fails, so the tests compare that string first and
 * look at nodes, controllers and settings afterwards. The scene belongs to the interface and not
 * to the session, so later lines and direct checks see what earlier lines made, and the fixture
 * has to reset it around every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "animate.h"
#include "../../core/tests/testobjects.h"
#include "cameraobject.h"
#include "targetobject.h"
#include "commandtable.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "material.h"
#include "shellsession.h"

namespace {

class RenderCommandsTest : public testing::Test {
protected:
    // Prepares a folder without modules and an empty scene. The process id in the folder's name
    // keeps two test processes apart, since TearDown removes the folder with all it holds.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("rendercommands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<ShellSession>(out, err, folder);
        // The registry belongs to the session made just above, so the class has to be added for
        // every test before "create TestBox" can find it.
        session->Registry().Add(testobjects::TestBoxDesc(), nullptr);
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override {
        // An ASSERT that fails between "animate on" and "animate off" leaves the test early.
        // Without this line animation would stay on, and the next test's plain changes would make
        // keys.
        AnimateOff();
        standin::ResetScene(GetCOREInterface());
        std::filesystem::remove_all(folder);
    }
    // Splits at white space only, so quotes group nothing and a path with a blank would fall apart
    // into two words. The answer is the bare error text without an "error: " prefix; what a
    // command prints goes to out instead.
    std::string Run(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        Words words;
        while (in >> word) words.push_back(word);
        return RunCommand(*session, words);
    }
    INode* Node(const char* name) { return GetCOREInterface()->GetINodeByName(name); }
    std::ostringstream out, err;
    std::filesystem::path folder;
    std::unique_ptr<ShellSession> session;
};

void ExpectNear(const Point3& got, const Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// The first three rows of a node's matrix are its axes in the world and a camera looks along minus
// row 2. From (0, -10, 0) to the origin that direction is (0, 1, 0), with row 1 pointing up the
// world's z.
TEST_F(RenderCommandsTest, ACameraLooksDownItsMinusZAtTheTargetWithZUp) {
    ASSERT_EQ(Run("camera Cam 0,-10,0 0,0,0 fov=60"), "");
    INode* node = Node("Cam");
    ASSERT_NE(node, nullptr);
    Matrix3 tm = node->GetNodeTransform(0);
    ExpectNear(tm.GetTrans(), Point3(0, -10, 0));
    ExpectNear(-tm.GetRow(2), Point3(0, 1, 0));
    ExpectNear(tm.GetRow(1), Point3(0, 0, 1));
    auto* camera = dynamic_cast<CameraObject*>(node->GetNodeObject());
    ASSERT_NE(camera, nullptr);
    // The command takes degrees and the object holds radians: 60 degrees are 1.0471976.
    EXPECT_NEAR(camera->GetFOV(0), 1.0471976f, 1e-6f);
    // Straight down: the world's Y takes the place of up.
    ASSERT_EQ(Run("camera Top 0,0,10 0,0,0"), "");
    ExpectNear(-Node("Top")->GetNodeTransform(0).GetRow(2), Point3(0, 0, -1));
}

TEST_F(RenderCommandsTest, ATargetCameraLooksAtItsTargetWhereverItGoes) {
    ASSERT_EQ(Run("camera Cam 0,-10,0 0,0,0 target"), "");
    INode* cam = Node("Cam");
    INode* target = Node("Cam.Target");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(cam->GetNodeObject()->ClassID(), LookAtCameraClassID);
    EXPECT_EQ(cam->TargetNode(), target);
    ExpectNear(-cam->GetNodeTransform(0).GetRow(2), Point3(0, 1, 0));
    // The second line names an existing camera that has a target, so it moves the target node to
    // the new aim even without the word "target". From (0, -10, 0) to (10, -10, 0) the view
    // direction becomes (1, 0, 0).
    ASSERT_EQ(Run("camera Cam 0,-10,0 10,-10,0"), "");
    ExpectNear(target->GetNodeTransform(0).GetTrans(), Point3(10, -10, 0));
    ExpectNear(-cam->GetNodeTransform(0).GetRow(2), Point3(1, 0, 0));
    // An option the command doesn't know is reported as a bad fov word, since that is the last
    // form it could have had.
    EXPECT_EQ(Run("camera Other 0,-10,0 0,0,0 tarjet"), "\"tarjet\" is not fov=DEG between 0 and 180");
}

// The first line sets the camera with animation off, the second one changes it at time 160 with
// animation on. Time 0 must therefore keep the old place and angle, and time 160 must have the new
// ones.
TEST_F(RenderCommandsTest, ACameraOfTheSameNameIsAimedAgainWithKeysWhileAnimating) {
    IObjParam* ip = GetCOREInterface();
    ASSERT_EQ(Run("camera Cam 0,-10,0 0,0,0 fov=60"), "");
    ASSERT_EQ(Run("animate on"), "");
    ASSERT_EQ(Run("time 160"), "");
    ASSERT_EQ(Run("camera Cam 0,-20,0 0,0,0 fov=30"), "");
    ASSERT_EQ(Run("animate off"), "");
    INode* cam = ip->GetINodeByName("Cam");
    ASSERT_NE(cam, nullptr);
    // Aiming a camera again reuses its node; a second node here would mean that the command had
    // created another camera.
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    auto* camera = dynamic_cast<CameraObject*>(cam->EvalWorldState(0).obj);
    ASSERT_NE(camera, nullptr);
    // The factor 0.017453292 turns degrees into radians, so the expected angles are about 1.0472
    // at time 0 and 0.5236 at time 160.
    EXPECT_NEAR(camera->GetFOV(0), 60.0f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(camera->GetFOV(160), 30.0f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(cam->GetNodeTM(0).GetTrans().y, -10.0f, 1e-4f);
    EXPECT_NEAR(cam->GetNodeTM(160).GetTrans().y, -20.0f, 1e-4f);
    ASSERT_EQ(Run("create TestBox"), "");
    EXPECT_EQ(Run("camera TestBox01 0,-10,0 0,0,0"), "node \"TestBox01\" is no camera");
}

// A spot without a target is a free one, and target= makes the other type together with a node
// named after the light plus ".Target".
TEST_F(RenderCommandsTest, LightsAndMaterialsTakeTheirValues) {
    ASSERT_EQ(Run("light spot Spot 0,0,10 colour=255,0,51 intensity=2"), "");
    auto* light = dynamic_cast<LightObject*>(Node("Spot")->GetNodeObject());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Type(), FSPOT_LIGHT);
    // Colour words run from 0 to 255 per channel and are stored from 0 to 1, so 51 becomes 51 /
    // 255 = 0.2.
    EXPECT_EQ(light->GetRGBColor(0), Color(1, 0, 0.2f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), 2.0f);
    ExpectNear(-Node("Spot")->GetNodeTransform(0).GetRow(2), Point3(0, 0, -1));
    ASSERT_EQ(Run("light spot Aimed 0,0,10 target=10,0,0"), "");
    auto* aimed = dynamic_cast<LightObject*>(Node("Aimed")->GetNodeObject());
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->Type(), TSPOT_LIGHT);
    ASSERT_EQ(Node("Aimed")->TargetNode(), Node("Aimed.Target"));
    ExpectNear(-Node("Aimed")->GetNodeTransform(0).GetRow(2), Normalize(Point3(10, 0, -10)));
    // The target is moved directly and not by a command, so the light can only turn if its
    // transform follows the target node. From (0, 0, 10) to (0, 10, 0) the direction is (0, 10,
    // -10) before normalising.
    Node("Aimed.Target")->SetNodeTransform(0, TransMatrix(Point3(0, 10, 0)));
    ExpectNear(-Node("Aimed")->GetNodeTransform(0).GetRow(2), Normalize(Point3(0, 10, -10)));
    ASSERT_EQ(Run("create TestBox"), "");
    ASSERT_EQ(Run("material TestBox01 0,255,0"), "");
    auto* material = dynamic_cast<StdMat*>(Node("TestBox01")->GetNodeMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetDiffuse(), Color(0, 1, 0));
}

TEST_F(RenderCommandsTest, BadWordsGiveErrorsAndChangeNothing) {
    ASSERT_EQ(Run("create TestBox"), "");
    // Among the less plain rows, a camera or spot whose target is its own place has no direction
    // to look in, an omni light takes no target, and a valid colour or size beside a bad value
    // doesn't save the line.
    const char* lines[] = {
        "camera Cam 1,2 0,0,0",
        "camera Cam 0,0,0 0,0,0",
        "camera Cam 0,0,10 0,0,0 fov=0",
        "camera Cam 0,0,10 0,0,0 zoom=2",
        "light neon L 0,0,0",
        "light omni L 0,0,1 colour=300,0,0",
        "light omni L 0,0,1 intensity=much",
        "light omni L 0,0,1 target=1,0,0",
        "light spot L 0,0,1 target=0,0,1",
        "light spot L 0,0,1 target=1,0",
        "material TestBox01 1,2",
        "material Nobody 1,2,3",
        "render TestBox01 out.bmp 64x64",
        "render Nobody out.bmp 64x64",
        "render TestBox01 out.bmp 64",
        "render TestBox01 out.bmp 0x64",
        "render TestBox01 out.bmp 64x64 time=soon",
        "render",
        "render-settings size=0x1",
        "render-settings aspect=0",
        "render-settings aspect=wide",
        "render-settings draft=maybe",
        "render-settings loud",
    };
    for (const char* line : lines) EXPECT_NE(Run(line), "") << line;
    // Only the box made at the start may remain, so a line that fails late must not leave a
    // half-made camera or light behind.
    EXPECT_EQ(GetCOREInterface()->AllNodes().size(), 1u);
    EXPECT_EQ(Node("TestBox01")->GetNodeMaterial(), nullptr);
}

TEST_F(RenderCommandsTest, AViewportLooksThroughACameraUntilItIsDeleted) {
    ASSERT_EQ(Run("camera Cam 0,0,10 0,0,0"), "");
    ASSERT_EQ(Run("create TestBox"), "");
    EXPECT_NE(Run("viewport 4 camera Cam"), "");
    EXPECT_NE(Run("viewport 1 camera TestBox01"), "");
    EXPECT_NE(Run("viewport 1 lens Cam"), "");
    ASSERT_EQ(Run("viewport 2 camera Cam"), "");
    IObjParam* ip = GetCOREInterface();
    // Each view obtained here is given back by ReleaseViewport at the end. They are held across
    // the deletion so that the same view object can be asked before and after it.
    ViewExp* views[NumViewports];
    for (int i = 0; i < NumViewports; ++i) views[i] = ip->GetViewport(i);
    EXPECT_EQ(views[2]->GetViewCamera(), Node("Cam"));
    EXPECT_TRUE(views[2]->IsCameraView());
    EXPECT_FALSE(views[1]->IsCameraView());
    // The four windows are siblings in the main window.
    for (ViewExp* view : views) EXPECT_EQ(GetParent(view->GetHWnd()), ip->MainWindow());
    // Deleting the camera node must make the viewport let go of it, or the view would go on
    // pointing at a node that no longer exists.
    standin::DeleteNodeAndObject(ip, Node("Cam"));
    EXPECT_FALSE(views[2]->IsCameraView());
    for (ViewExp* view : views) ip->ReleaseViewport(view);
}

// The second line names no size, so 320 by 200 must survive from the first.
TEST_F(RenderCommandsTest, RenderSettingsChangeOnlyWhatIsGiven) {
    IObjParam* ip = GetCOREInterface();
    ASSERT_EQ(Run("render-settings size=320x200"), "");
    ASSERT_EQ(Run("render-settings aspect=1.25 draft=on"), "");
    RenderSettings settings = ip->GetRenderSettings();
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.height, 200);
    EXPECT_FLOAT_EQ(settings.pixelAspect, 1.25f);
    EXPECT_EQ(settings.useDraft, 1);
    // The size is valid but the aspect is not, and the line is refused with the earlier aspect of
    // 1.25 still in force.
    EXPECT_NE(Run("render-settings size=320x200 aspect=0"), "");
    EXPECT_FLOAT_EQ(ip->GetRenderSettings().pixelAspect, 1.25f);
    ASSERT_EQ(Run("render-settings draft=off"), "");
    EXPECT_EQ(ip->GetRenderSettings().useDraft, 0);
}

// The session's folder holds no modules, so nothing can write the picture. The error has to say
// so, and no empty file may be left at the output path.
TEST_F(RenderCommandsTest, RenderingWithoutAStorageModuleFailsClearly) {
    ASSERT_EQ(Run("camera Cam 0,0,10 0,0,0"), "");
    std::string error = Run("render Cam " + (folder / "out.bmp").string() + " 16x16");
    EXPECT_NE(error.find("storage"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bmp"));
}

}  // namespace
