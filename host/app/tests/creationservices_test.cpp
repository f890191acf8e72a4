// What the host offers a class's own creation mode: the creation interface (targets, the
// construction plane seen edge-on, transforms in the plane), which viewport a click activated,
// the foreground of the selection, angle snap and status prompts.
#include <gtest/gtest.h>

#include <cmath>

#include "animate.h"
#include "interfacecontrols.h"
#include "targetobject.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

// Each test starts from a fresh scene. TearDown also puts back the construction planes, angle
// snap, snap step and animate mode, because they are set on the host that all tests reach through
// GetCOREInterface and a leftover could change the next test.
class CreationServices : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
        ci = ip->GetCreationInterface();
    }
    void TearDown() override {
        for (int i = 0; i < NumViewports; ++i) View(i)->SetConstructionTM(Matrix3());
        ip->SetAngleSnap(0);
        ip->SetAngleSnapStep(5.0f);
        AnimateOff();
        standin::ResetScene(ip);
    }
    ViewExp* View(int i) {
        // Released before it is returned, so callers have nothing to give back; they rely on the
        // host keeping its viewports alive.
        ViewExp* v = ip->GetViewport(i);
        ip->ReleaseViewport(v);
        return v;
    }
    IObjParam* ip = nullptr;
    IObjCreate* ci = nullptr;
};

TEST_F(CreationServices, TheProcessInterfaceIsTheCreationInterface) {
    EXPECT_EQ(static_cast<IObjParam*>(ci), ip);
}

TEST_F(CreationServices, BindToTargetLinksLikeTheNodeAndRefusesWhatItRefuses) {
    INode* looker = ip->CreateObjectNode(new TargetObject());
    INode* aim = ip->CreateObjectNode(new TargetObject());
    EXPECT_EQ(ci->BindToTarget(looker, looker), 0);
    EXPECT_EQ(ci->BindToTarget(nullptr, aim), 0);
    EXPECT_EQ(ci->BindToTarget(looker, aim), 1);
    EXPECT_EQ(looker->TargetNode(), aim);
    EXPECT_EQ(aim->LookAtSource(), looker);
    // looker already aims at aim, so the reverse link would close a loop between the two and gives
    // 0.
    EXPECT_EQ(ci->BindToTarget(aim, looker), 0);
}

// A plane is edge-on when its normal is square to the line of sight. The top view looks along z,
// so it sees the ground openly, while the same plane turned 90 degrees about x is edge-on. The
// last two cases bracket the tolerance: half a degree short still gives 1, a full degree gives 0.
TEST_F(CreationServices, TheConstructionPlaneIsEdgeOnWhenTheViewRunsAlongIt) {
    auto tilted = [](float degrees) { return RotateXMatrix(degrees * 0.017453292f); };
    const struct {
        const char* what;
        int view;
        Matrix3 plane;
        int edgeOn;
    } cases[] = {
        {"the ground from the top", 0, Matrix3(), 0},       {"the ground from the front", 1, Matrix3(), 1},
        {"the ground from the left", 2, Matrix3(), 1},      {"the ground in perspective", 3, Matrix3(), 0},
        {"a wall from the front", 1, tilted(90), 0},        {"a wall from the top", 0, tilted(90), 1},
        {"half a degree off edge-on", 0, tilted(89.5f), 1}, {"a degree off edge-on", 0, tilted(89.0f), 0},
    };
    for (const auto& c : cases) {
        ViewExp* v = View(c.view);
        v->SetConstructionTM(c.plane);
        EXPECT_EQ(ci->IsConstructionPlaneEdgeOn(v), c.edgeOn) << c.what;
        v->SetConstructionTM(Matrix3());
    }
    EXPECT_EQ(ci->IsConstructionPlaneEdgeOn(nullptr), 0);
}

