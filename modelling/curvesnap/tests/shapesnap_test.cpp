/*
 * Runs ShapeSnap through a scene with one node and a real view. Snap builds a fresh snap, scene
 * and node for each call, projects the cursor to a pixel and returns the hits recorded. The tests
 * cover positions in object and world space, the cases that give no hits, the render limits
 * afterwards and the fixed names, markers and bitmaps. Object points are 100 less in x than world
 * points throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <set>

#include "curvesnap.h"
#include "graphicswindow.h"
#include "inode.h"
#include "pluginexports.h"
#include "scenesnaps.h"
#include "shapesnap.h"
#include "simpleobject.h"
#include "simplespline.h"
#include "viewport.h"

namespace {

// A top view, one world unit per pixel: world (x, y) is screen (320 + x, 240 - y). The shapes'
// node stands at (100, 0, 0), so object and world points differ.
class ShapeSnapScene : public testing::Test {
protected:
    // The snap's constructor loads from the module's resources, so the handle is set before a test
    // makes one.
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        view.SetOrthographic(1.0f);
    }
    void TearDown() override { DropNode(); }

    // Detaches the object before the node is destroyed. Without a node it does nothing, so Snap
    // and TearDown can both call it.
    void DropNode() {
        if (node) node->SetObjectRef(nullptr);
        node.reset();
    }

    // Knots only: no points interpolated along the straight segments.
    static SplineShape* Polyline(std::initializer_list<Point3> knots, bool closed = false) {
        auto* shape = new SplineShape();
        shape->shape.steps = 0;
        Spline3D* s = shape->shape.NewSpline();
        // The knot's point serves as both of its handles too, which keeps the segments straight.
        for (const Point3& p : knots) s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        s->SetClosed(closed);
        // Comes last, once all knots and the closed flag are in place.
        s->ComputeBezPoints();
        return shape;
    }

    // The hits of a new snap with these types on, the reference point in world space (none when
    // null), the cursor at the world point.
    const std::vector<std::unique_ptr<OsnapHit>>& Snap(Object* obj, const Point3& cursorWorld, const Point3* reference,
                                                       std::set<int> types = {SnapPerpendicular, SnapTangent}) {
        snap = new ShapeSnap();
        // Sets both types either way, so no test depends on which are on by default.
        for (int t = 0; t < ShapeSnapTypes; ++t) snap->SetActive(t, types.count(t) != 0);
        snaps = std::make_unique<SceneSnaps>();
        snaps->AddSnap(snap);
        if (reference) snaps->SetReferencePoint(*reference);
        DropNode();
        node = std::make_unique<INode>();
        node->SetObjectRef(obj);
        node->SetNodeTransform(0, TransMatrix(Point3(100, 0, 0)));
        IPoint2 cursor;
        // The world point (105, 0, 0) becomes the pixel (425, 240).
        view.ProjectToScreen(cursorWorld, cursor);
        snaps->Run({node.get()}, &view, cursor, 0);
        // The reference leads into snaps and holds only until the next call, which replaces that
        // object.
        return snaps->Hits();
    }

    ViewExp view;
    ShapeSnap* snap = nullptr;
    std::unique_ptr<SceneSnaps> snaps;
    std::unique_ptr<INode> node;
};

// The width, height and bit depth of a bitmap resource of the module.
std::tuple<int, int, int> StripSize(int id) {
    HRSRC found = FindResource(hInstance, MAKEINTRESOURCE(id), RT_BITMAP);
    // Zeros for a missing bitmap make the comparison fail rather than the read below.
    if (!found) return {0, 0, 0};
    // A bitmap resource begins with its info header; the file header of a bitmap file is not
    // stored in it.
    const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(hInstance, found)));
    return {info->biWidth, info->biHeight, info->biBitCount};
}

}  // namespace

TEST_F(ShapeSnapScene, PerpendicularFootOfTheSingleSegmentInObjectSpace) {
    // In object space the reference is (15, 5, 0) and the segment ends at x = 10. A single segment
    // may be prolonged at both ends, so the foot lies five units past it, while the cursor at
    // world x = 105 is on the segment itself, as the hit test needs.
    const Point3 reference(115, 5, 0);
    const auto& hits = Snap(Polyline({Point3(0, 0, 0), Point3(10, 0, 0)}), Point3(105, 0, 0), &reference);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetSubsnap(), SnapPerpendicular);
    EXPECT_EQ(hits[0]->GetHitPoint(), Point3(15, 0, 0));
    EXPECT_EQ(hits[0]->GetWorldPoint(), Point3(115, 0, 0));
    EXPECT_EQ(hits[0]->GetHitMesh(), nullptr);
}

TEST_F(ShapeSnapScene, NothingWithoutAReferencePointOrOffTheShape) {
    // Three ways to no hit follow: no reference point, a cursor 30 pixels above the segment, and
    // an object that is not a shape.
    const Point3 reference(115, 5, 0);
    EXPECT_TRUE(Snap(Polyline({Point3(0, 0, 0), Point3(10, 0, 0)}), Point3(105, 0, 0), nullptr).empty());
    EXPECT_TRUE(Snap(Polyline({Point3(0, 0, 0), Point3(10, 0, 0)}), Point3(105, 30, 0), &reference).empty());
    TriObject* mesh = CreateNewTriObject();
    EXPECT_TRUE(Snap(mesh, Point3(105, 0, 0), &reference).empty());
}

TEST_F(ShapeSnapScene, AReferencePointOnAVertexMakesItATangent) {
    const Point3 reference(100, 0, 0);
    // In object space the reference is point 0 itself. The first segment also leads from it to
    // (10, 0, 0), yet that point is no hit: the segment onwards from there goes to (10, 10, 0),
    // straight across.
    const auto& hits = Snap(Polyline({Point3(0, 0, 0), Point3(10, 0, 0), Point3(10, 10, 0)}), Point3(105, 0, 0),
                            &reference, {SnapTangent});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetSubsnap(), SnapTangent);
    EXPECT_EQ(hits[0]->GetHitPoint(), Point3(0, 0, 0));
}

TEST_F(ShapeSnapScene, TangentsOfACurvedCircle) {
    auto* circle = new SplineShape();
    Spline3D* s = circle->shape.NewSpline();
    for (const Point3& p : {Point3(10, 0, 0), Point3(0, 10, 0), Point3(-10, 0, 0), Point3(0, -10, 0)})
        s->AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, p, p, p));
    s->SetClosed(1);
    s->ComputeBezPoints();
    circle->shape.steps = 15;
    // This is (30, 0, 0) in object space, against a radius of about 10. The tangents touch near x
    // = 100 / 30 = 3.3 and y = 9.4 on either side, well inside the loose bounds below.
    const Point3 reference(130, 0, 0);
    const auto& hits = Snap(circle, Point3(110, 0, 0), &reference, {SnapTangent});
    ASSERT_FALSE(hits.empty());
    for (const auto& h : hits) {
        const Point3 p = h->GetHitPoint();
        EXPECT_GT(p.x, 0.0f);  // on the side facing the reference point
        EXPECT_GT(std::fabs(p.y), 5.0f);
    }
}

TEST_F(ShapeSnapScene, RenderLimitsComeBackOnEveryWayOut) {
    GraphicsWindow* gw = view.getGW();
    gw->setRndLimits(GW_WIREFRAME | GW_ILLUM);
    const Point3 reference(115, 5, 0);
    // The first cursor lies on the segment and lets the search run to its end; the second, 50
    // pixels off, makes SnapToObject return at the failed hit test.
    for (const Point3& cursor : {Point3(105, 0, 0), Point3(105, 50, 0)}) {
        Snap(Polyline({Point3(0, 0, 0), Point3(10, 0, 0)}), cursor, &reference);
        EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_ILLUM);
    }
}

TEST_F(ShapeSnapScene, TypesNamesMarkersAndAccelerators) {
    snap = new ShapeSnap();
    snaps = std::make_unique<SceneSnaps>();
    snaps->AddSnap(snap);
    EXPECT_EQ(snap->SnapTypeCount(), 2);
    Class_ID id;
    EXPECT_EQ(snap->SnapClassIdentifier(&id), &id);
    EXPECT_EQ(id, Class_ID(0x1F120DE7, 0x30BC716F));
    // Plain numbers instead of the enum's names, so that a changed order of ShapeSnapType shows up
    // here.
    EXPECT_STREQ(snap->SnapTypeName(0)->data(), "Perpendicular");
    EXPECT_STREQ(snap->SnapTypeName(1)->data(), "Tangent");
    EXPECT_EQ(snap->SnapTypeAccelerator(0), 'P');
    EXPECT_EQ(snap->SnapTypeAccelerator(1), 'T');
    // 2 is the first type out of range.
    EXPECT_EQ(snap->SnapTypeAccelerator(2), 0);
    EXPECT_NE(snap->SnapImageStrip(), nullptr);
    EXPECT_NE(snap->SnapMaskStrip(), nullptr);
    EXPECT_EQ(StripSize(105), std::make_tuple(32, 15, 8));
    EXPECT_EQ(StripSize(106), std::make_tuple(32, 15, 1));
    // Asserted, not just expected, because the reads below index up to the last point.
    ASSERT_EQ(snap->SnapTypeMarker(0)->Count(), 8);
    EXPECT_EQ(snap->SnapTypeMarker(0)->Edge(4), 0);
    EXPECT_EQ(snap->SnapTypeMarker(0)->Point(7), IPoint3(5, -5, 0));
    ASSERT_EQ(snap->SnapTypeMarker(1)->Count(), 11);
    EXPECT_EQ(snap->SnapTypeMarker(1)->Point(3), IPoint3(4, 0, 0));
    EXPECT_TRUE(snap->AcceptsObjectClass(ShapeSuperClass, Class_ID(1, 2)));
    for (SClass_ID sc : {GeomObjectSuperClass, CameraSuperClass, LightSuperClass, HelperSuperClass})
        EXPECT_FALSE(snap->AcceptsObjectClass(sc, splineShapeClassID));
}
