#include <gtest/gtest.h>

#include "drawcalls.h"
#include "graphicswindow.h"
#include "hitlist.h"
#include "hold.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "viewport.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

// One left-justified section from the origin to (100, 0, 0), 10 wide and 96 high, seen from the
// front at one unit per pixel: object (x, y, z) is screen (320 + x, 240 - z).
struct FrontView {
    FrontView() {
        WallClassDesc.ResetClassDefaults(FALSE);
        wall.paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        wall.paramBlock->SetValue(WallParamJustification, 0, 0);
        wall.AddPoint(Point3(0, 0, 0));
        wall.AddPoint(Point3(100, 0, 0));
        wall.AddSection(0, 1);
        wall.WallCommand(WallCmdRefitSection, 0, nullptr, Matrix3());
        view.SetViewTM(Matrix3(Point3(1, 0, 0), Point3(0, 0, -1), Point3(0, 1, 0), Point3(0, 0, 0)));
        view.SetOrthographic(1.0f);
        gw = view.getGW();
        standin::StartRecording(gw);
    }
    ~FrontView() { WallClassDesc.ResetClassDefaults(FALSE); }
    WallProfile& profile() { return wall.sections[0]->profile; }
    int count(DrawCall::Kind kind) const {
        int n = 0;
        for (const DrawCall& c : standin::DrawCalls(gw)) n += c.kind == kind;
        return n;
    }
    void pick(const IPoint2& p) {
        const HitRegion region = MakeHitRegion(p, 3);
        gw->setRndLimits(GW_PICK);
        gw->setHitRegion(&region);
    }
    WallObject wall;
    ViewExp view;
    GraphicsWindow* gw;
};

}  // namespace

TEST(WallProfileDisplay, DrawsTheChainsInPiecesAndMarksTheInnerKnots) {
    // inserted: knots added to the bottom chain; pieces: polylines of the two chains.
    struct Row {
        int inserted;
        int pieces;
        int markers;
    };
    const Row rows[] = {{0, 2, 0}, {3, 2, 3}, {29, 2, 29}, {30, 3, 30}, {65, 4, 65}};
    for (const Row& r : rows) {
        FrontView v;
        for (int i = 0; i < r.inserted; ++i) v.profile().InsertProfileKnot(Point3(1.0f + i, -1.0f, 0), 1 + i, false);
        v.profile().knotSel.SetSize(v.profile().KnotCount());
        if (r.markers) v.profile().knotSel.Set(1);
        v.profile().DrawProfile(v.gw, 0);
        EXPECT_EQ(v.count(DrawCall::Polyline), r.pieces) << r.inserted;
        EXPECT_EQ(v.count(DrawCall::Marker), r.markers) << r.inserted;
        // The bottom chain's later pieces start where the one before ended; the top chain is one
        // piece of two knots.
        const auto& calls = standin::DrawCalls(v.gw);
        for (int i = 1; i < r.pieces - 1; ++i) {
            EXPECT_EQ(calls[i].points.front(), calls[i - 1].points.back());
            EXPECT_EQ(calls[i - 1].points.size(), 31u);
        }
        EXPECT_EQ(calls[r.pieces - 1].points.size(), 2u);
        int red = 0;
        for (const DrawCall& c : calls) red += c.kind == DrawCall::Marker && c.color == GetUIColor(1);
        EXPECT_EQ(red, r.markers ? 1 : 0) << r.inserted;
        EXPECT_EQ(v.gw->getColor(), GetUIColor(0));
    }
}

