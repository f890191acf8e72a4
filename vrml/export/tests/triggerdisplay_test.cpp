// The trigger helper in the viewports: its icon and volumes as drawn, hit and snapped, the boxes
// round them, and a helper kept on the middle of the node it is linked under.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "animate.h"
#include "classids.h"
#include "drawcalls.h"
#include "exportfixture.h"
#include "hold.h"
#include "mousecallback.h"
#include "triggerobject.h"
#include "triggershapes.h"
#include "viewport.h"

namespace {

// Compares the distance between the points, not each coordinate, and a distance equal to the
// tolerance already fails.
bool Near(const Point3& a, const Point3& b, float tolerance = 1e-3f) {
    return (a - b).Length() < tolerance;
}

TEST(TriggerShapes, TheIconIsADoublePyramidShowingItsBaseAndUpperEdges) {
    const Mesh& icon = TriggerIconMesh();
    // Repeated calls must return the same mesh, so the icon is shared and not built again for each
    // helper.
    EXPECT_EQ(&icon, &TriggerIconMesh());
    // Corners 0 to 3 are the square base in the plane z = 0, 4 is the upper tip and 5 the lower.
    // The face table refers to these numbers.
    const Point3 verts[] = {{7, 7, 0}, {7, -7, 0}, {-7, -7, 0}, {-7, 7, 0}, {0, 0, 7}, {0, 0, -7}};
    ASSERT_EQ(icon.getNumVerts(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(icon.getVert(i), verts[i]) << i;
    // Flag k belongs to the edge from v[k] to the next corner. The flags show each of the twelve
    // edges in just one of its two faces: edge 4-1 is hidden in the face {1, 0, 4} and visible in
    // {2, 1, 4}, and the lower faces hide the base edges the upper ones already show.
    const struct {
        uint32_t v[3];
        bool vis[3];
    } faces[] = {
        {{1, 0, 4}, {true, true, false}},  {{2, 1, 4}, {true, true, false}},  {{3, 2, 4}, {true, true, false}},
        {{0, 3, 4}, {true, true, false}},  {{0, 1, 5}, {false, true, false}}, {{1, 2, 5}, {false, true, false}},
        {{2, 3, 5}, {false, true, false}}, {{3, 0, 5}, {false, true, false}},
    };
    ASSERT_EQ(icon.getNumFaces(), 8);
    for (int f = 0; f < 8; ++f)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(icon.faces[f].v[k], faces[f].v[k]) << f;
            EXPECT_EQ(icon.faces[f].getEdgeVis(k) != 0, faces[f].vis[k]) << f << " edge " << k;
            EXPECT_EQ(icon.faces[f].getSmGroup(), 0u) << f;
        }
    // Every face looks away from the middle, so both halves are seen from outside.
    for (int f = 0; f < 8; ++f) {
        const Face& face = icon.faces[f];
        // The middle of the icon is the origin, so a face's centre is also the direction outwards.
        // A face wound the wrong way round would give a negative product.
        const Point3 centre = (icon.getVert(face.v[0]) + icon.getVert(face.v[1]) + icon.getVert(face.v[2])) / 3.0f;
        EXPECT_GT(DotProd(icon.getFaceNormal(f), centre), 0.0f) << f;
    }
}

TEST(TriggerShapes, TheTargetDistanceIsInTheUnitsOfTheZAxis) {
    // A Z axis of length zero would mean a division by zero; the distance falls back to 10 however
    // far away the target is.
    Matrix3 degenerate = TransMatrix(Point3(1, 2, 3));
    degenerate.SetRow(2, Point3(0, 0, 0));
    Matrix3 doubled = ScaleMatrix(Point3(1, 1, 2));
    doubled.SetTrans(Point3(0, 0, 5));
    const struct {
        const char* what;
        Matrix3 tm;
        Point3 target;
        float distance;
    } cases[] = {
        {"unit axes", TransMatrix(Point3(0, 0, 20)), {0, 0, 0}, 20.0f},
        {"a target off the axis", Matrix3(), {3, 4, 0}, 5.0f},
        {"a doubled Z axis", doubled, {0, 0, -15}, 10.0f},
        {"no Z axis", degenerate, {50, 0, 0}, 10.0f},
    };
    // The full distance is divided by the length of the Z axis. From z = 5 to z = -15 is 20, and
    // with a doubled axis that gives 10. A target off the axis counts with its whole distance, so
    // (3, 4, 0) gives 5.
    for (const auto& c : cases) EXPECT_NEAR(TargetDistance(c.tm, c.target), c.distance, 1e-4f) << c.what;
}

TEST(TriggerShapes, TheConesFollowTheirAngles) {
    const float d = 20.0f;
    // The viewpoint cone has its tip at the target. Up to 45 degrees its rim stays at z = 0 and
    // widens, 20 * tan 30 = 11.55; beyond that the radius stays at 20 and the rim moves towards
    // the target, to z = 11.55 - 20 = -8.45 at 60. The object cone starts at the helper with size
    // 20 / 4 = 5 and opens the same way, its rim passing to positive z beyond 90 degrees. The rows
    // at 44.9999 and 45 check that the two rules meet without a jump.
    const struct {
        const char* what;
        bool viewpoint;
        float angle;
        float radius, z;
    } cases[] = {
        {"a narrow view", true, 30.0f, d * std::tan(30.0f * 0.017453292f), 0.0f},
        {"a view of 45 by the first rule", true, 44.9999f, d, 0.0f},
        {"a view of 45 by the second", true, 45.0f, d, 0.0f},
        {"a wide view", true, 60.0f, d, d / std::tan(60.0f * 0.017453292f) - d},
        {"no view", true, 0.0f, 0.0f, 0.0f},
        {"a narrow object cone", false, 30.0f, d / 4 * std::tan(30.0f * 0.017453292f), -d / 4},
        {"an object cone of 60", false, 60.0f, d / 4, -(d / 4) / std::tan(60.0f * 0.017453292f)},
        {"a flat object cone", false, 90.0f, d / 4, 0.0f},
        {"an object cone turned away", false, 120.0f, d / 4, -(d / 4) / std::tan(120.0f * 0.017453292f)},
        {"an object cone past 135", false, 150.0f, std::fabs(d / 4 * std::tan(150.0f * 0.017453292f)), d / 4},
    };
    for (const auto& c : cases) {
        const ConeRim rim = c.viewpoint ? ViewpointConeRim(c.angle, d) : ObjectConeRim(c.angle, d);
        for (int i = 0; i < kConePoints; ++i) {
            EXPECT_NEAR(std::hypot(rim[i].x, rim[i].y), c.radius, 1e-3f) << c.what << " " << i;
            EXPECT_NEAR(rim[i].z, c.z, 1e-3f) << c.what << " " << i;
        }
        // Point 0 lies on the X axis and point 8 on the Y axis, which fixes where the rim begins
        // as well as its radius.
        EXPECT_NEAR(std::fabs(rim[8].y), c.radius, 1e-3f) << c.what;
        EXPECT_NEAR(std::fabs(rim[0].x), c.radius, 1e-3f) << c.what;
    }
    EXPECT_GT(ObjectConeRim(120.0f, d)[0].z, 0.0f);
}

TEST(TriggerShapes, TheAlignedBoxKeepsToTheWorldAxes) {
    Matrix3 tm = RotateZMatrix(0.7f);
    tm.SetTrans(Point3(10, 0, 5));
    // The corners are returned in the helper's own space, turned back against its rotation, so
    // that applying the matrix gives a box along the world axes.
    const BoxCorners corners = AlignedBoxCorners(tm, Point3(4, 6, 8));
    // Half of (4, 6, 8) either side of (10, 0, 5) gives 8 to 12, -3 to 3 and 1 to 9. The first
    // four corners are the top, and the last four repeat their order at the bottom.
    const Point3 world[] = {{12, 3, 9}, {12, -3, 9}, {8, -3, 9}, {8, 3, 9},
                            {12, 3, 1}, {12, -3, 1}, {8, -3, 1}, {8, 3, 1}};
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(Near(corners[k] * tm, world[k])) << k;
}

// Half a world unit a pixel unless given, the screen's centre at the origin, y up.
struct TestView {
    explicit TestView(float unitsPerPixel = 0.5f) { vpt.SetOrthographic(unitsPerPixel); }
    ViewExp vpt{640, 480};
};

class TriggerDisplay : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        TriggerDefaults::Current() = TriggerDefaults();
    }
    // A placed trigger at `at` looking at its target node at `target`.
    TriggerObject* Make(const Point3& at, const Point3& target, INode** node, INode** targetNode = nullptr) {
        auto* trigger = NewHelper<TriggerObject>(TriggerClassID);
        TestView view;
        Matrix3 mat;
        // A free move marks the object as placed without moving anything, which suits a helper
        // made without a real creation. The matrix is thrown away, since the node gets its
        // position from `at`.
        trigger->GetCreateMouseCallBack()->proc(&view.vpt, MOUSE_FREEMOVE, 0, 0, IPoint2(320, 240), mat);
        *node = Add(trigger, "VRML", nullptr, TransMatrix(at));
        INode* aim = Add(new TestDummy(), "VRML.Target", nullptr, TransMatrix(target));
        EXPECT_TRUE((*node)->SetTarget(aim));
        if (targetNode) *targetNode = aim;
        return trigger;
    }
};

