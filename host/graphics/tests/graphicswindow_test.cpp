#include <gtest/gtest.h>

#include <vector>

#include "drawcalls.h"
#include "graphicswindow.h"
#include "mesh.h"
#include "viewport.h"

namespace {

// A top view, one world unit per pixel: world (x, y) is screen (320 + x, 240 - y).
struct TopView {
    TopView() {
        view.SetOrthographic(1.0f);
        gw = view.getGW();
    }
    ViewExp view;
    GraphicsWindow* gw;
};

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
    EXPECT_EQ(standin::DrawCalls(v.gw)[0].points[0], Point3(10, 0, 0));
}

TEST(GraphicsWindow, HitTestsAgainstTheRegion) {
    enum Kind { Marker, Line, Tri };
    struct Row { const char* what; Kind kind; HitRegion region; int hit; float distance; };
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
        TopView v;
        v.gw->setRndLimits(GW_PICK);
        v.gw->setHitRegion(&r.region);
        v.gw->clearHitCode();
        if (r.kind == Marker) v.gw->marker(&line[0], X_MRKR);
        if (r.kind == Line) v.gw->polyline(2, line, 0);
        if (r.kind == Tri) v.gw->triangle(tri);
        EXPECT_EQ(v.gw->checkHitCode(), r.hit) << r.what;
        if (r.hit) {
            EXPECT_NEAR(v.gw->getHitDistance(), r.distance, 1e-3f) << r.what;
        }
    }
}

TEST(GraphicsWindow, MeshHitsSkipHiddenFacesAndKeepTheNearestDistance) {
    TopView v;
    Mesh m;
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
    const Point3 near[2] = {Point3(0, 1, 0), Point3(10, 1, 0)};
    const Point3 far[2] = {Point3(0, 20, 0), Point3(10, 20, 0)};
    const DWORD limits = v.gw->ReadRenderLimits();
    v.gw->ResetPickResult();
    v.gw->DrawPolylineForPick(2, far, nullptr, 0, 0);
    EXPECT_EQ(v.gw->PickResult(), 0);
    v.gw->DrawPolylineForPick(2, near, nullptr, 0, 0);
    EXPECT_NE(v.gw->PickResult(), 0);
    EXPECT_EQ(v.gw->ReadRenderLimits(), limits);
    EXPECT_TRUE(standin::DrawCalls(v.gw).empty());
}

// The segment point that ScreenParamToSegmentPoint gives projects to the screen parameter asked
// for, in both projections, under an object transform.
TEST(GraphicsWindow, ScreenParameterMapsToTheSegmentPointUnderIt) {
    ViewExp perspective;
    perspective.SetViewTM(RotateXMatrix(0.6f) * TransMatrix(Point3(0, 0, -40)));
    perspective.SetPerspective(0.8f, 100.0f);
    ViewExp orthographic;
    orthographic.SetOrthographic(0.5f);
    for (ViewExp* view : {&perspective, &orthographic}) {
        GraphicsWindow* gw = view->getGW();
        gw->setTransform(TransMatrix(Point3(5, -3, 2)));
        const Point3 a(-30, 10, -20), b(40, -5, 60);
        Point3 sa, sb;
        ASSERT_TRUE(gw->ProjectToScreen(a, sa));
        ASSERT_TRUE(gw->ProjectToScreen(b, sb));
        for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
            Point3 q, sq;
            const float u = gw->ScreenParamToSegmentPoint(a, b, t, q);
            EXPECT_LT((q - (a + (b - a) * u)).Length(), 1e-3f);
            ASSERT_TRUE(gw->ProjectToScreen(q, sq));
            EXPECT_NEAR(sq.x, sa.x + (sb.x - sa.x) * t, 1e-2f) << "t " << t;
            EXPECT_NEAR(sq.y, sa.y + (sb.y - sa.y) * t, 1e-2f) << "t " << t;
        }
    }
}