TEST_F(CreationServices, ATransformOnThePlaneIsTakenInTheActiveViewportsPlaneWithoutKeys) {
    ViewExp* front = View(1);
    // The plane is turned 90 degrees about x and moved to y = 50, so the point (10, 20, 0) on it
    // ends at x 10 and y 50, with its 20 turned onto the z axis.
    Matrix3 plane = RotateXMatrix(1.5707964f);
    plane.SetTrans(Point3(0, 50, 0));
    front->SetConstructionTM(plane);
    ip->ActivateViewport(front->GetHWnd());
    INode* node = ip->CreateObjectNode(new TargetObject());
    // With animate mode on at a time other than 0, a transform would usually set a key. Reading
    // the same position at 0 and at 800 shows that the move holds for all times.
    AnimateOn();
    ip->SetTime(800);
    ci->SetNodeTransformOnPlane(node, TransMatrix(Point3(10, 20, 0)));
    EXPECT_EQ(node->IsAnimated(), 0);
    const Point3 at = node->GetNodeTransform(800).GetTrans();
    const Point3 expected = Point3(10, 20, 0) * plane;
    EXPECT_LT((at - expected).Length(), 1e-3f);
    EXPECT_LT((node->GetNodeTransform(0).GetTrans() - expected).Length(), 1e-3f);
}

TEST_F(CreationServices, ActivatingAViewportTellsWhetherItWasAnother) {
    HWND top = View(0)->GetHWnd(), front = View(1)->GetHWnd();
    // The result is dropped because the viewport active at the start is not known; from here on it
    // is top.
    ip->ActivateViewport(top);
    EXPECT_EQ(ip->ActivateViewport(top), 0);
    EXPECT_EQ(ip->ActivateViewport(front), 1);
    EXPECT_EQ(ip->GetActiveViewport(), View(1));
    ip->ReleaseViewport(View(1));
    EXPECT_EQ(ip->ActivateViewport(nullptr), 0);
}

class ForegroundMode : public CommandMode {
public:
    int Class() override { return CREATE_COMMAND; }
    ChangeForegroundCallback* ChangeFGProc() override { return GetCOREInterface()->SelectionForeground(); }
    BOOL ChangeFG(CommandMode* old) override {
        return !old || old->ChangeFGProc() != GetCOREInterface()->SelectionForeground();
    }
};

TEST_F(CreationServices, TheSelectionForegroundFlagsTheSelectedNodes) {
    ForegroundMode first, second;
    const size_t before = standin::ForegroundFlags(ip).size();
    ip->PushCommandMode(&first);
    ASSERT_EQ(standin::ForegroundFlags(ip).size(), before + 1);
    EXPECT_EQ(standin::ForegroundFlags(ip).back().second, 1);
    EXPECT_TRUE(GetCOREInterface()->SelectionForeground()->IsValid());
    ip->PushCommandMode(&second);  // the same foreground stays
    EXPECT_EQ(standin::ForegroundFlags(ip).size(), before + 1);
    // The modes are local variables, so the host must let go of them before the test returns.
    ip->ExitToStandardMode();
}

// Angles are in radians, steps in degrees. An angle goes to the nearest multiple of the step: 13 /
// 5 = 2.6 gives 3 steps, or 15 degrees, and 100 / 45 = 2.2 gives 2 steps, or 90.
TEST_F(CreationServices, AngleSnapRoundsToTheNearestStepWhileItIsOn) {
    const float degree = 0.017453292f;
    const struct {
        const char* what;
        int on;
        float step, angle, snapped;
    } cases[] = {
        {"off", 0, 5, 12 * degree, 12 * degree},
        {"on, rounded down", 1, 5, 12 * degree, 10 * degree},
        {"on, rounded up", 1, 5, 13 * degree, 15 * degree},
        {"on, below zero", 1, 5, -13 * degree, -15 * degree},
        {"a step of 45", 1, 45, 100 * degree, 90 * degree},
        {"a refused step keeps 5", 1, -3, 12 * degree, 10 * degree},
        {"a step that is no number keeps 5", 1, NAN, 12 * degree, 10 * degree},
    };
    for (const auto& c : cases) {
        // Sets a known step first, so that when -3 or NAN is refused, 5 remains and 12 degrees
        // still snaps to 10.
        ip->SetAngleSnapStep(5.0f);
        ip->SetAngleSnapStep(c.step);
        ip->SetAngleSnap(c.on);
        EXPECT_EQ(ip->AngleSnapOn(), c.on) << c.what;
        EXPECT_NEAR(ip->ApplyAngleSnap(c.angle), c.snapped, 1e-5f) << c.what;
    }
}

TEST_F(CreationServices, AStatusPromptStandsUntilItIsPopped) {
    ip->ShowPrompt("Ready");
    ip->PushStatusPrompt("Pick an object");
    EXPECT_EQ(standin::GetPrompt(ip), "Pick an object");
    ip->PopStatusPrompt();
    EXPECT_EQ(standin::GetPrompt(ip), "Ready");
}

}  // namespace