// What one kind of drawn item shows: how many calls of each point count it makes, and in which
// colour.
struct Drawn {
    std::map<size_t, int> calls;  // points of a call -> calls
    bool operator==(const Drawn&) const = default;
};

TEST_F(TriggerDisplay, TheIconIsWhiteWhileSelectedAndTheVolumesShowWhileItOrItsTargetIs) {
    const Point3 kWhite(1, 1, 1), kGreen(0, 1, 0), kBlue(0, 0, 1), kYellow(1, 1, 0), kRed(1, 0, 0), kMagenta(1, 0, 1);
    // The icon is drawn as eight calls of three points, one for each face, and the line to the
    // target as one call of two points. When both are green they fall into the same entry.
    const Drawn icon{{{3, 8}}};
    const Drawn line{{{2, 1}}};
    // In the table, 32 points are a circle or a cone's rim, and three points in yellow or red are
    // a cone's side lines. The box takes two calls of four points and four of two, its two ends
    // and the edges between them.
    const struct {
        const char* what;
        bool selected, targetSelected, proximity, sight, seen, box;
        std::map<std::string, Drawn> byColour;
    } cases[] = {
        {"nothing selected", false, false, true, true, true, true, {{"green", Drawn{{{3, 8}, {2, 1}}}}}},
        {"the helper selected, every trigger on",
         true,
         false,
         true,
         true,
         true,
         true,
         {{"white", icon},
          {"green", line},
          {"blue", Drawn{{{32, 3}}}},
          {"yellow", Drawn{{{32, 1}, {3, 2}}}},
          {"red", Drawn{{{32, 1}, {3, 2}}}},
          {"magenta", Drawn{{{4, 2}, {2, 4}}}}}},
        {"the target selected, See only",
         false,
         true,
         false,
         true,
         false,
         false,
         {{"green", Drawn{{{3, 8}, {2, 1}}}}, {"yellow", Drawn{{{32, 1}, {3, 2}}}}}},
        {"the helper selected, no trigger on",
         true,
         false,
         false,
         false,
         false,
         false,
         {{"white", icon}, {"green", line}}},
    };
    const std::map<std::string, Point3> colours = {{"white", kWhite},   {"green", kGreen}, {"blue", kBlue},
                                                   {"yellow", kYellow}, {"red", kRed},     {"magenta", kMagenta}};
    for (const auto& c : cases) {
        INode *node, *target;
        TriggerObject* trigger = Make(Point3(30, -10, 5), Point3(30, -10, -35), &node, &target);
        // The order of the arguments is not that of the table: the box comes before the sight
        // here.
        trigger->SetTriggers(0, c.proximity, c.box, c.sight);
        // Mode 1 adds the red object cone to the yellow viewpoint cone; mode 0 draws the yellow
        // one alone.
        trigger->SetSightMode(c.seen ? 1 : 0);
        if (c.selected) ip->SelectNode(node);
        if (c.targetSelected) ip->SelectNode(target);
        TestView view;
        GraphicsWindow* gw = view.vpt.getGW();
        gw->setRndLimits(GW_Z_BUFFER | GW_ILLUM);
        standin::StartRecording(gw);
        EXPECT_EQ(trigger->Display(0, node, &view.vpt, 1), 0) << c.what;
        // Display may change the render limits for its own drawing but has to put them back for
        // whatever is drawn next.
        EXPECT_EQ(gw->getRndLimits(), GW_Z_BUFFER | GW_ILLUM) << c.what;

        Box3 bounds;
        trigger->GetWorldBoundBox(0, node, &view.vpt, bounds);
        // A little slack for rounding. Every drawn point must lie in the box the helper reports,
        // or a redraw limited to that box would leave parts of it behind.
        bounds.EnlargeBy(1e-3f);
        std::map<std::string, Drawn> drawn;
        for (const DrawCall& call : standin::DrawCalls(gw)) {
            for (const Point3& p : call.points) EXPECT_TRUE(bounds.Contains(p)) << c.what;
            // An unexpected colour gets an entry of its own, so the comparison below fails instead
            // of ignoring it.
            std::string name = "other";
            for (const auto& [n, colour] : colours)
                if (call.color == colour) name = n;
            ++drawn[name].calls[call.points.size()];
        }
        EXPECT_EQ(drawn, c.byColour) << c.what;
        ip->DeleteNode(node);
        ip->DeleteNode(target);
    }
}

