#include <gtest/gtest.h>

#include <vector>

#include "graphicswindow.h"
#include "hold.h"
#include "inode.h"
#include "modcontext.h"
#include "modulescene.h"
#include "object.h"
#include "viewport.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

// An L of two sections, (0,0)-(100,0) and (100,0)-(100,100), on a node moved off the origin so
// that every test goes through the node's transform.
class WallSubObjectHit : public ModuleScene {
protected:
    WallSubObjectHit() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0)}) wall->AddPoint(p);
        wall->BuildSectionsFromPoints(false);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        node->SetNodeTM(0, TransMatrix(Point3(-60, -40, 0)));
        top = ip->GetViewport(0);
        front = ip->GetViewport(1);
        theHold.Reset();
    }
    void TearDown() override {
        theHold.Reset();
        ModuleScene::TearDown();
    }
    IPoint2 Screen(ViewExp* view, const Point3& objectPoint) {
        IPoint2 s;
        view->ProjectToScreen(objectPoint * node->GetObjectTransform(0), s);
        return s;
    }
    // The indices logged, in the order logged.
    std::vector<int> Hits(ViewExp* view, int level, IPoint2 at, int flags = 0, int type = HITTYPE_POINT,
                          IPoint2 corner = IPoint2()) {
        wall->level = level;
        view->ClearSubObjectHits();
        IPoint2 region[2] = {at, corner};
        const int result = wall->HitTest(0, node, type, 1, flags, region, view, nullptr);
        std::vector<int> out;
        for (const HitRecord* h = view->SubObjectHitList().First(); h; h = h->Next())
            out.push_back(static_cast<int>(h->hitInfo));
        EXPECT_EQ(result, out.empty() ? 0 : 1);
        return out;
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
    ViewExp* top = nullptr;
    ViewExp* front = nullptr;
};

}  // namespace

// Each level hits its own elements: points, section meshes, profile outlines and section axes;
// level 0 and a miss log nothing.
TEST_F(WallSubObjectHit, EachLevelHitsItsElements) {
    const struct {
        int level;
        Point3 at;
        std::vector<int> hits;
    } rows[] = {
        {1, Point3(100, 0, 0), {1}},  {1, Point3(50, 0, 0), {}},    {2, Point3(50, 0, 0), {0}},
        {2, Point3(100, 50, 0), {1}}, {6, Point3(100, 60, 0), {1}}, {6, Point3(300, 300, 0), {}},
        {3, Point3(100, 50, 0), {1}}, {0, Point3(100, 0, 0), {}},   {4, Point3(50, 0, 0), {0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Hits(top, row.level, Screen(top, row.at)), row.hits) << row.level << " " << row.at.x;
    }
}

// The selection filters: selected only, unselected only; level 5 tests selected profiles alone.
TEST_F(WallSubObjectHit, TheFiltersFollowTheLevelsSelection) {
    wall->vertexSel.SetSize(3);
    wall->vertexSel.Set(1);
    wall->profileSel.SetSize(2);
    const IPoint2 corner = Screen(top, Point3(100, 0, 0));
    EXPECT_EQ(Hits(top, 1, corner, HIT_SELONLY), std::vector<int>{1});
    EXPECT_EQ(Hits(top, 1, corner, HIT_UNSELONLY), std::vector<int>{});
    const IPoint2 side = Screen(top, Point3(100, 50, 0));
    EXPECT_EQ(Hits(top, 5, side), std::vector<int>{});
    wall->profileSel.Set(1);
    EXPECT_EQ(Hits(top, 5, side), std::vector<int>{1});
    EXPECT_EQ(Hits(top, 4, side, HIT_UNSELONLY), std::vector<int>{});
}

// A box over the whole wall logs every point, the latest found first; stopping at the first hit
// logs one. The window's render limits are as they were afterwards, and the records carry the
// node and the modifier context.
TEST_F(WallSubObjectHit, ABoxLogsEveryHitUnlessItStopsAtTheFirst) {
    const IPoint2 a = Screen(top, Point3(-20, -20, 0)), b = Screen(top, Point3(120, 120, 0));
    GraphicsWindow* gw = top->getGW();
    const DWORD limits = gw->GetRenderLimits();
    EXPECT_EQ(Hits(top, 1, a, 0, HITTYPE_BOX, b), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(gw->GetRenderLimits(), limits);
    EXPECT_EQ(Hits(top, 1, a, HIT_ABORTONHIT, HITTYPE_BOX, b), std::vector<int>{0});
    EXPECT_EQ(Hits(top, 2, a, 0, HITTYPE_BOX, b), (std::vector<int>{1, 0}));

    ModContext mc;
    IPoint2 at = Screen(top, Point3(0, 0, 0));
    wall->level = 1;
    top->ClearSubObjectHits();
    ASSERT_EQ(wall->HitTest(0, node, HITTYPE_POINT, 1, 0, &at, top, &mc), 1);
    const HitRecord* h = top->SubObjectHitList().First();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->node, node);
    EXPECT_EQ(h->modContext, &mc);
    EXPECT_EQ(h->hitInfo, 0u);
}

// A selected profile offers its knots first, past 10000, and its outline only where no knot is.
TEST_F(WallSubObjectHit, ASelectedProfileOffersItsKnotsFirst) {
    WallProfile& profile = wall->sections[0]->profile;
    ASSERT_TRUE(profile.InsertProfileKnot(Point3(50, 0, 0), profile.EndTopKnot() + 1, true));
    wall->profileSel.SetSize(2);
    wall->profileSel.Set(0);
    const Point3 knot = profile.Knot(profile.EndTopKnot() + 1) * profile.planeMatrix;
    const std::vector<int> onKnot = Hits(front, 3, Screen(front, knot));
    ASSERT_FALSE(onKnot.empty());
    EXPECT_EQ(onKnot.back(), 10000 + profile.EndTopKnot() + 1);
    const Point3 bottom = profile.Knot(0) * profile.planeMatrix + Point3(30, 0, 0);
    EXPECT_EQ(Hits(front, 3, Screen(front, bottom)), std::vector<int>{0});
}
