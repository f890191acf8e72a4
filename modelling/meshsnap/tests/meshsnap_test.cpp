/*
 * Runs the snaps as the host would: the fixture puts one object in a node, looks at it through a
 * known perspective view and collects the hits at a chosen cursor pixel. Because the projection is
 * simple, cursors and expected points can be worked out by hand. The hits live in the fixture's
 * SceneSnaps and are replaced by the next Snap call, so a test must finish with one result before
 * asking for another. The remaining tests call the snap or the hit records directly, for
 * re-evaluation, type data and cloning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "dummyobject.h"
#include "graphicswindow.h"
#include "inode.h"
#include "meshsnap.h"
#include "meshsnapsnap.h"
#include "pluginexports.h"
#include "scenesnaps.h"
#include "simpleobject.h"
#include "simplespline.h"
#include "snaphits.h"
#include "testgeometry.h"
#include "viewport.h"

namespace {

// A spline shape that also converts to a triangle mesh (with no faces), as shapes that render do.
class MeshableLine : public SplineShape {
public:
    int CanConvertToType(Class_ID cid) override { return cid == triObjectClassID || cid == splineShapeClassID; }
    // The spline class gives back this very object, the triangle class a new one. A caller
    // therefore has to compare the result with the source before deleting it, or it would delete
    // the shape itself.
    Object* ConvertToType(TimeValue, Class_ID cid) override {
        if (cid == splineShapeClassID) return this;
        return cid == triObjectClassID ? CreateNewTriObject() : nullptr;
    }
};

// A helper whose geometry is the box mesh it converts to, as cameras and lights may have.
class MeshedHelper : public DummyObject {
public:
    int CanConvertToType(Class_ID cid) override { return cid == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID cid) override;
};

// A perspective view from 100 units above the origin looking down, 700 pixels per unit at unit
// distance: world (x, y, z) is screen (320 + 700 x / (100 - z), 240 - 700 y / (100 - z)).
class MeshSnapScene : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        // The tangent of half the field of view is 320 / 700, so the 320 pixels from the centre to
        // the side span 320 / 700 of a unit at unit distance. That gives the 700 pixels per unit
        // on which the expected positions rest.
        view.SetPerspective(2.0f * std::atan(320.0f / 700.0f), 100.0f);
    }
    // The test framework calls this before the fixture's members are destroyed, so the object is
    // released while the snaps and the view still exist.
    void TearDown() override { DropNode(); }

    // The node lets its object go, which deletes it.
    void DropNode() {
        if (node) node->SetObjectRef(nullptr);
        node.reset();
    }

    // The result is a whole pixel, so a cursor made this way can be off the exact projection by a
    // fraction of a pixel. For example, (-4, -10, 30) is 70 units from the eye and lands at about
    // (280, 340).
    IPoint2 Screen(const Point3& p) const {
        IPoint2 s;
        view.ProjectToScreen(p, s);
        return s;
    }

    // The hits of a new snap with only these types on, at the cursor, on the object.
    const std::vector<std::unique_ptr<OsnapHit>>& Snap(Object* obj, const IPoint2& cursor, std::set<int> types) {
        // A new snap and a new SceneSnaps on each call keep active types and hits from leaking
        // between table rows. After AddSnap nothing in the tests deletes the snap; the raw pointer
        // is kept just to reach it.
        snap = new MeshsnapSnap();
        for (int t = 0; t < MeshSnapTypes; ++t) snap->SetActive(t, types.count(t) != 0);
        snaps = std::make_unique<SceneSnaps>();
        snaps->AddSnap(snap);
        // Releases the previous call's object, so pointers to an object passed to an earlier Snap
        // call are dead from here on.
        DropNode();
        node = std::make_unique<INode>();
        node->SetObjectRef(obj);
        snaps->Run({node.get()}, &view, cursor, 0);
        // A reference into snaps, not a copy: it dangles once snaps is replaced by another call.
        return snaps->Hits();
    }

    // The mesh is copied, so a test can keep its own and look up the reported face numbers in it.
    // The caller owns the new object until a node takes it.
    static TriObject* MeshObject(const Mesh& mesh) {
        TriObject* obj = CreateNewTriObject();
        obj->mesh = mesh;
        return obj;
    }

    // By default the curve also converts to a triangle mesh, which the snap needs before it
    // reports anything. Passing SplineShape instead gives a shape without that conversion.
    template <typename Line = MeshableLine>
    static Line* Curve(std::initializer_list<Point3> knots, bool closed, int ktype) {
        auto* line = new Line();
        Spline3D* s = line->shape.NewSpline();
        for (const Point3& p : knots) s->AddKnot(SplineKnot(ktype, LTYPE_CURVE, p, p, p));
        s->SetClosed(closed);
        // Has to follow the last knot and the closing, since the tangents of automatic knots
        // depend on their neighbours, including those across the closing segment.
        s->ComputeBezPoints();
        return line;
    }

    ViewExp view;
    MeshsnapSnap* snap = nullptr;
    std::unique_ptr<SceneSnaps> snaps;
    std::unique_ptr<INode> node;
};

// Makes a fresh box on each call and keeps no pointer to it, so the result is the caller's to
// delete.
Object* MeshedHelper::ConvertToType(TimeValue, Class_ID cid) {
    if (cid != triObjectClassID) return nullptr;
    TriObject* tri = CreateNewTriObject();
    tri->mesh = Box(20, 20, 30);
    return tri;
}

void ExpectNear(const Point3& a, const Point3& b, float tolerance, const char* what) {
    EXPECT_LT((a - b).Length(), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// The width, height and bit depth of a bitmap resource of the module.
std::tuple<int, int, int> StripSize(int id) {
    HRSRC found = FindResource(hInstance, MAKEINTRESOURCE(id), RT_BITMAP);
    // A missing resource gives zeros, which fail the comparison in the test instead of crashing on
    // a null pointer.
    if (!found) return {0, 0, 0};
    // A bitmap resource starts at its info header; the file header of a .bmp is not stored in it.
    const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(hInstance, found)));
    return {info->biWidth, info->biHeight, info->biBitCount};
}

}  // namespace

TEST_F(MeshSnapScene, VertexTypeFindsTheBoxCornerUnderTheCursor) {
    // The corner projects to about (420, 140) and the one below it, (10, 10, 0), to (390, 170).
    // They are far enough apart for a single hit.
    const auto& hits = Snap(MeshObject(Box(20, 20, 30)), Screen(Point3(10, 10, 30)), {SnapVertex});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetSubsnap(), SnapVertex);
    EXPECT_EQ(hits[0]->GetHitPoint(), Point3(10, 10, 30));
    auto* v = dynamic_cast<VertexSnapHit*>(hits[0].get());
    ASSERT_NE(v, nullptr);
    // Vertex 7 of the box is its (10, 10, 30) corner; the ReEvaluate rows rely on the same
    // numbering.
    EXPECT_EQ(v->index, 7);
    EXPECT_EQ(hits[0]->GetHitMesh(), nullptr);
}

TEST_F(MeshSnapScene, OneAcceptedEdgeGivesEdgeEndpointAndMidpointHits) {
    const auto& hits =
        Snap(MeshObject(Box(20, 20, 30)), Screen(Point3(-4, -10, 30)), {SnapEndpoint, SnapEdge, SnapMidpoint});
    // The edge belongs to both a top face and a side face, yet it must be reported once: two ends,
    // one point under the cursor and one middle.
    ASSERT_EQ(hits.size(), 4u);
    std::multiset<int> types;
    for (const auto& h : hits) {
        types.insert(h->GetSubsnap());
        ASSERT_NE(h->GetHitMesh(), nullptr);
        EXPECT_EQ(h->GetHitMesh()->getNumVerts(), 2);
    }
    EXPECT_EQ(types, (std::multiset<int>{SnapEndpoint, SnapEndpoint, SnapEdge, SnapMidpoint}));
    std::set<float> endXs;
    for (const auto& h : hits) {
        const Point3 p = h->GetHitPoint();
        switch (h->GetSubsnap()) {
        case SnapEdge:
            // At z 30 a pixel covers 70 / 700 = 0.1 units, so the tolerance is three pixels. The
            // middle and the ends come straight from the vertices and are compared exactly.
            ExpectNear(p, Point3(-4, -10, 30), 0.3f, "edge");
            break;
        case SnapMidpoint:
            EXPECT_EQ(p, Point3(0, -10, 30));
            break;
        default:
            EXPECT_EQ(std::fabs(p.x), 10.0f);
            endXs.insert(p.x);
            EXPECT_EQ(p.y, -10.0f);
            EXPECT_EQ(p.z, 30.0f);
        }
    }
    // The switch accepts either end, in either order; two different x values show that the same
    // end was not reported twice.
    EXPECT_EQ(endXs.size(), 2u);
}

// Each pair of vertices makes one edge with a projection of its own. At z 0 a unit is 7 pixels.
// Vertices 0 and 1 both land on (355, 205), since 700 * 5 / 100 equals 700 * 10 / 200. The edge
// from 2 to 3 runs from (320, 240) to (390, 240), so the cursors at x 10.6 and -0.6 fall a few
// pixels outside it. Vertices 4 and 5 are 0.07 and 0.35 pixels right of 320 and floor to the same
// pixel.
TEST_F(MeshSnapScene, EdgesRejectedByTheirProjection) {
    Mesh m;
    m.setNumVerts(9);
    m.setVert(0, 5, 5, 0);
    m.setVert(1, 10, 10, -100);  // on the line of sight through vertex 0
    m.setVert(2, 0, 0, 0);
    m.setVert(3, 10, 0, 0);
    m.setVert(4, 0.01f, -20, 0);
    m.setVert(5, 0.05f, -20, 0);  // within one pixel of vertex 4
    m.setVert(6, -50, 50, 0);
    for (uint32_t a : {0u, 2u, 4u}) {
        Face& f = m.faces.emplace_back();
        f.setVerts(a, a + 1, 6);
        // Shows just the edge between the pair. The two sides running to vertex 6 are hidden and
        // must not add hits.
        f.setEdgeVisFlags(1, 0, 0);
    }
    const struct {
        const char* name;
        IPoint2 cursor;
        size_t hits;
    } rows[] = {
        {"seen end on", Screen(Point3(5, 5, 0)), 0},
        {"under the cursor", Screen(Point3(8.5f, 0, 0)), 4},
        {"beyond the projected end", Screen(Point3(10.6f, 0, 0)), 0},
        {"before the projected start", Screen(Point3(-0.6f, 0, 0)), 0},
        {"shorter than a pixel once floored", Screen(Point3(0.03f, -20, 0)), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Snap(MeshObject(m), r.cursor, {SnapEndpoint, SnapEdge, SnapMidpoint}).size(), r.hits) << r.name;
}

TEST_F(MeshSnapScene, FaceTypesFindTheFrontFaceOfASphere) {
    const IPoint2 cursor(327, 226);
    // With both face types on, one hit comes back and it is the face point; the centre is reported
    // when its type is on alone.
    const struct {
        std::set<int> types;
        int type;
    } rows[] = {{{SnapFace}, SnapFace}, {{SnapFace, SnapCenterFace}, SnapFace}, {{SnapCenterFace}, SnapCenterFace}};
    for (const auto& r : rows) {
        const Mesh sphere = Sphere(10.0f);
        const auto& hits = Snap(MeshObject(sphere), cursor, r.types);
        ASSERT_EQ(hits.size(), 1u);
        auto* hit = dynamic_cast<FaceSnapHit*>(hits[0].get());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetSubsnap(), r.type);
        const Face& face = sphere.faces[hit->face];
        const Point3 a = sphere.verts[face.v[0]], b = sphere.verts[face.v[1]], c = sphere.verts[face.v[2]];
        EXPECT_GT(DotProd(CrossProd(b - a, c - b), Point3(0, 0, 1)), 0.0f);  // faces the eye
        const HitMesh* outline = hit->GetHitMesh();
        ASSERT_NE(outline, nullptr);
        // The outline is the triangle closed by repeating its first corner, hence four points.
        ASSERT_EQ(outline->getNumVerts(), 4);
        EXPECT_EQ(outline->getVert(0), a);
        EXPECT_EQ(outline->getVert(3), a);
        if (r.type == SnapFace) {
            const Point3 p = hit->GetHitPoint();
            EXPECT_GT(p.z, 9.0f);
            const IPoint2 s = Screen(p);
            // Projecting the found point again can floor to a neighbouring pixel, so one step in x
            // or y is allowed.
            EXPECT_LE(std::abs(s.x - cursor.x) + std::abs(s.y - cursor.y), 1);
        } else {
            // Compared with ==, so the sum and the factor must be formed as here; dividing by 3
            // could round differently.
            EXPECT_EQ(hit->GetHitPoint(), (a + b + c) * 0.33333334f);
            EXPECT_FLOAT_EQ(hit->bary.x, 0.33333334f);
        }
    }
}

// The knots are points 0, 7 and 14 of the polyline. The cursor lies between points 2 and 3, so the
// hits keep indices 2 and 3 while their positions are those of knots 0 and 7. The outline runs
// over points 0 to 7, which makes eight. Unlike the mesh edge test, this one fixes the order:
// first end, then second.
TEST_F(MeshSnapScene, EndpointsOfACurvedLineAreTheKnotsAroundTheSegment) {
    MeshableLine* line = Curve({Point3(-20, 0, 0), Point3(0, 20, 0), Point3(20, 0, 0)}, false, KTYPE_AUTO);
    PolyShape lines;
    line->MakePolyShape(0, lines, -2, 0);
    const PolyLine& poly = lines.lines[0];
    ASSERT_EQ(poly.NumPts(), 15);  // two segments of a knot and six steps, and the last knot
    const IPoint2 cursor = Screen((poly[2].p + poly[3].p) * 0.5f);
    const auto& hits = Snap(line, cursor, {SnapEndpoint});
    ASSERT_EQ(hits.size(), 2u);
    const Point3 knots[2] = {Point3(-20, 0, 0), Point3(0, 20, 0)};
    const int indices[2] = {2, 3};
    for (int k = 0; k < 2; ++k) {
        auto* hit = dynamic_cast<VertexSnapHit*>(hits[k].get());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetHitPoint(), knots[k]);
        EXPECT_EQ(hit->index, indices[k]);
        const HitMesh* outline = hit->GetHitMesh();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->getNumVerts(), 8);
        EXPECT_EQ(outline->getVert(0), knots[0]);
        EXPECT_EQ(outline->getVert(7), knots[1]);
    }
    // Two hits from one segment must not share an outline, since each keeps its own.
    EXPECT_NE(hits[0]->GetHitMesh(), hits[1]->GetHitMesh());
}

TEST_F(MeshSnapScene, TheClosingSegmentEndsAtPointZero) {
    MeshableLine* line =
        Curve({Point3(-10, -10, 0), Point3(10, -10, 0), Point3(10, 10, 0), Point3(-10, 10, 0)}, true, KTYPE_CORNER);
    // Set before the polyline is made, so that the points checked here match those the snap gets.
    // One step per segment gives 4 * 2 = 8 points, with the knots at even indices. The cursor is
    // on the segment from point 7 back to point 0, whose surrounding knots are 6 and 0, and the
    // outline is points 6, 7 and 0.
    line->shape.steps = 1;
    PolyShape lines;
    line->MakePolyShape(0, lines, -2, 0);
    const PolyLine& poly = lines.lines[0];
    ASSERT_EQ(poly.NumPts(), 8);
    EXPECT_EQ(poly[7].p, Point3(-10, 0, 0));
    const auto& hits = Snap(line, Screen(Point3(-10, -5, 0)), {SnapEndpoint});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->GetHitPoint(), Point3(-10, 10, 0));
    EXPECT_EQ(hits[1]->GetHitPoint(), Point3(-10, -10, 0));
    EXPECT_EQ(dynamic_cast<VertexSnapHit*>(hits[0].get())->index, 7);
    EXPECT_EQ(dynamic_cast<VertexSnapHit*>(hits[1].get())->index, 0);
    const HitMesh* outline = hits[1]->GetHitMesh();
    ASSERT_EQ(outline->getNumVerts(), 3);
    EXPECT_EQ(outline->getVert(0), Point3(-10, 10, 0));
    EXPECT_EQ(outline->getVert(2), Point3(-10, -10, 0));
}

TEST_F(MeshSnapScene, LinesOfFewerThanTwoPointsGiveNoEdges) {
    for (int knots : {0, 1}) {
        MeshableLine* line = new MeshableLine();
        Spline3D* s = line->shape.NewSpline();
        if (knots) s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, Point3(), Point3(), Point3()));
        // Closing matters here: with one point, the closing segment would run from point 0 to
        // itself, and with none there is no point to start from.
        s->SetClosed(1);
        EXPECT_TRUE(Snap(line, Screen(Point3()), {SnapEndpoint, SnapEdge, SnapMidpoint}).empty()) << knots;
    }
}

TEST_F(MeshSnapScene, NoTriangleMeshNoHitsAndTheRenderLimitsComeBack) {
    GraphicsWindow* gw = view.getGW();
    // A known value to compare with after each of the two ways through: an object without a
    // triangle mesh, which gives no hits, and a box edge, which does.
    gw->setRndLimits(GW_WIREFRAME | GW_ILLUM);
    SplineShape* bare = Curve<SplineShape>({Point3(-20, 0, 0), Point3(20, 0, 0)}, false, KTYPE_CORNER);
    EXPECT_TRUE(Snap(bare, Screen(Point3(-20, 0, 0)), {SnapVertex, SnapEndpoint, SnapEdge}).empty());
    EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_ILLUM);
    EXPECT_FALSE(Snap(MeshObject(Box(20, 20, 30)), Screen(Point3(-4, -10, 30)), {SnapEdge}).empty());
    EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_ILLUM);
}

// No node is involved, so the test owns both objects itself. The box is shifted by 100 in x after
// the hits' supposed creation, so a point that follows the mesh differs clearly from the stored
// one.
TEST_F(MeshSnapScene, ReEvaluateFollowsTheMeshAndFallsBackToTheHitsOwnPoint) {
    snap = new MeshsnapSnap();
    snaps = std::make_unique<SceneSnaps>();
    snaps->AddSnap(snap);
    std::unique_ptr<TriObject> moved(MeshObject(Box(20, 20, 30)));
    for (Point3& p : moved->mesh.verts) p += Point3(100, 0, 0);
    std::unique_ptr<SplineShape> shape(Curve<SplineShape>({Point3(), Point3(1, 0, 0)}, false, KTYPE_CORNER));
    // Lies on neither object, so getting it back proves the fallback was taken. Index 8 and face
    // 12 are one past the box's 8 vertices and 12 faces. The line hits use indices 0 and 1, which
    // are valid mesh vertices, so their source alone must stop the lookup. The edge row gives 90 +
    // 0.25 * 20 = 95 in x, and the face row's weights pick the third corner of face 0.
    const Point3 own(7, 8, 9);
    const struct {
        const char* name;
        std::shared_ptr<OsnapHit> hit;
        Object* obj;
        Point3 expected;
    } rows[] = {
        {"mesh vertex", std::make_shared<VertexSnapHit>(own, snap, SnapVertex, nullptr, 7, HitSource::Mesh),
         moved.get(), Point3(110, 10, 30)},
        {"vertex past the mesh", std::make_shared<VertexSnapHit>(own, snap, SnapEndpoint, nullptr, 8, HitSource::Mesh),
         moved.get(), own},
        {"line point", std::make_shared<VertexSnapHit>(own, snap, SnapVertex, nullptr, 0, HitSource::Line), moved.get(),
         own},
        {"edge", std::make_shared<EdgeSnapHit>(own, snap, SnapEdge, nullptr, 0, 1, 0.25f, HitSource::Mesh), moved.get(),
         Point3(95, -10, 0)},
        {"edge past the mesh",
         std::make_shared<EdgeSnapHit>(own, snap, SnapMidpoint, nullptr, 0, -1, 0.5f, HitSource::Mesh), moved.get(),
         own},
        {"line segment", std::make_shared<EdgeSnapHit>(own, snap, SnapEdge, nullptr, 0, 1, 0.5f, HitSource::Line),
         moved.get(), own},
        {"face", std::make_shared<FaceSnapHit>(own, snap, SnapFace, nullptr, 0, Point3(0, 0, 1)), moved.get(),
         Point3(110, 10, 0)},
        {"face past the mesh", std::make_shared<FaceSnapHit>(own, snap, SnapCenterFace, nullptr, 12, Point3(0, 0, 1)),
         moved.get(), own},
        {"no triangle mesh", std::make_shared<VertexSnapHit>(own, snap, SnapVertex, nullptr, 0, HitSource::Mesh),
         shape.get(), own},
        {"no object", std::make_shared<VertexSnapHit>(own, snap, SnapVertex, nullptr, 0, HitSource::Mesh), nullptr,
         own},
    };
    for (const auto& r : rows) EXPECT_EQ(snap->ReEvaluate(0, r.hit.get(), r.obj), r.expected) << r.name;
}

TEST_F(MeshSnapScene, TypesNamesMarkersAndAccelerators) {
    snap = new MeshsnapSnap();
    snaps = std::make_unique<SceneSnaps>();
    snaps->AddSnap(snap);
    EXPECT_EQ(snap->SnapTypeCount(), 6);
    Class_ID id;
    EXPECT_EQ(snap->SnapClassIdentifier(&id), &id);
    EXPECT_EQ(id, Class_ID(0x52256183, 0x106B5FDA));
    const struct {
        const char* name;
        WORD key;
        int markerPoints;
    } rows[] = {{"Vertex", 'V', 4},   {"Endpoint", 'E', 6}, {"Edge", 'G', 5},
                {"Midpoint", 'M', 6}, {"Face", 'F', 4},     {"Center Face", 'C', 4}};
    for (int t = 0; t < 6; ++t) {
        EXPECT_STREQ(snap->SnapTypeName(t)->data(), rows[t].name);
        EXPECT_EQ(snap->SnapTypeAccelerator(t), rows[t].key);
        EXPECT_EQ(snap->SnapTypeMarker(t)->Count(), rows[t].markerPoints);
    }
    EXPECT_EQ(snap->SnapTypeMarker(0)->Edge(1), 0);
    EXPECT_EQ(snap->SnapTypeMarker(0)->Point(2), IPoint3(0, -5, 0));
    EXPECT_NE(snap->SnapImageStrip(), nullptr);
    EXPECT_NE(snap->SnapMaskStrip(), nullptr);
    EXPECT_EQ(StripSize(111), std::make_tuple(96, 15, 8));
    // The mask has the same size as the image strip but a single bit per pixel.
    EXPECT_EQ(StripSize(112), std::make_tuple(96, 15, 1));
    // The types run from 0 to 5, so 6 and -1 are the nearest values outside; both must give no key
    // instead of reading past a table.
    EXPECT_EQ(snap->SnapTypeAccelerator(6), 0);
    EXPECT_EQ(snap->SnapTypeAccelerator(-1), 0);
    // The class id is arbitrary, as the superclass alone decides for these five.
    for (SClass_ID sc : {0x10u, 0x20u, 0x30u, 0x40u, 0x50u}) EXPECT_TRUE(snap->AcceptsObjectClass(sc, Class_ID(1, 1)));
    for (SClass_ID sc : {0x0u, 0x60u, 0x810u, 0x1070u}) EXPECT_FALSE(snap->AcceptsObjectClass(sc, Class_ID(9, 0)));
}

// The helper converts to the same box as in the vertex test and so gives the same corner, while a
// plain DummyObject at that cursor gives nothing.
TEST_F(MeshSnapScene, ObjectsOfOtherKindsSnapThroughTheirTriangleMesh) {
    const IPoint2 corner = Screen(Point3(10, 10, 30));
    EXPECT_EQ(Snap(new MeshedHelper(), corner, {SnapVertex}).size(), 1u);
    EXPECT_TRUE(Snap(new DummyObject(), corner, {SnapVertex}).empty());
}

TEST(SnapHits, ClonesKeepTheirClassTheirFieldsAndAnOutlineOfTheirOwn) {
    // Makes a separate outline per call, because each hit takes over the one it is given. Vertex 1
    // gets a distinctive value so that a copied outline can be told from an empty one.
    auto outline = [] {
        auto* mesh = new HitMesh(2);
        mesh->setVert(1, Point3(1, 2, 3));
        return mesh;
    };
    VertexSnapHit vertex(Point3(1, 0, 0), nullptr, SnapEndpoint, outline(), 4, HitSource::Line);
    EdgeSnapHit edge(Point3(2, 0, 0), nullptr, SnapEdge, outline(), 5, 6, 0.25f, HitSource::Mesh);
    FaceSnapHit face(Point3(3, 0, 0), nullptr, SnapFace, outline(), 7, Point3(0.5f, 0.25f, 0.25f));
    std::unique_ptr<OsnapHit> clones[3] = {std::unique_ptr<OsnapHit>(vertex.CloneHit()),
                                           std::unique_ptr<OsnapHit>(edge.CloneHit()),
                                           std::unique_ptr<OsnapHit>(face.CloneHit())};
    const OsnapHit* originals[3] = {&vertex, &edge, &face};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clones[i]->GetHitPoint(), originals[i]->GetHitPoint());
        EXPECT_EQ(clones[i]->GetSubsnap(), originals[i]->GetSubsnap());
        ASSERT_NE(clones[i]->GetHitMesh(), nullptr);
        // Different pointers with equal contents: the outline was copied in depth, so original and
        // clone can be destroyed in either order.
        EXPECT_NE(clones[i]->GetHitMesh(), originals[i]->GetHitMesh());
        EXPECT_EQ(clones[i]->GetHitMesh()->getVert(1), Point3(1, 2, 3));
    }
    // The casts succeed only if CloneHit built the derived class; a clone of the base part would
    // lose the fields that ReEvaluate reads.
    auto* v = dynamic_cast<VertexSnapHit*>(clones[0].get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->index, 4);
    EXPECT_EQ(v->source, HitSource::Line);
    auto* e = dynamic_cast<EdgeSnapHit*>(clones[1].get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->first, 5);
    EXPECT_EQ(e->second, 6);
    EXPECT_EQ(e->t, 0.25f);
    auto* f = dynamic_cast<FaceSnapHit*>(clones[2].get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->face, 7);
    EXPECT_EQ(f->bary, Point3(0.5f, 0.25f, 0.25f));
}