TEST_F(TriggerDisplay, AFrozenHelperKeepsTheHostsColourButForTheIconWhileSelected) {
    const struct {
        const char* what;
        bool selected;
        std::map<size_t, Point3> colourByPoints;  // points of a call -> its colour
    } cases[] = {
        {"not selected", false, {{3, FrozenColour()}, {2, FrozenColour()}}},
        {"selected", true, {{3, Point3(1, 1, 1)}, {2, FrozenColour()}, {32, FrozenColour()}}},
    };
    for (const auto& c : cases) {
        INode *node, *target;
        TriggerObject* trigger = Make(Point3(0, 0, 0), Point3(0, 0, -30), &node, &target);
        // Only the proximity trigger is on, so the 32-point calls can only be its circles.
        trigger->SetTriggers(0, 1, 0, 0);
        node->Freeze(1);
        if (c.selected) ip->SelectNode(node);
        ViewExp* top = ip->GetViewport(0);
        standin::StartRecording(top->getGW());
        // Drawn through the host's redraw rather than by a direct call to Display, so that the
        // host's frozen colour takes part.
        ip->RedrawViewports(0);
        std::map<size_t, Point3> seen;
        for (const DrawCall& call : standin::DrawCalls(top->getGW())) {
            // The first call of each point count fixes its colour, and later calls with the same
            // count must agree. Comparing the maps also shows that an unselected helper draws no
            // circles.
            auto [at, fresh] = seen.emplace(call.points.size(), call.color);
            EXPECT_TRUE(fresh || at->second == call.color) << c.what << ": calls of " << call.points.size();
        }
        EXPECT_EQ(seen, c.colourByPoints) << c.what;
        ip->ReleaseViewport(top);
        ip->DeleteNode(node);
        ip->DeleteNode(target);
    }
}