TEST(WallProfileDisplay, KnotHitsSelectWithUndo) {
    FrontView v;
    v.profile().ApplyGable(0.5f, 20.0f);  // apex at x 50, z 116: screen (370, 124)
    const int apex = v.profile().gableKnot;
    ASSERT_GT(apex, 0);
    v.pick(IPoint2(371, 125));
    SubObjHitList hits;
    EXPECT_EQ(v.profile().HitTestProfileKnots(v.gw, hits, 0), 1);
    ASSERT_EQ(hits.Count(), 1);
    EXPECT_EQ(hits.First()->hitInfo, DWORD(10000 + apex));
    EXPECT_EQ(v.profile().HitTestProfileOutline(v.gw), 1);
    EXPECT_TRUE(standin::DrawCalls(v.gw).empty());  // hit testing draws nothing

    theHold.Begin();
    EXPECT_TRUE(v.profile().SelectProfileKnotsFromHits(hits, true, false, false, &v.wall, 0));
    theHold.Accept("Select");
    EXPECT_TRUE(v.profile().knotSel[apex]);
    ASSERT_EQ(theHold.Undo(), 1);
    EXPECT_FALSE(v.profile().knotSel[apex]);
    ASSERT_EQ(theHold.Redo(), 1);
    EXPECT_TRUE(v.profile().knotSel[apex]);

    EXPECT_TRUE(v.profile().InvertProfileSelection(&v.wall, 0));  // the apex was the only free knot
    v.profile().SelectAllProfileKnots(&v.wall, 0);
    EXPECT_EQ(v.profile().knotSel.NumberSet(), 1);
    EXPECT_FALSE(v.profile().ClearProfileSelection(&v.wall, 0));
    EXPECT_EQ(v.profile().knotSel.NumberSet(), 0);
    v.profile().SelectAllProfileKnots(&v.wall, 0);
    v.profile().DeleteSelectedKnots();
    EXPECT_EQ(v.profile().KnotCount(), 4);

    v.pick(IPoint2(370, 60));  // far above everything
    SubObjHitList none;
    EXPECT_EQ(v.profile().HitTestProfileKnots(v.gw, none, 0), 0);
    EXPECT_EQ(v.profile().HitTestProfileOutline(v.gw), 0);
    theHold.Reset();
}

TEST(WallSectionDisplay, DrawsHitsAndPicksOnThePath) {
    FrontView v;
    v.wall.UpdateMesh(0);
    WallSection& s = *v.wall.sections[0];
    s.DrawSection(v.gw, v.wall, true);
    EXPECT_EQ(v.count(DrawCall::Triangle), s.mesh.getNumFaces());
    EXPECT_EQ(standin::DrawCalls(v.gw).front().color, GetUIColor(1));
    s.DrawSectionAxis(v.gw);
    ASSERT_EQ(v.count(DrawCall::Polyline), 1);
    EXPECT_EQ(standin::DrawCalls(v.gw).back().points.back(), Point3(100, 0, 0));

    v.pick(IPoint2(330, 200));  // on the wall's face
    v.gw->clearHitCode();
    EXPECT_EQ(s.HitTestSection(v.gw, v.wall, 0), 1);
    v.pick(IPoint2(500, 200));
    v.gw->clearHitCode();
    EXPECT_EQ(s.HitTestSection(v.gw, v.wall, 0), 0);

    const HitRegion near30 = MakeHitRegion(IPoint2(350, 241), 4);
    v.gw->setRndLimits(GW_WIREFRAME);
    const Point3 picked = s.PickPathParameter(v.gw, near30);
    EXPECT_NEAR(picked.x, 30.0f, 0.5f);
    EXPECT_EQ(v.gw->getRndLimits(), GW_WIREFRAME);
}

TEST(WallObjectDisplay, TheHostsRedrawDrawsTheWallAndItsHitTestFindsIt) {
    FrontView v;
    auto* wall = new WallObject;
    wall->AddPoint(Point3(0, 0, 0));
    wall->AddPoint(Point3(100, 0, 0));
    wall->AddSection(0, 1);
    wall->WallCommand(WallCmdRefitSection, 0, nullptr, Matrix3());
    Interface* ip = GetCOREInterface();
    standin::ResetScene(ip);
    INode* node = ip->CreateObjectNode(wall);
    ViewExp* top = ip->GetViewport(0);
    standin::StartRecording(top->getGW());
    ip->RedrawViewports(0);
    int triangles = 0;
    for (const DrawCall& c : standin::DrawCalls(top->getGW())) triangles += c.kind == DrawCall::Triangle;
    EXPECT_EQ(triangles, wall->mesh.getNumFaces());
    IPoint2 onWall, away;
    ASSERT_TRUE(top->ProjectToScreen(Point3(50, 0, 96), onWall));
    ASSERT_TRUE(top->ProjectToScreen(Point3(50, 400, 96), away));
    EXPECT_EQ(wall->HitTest(0, node, HITTYPE_POINT, 0, 0, &onWall, top), 1);
    EXPECT_EQ(wall->HitTest(0, node, HITTYPE_POINT, 0, 0, &away, top), 0);
    ip->ReleaseViewport(top);
    standin::ResetScene(ip);
}

