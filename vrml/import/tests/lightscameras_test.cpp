// Lights and cameras of both versions: the host object each node makes, its values and the
// node's transformation, with the faults of odd fields mended.
#include <gtest/gtest.h>

#include <cmath>

#include "cameraobject.h"
#include "importfixture.h"
#include "interfacecontrols.h"
#include "lightobject.h"
#include "scenefile.h"

namespace {

// Compares by distance, not per component. A NaN in either point makes the comparison false, so it
// counts as not near.
bool Near(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
    return Length(a - b) <= tolerance;
}

bool FiniteMatrix(const Matrix3& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(m.GetRow(i)[j])) return false;
    return true;
}

class LightsCameras : public ImportFixture {
protected:
    // Null means either that no node has the name or that its object is of another kind; callers
    // assert before they use it.
    LightObject* LightOf(const std::string& name) {
        INode* node = Node(name);
        return node ? dynamic_cast<LightObject*>(node->GetNodeObject()) : nullptr;
    }
    CameraObject* CameraOf(const std::string& name) {
        INode* node = Node(name);
        return node ? dynamic_cast<CameraObject*>(node->GetNodeObject()) : nullptr;
    }
    // A missing node gives a default matrix instead of a failure, so a test that checks only for
    // finite values must first assert that the node exists.
    Matrix3 TransformOf(const std::string& name) {
        INode* node = Node(name);
        return node ? node->GetNodeTransform(0) : Matrix3();
    }
};

// The light's own direction is down its -Z axis; each row is where the node's axes end up.
TEST_F(LightsCameras, DirectionalLightsTurnTheirAxisToTheDirection) {
    struct Case {
        const char* direction;
        Point3 x, y, z;
    };
    // For "1 0 0" the -Z axis must land on +X, so row 2 is (-1, 0, 0); Y stays up, which leaves
    // (0, 0, 1) for row 0. The second and third rows are the degenerate ones: an opposite
    // direction has no unique axis to turn about, and a zero direction can't be normalised.
    const Case cases[] = {
        {"0 0 -1", Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1)},
        {"0 0 1", Point3(-1, 0, 0), Point3(0, 1, 0), Point3(0, 0, -1)},  // half a turn about Y
        {"0 0 0", Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1)},    // no direction: down -Z
        {"1 0 0", Point3(0, 0, 1), Point3(0, 1, 0), Point3(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        ImportText(std::string("#VRML V1.0 ascii\nDEF Sun DirectionalLight { direction ") + c.direction + " }\n");
        const Matrix3 tm = TransformOf("Sun");
        // Checked first and fatally, so that a division by zero is reported as such and not as
        // three wrong axes.
        ASSERT_TRUE(FiniteMatrix(tm)) << c.direction;
        EXPECT_TRUE(Near(tm.GetRow(0), c.x)) << c.direction;
        EXPECT_TRUE(Near(tm.GetRow(1), c.y)) << c.direction;
        EXPECT_TRUE(Near(tm.GetRow(2), c.z)) << c.direction;
    }
}