TEST_F(TriggerDisplay, TheVolumesAreDrawnAroundTheHelperTowardsItsTarget) {
    INode *node, *target;
    TriggerObject* trigger = Make(Point3(0, 0, 40), Point3(0, 0, 0), &node, &target);
    trigger->SetTriggers(0, 1, 1, 1);
    trigger->SetProximityDistance(12.0f);
    trigger->SetBoxSize(Point3(4, 6, 8));
    trigger->SetViewpointAngle(30.0f);
    ip->SelectNode(node);
    TestView view;
    GraphicsWindow* gw = view.vpt.getGW();
    standin::StartRecording(gw);
    trigger->Display(0, node, &view.vpt, 0);
    const Point3 centre(0, 0, 40), aim(0, 0, 0);
    // With the helper 40 above its target and an angle of 30, the rim has a radius of 40 * tan 30,
    // about 23.1, in the helper's own plane at z = 40.
    const float rim = 40.0f * std::tan(30.0f * 0.017453292f);
    int circles = 0, rims = 0, boxes = 0;
    for (const DrawCall& call : standin::DrawCalls(gw)) {
        if (call.color == Point3(0, 0, 1)) {
            ++circles;
            for (const Point3& p : call.points) EXPECT_NEAR((p - centre).Length(), 12.0f, 1e-3f);
        } else if (call.color == Point3(1, 1, 0) && call.points.size() == 32) {
            ++rims;
            for (const Point3& p : call.points) {
                EXPECT_NEAR(p.z, 40.0f, 1e-3f);
                EXPECT_NEAR(std::hypot(p.x, p.y), rim, 1e-3f);
            }
        } else if (call.color == Point3(1, 1, 0)) {
            // The middle point of each side line is the cone's tip, which lies at the target and
            // not at the helper.
            EXPECT_TRUE(Near(call.points[1], aim));
        } else if (call.color == Point3(1, 0, 1)) {
            ++boxes;
            for (const Point3& p : call.points) {
                // The set size is the whole width of the box, so (4, 6, 8) reaches 2, 3 and 4 from
                // the helper.
                EXPECT_NEAR(std::fabs(p.x), 2.0f, 1e-3f);
                EXPECT_NEAR(std::fabs(p.y), 3.0f, 1e-3f);
                EXPECT_NEAR(std::fabs(p.z - 40.0f), 4.0f, 1e-3f);
            }
        } else if (call.kind == DrawCall::Polyline) {
            // The polyline left over is the line from the helper to its target. The icon's faces
            // must arrive as another kind of call, or this check stops the test.
            ASSERT_EQ(call.points.size(), 2u);
            EXPECT_TRUE(Near(call.points[0], centre) && Near(call.points[1], aim));
        }
    }
    // The checks in the loop pass when nothing is drawn, so the counts make sure that each volume
    // was there.
    EXPECT_EQ(circles, 3);
    EXPECT_EQ(rims, 1);
    EXPECT_EQ(boxes, 6);
}