TEST(WallProfileDisplay, NearestSegmentToTheCursorOnTheProfilePlane) {
    // The rectangle 100 by 96: segments 0 bottom, 1 end, 2 top, 3 start.
    struct Row {
        IPoint2 screen;
        int segment;
    };
    const Row rows[] = {{IPoint2(370, 200), 0}, {IPoint2(370, 150), 2}, {IPoint2(415, 200), 1}, {IPoint2(322, 180), 3}};
    FrontView v;
    for (const Row& r : rows)
        EXPECT_EQ(v.profile().NearestProfileSegment(&v.view, r.screen, Matrix3()), r.segment)
            << r.screen.x << "," << r.screen.y;
    WallProfile empty;
    EXPECT_EQ(empty.NearestProfileSegment(&v.view, IPoint2(0, 0), Matrix3()), -1);
}

// The wall draws its combined mesh; with flags 2 the level's overlay follows: the points (the
// selected one in red) at the vertex level, the sections again and the points at the segment
// level, the profiles at the profile level, nothing more at the object level or without flags 2.
TEST(WallObjectDisplay, TheOverlayFollowsTheLevel) {
    struct Row {
        int level;
        int flags;
        int markers, redMarkers, polylines, meshes;
    };
    const Row rows[] = {
        {0, 2, 0, 0, 0, 1}, {1, 2, 2, 1, 0, 1}, {2, 2, 2, 0, 0, 2},
        {3, 2, 0, 0, 2, 1}, {6, 2, 2, 0, 1, 2}, {1, 0, 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        FrontView v;
        v.wall.vertexSel.Set(1);
        v.wall.level = r.level;
        v.wall.Display(0, nullptr, &v.view, r.flags);
        EXPECT_EQ(v.count(DrawCall::Marker), r.markers);
        int red = 0;
        for (const DrawCall& c : standin::DrawCalls(v.gw))
            red += c.kind == DrawCall::Marker && c.color == GetUIColor(1);
        EXPECT_EQ(red, r.redMarkers);
        EXPECT_EQ(v.count(DrawCall::Polyline), r.polylines);
        // One section and no joint: the section's mesh is the combined mesh.
        EXPECT_EQ(v.count(DrawCall::Triangle), r.meshes * v.wall.mesh.getNumFaces());
        EXPECT_EQ(v.gw->getColor(), GetUIColor(0));
    }
}

// The object hit test takes the region of every hit type: the wall fills the screen from (320,
// 144) to (420, 240). Rows: the type, the crossing flag, the region's points, whether it hits.
TEST(WallObjectDisplay, TheObjectHitTestTakesEveryRegionType) {
    struct Row {
        const char* name;
        int type;
        int crossing;
        IPoint2 p[2];
        int hit;
    };
    const Row rows[] = {
        {"point on the wall", HITTYPE_POINT, 0, {IPoint2(370, 200), IPoint2()}, 1},
        {"point beside it", HITTYPE_POINT, 0, {IPoint2(500, 200), IPoint2()}, 0},
        {"crossing box over a corner", HITTYPE_CROSSING, 0, {IPoint2(300, 180), IPoint2(350, 200)}, 1},
        {"window box over a corner", HITTYPE_WINDOW, 1, {IPoint2(300, 180), IPoint2(350, 200)}, 0},
        {"window box round it all", HITTYPE_WINDOW, 1, {IPoint2(440, 250), IPoint2(300, 130)}, 1},
        {"box crossing", HITTYPE_BOX, 1, {IPoint2(300, 180), IPoint2(350, 200)}, 1},
        {"box not crossing", HITTYPE_BOX, 0, {IPoint2(300, 180), IPoint2(350, 200)}, 0},
        {"circle inside", HITTYPE_CIRCLE, 1, {IPoint2(370, 190), IPoint2(375, 190)}, 1},
        {"circle away", HITTYPE_CIRCLE, 1, {IPoint2(600, 190), IPoint2(605, 190)}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FrontView v;
        IPoint2 p[2] = {r.p[0], r.p[1]};
        EXPECT_EQ(v.wall.HitTest(0, nullptr, r.type, r.crossing, 0, p, &v.view), r.hit);
        EXPECT_EQ(v.wall.HitTest(0, nullptr, r.type, r.crossing, HIT_ABORTONHIT, p, &v.view), r.hit);
    }
}