TEST_F(LightsCameras, LightValuesAndKindsOfBothVersions) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "DEF Sun DirectionalLight { intensity 0.5 color 1 0 0 on FALSE }\n"
        "DEF Bulb PointLight { location 1 2 3 color 0 1 0 }\n"
        "DEF Beam SpotLight { location 1 2 3 direction 0 0 -1 intensity 0.25 }\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 3 0 0, 0 4 0] } coordIndex [0 1 2] } }\n");
    LightObject* sun = LightOf("Sun");
    LightObject* bulb = LightOf("Bulb");
    LightObject* beam = LightOf("Beam");
    // The kinds and values below are read through these pointers, so a light that is missing or of
    // the wrong class has to stop the test here.
    ASSERT_TRUE(sun && bulb && beam);
    EXPECT_EQ(sun->Type(), DIR_LIGHT);
    EXPECT_EQ(bulb->Type(), OMNI_LIGHT);
    EXPECT_EQ(beam->Type(), FSPOT_LIGHT);
    EXPECT_EQ(sun->GetUseLight(), 0);  // on FALSE: made, switched off
    EXPECT_FLOAT_EQ(sun->GetIntensity(0), 0.5f);
    EXPECT_EQ(sun->GetRGBColor(0), Color(1, 0, 0));
    EXPECT_EQ(bulb->GetUseLight(), 1);
    EXPECT_EQ(bulb->GetRGBColor(0), Color(0, 1, 0));
    EXPECT_FLOAT_EQ(beam->GetIntensity(0), 0.25f);
    // The directional light's sizes come from the scene's diagonal (5).
    EXPECT_EQ(sun->GetLightUnbounded(), 1);
    // The triangle spans 3 by 4, which gives the diagonal of 5. The inner size is a third of it,
    // about 1.667, and the outer size is 2 more, about 3.667.
    EXPECT_NEAR(sun->GetLightInnerSize(0), 5.0f / 3, 1e-4f);
    EXPECT_NEAR(sun->GetLightOuterSize(0), 2 + 5.0f / 3, 1e-4f);
    EXPECT_TRUE(Near(TransformOf("Bulb").GetTrans(), Point3(1, 2, 3)));
    // The beam already points down -Z, so its axes stay unturned and only the location shows in
    // the matrix.
    const Matrix3 spot = TransformOf("Beam");
    EXPECT_TRUE(Near(spot.GetTrans(), Point3(1, 2, 3)));
    EXPECT_TRUE(Near(spot.GetRow(0), Point3(1, 0, 0)));
    EXPECT_TRUE(Near(spot.GetRow(2), Point3(0, 0, 1)));
}

TEST_F(LightsCameras, LightsFollowTheirTransformation) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Translation { translation 5 0 0 }\n"
        "  DEF Bulb PointLight { location 0 1 0 }\n"
        "  DEF Beam SpotLight { location 0 1 0 direction 0 0 -1 } }\n");
    // The Separator's translation (5, 0, 0) and the light's location (0, 1, 0) add up to (5, 1,
    // 0).
    EXPECT_TRUE(Near(TransformOf("Bulb").GetTrans(), Point3(5, 1, 0)));
    EXPECT_TRUE(Near(TransformOf("Beam").GetTrans(), Point3(5, 1, 0)));
    // The light must hang below the Separator's node. The right position alone would also come out
    // if it were placed straight under the root.
    EXPECT_NE(Node("Bulb")->GetParentNode(), nullptr);
    EXPECT_FALSE(Node("Bulb")->GetParentNode()->IsRootNode());
}

// A Viewpoint under scale 2, without a NavigationInfo: near 2 x 0.25, far 20 x the diagonal (5).
TEST_F(LightsCameras, ViewpointsTakeTheNavigationValuesAndTheScene) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 3 0 0, 0 4 0] } coordIndex [0 1 2] } }\n"
        "Transform { scale 2 2 2 children [ Viewpoint { position 0 0 10 description \"Front\" } ] }\n");
    CameraObject* camera = CameraOf("Front");
    ASSERT_NE(camera, nullptr);
    // The default angle of 0.785398 is vertical and the host's is horizontal, at 4 to 3: 2 x
    // atan(tan(0.392699) x 4 / 3) = 1.00919.
    EXPECT_NEAR(camera->GetFOV(0), 1.00919f, 1e-4f);
    EXPECT_EQ(camera->GetManualClip(), 1);
    EXPECT_NEAR(camera->GetClipDist(0, CAM_HITHER_CLIP), 0.5f, 1e-5f);
    EXPECT_NEAR(camera->GetClipDist(0, CAM_YON_CLIP), 100.0f, 1e-3f);
    const Matrix3 tm = TransformOf("Front");
    // The scale takes the position from 10 to 20. Row 2 is normalised before the comparison, so a
    // scale left in the matrix doesn't matter to the direction.
    EXPECT_TRUE(Near(tm.GetTrans(), Point3(0, 0, 20)));
    EXPECT_TRUE(Near(Normalize(tm.GetRow(2)), Point3(0, 0, 1)));
}