// A Z axis of no length is in the table of target distances; here the helper that lost its target.
TEST_F(TriggerDisplay, TheLineReachesTheTargetOrTheDefaultDistance) {
    INode *node, *target;
    TriggerObject* trigger = Make(Point3(0, 0, 0), Point3(0, 0, -30), &node, &target);
    Box3 box;
    trigger->GetLocalBoundBox(0, node, nullptr, box);
    // The line runs down the helper's negative Z axis, so the lowest z of the local box is minus
    // the target distance.
    EXPECT_NEAR(box.pmin.z, -30.0f, 1e-3f);
    ip->DeleteNode(target);
    trigger->GetLocalBoundBox(0, node, nullptr, box);
    EXPECT_NEAR(box.pmin.z, -kDefaultTargetDistance, 1e-4f);
}

TEST_F(TriggerDisplay, OnlyThePlacedIconIsHitAtTheSameSizeInEveryZoom) {
    // The icon reaches about 12 pixels from its middle at any zoom, so 11 pixels off hits and 20
    // misses whether a pixel is 0.125, 0.5 or 4 units. The point on the line, 100 pixels out,
    // shows that the line itself cannot be picked.
    const struct {
        const char* what;
        bool placed;
        float unitsPerPixel;
        IPoint2 point;
        int hit;
    } cases[] = {
        {"the icon's middle", true, 0.5f, {320, 240}, 1},
        {"near the icon's tip", true, 0.5f, {331, 240}, 1},
        {"near its other tip", true, 0.5f, {320, 251}, 1},
        {"beside the icon", true, 0.5f, {340, 240}, 0},
        {"near the tip zoomed in", true, 0.125f, {331, 240}, 1},
        {"beside the icon zoomed in", true, 0.125f, {340, 240}, 0},
        {"beside the icon zoomed out", true, 4.0f, {340, 240}, 0},
        {"on the line to the target", true, 0.5f, {420, 240}, 0},
        {"an unplaced icon", false, 0.5f, {320, 240}, 0},
    };
    for (const auto& c : cases) {
        INode *node, *target;
        TriggerObject* trigger = Make(Point3(0, 0, 0), Point3(400, 0, 0), &node, &target);
        if (!c.placed) {
            // This new object has not been through the creation callback, so it is still unplaced;
            // it replaces the placed one in the same node.
            trigger = NewHelper<TriggerObject>(TriggerClassID);
            node->SetObjectRef(trigger);
        }
        TestView view(c.unitsPerPixel);
        GraphicsWindow* gw = view.vpt.getGW();
        gw->setRndLimits(GW_WIREFRAME | GW_ILLUM);
        IPoint2 p = c.point;
        // Stopping at the first hit must give the same answer as testing everything.
        for (int flags : {0, HIT_ABORTONHIT})
            EXPECT_EQ(trigger->HitTest(0, node, HITTYPE_POINT, 0, flags, &p, &view.vpt), c.hit) << c.what;
        EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_ILLUM) << c.what;
        ip->DeleteNode(node);
        ip->DeleteNode(target);
    }
}

