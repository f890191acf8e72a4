/*
 * Exercises the graphics window as a recorder of draw calls and as a hit tester, then the
 * viewport's hit list, its scale and object bounds. Most tests use a top view at one unit per
 * pixel, so expected pixels follow from world coordinates by simple sums. Hit tests follow a fixed
 * order: set the region and pick limits, clear the hit code, call a primitive or a mesh, then read
 * the code and the distance. Clearing matters because hits add up from call to call. The tables
 * place cases on both sides of a limit, so a changed comparison or a lost flag makes a row fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawcalls.h"
#include "graphicswindow.h"
#include "inode.h"
#include "mesh.h"
#include "object.h"
#include "viewport.h"

namespace {

// A top view, one world unit per pixel: world (x, y) is screen (320 + x, 240 - y).
struct TopView {
    TopView() {
        view.SetOrthographic(1.0f);
        // The window comes from the view stored beside it, so it should be used only while this
        // struct lives.
        gw = view.getGW();
    }
    ViewExp view;
    GraphicsWindow* gw;
};

// Takes the edges as they are and does not sort them, so callers pass left before right and top
// before bottom. The crossing flag is 1 for touching and 0 for a window.
HitRegion Rect(int l, int t, int r, int b, int crossing) {
    HitRegion h;
    h.type = RECT_RGN;
    h.rect = RECT{l, t, r, b};
    h.crossing = crossing;
    return h;
}

}  // namespace

TEST(GraphicsWindow, RecordsDrawCallsInWorldSpace) {
    TopView v;
    EXPECT_EQ(v.view.getGW(), v.gw);
    const Point3 first(0, 0, 0);
    v.gw->marker(&first, X_MRKR);
    EXPECT_TRUE(standin::DrawCalls(v.gw).empty());  // not recording yet
    standin::StartRecording(v.gw);
    // Set after recording starts, so the check below on x = 15, which is 5 + 10, shows that points
    // are stored moved and not as passed in.
    v.gw->setTransform(TransMatrix(Point3(10, 0, 0)));
    v.gw->setColor(GetUIColor(1));
    const Point3 line[2] = {Point3(0, 0, 0), Point3(5, 0, 0)};
    v.gw->polyline(2, line, 0);
    v.gw->marker(&line[1], PLUS_SIGN_MRKR);
    ASSERT_EQ(standin::DrawCalls(v.gw).size(), 2u);
    EXPECT_EQ(standin::DrawCalls(v.gw)[0].kind, DrawCall::Polyline);
    EXPECT_EQ(standin::DrawCalls(v.gw)[0].points[1], Point3(15, 0, 0));
    EXPECT_EQ(standin::DrawCalls(v.gw)[0].color, Point3(1, 0, 0));
    EXPECT_EQ(standin::DrawCalls(v.gw)[1].marker, PLUS_SIGN_MRKR);
    // Hit testing draws nothing.
    v.gw->setRndLimits(GW_PICK);
    v.gw->polyline(2, line, 0);
    EXPECT_EQ(standin::DrawCalls(v.gw).size(), 2u);
    // Starting again forgets what was recorded and goes on recording.
    standin::StartRecording(v.gw);
    EXPECT_TRUE(standin::DrawCalls(v.gw).empty());
    v.gw->setRndLimits(GW_WIREFRAME);
    v.gw->marker(&first, X_MRKR);
    ASSERT_EQ(standin::DrawCalls(v.gw).size(), 1u);
    // The transform belongs to the window and not to the recording, so it still applies after the
    // restart and moves the origin to x = 10.
    EXPECT_EQ(standin::DrawCalls(v.gw)[0].points[0], Point3(10, 0, 0));
}

// The marker row is 3 and 4 pixels off, so its distance of 5 equals the epsilon and still counts.
// The line row past the end is 6 away from x 420, beyond its 4. For the triangle, pixel (340, 220)
// is world (20, 20), inside, while (380, 160) is world (60, 80), past the edge where x + y = 100.
TEST(GraphicsWindow, HitTestsAgainstTheRegion) {
    enum Kind { Marker, Line, Tri };
    struct Row {
        const char* what;
        Kind kind;
        HitRegion region;
        int hit;
        float distance;
    };
    // Marker at world (0, 0) = screen (320, 240); line from (0, 0) to (100, 0) = screen y 240;
    // triangle (0, 0), (100, 0), (0, 100): screen (320, 240), (420, 240), (320, 140).
    const Row rows[] = {
        {"marker under the cursor", Marker, MakeHitRegion(IPoint2(323, 244), 5), 1, 5.0f},
        {"marker just out of reach", Marker, MakeHitRegion(IPoint2(326, 240), 5), 0, 0.0f},
        {"line near its middle", Line, MakeHitRegion(IPoint2(370, 243), 4), 1, 3.0f},
        {"line past its end", Line, MakeHitRegion(IPoint2(426, 240), 4), 0, 0.0f},
        {"inside the triangle", Tri, MakeHitRegion(IPoint2(340, 220), 2), 1, 0.0f},
        {"outside the hypotenuse", Tri, MakeHitRegion(IPoint2(380, 160), 2), 0, 0.0f},
        {"rectangle crossing the line", Line, Rect(360, 230, 380, 250, 1), 1, 0.0f},
        {"window around part of the line", Line, Rect(360, 230, 380, 250, 0), 0, 0.0f},
        {"window around the whole line", Line, Rect(300, 230, 430, 250, 0), 1, 0.0f},
        {"rectangle inside the triangle", Tri, Rect(330, 200, 340, 210, 1), 1, 0.0f},
        {"rectangle clear of everything", Tri, Rect(500, 10, 510, 20, 1), 0, 0.0f},
    };
    const Point3 line[2] = {Point3(0, 0, 0), Point3(100, 0, 0)};
    const Point3 tri[3] = {Point3(0, 0, 0), Point3(100, 0, 0), Point3(0, 100, 0)};
    for (const Row& r : rows) {
        // A fresh view for each row keeps a hit or a region from leaking into the next one.
        TopView v;
        v.gw->setRndLimits(GW_PICK);
        v.gw->setHitRegion(&r.region);
        v.gw->clearHitCode();
        if (r.kind == Marker) v.gw->marker(&line[0], X_MRKR);
        if (r.kind == Line) v.gw->polyline(2, line, 0);
        if (r.kind == Tri) v.gw->triangle(tri);
        EXPECT_EQ(v.gw->checkHitCode(), r.hit) << r.what;
        // After a miss the distance is just the cleared value, so it is not compared.
        if (r.hit) {
            EXPECT_NEAR(v.gw->getHitDistance(), r.distance, 1e-3f) << r.what;
        }
    }
}

TEST(GraphicsWindow, MeshHitsSkipHiddenFacesAndKeepTheNearestDistance) {
    TopView v;
    Mesh m;
    // Vertex 0 is not set below; the test takes it to start at the origin.
    m.setNumVerts(3);
    m.setVert(1, 100, 0, 0);
    m.setVert(2, 0, 100, 0);
    m.setNumFaces(1);
    m.faces[0].setVerts(0, 1, 2);
    v.gw->setRndLimits(GW_PICK);
    const HitRegion inside = MakeHitRegion(IPoint2(340, 220), 2);
    v.gw->setHitRegion(&inside);
    v.gw->clearHitCode();
    EXPECT_TRUE(v.gw->mesh(m));
    m.faces[0].Hide();
    // Without this the hit from the visible face would remain, and the code would still read 1
    // after the hidden one.
    v.gw->clearHitCode();
    EXPECT_FALSE(v.gw->mesh(m));
    EXPECT_EQ(v.gw->checkHitCode(), 0);
    // A perspective view: a point behind the eye is recorded when drawn but never hit.
    ViewExp persp;
    persp.SetPerspective(0.785398f, 100.0f);
    GraphicsWindow* gw = persp.getGW();
    standin::StartRecording(gw);
    const Point3 behind(0, 0, 200);
    gw->marker(&behind, X_MRKR);
    EXPECT_EQ(standin::DrawCalls(gw).size(), 1u);
    gw->setRndLimits(GW_PICK);
    // The wide reach of 50 around the middle of the screen means that a miss comes from the failed
    // projection and not from a narrow region.
    const HitRegion centre = MakeHitRegion(IPoint2(320, 240), 50);
    gw->setHitRegion(&centre);
    gw->clearHitCode();
    gw->marker(&behind, X_MRKR);
    EXPECT_EQ(gw->checkHitCode(), 0);
}

TEST(GraphicsWindow, PicksAPolylineWhateverTheRenderLimitsAndRecordsNothing) {
    TopView v;
    standin::StartRecording(v.gw);
    const HitRegion region = MakeHitRegion(IPoint2(325, 240), 2);
    v.gw->SetPickRegion(&region);
    // World y 1 is screen y 239, one pixel from the cursor and within its reach of 2. The far line
    // at y 20 is 20 pixels away.
    const Point3 near[2] = {Point3(0, 1, 0), Point3(10, 1, 0)};
    const Point3 far[2] = {Point3(0, 20, 0), Point3(10, 20, 0)};
    const DWORD limits = v.gw->ReadRenderLimits();
    v.gw->ResetPickResult();
    // The far line goes first, while the result is still clear. After a hit, a miss would no
    // longer be visible.
    v.gw->DrawPolylineForPick(2, far, nullptr, 0, 0);
    EXPECT_EQ(v.gw->PickResult(), 0);
    v.gw->DrawPolylineForPick(2, near, nullptr, 0, 0);
    EXPECT_NE(v.gw->PickResult(), 0);
    EXPECT_EQ(v.gw->ReadRenderLimits(), limits);
    // Recording was on throughout, so an empty list shows that both picks took the hit-testing
    // path.
    EXPECT_TRUE(standin::DrawCalls(v.gw).empty());
}

// The segment point that ScreenParamToSegmentPoint gives projects to the screen parameter asked
// for, in both projections, under an object transform.
TEST(GraphicsWindow, ScreenParameterMapsToTheSegmentPointUnderIt) {
    ViewExp perspective;
    // The tilt and the segment's change in z put its ends at different depths, so in perspective
    // the screen fraction and the segment fraction differ.
    perspective.SetViewTM(RotateXMatrix(0.6f) * TransMatrix(Point3(0, 0, -40)));
    perspective.SetPerspective(0.8f, 100.0f);
    ViewExp orthographic;
    orthographic.SetOrthographic(0.5f);
    for (ViewExp* view : {&perspective, &orthographic}) {
        GraphicsWindow* gw = view->getGW();
        gw->setTransform(TransMatrix(Point3(5, -3, 2)));
        const Point3 a(-30, 10, -20), b(40, -5, 60);
        Point3 sa, sb;
        // Both ends must project. Otherwise the function would fall back to using t itself and the
        // perspective formula would go untested.
        ASSERT_TRUE(gw->ProjectToScreen(a, sa));
        ASSERT_TRUE(gw->ProjectToScreen(b, sb));
        for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
            Point3 q, sq;
            const float u = gw->ScreenParamToSegmentPoint(a, b, t, q);
            // The returned fraction and the returned point have to describe the same place on the
            // segment.
            EXPECT_LT((q - (a + (b - a) * u)).Length(), 1e-3f);
            ASSERT_TRUE(gw->ProjectToScreen(q, sq));
            // The point found is projected again and must land at fraction t between the projected
            // ends. Using t directly as the segment fraction would fail here for the middle values
            // in perspective.
            EXPECT_NEAR(sq.x, sa.x + (sb.x - sa.x) * t, 1e-2f) << "t " << t;
            EXPECT_NEAR(sq.y, sa.y + (sb.y - sa.y) * t, 1e-2f) << "t " << t;
        }
    }
}

TEST(GraphicsWindow, HitTypesMakeTheirRegions) {
    // The rectangle is compared just for rectangle rows and the radius just for circle rows; in
    // other rows they are fillers.
    struct Row {
        const char* what;
        int type;
        int crossing;
        IPoint2 p[2];
        int region;
        int crossingAfter;
        RECT rect;
        int radius;
    };
    // The crossing and window rows pass the opposite flag on purpose, so they pass only if the
    // type overrides it. The box row is dragged from lower right to upper left and must still come
    // out sorted. The circle's second point is 3 and 4 pixels away, which gives a radius of 5.
    const Row rows[] = {
        {"point", HITTYPE_POINT, 0, {IPoint2(5, 6), IPoint2(0, 0)}, POINT_RGN, 0, {0, 0, 0, 0}, 0},
        {"solid as a point", HITTYPE_SOLID, 1, {IPoint2(5, 6), IPoint2(0, 0)}, POINT_RGN, 1, {0, 0, 0, 0}, 0},
        {"box dragged up and left",
         HITTYPE_BOX,
         0,
         {IPoint2(50, 60), IPoint2(10, 20)},
         RECT_RGN,
         0,
         {10, 20, 50, 60},
         0},
        {"crossing forces crossing",
         HITTYPE_CROSSING,
         0,
         {IPoint2(10, 20), IPoint2(50, 60)},
         RECT_RGN,
         1,
         {10, 20, 50, 60},
         0},
        {"window forces window",
         HITTYPE_WINDOW,
         1,
         {IPoint2(10, 60), IPoint2(50, 20)},
         RECT_RGN,
         0,
         {10, 20, 50, 60},
         0},
        {"circle through its second point",
         HITTYPE_CIRCLE,
         1,
         {IPoint2(10, 10), IPoint2(13, 14)},
         CIRCLE_RGN,
         1,
         {0, 0, 0, 0},
         5},
    };
    for (const Row& r : rows) {
        HitRegion h;
        MakeHitRegion(h, r.type, r.crossing, 3, r.p);
        EXPECT_EQ(h.type, r.region) << r.what;
        EXPECT_EQ(h.crossing, r.crossingAfter) << r.what;
        EXPECT_EQ(h.epsilon, 3) << r.what;
        // Rectangle regions are left out here, as their position is checked by the four edges
        // below.
        if (r.region == POINT_RGN || r.region == CIRCLE_RGN) {
            EXPECT_EQ(h.centre, r.p[0]) << r.what;
        }
        if (r.region == RECT_RGN) {
            EXPECT_EQ(h.rect.left, r.rect.left) << r.what;
            EXPECT_EQ(h.rect.top, r.rect.top) << r.what;
            EXPECT_EQ(h.rect.right, r.rect.right) << r.what;
            EXPECT_EQ(h.rect.bottom, r.rect.bottom) << r.what;
        }
        if (r.region == CIRCLE_RGN) {
            EXPECT_EQ(h.radius, r.radius) << r.what;
        }
    }
}

TEST(GraphicsWindow, CircleRegionsHitByCrossingOrWholly) {
    // The line from world (0, 0) to (100, 0) lies on screen y 240 from x 320 to 420.
    struct Row {
        const char* what;
        IPoint2 centre;
        int radius;
        int crossing;
        int hit;
    };
    // At y 250 the line is exactly 10 pixels from the centre and still counts; at 251 it is 11 and
    // does not. As a window, a radius of 20 leaves both ends outside, while 51 covers the 50
    // pixels to each end.
    const Row rows[] = {
        {"disc touching the line", IPoint2(370, 250), 10, 1, 1},
        {"disc short of the line", IPoint2(370, 251), 10, 1, 0},
        {"disc over part of the line, window", IPoint2(370, 240), 20, 0, 0},
        {"disc round the whole line, window", IPoint2(370, 240), 51, 0, 1},
    };
    const Point3 line[2] = {Point3(0, 0, 0), Point3(100, 0, 0)};
    for (const Row& r : rows) {
        TopView v;
        // The second point lies one radius to the right, so the computed radius comes out as the
        // one in the table.
        const IPoint2 p[2] = {r.centre, IPoint2(r.centre.x + r.radius, r.centre.y)};
        HitRegion h;
        // The epsilon of 4 must play no part for circles: if it widened the disc, the row at
        // distance 11 would hit.
        MakeHitRegion(h, HITTYPE_CIRCLE, r.crossing, 4, p);
        v.gw->SetGraphicsHitRegion(&h);
        v.gw->SetRenderLimits(GW_PICK);
        v.gw->ClearHitCode();
        v.gw->polyline(2, line, 0);
        EXPECT_EQ(v.gw->CheckHitCode(), r.hit) << r.what;
    }
}

namespace {
// Two triangles side by side: world x 0 to 10 and 50 to 60, y 0 to 10.
Mesh TwoTriangles() {
    // On screen the faces span x 320 to 330 and 370 to 380, which leaves a gap of 40 pixels for
    // regions that should touch neither. Vertex 0 is left at its starting value, taken as the
    // origin.
    Mesh m;
    m.setNumVerts(6);
    m.setVert(1, 10, 0, 0);
    m.setVert(2, 0, 10, 0);
    m.setVert(3, 50, 0, 0);
    m.setVert(4, 60, 0, 0);
    m.setVert(5, 50, 10, 0);
    m.setNumFaces(2);
    m.faces[0].setVerts(0, 1, 2);
    m.faces[1].setVerts(3, 4, 5);
    return m;
}
}  // namespace

TEST(GraphicsWindow, MeshRenderRecordsItsFacesAndSelectHitTestsThem) {
    TopView v;
    Mesh m = TwoTriangles();
    standin::StartRecording(v.gw);
    v.gw->setColor(LINE_COLOR, Point3(0, 1, 0));
    v.gw->setColor(FILL_COLOR, Point3(1, 0, 0));  // not drawn with
    m.render(v.gw, v.gw->getMaterial(), v.view.DamageRect(), 0xFF, 1);
    ASSERT_EQ(standin::DrawCalls(v.gw).size(), 2u);
    EXPECT_EQ(standin::DrawCalls(v.gw)[1].kind, DrawCall::Triangle);
    // Calls are recorded in face order, so index 1 is the second face, and its second corner is
    // vertex 4.
    EXPECT_EQ(standin::DrawCalls(v.gw)[1].points[1], Point3(60, 0, 0));
    EXPECT_EQ(standin::DrawCalls(v.gw)[1].color, Point3(0, 1, 0));

    // Select under plain render limits still hit-tests, draws nothing and keeps the limits.
    v.gw->SetRenderLimits(GW_WIREFRAME | GW_Z_BUFFER);
    // Pixel (372, 238) is world (52, 2), inside the second face, which is why the distance below
    // is exactly 0.
    HitRegion onSecond = MakeHitRegion(IPoint2(372, 238), 2);
    v.gw->ClearHitCode();
    EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &onSecond, 0, 1), 1);
    EXPECT_EQ(v.gw->CheckHitCode(), 1);
    EXPECT_EQ(v.gw->HitDistance(), 0.0f);
    EXPECT_EQ(v.gw->GetRenderLimits(), GW_WIREFRAME | GW_Z_BUFFER);
    EXPECT_EQ(standin::DrawCalls(v.gw).size(), 2u);
    // World (30, 2) is about 20 pixels from both faces, far beyond the reach of 2.
    HitRegion between = MakeHitRegion(IPoint2(350, 238), 2);
    v.gw->ClearHitCode();
    EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &between, 0, 1), 0);
    // A window round both faces hits; one round the first only does not take the second.
    const IPoint2 corners[2] = {IPoint2(315, 225), IPoint2(385, 245)};
    HitRegion window;
    // The crossing argument of 1 is overridden by the window type, so both faces have to fit.
    MakeHitRegion(window, HITTYPE_WINDOW, 1, 4, corners);
    EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &window, 1, 1), 1);
    // With both faces hidden nothing is tested. A window must not count that as every face being
    // inside.
    m.faces[0].Hide();
    m.faces[1].Hide();
    v.gw->ClearHitCode();
    EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &window, 0, 1), 0);
}

// A window takes a mesh only when every face lies inside it; a crossing region when any face is
// hit. The first face spans screen (320..330, 230..240), the second (370..380, 230..240).
TEST(GraphicsWindow, WindowRegionsTakeAMeshOnlyWhole) {
    struct Row {
        const char* what;
        int type;
        IPoint2 corners[2];
        int hit;
    };
    // The first circle has radius 10, and the first face's corners are at most 7.1 from its
    // centre, so that face fits and the second does not. The other has radius 40, with the
    // farthest corners of both faces 30.4 away.
    const Row rows[] = {
        {"window round the first face only", HITTYPE_WINDOW, {IPoint2(315, 225), IPoint2(335, 245)}, 0},
        {"window round both faces", HITTYPE_WINDOW, {IPoint2(315, 225), IPoint2(385, 245)}, 1},
        {"crossing round the first face only", HITTYPE_CROSSING, {IPoint2(315, 225), IPoint2(335, 245)}, 1},
        {"crossing over nothing", HITTYPE_CROSSING, {IPoint2(340, 225), IPoint2(360, 245)}, 0},
        {"window circle round the first face only", HITTYPE_CIRCLE, {IPoint2(325, 235), IPoint2(335, 235)}, 0},
        {"window circle round both faces", HITTYPE_CIRCLE, {IPoint2(350, 235), IPoint2(390, 235)}, 1},
    };
    TopView v;
    const Mesh m = TwoTriangles();
    for (const Row& r : rows) {
        // Stopping early must not change the answer. For a window round the first face, a stop at
        // the first hit would wrongly take the mesh.
        for (int abort : {0, 1}) {
            HitRegion region;
            // The argument 0 turns the circle rows into windows. The crossing rows still cross,
            // since their type sets the flag.
            MakeHitRegion(region, r.type, 0, 4, r.corners);
            v.gw->ClearHitCode();
            EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &region, abort, 1), r.hit) << r.what << " abort " << abort;
            EXPECT_EQ(v.gw->CheckHitCode(), r.hit) << r.what;
        }
    }
    // A hit before the mesh stays a hit.
    HitRegion part;
    const IPoint2 firstOnly[2] = {IPoint2(315, 225), IPoint2(335, 245)};
    MakeHitRegion(part, HITTYPE_WINDOW, 0, 4, firstOnly);
    v.gw->setHitRegion(&part);
    v.gw->SetRenderLimits(GW_PICK);
    v.gw->ClearHitCode();
    const Point3 inside(5, 5, 0);
    // World (5, 5) is screen (325, 235), inside the window round the first face, so this marker
    // sets the hit that the mesh must preserve.
    v.gw->marker(&inside, POINT_MRKR);
    // The mesh fails because its second face lies outside the window. Its own result is false
    // while the hit code keeps the marker's hit.
    EXPECT_FALSE(v.gw->mesh(m));
    EXPECT_EQ(v.gw->CheckHitCode(), 1);
}

// Stopping at the first hit face leaves the distance of that face, not the nearest one.
TEST(GraphicsWindow, MeshSelectStopsAtTheFirstHitWhenAsked) {
    TopView v;
    Mesh m = TwoTriangles();
    m.setVert(3, 12, 0, 0);  // the second face starts 2 pixels right of the first
    m.setVert(4, 22, 0, 0);
    m.setVert(5, 12, 10, 0);
    HitRegion near = MakeHitRegion(IPoint2(333, 238), 4);  // 3.6 from the first face, inside the second
    for (int abort : {0, 1}) {
        v.gw->ClearHitCode();
        EXPECT_EQ(m.select(v.gw, v.gw->getMaterial(), &near, abort, 1), 1);
        // The cursor is at world (13, 2), and the first face's nearest corner is (10, 0), so its
        // distance is the root of 9 + 4, about 3.6056. Without the early stop the second face
        // brings the minimum down to 0.
        EXPECT_NEAR(v.gw->HitDistance(), abort ? 3.6056f : 0.0f, 1e-3f) << "abort " << abort;
    }
}

TEST(GraphicsWindow, TransformsToWholeScreenPixelsUnderItsTransform) {
    TopView v;
    v.gw->SetGraphicsTransform(TransMatrix(Point3(10, 0, 0)));
    IPoint2 s;
    // x is 320 + 10 + 0.6 = 330.6 and y is 240 - 20.4 = 219.6. Both round up, so cutting off the
    // fraction would give (330, 219) and fail.
    ASSERT_TRUE(v.gw->TransformToScreen(Point3(0.6f, 20.4f, 0), s));
    EXPECT_EQ(s, IPoint2(331, 220));
    ViewExp persp;
    persp.SetPerspective(0.785398f, 100.0f);
    // A point behind the eye has no screen position, so the call returns false before it writes to
    // s.
    EXPECT_FALSE(persp.ViewportGraphics()->TransformToScreen(Point3(0, 0, 200), s));
}

TEST(GraphicsWindow, NodeMaterialIsTheWireColour) {
    INode node;
    node.SetWireColor(0x00FF8000);  // blue 0xFF, green 0x80, red 0
    const DisplayMaterial m = node.NodeMaterial();
    // Red sits in the low byte and blue in the third, so reading them the wrong way round would
    // swap x and z here.
    EXPECT_NEAR(m.Kd.x, 0.0f, 1e-6f);
    EXPECT_NEAR(m.Kd.y, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(m.Kd.z, 1.0f, 1e-6f);
    EXPECT_EQ(node.NodeMaterialCount(), 1);
}

namespace {
// Counts living objects through a counter owned by the test, which must outlive them. The count
// exposes data that is leaked or freed too soon.
class CountedData : public HitData {
public:
    explicit CountedData(int& alive) : alive(alive) { ++alive; }
    ~CountedData() override { --alive; }
    int& alive;
};
}  // namespace

TEST(ViewportHits, SubObjectHitsStayInLoggedOrderLinkedAndOwnTheirData) {
    ViewExp view;
    int alive = 0;
    // The distances run from 100 down to 94 and repeat every seven records, so the minimum occurs
    // several times and the choice among equals can be tested. Each new object is handed over to
    // the view, which has to delete it.
    for (DWORD i = 0; i < 40; ++i) view.LogSubObjectHit(nullptr, nullptr, 100 - i % 7, i, new CountedData(alive));
    ASSERT_EQ(view.SubObjectHitCount(), 40);
    EXPECT_EQ(alive, 40);
    DWORD expected = 0;
    // Following the links must give back the order of logging, not an order by distance.
    for (const HitRecord* h = view.SubObjectHitList().First(); h; h = h->Next()) EXPECT_EQ(h->hitInfo, expected++);
    EXPECT_EQ(expected, 40u);
    // The smallest distance 94 first comes with index 6; later equal ones do not replace it.
    ASSERT_NE(view.SubObjectHitList().Closest(), nullptr);
    EXPECT_EQ(view.SubObjectHitList().Closest()->hitInfo, 6u);
    view.ClearSubObjectHits();
    EXPECT_EQ(view.SubObjectHitCount(), 0);
    EXPECT_EQ(view.SubObjectHitList().First(), nullptr);
    EXPECT_EQ(view.SubObjectHitList().Closest(), nullptr);
    // Clearing the list must also delete the attached data, once per record, which brings the
    // counter back to 0.
    EXPECT_EQ(alive, 0);
}

namespace {

// The screen's width at a point is what half of it to the right reaches the screen's edge.
TEST(ViewportScale, TheWorldWidthAtAPointSpansTheScreen) {
    ViewExp ortho;
    ortho.SetOrthographic(0.5f);
    ViewExp persp;
    persp.SetPerspective(0.785398f, 100.0f);
    // In the orthographic view the width must not depend on the point. In perspective it changes
    // with depth, so one point lies nearer than the origin and one farther away.
    const struct {
        const char* what;
        ViewExp* view;
        Point3 at;
    } cases[] = {
        {"orthographic", &ortho, {0, 0, 0}},
        {"orthographic, far off", &ortho, {40, -30, -500}},
        {"perspective at the origin", &persp, {0, 0, 0}},
        {"perspective, nearer", &persp, {0, 0, 50}},
        {"perspective, farther", &persp, {0, 0, -200}},
    };
    for (const auto& c : cases) {
        const float width = c.view->WorldWidthAt(c.at);
        IPoint2 middle, edge;
        ASSERT_TRUE(c.view->ProjectToScreen(c.at, middle)) << c.what;
        ASSERT_TRUE(c.view->ProjectToScreen(c.at + Point3(width / 2, 0, 0), edge)) << c.what;
        // 320 is half the screen's width in pixels. The margin of 1 is there because both
        // positions are whole pixels.
        EXPECT_NEAR(edge.x - middle.x, 320, 1) << c.what;
        EXPECT_EQ(c.view->NonScalingObjectSize(), 1.0f) << c.what;
    }
}

// A stand-alone object whose box has a different extent on each axis, so that mixed-up axes in a
// transform change the result.
class BoxedObject : public Object {
public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0C5, 0); }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override {
        // Emptied first because adding points can only grow the box. The test below passes the
        // same box twice, and the earlier extents would otherwise remain.
        box.Init();
        box += Point3(-1, -2, -3);
        box += Point3(1, 2, 3);
    }
};

TEST(ViewportScale, AnObjectsDeformBoxIsItsLocalBoxMoved) {
    BoxedObject object;
    Box3 box;
    // Without a matrix the local box comes back unmoved.
    object.GetDeformBBox(0, box);
    EXPECT_EQ(box.Min(), Point3(-1, -2, -3));
    EXPECT_EQ(box.Max(), Point3(1, 2, 3));
    Matrix3 tm = RotateZMatrix(1.5707964f);
    // Set after the rotation, so the shift is not turned with it. The quarter turn moves the y
    // extent of 2 onto x, which gives 10 - 2 = 8 to 10 + 2 = 12. The x extent of 1 ends up on y,
    // and z stays as it was.
    tm.SetTrans(Point3(10, 0, 0));
    object.GetDeformBBox(0, box, &tm);
    EXPECT_NEAR(box.Min().x, 8.0f, 1e-4f);
    EXPECT_NEAR(box.Max().x, 12.0f, 1e-4f);
    EXPECT_NEAR(box.Min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(box.Max().z, 3.0f, 1e-4f);
}

}  // namespace
