#include <gtest/gtest.h>

#include <vector>

#include "creation.h"
#include "eventrouter.h"
#include "headless.h"
#include "inode.h"
#include "modulescene.h"
#include "mousedriver.h"
#include "viewport.h"
#include "wall_class_desc.h"
#include "wall_creation.h"
#include "wall_object.h"

using namespace headless;

namespace {

HINSTANCE noHandle = nullptr;

class WallCreationTest : public ModuleScene {
protected:
    WallCreationTest() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wallCreation.lastCreationPoint = Point3(0, 0, 0);
        wallCreation.chainPointCount = 0;
        wallCreation.chainMade = false;
        SetMessageBoxDriver(nullptr);
        ClearMessageBoxes();
        view = ip->GetActiveViewport();
    }
    void TearDown() override {
        standin::EndCreation(ip);
        SetMessageBoxDriver(nullptr);
        ClearMessageBoxes();
        ModuleScene::TearDown();
    }
    static WallObject* WallOf(INode* node) { return node ? dynamic_cast<WallObject*>(node->GetObjectRef()) : nullptr; }
    INode* Create(const std::vector<IPoint2>& clicks) {
        std::string error;
        return CreateByClicks(ip, &WallClassDesc, view, clicks, &error);
    }
    // The wall's points back in the space of its node.
    std::vector<Point3> WorldPoints(INode* node) {
        std::vector<Point3> out;
        const Matrix3 tm = node->GetNodeTM(0);
        for (const Point3& p : WallOf(node)->points) out.push_back(p * tm);
        return out;
    }
    Point3 At(IPoint2 m) { return view->SnapScreenPoint(m, 1); }
    void Click(IPoint2 m) { standin::SendMouse(ip, view, {standin::MouseAction::Click, m}); }

    ViewExp* view = nullptr;
};

void ExpectNear(const Point3& a, const Point3& b) {
    EXPECT_LT(Length(a - b), 1e-3f) << a.x << "," << a.y << "," << a.z << " against " << b.x << "," << b.y << ","
                                    << b.z;
}

}  // namespace

// Three clicks and a right click: three points in the space of a node that sits at their centre,
// two sections and the joint between them.
TEST_F(WallCreationTest, ClicksGivePointsSectionsAndAJoint) {
    const IPoint2 clicks[] = {{10, 10}, {200, 10}, {200, 150}};
    INode* node = Create({clicks[0], clicks[1], clicks[2]});
    WallObject* wall = WallOf(node);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->points.size(), 3u);
    EXPECT_EQ(wall->sections.size(), 2u);
    EXPECT_EQ(wall->joints.size(), 1u);
    const Point3 centre = (At(clicks[0]) + At(clicks[1]) + At(clicks[2])) / 3.0f;
    ExpectNear(node->GetNodeTM(0).GetTrans(), centre);
    ExpectNear((wall->points[0] + wall->points[1] + wall->points[2]) / 3.0f, Point3(0, 0, 0));
    const std::vector<Point3> world = WorldPoints(node);
    for (int i = 0; i < 3; ++i) ExpectNear(world[i], At(clicks[i]));
    EXPECT_EQ(backspaceRouter.Count(), 0);
}

// A click on the last point adds nothing; too few points give no wall.
TEST_F(WallCreationTest, RepeatedAndTooFewClicks) {
    struct Row {
        std::vector<IPoint2> clicks;
        int points;
        int sections;
    };
    const Row rows[] = {
        {{{10, 10}}, -1, -1},
        {{{10, 10}, {10, 10}}, -1, -1},
        {{{10, 10}, {200, 10}}, 2, 1},
        {{{10, 10}, {200, 10}, {200, 10}, {200, 150}}, 3, 2},
    };
    for (const Row& r : rows) {
        INode* node = Create(r.clicks);
        WallObject* wall = WallOf(node);
        if (r.points < 0) {
            EXPECT_EQ(node, nullptr) << r.clicks.size();
            continue;
        }
        ASSERT_NE(wall, nullptr) << r.clicks.size();
        EXPECT_EQ(int(wall->points.size()), r.points) << r.clicks.size();
        EXPECT_EQ(int(wall->sections.size()), r.sections) << r.clicks.size();
    }
}

// A click on the first point asks to weld: Yes closes the outline onto it, No places a point of
// its own there.
TEST_F(WallCreationTest, AClickOnTheFirstPointOffersAWeld) {
    for (const int answer : {IDYES, IDNO}) {
        ClearMessageBoxes();
        SetMessageBoxDriver([answer](const MessageBoxRecord&) { return answer; });
        INode* node = Create({{10, 10}, {200, 10}, {200, 150}, {10, 10}});
        WallObject* wall = WallOf(node);
        ASSERT_NE(wall, nullptr);
        const std::vector<MessageBoxRecord> boxes = MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Weld Point?");
        EXPECT_EQ(boxes[0].caption, "Wall");
        EXPECT_EQ(boxes[0].type, UINT(MB_YESNO));
        EXPECT_EQ(wall->sections.size(), 3u);
        if (answer == IDYES) {
            EXPECT_EQ(wall->points.size(), 3u);
            EXPECT_EQ(wall->sections.back()->endPoint, 0);
            EXPECT_EQ(wall->joints.size(), 3u);
        } else {
            EXPECT_EQ(wall->points.size(), 4u);
            EXPECT_EQ(wall->sections.back()->endPoint, 3);
        }
    }
}

// The point placed last is never offered for a weld, nor is the following point.
TEST_F(WallCreationTest, NoWeldOntoTheLastPoint) {
    INode* node = Create({{10, 10}, {200, 10}, {202, 11}});
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
}

// Backspace after the first click changes nothing; after the third it takes the third point back
// and the band runs from the second point to where the cursor was.
TEST_F(WallCreationTest, BackspaceTakesBackThePointPlacedLast) {
    standin::StartCreation(ip, &WallClassDesc);
    Click({10, 10});
    WallObject* wall = wallCreateCallback.wall;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(backspaceRouter.Count(), 1);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Backspace));
    EXPECT_EQ(wall->points.size(), 2u);
    EXPECT_EQ(wall->sections.size(), 1u);

    Click({200, 10});
    Click({200, 150});
    ASSERT_EQ(wall->points.size(), 4u);
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Backspace));
    ASSERT_EQ(wall->points.size(), 3u);
    ASSERT_EQ(wall->sections.size(), 2u);
    EXPECT_EQ(wall->sections[1]->startPoint, 1);
    EXPECT_EQ(wall->sections[1]->endPoint, 2);
    ExpectNear(wall->points[2], At({200, 150}));
    EXPECT_EQ(wallCreation.lastCreationPoint, wall->points[2]);

    Click({10, 150});
    standin::SendMouse(ip, view, {standin::MouseAction::RightClick, {10, 150}});
    const standin::CreationTally tally = standin::CreationOutcome(ip);
    ASSERT_EQ(tally.completed, 1);
    WallObject* made = WallOf(tally.last);
    ASSERT_EQ(made, wall);
    const std::vector<Point3> world = WorldPoints(tally.last);
    ASSERT_EQ(world.size(), 3u);
    ExpectNear(world[1], At({200, 10}));
    ExpectNear(world[2], At({10, 150}));
    EXPECT_EQ(backspaceRouter.Count(), 0);
}