TEST_F(TriggerDisplay, ThePivotIsOfferedAsAVertexSnap) {
    // The pivot (10, 20, 0) lands on pixel (340, 200). A cursor 8 pixels off still snaps and one
    // 10 off does not. A lower priority number is the better kind and wins whatever the distance;
    // at equal priority the pivot at 5 pixels beats a point at 6 but not one at 3. A vertex
    // priority of 0 turns the snap off.
    const struct {
        const char* what;
        IPoint2 cursor;
        int vertPriority, priority;
        int found;
        float bestDistance;
        bool taken;
    } cases[] = {
        {"a cursor nearby", {343, 204}, 1, 0x7FFFFFFF, 0, 0, true},
        {"a cursor at the strength", {348, 200}, 1, 0x7FFFFFFF, 0, 0, true},
        {"a cursor too far", {350, 200}, 1, 0x7FFFFFFF, 0, 0, false},
        {"vertices not wanted", {340, 200}, 0, 0x7FFFFFFF, 0, 0, false},
        {"a better kind found", {340, 200}, 2, 1, 1, 6.0f, false},
        {"a closer point found", {343, 204}, 1, 1, 1, 3.0f, false},
        {"a farther point found", {343, 204}, 1, 1, 1, 6.0f, true},
        {"a worse kind found", {343, 204}, 1, 3, 1, 1.0f, true},
    };
    for (const auto& c : cases) {
        INode *node, *target;
        TriggerObject* trigger = Make(Point3(10, 20, 0), Point3(10, 20, -30), &node, &target);
        TestView view;
        SnapInfo snap;
        snap.vertPriority = c.vertPriority;
        snap.priority = c.priority;
        snap.found = c.found;
        snap.bestDistance = c.bestDistance;
        // A position that cannot be the pivot, so a snap that was left alone is recognised by it.
        snap.bestWorld = Point3(-1, -1, -1);
        IPoint2 cursor = c.cursor;
        trigger->Snap(0, node, &snap, &cursor, &view.vpt);
        EXPECT_EQ(Near(snap.bestWorld, Point3(10, 20, 0)), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(snap.priority, c.vertPriority) << c.what;
            EXPECT_TRUE(Near(snap.bestScreen, Point3(340, 200, 0))) << c.what;
            const float dx = static_cast<float>(c.cursor.x - 340), dy = static_cast<float>(c.cursor.y - 200);
            // The distance is cut to whole pixels: a cursor 3 right and 4 down is 5 away.
            EXPECT_EQ(snap.bestDistance, std::floor(std::sqrt(dx * dx + dy * dy))) << c.what;
        }
        ip->DeleteNode(node);
        ip->DeleteNode(target);
    }
}