TEST_F(LightsCameras, CameraFieldsThatMakeNoSenseTakeTheDefaults) {
    struct Case {
        const char* fields;
        int clipping;
        float fov;
    };
    const float standard = 1.00919f;
    // Manual clipping stays on only when near is above zero and far lies beyond it; 0, 10 to 1 and
    // -1 turn it off. Height angles of 0 and 4 fall back to the standard view, while 1.5 is kept
    // and widens to about 1.786. The last case has a rotation axis of zero length, which must
    // still give a finite matrix.
    const Case cases[] = {
        {"nearDistance 1 farDistance 10 heightAngle 0.785398", 1, standard},
        {"nearDistance 0 farDistance 10", 0, standard},
        {"nearDistance 10 farDistance 1", 0, standard},
        {"nearDistance -1 farDistance 10 heightAngle 4", 0, standard},
        {"heightAngle 0", 1, standard},  // the default clipping, 0.0001 to 999999
        {"heightAngle 1.5", 1, static_cast<float>(2 * std::atan(std::tan(0.75) * 4 / 3))},
        {"orientation 0 0 0 1", 1, standard},
    };
    for (const Case& c : cases) {
        // The import resets the scene, so Eye is the camera of this case and not one left from the
        // case before.
        ImportText(std::string("#VRML V1.0 ascii\nDEF Eye PerspectiveCamera { ") + c.fields + " }\n");
        CameraObject* camera = CameraOf("Eye");
        ASSERT_NE(camera, nullptr) << c.fields;
        EXPECT_EQ(camera->GetManualClip(), c.clipping) << c.fields;
        EXPECT_NEAR(camera->GetFOV(0), c.fov, 1e-4f) << c.fields;
        EXPECT_TRUE(FiniteMatrix(TransformOf("Eye"))) << c.fields;
    }
}

TEST_F(LightsCameras, SingularTransformsGiveFiniteCameras) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "Transform { scale 0 0 0 children [ Viewpoint { position 1 2 3 description \"Flat\" } ] }\n");
    // A scale of zero has no inverse, so the camera's matrix can't be found by inverting its
    // parent's. The node is asserted first because TransformOf would hide a missing one.
    ASSERT_NE(Node("Flat"), nullptr);
    EXPECT_TRUE(FiniteMatrix(TransformOf("Flat")));
}

// The names are compared whole, so the first node of a kind carries the bare prefix with no number
// after it.
TEST_F(LightsCameras, UnnamedNodesTakeTheirPrefixes) {
    ImportText(
        "#VRML V1.0 ascii\nDirectionalLight { } PointLight { } SpotLight { } PerspectiveCamera { }\n"
        "OrthographicCamera { }\n");
    const std::vector<std::string> names = Names();
    for (const char* expected : {"VDLt", "VOLt", "VSLt", "VPCa"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // The roots' group and four objects: the orthographic camera makes nothing.
    EXPECT_EQ(names.size(), 5u) << testing::PrintToString(names);
}

// An imported scene of lights and cameras saves and loads back with the same values.
TEST_F(LightsCameras, ImportedLightsAndCamerasKeepTheirValuesInTheSceneFile) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "DEF Sun DirectionalLight { intensity 0.5 color 1 0.5 0 on FALSE }\n"
        "Viewpoint { position 0 1 5 description \"Eye\" }\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 3 0 0, 0 4 0] } coordIndex [0 1 2] } }\n");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    // The scene is emptied between saving and loading, so the values below can come only from the
    // bytes. The objects are looked up after the load, as pointers taken earlier would be stale.
    standin::ResetScene(ip);
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    LightObject* sun = LightOf("Sun");
    CameraObject* eye = CameraOf("Eye");
    ASSERT_TRUE(sun && eye);
    EXPECT_EQ(sun->GetUseLight(), 0);
    EXPECT_EQ(sun->GetLightUnbounded(), 1);
    EXPECT_NEAR(sun->GetLightInnerSize(0), 5.0f / 3, 1e-4f);
    EXPECT_EQ(sun->GetRGBColor(0), Color(1, 0.5f, 0));
    EXPECT_EQ(eye->GetManualClip(), 1);
    EXPECT_NEAR(eye->GetClipDist(0, CAM_YON_CLIP), 100.0f, 1e-3f);
    EXPECT_TRUE(Near(TransformOf("Eye").GetTrans(), Point3(0, 1, 5)));
    std::vector<uint8_t> again;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, &error)) << error;
    // Saving the loaded scene must give the same bytes, which also covers values that the checks
    // above don't read.
    EXPECT_EQ(again, bytes);
}

}  // namespace