TEST_F(TriggerDisplay, TheBoxesHoldTheIconTheLineAndTheVolumes) {
    INode *node, *target;
    TriggerObject* trigger = Make(Point3(5, 5, 5), Point3(5, 5, -15), &node, &target);
    TestView view;
    Box3 box;
    // The icon's half size in world units at this zoom, about 6.22. It depends on the view, so the
    // boxes have to be asked for with the same view that is drawn.
    const float s = 320.0f / 360.0f * 7.0f;
    trigger->GetLocalBoundBox(0, node, &view.vpt, box);
    // The line is longer than the icon and sets the lower end: from z = 5 to -15 is 20 below the
    // helper.
    EXPECT_TRUE(Near(box.pmin, Point3(-s, -s, -20)) && Near(box.pmax, Point3(s, s, s)));
    trigger->GetWorldBoundBox(0, node, &view.vpt, box);
    EXPECT_TRUE(Near(box.pmin, Point3(5 - s, 5 - s, -15)) && Near(box.pmax, Point3(5 + s, 5 + s, 5 + s)));

    trigger->SetTriggers(0, 0, 1, 0);
    trigger->SetBoxSize(Point3(100, 60, 20));
    trigger->GetWorldBoundBox(0, node, &view.vpt, box);
    // The box counts although the helper is not selected. The bounds reach the full size each way
    // from the helper, 5 - 100 = -95 to 5 + 100 = 105 in x, which holds the drawn box of half that
    // reach.
    EXPECT_TRUE(Near(box.pmin, Point3(-95, -55, -15)) && Near(box.pmax, Point3(105, 65, 25)));
    trigger->GetLocalBoundBox(0, node, &view.vpt, box);
    EXPECT_TRUE(Near(box.pmin, Point3(-100, -60, -20)) && Near(box.pmax, Point3(100, 60, 20)));

    Matrix3 at = TransMatrix(Point3(1, 2, 3));
    trigger->GetDeformBBox(0, box, &at, FALSE);
    // This box has no view to scale by and takes the icon at its own size of 7 round (1, 2, 3),
    // which gives -6 to 8 in x. The line and the trigger's box are left out.
    EXPECT_TRUE(Near(box.pmin, Point3(-6, -5, -4)) && Near(box.pmax, Point3(8, 9, 10)));
}

TEST_F(TriggerDisplay, AHelperUnderANodeStaysOnItsMiddleUnturned) {
    INode* parent = Add(Triangle(), "Box", nullptr, TransMatrix(Point3(10, 0, 0)));
    INode *node, *target;
    TriggerObject* trigger = Make(Point3(0, 0, 0), Point3(0, 0, -30), &node, &target);
    // Without a target nothing else turns the helper, so its final rotation comes from the node's
    // own matrix.
    node->SetTarget(nullptr);
    Matrix3 turned = RotateZMatrix(0.5f);
    turned.SetTrans(Point3(50, 50, 50));
    node->SetNodeTransform(0, turned);
    parent->AttachChild(node, 1);

    const int steps = theHold.UndoCount();
    // Display moves the node here, with key recording on, a hold open and a time other than 0.
    // That move must leave neither a key nor an undo step, or merely redrawing would change the
    // scene's history.
    AnimateOn();
    theHold.Begin();
    TestView view;
    trigger->Display(200, node, &view.vpt, 0);
    theHold.Accept("Display");
    AnimateOff();
    EXPECT_EQ(theHold.UndoCount(), steps);
    EXPECT_EQ(node->IsAnimated(), 0);
    Matrix3 world = node->GetNodeTransform(200);
    // The parent's middle is (0.5, 0.5, 0) in its own space, so with the parent at x = 10 the
    // helper belongs at (10.5, 0.5, 0). The earlier turn and the offset of 50 are both gone.
    EXPECT_TRUE(Near(world.GetTrans(), Point3(10.5f, 0.5f, 0)));
    EXPECT_TRUE(Near(world.GetRow(0), Point3(1, 0, 0)) && Near(world.GetRow(1), Point3(0, 1, 0)));

    parent->SetNodeTransform(0, TransMatrix(Point3(-20, 0, 0)));
    trigger->Display(0, node, &view.vpt, 0);
    // The helper is centred again at each drawing, so it follows a parent moved in between: -20 +
    // 0.5 = -19.5.
    EXPECT_TRUE(Near(node->GetNodeTransform(0).GetTrans(), Point3(-19.5f, 0.5f, 0)));

    INode* free = nullptr;
    Make(Point3(7, 8, 9), Point3(7, 8, -9), &free);
    static_cast<TriggerObject*>(free->GetObjectRef())->Display(0, free, &view.vpt, 0);
    // A helper that is not linked under another node must stay where it was put.
    EXPECT_TRUE(Near(free->GetNodeTransform(0).GetTrans(), Point3(7, 8, 9)));
}

}  // namespace
