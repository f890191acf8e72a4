/*
 * Tests hits, markers, type switching, scene runs and mesh snap data on scenes small enough to
 * work out by hand. SceneSnaps::Run calls OriginSnap::SnapToObject, which tests the cursor with
 * CheckPotentialHit and reports through RecordHit. TopView gives simple pixel positions, and
 * Square gives two triangles whose shared diagonal is hidden.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphicswindow.h"
#include "inode.h"
#include "mesh.h"
#include "meshaccess.h"
#include "osnap.h"
#include "osnaphit.h"
#include "scenesnaps.h"
#include "simpleobject.h"
#include "viewport.h"

namespace {

// A snap of two types that records, for each active type, a hit at the object-space origin with
// a two-point outline, and remembers what the manager told it while it snapped.
class OriginSnap : public Osnap {
public:
    int SnapTypeCount() override { return 2; }
    Class_ID* SnapClassIdentifier(Class_ID* id) override {
        *id = Class_ID(1, 2);
        return id;
    }
    const CStr* SnapTypeName(int) override { return &name; }
    bool AcceptsObjectClass(SClass_ID superClass, Class_ID) override { return superClass == GeomObjectSuperClass; }
    OsnapMarker* SnapTypeMarker(int) override { return &marker; }
    HBITMAP SnapImageStrip() override { return nullptr; }
    HBITMAP SnapMaskStrip() override { return nullptr; }
    WORD SnapTypeAccelerator(int) override { return 0; }
    void SnapToObject(Object* obj, IPoint2* cursor, TimeValue) override {
        seen.push_back(obj);
        const Point3 origin;
        nearCursor = CheckPotentialHit(&origin, 0, Point2(float(cursor->x), float(cursor->y)));
        for (int type = 0; type < SnapTypeCount(); ++type) {
            if (!GetActive(type)) continue;
            // The hit takes ownership of this outline and deletes it in its destructor.
            auto* outline = new HitMesh(2);
            outline->setVert(1, Point3(1, 0, 0));
            Manager()->RecordHit(new OsnapHit(origin, this, type, outline));
        }
    }

    CStr name = "Origin";
    OsnapMarker marker;
    // Grows over all runs and is never cleared, so its size counts the calls to SnapToObject.
    std::vector<Object*> seen;
    // Starts at -1, which CheckPotentialHit never returns, so a snap that did not run can be told
    // from a miss.
    int nearCursor = -1;
};

// A top view, one world unit per pixel: world (x, y) is screen (320 + x, 240 - y).
struct TopView {
    TopView() { view.SetOrthographic(1.0f); }
    ViewExp view;
};

// Edge e of a face runs from corner e to corner e + 1, wrapping round. The diagonal is therefore
// edge 2 of face 0 and edge 0 of face 1, and both flags are off.
Mesh Square() {
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, 0, 0, 0);
    m.setVert(1, 10, 0, 0);
    m.setVert(2, 10, 10, 0);
    m.setVert(3, 0, 10, 0);
    m.setNumFaces(2);
    m.faces[0].setVerts(0, 1, 2);
    m.faces[0].setEdgeVisFlags(1, 1, 0);
    m.faces[1].setVerts(0, 2, 3);
    m.faces[1].setEdgeVisFlags(0, 1, 1);
    return m;
}

}  // namespace

TEST(OsnapHit, CopiesAndClonesKeepTheirOwnOutline) {
    auto* outline = new HitMesh(2);
    outline->setVert(0, Point3(1, 2, 3));
    OsnapHit hit(Point3(4, 5, 6), nullptr, 3, outline);
    OsnapHit copy(hit);
    std::unique_ptr<OsnapHit> clone(hit.CloneHit());
    // Starts with an outline of five vertices, so the count of two below shows that assignment
    // replaced it.
    OsnapHit assigned(Point3(), nullptr, 0, new HitMesh(5));
    assigned = hit;
    for (const OsnapHit* h : {&copy, clone.get(), &assigned}) {
        EXPECT_EQ(h->GetHitPoint(), Point3(4, 5, 6));
        EXPECT_EQ(h->GetSubsnap(), 3);
        ASSERT_NE(h->GetHitMesh(), nullptr);
        EXPECT_NE(h->GetHitMesh(), hit.GetHitMesh());
        ASSERT_EQ(h->GetHitMesh()->getNumVerts(), 2);
        EXPECT_EQ(h->GetHitMesh()->getVert(0), Point3(1, 2, 3));
    }
    // Assigning a hit without an outline must drop the one held before.
    OsnapHit none(Point3(), nullptr, 0, nullptr);
    assigned = none;
    EXPECT_EQ(assigned.GetHitMesh(), nullptr);
}

TEST(OsnapMarker, KeepsItsPointsAndEdgeFlags) {
    const IPoint3 points[3] = {IPoint3(-5, 0, 0), IPoint3(5, 0, 0), IPoint3(0, 5, 0)};
    const int edges[3] = {1, 0, 1};
    OsnapMarker marker(3, points, edges);
    OsnapMarker copy;
    copy = marker;
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Point(1), IPoint3(5, 0, 0));
    EXPECT_EQ(copy.Edge(1), 0);
    EXPECT_EQ(copy.Edge(2), 1);
}

TEST(Osnap, TypesStartActiveAndSwitchOneByOne) {
    OriginSnap snap;
    EXPECT_EQ(snap.GetActive(0), 1);
    // Type 5 was never set, and a type without a stored bit counts as active.
    EXPECT_EQ(snap.GetActive(5), 1);
    EXPECT_EQ(snap.GetActive(-1), 0);
    snap.SetActive(1, false);
    EXPECT_EQ(snap.GetActive(0), 1);
    EXPECT_EQ(snap.GetActive(1), 0);
    snap.SetActive(1, true);
    EXPECT_EQ(snap.GetActive(1), 1);
}

// CheckPotentialHit measures on the screen, through the node's transform, up to the hit radius.
TEST(SceneSnaps, RunsAcceptingSnapsOverNodesAndRecordsWorldPoints) {
    TopView v;
    // SceneSnaps calls DeleteThis on its snaps when it is destroyed, so the test does not delete
    // this one and may use the pointer until then.
    auto* snap = new OriginSnap();
    snap->SetActive(1, false);
    SceneSnaps snaps;
    snaps.AddSnap(snap);
    snaps.SetHitRadius(5);
    TriObject* obj = CreateNewTriObject();
    INode node;
    node.SetObjectRef(obj);
    node.SetNodeTransform(0, TransMatrix(Point3(20, 10, 0)));
    // The node's origin, world (20, 10), falls on pixel (340, 230). The cursors lie 0, 5, 6 and 6
    // pixels away; with a radius of 5, the second row shows that the limit itself still counts as
    // near.
    const struct {
        IPoint2 cursor;
        int near;
    } rows[] = {{IPoint2(340, 230), 1}, {IPoint2(345, 230), 1}, {IPoint2(346, 230), 0}, {IPoint2(340, 236), 0}};
    for (const auto& r : rows) {
        // The null node is skipped, so each run visits one object and seen ends with one entry per
        // row.
        snaps.Run({&node, nullptr}, &v.view, r.cursor, 0);
        EXPECT_EQ(snap->nearCursor, r.near) << r.cursor.x << "," << r.cursor.y;
        ASSERT_EQ(snaps.Hits().size(), 1u);  // one run's hits, of the active type only
        const OsnapHit& hit = *snaps.Hits()[0];
        EXPECT_EQ(hit.GetSubsnap(), 0);
        EXPECT_EQ(hit.GetNode(), &node);
        EXPECT_EQ(hit.GetHitPoint(), Point3());
        EXPECT_EQ(hit.GetWorldPoint(), Point3(20, 10, 0));
        EXPECT_FLOAT_EQ(hit.GetScreenPoint().x, 340.0f);
        EXPECT_FLOAT_EQ(hit.GetScreenPoint().y, 230.0f);
    }
    EXPECT_EQ(snap->seen.size(), std::size(rows));
    EXPECT_EQ(snap->seen[0], obj);
    snaps.RecordHit(nullptr);
    EXPECT_EQ(snaps.Hits().size(), 1u);
}

TEST(SceneSnaps, ReferencePointInWorldOrConstructionPlane) {
    TopView v;
    v.view.SetConstructionTM(TransMatrix(Point3(0, 0, 5)));
    SceneSnaps snaps;
    EXPECT_EQ(snaps.HasReferencePoint(), 0);
    snaps.SetReferencePoint(Point3(1, 2, 8));
    EXPECT_EQ(snaps.HasReferencePoint(), 1);
    // A run without nodes still stores the view, which GetReferencePoint(0) needs for its
    // construction plane. With the plane at z = 5, the world height 8 becomes 3.
    snaps.Run({}, &v.view, IPoint2(0, 0), 0);
    EXPECT_EQ(snaps.GetReferencePoint(1), Point3(1, 2, 8));
    EXPECT_EQ(snaps.GetReferencePoint(0), Point3(1, 2, 3));
    snaps.ClearReferencePoint();
    EXPECT_EQ(snaps.HasReferencePoint(), 0);
}

TEST(MeshAccess, SnapDataMarksShownVerticesAndVisibleEdges) {
    TopView v;
    GraphicsWindow* gw = v.view.getGW();
    // Bit e of a snapFaces entry stands for edge e. Face 0 shows edges 0 and 1, giving 1 + 2 = 3;
    // face 1 shows edges 1 and 2, giving 2 + 4 = 6. Hiding vertex 3 removes both edges of face 1,
    // but hiding a face leaves its vertices snappable. With the diagonal shown, face 0 takes it
    // first and gets 7, while face 1 stays at 6.
    const struct {
        const char* name;
        int hideVertex;
        int hideFace;
        bool diagonals;  // both faces show their shared edge 0-2
        int verts, edges;
        std::vector<uint8_t> snapVerts, snapFaces;
    } rows[] = {
        {"all shown", -1, -1, false, 1, 1, {1, 1, 1, 1}, {3, 6}},
        {"vertex 3 hidden", 3, -1, false, 1, 1, {1, 1, 1, 0}, {3, 0}},
        {"face 0 hidden", -1, 0, false, 1, 1, {1, 1, 1, 1}, {0, 6}},
        {"no vertices asked", -1, -1, false, 0, 1, {0, 0, 0, 0}, {3, 6}},
        {"no edges asked", -1, -1, false, 1, 0, {1, 1, 1, 1}, {0, 0}},
        {"shared diagonal marked once", -1, -1, true, 1, 1, {1, 1, 1, 1}, {7, 6}},
    };
    for (const auto& r : rows) {
        Mesh m = Square();
        if (r.hideVertex >= 0) {
            m.vertHide.SetSize(4);
            m.vertHide.Set(r.hideVertex);
        }
        if (r.hideFace >= 0) m.faces[r.hideFace].Hide();
        if (r.diagonals) {
            m.faces[0].setEdgeVis(2, true);
            m.faces[1].setEdgeVis(0, true);
        }
        EXPECT_EQ(MeshAccess(&m).BuildSnapData(gw, r.verts, r.edges), 1) << r.name;
        EXPECT_EQ(m.snapVerts, r.snapVerts) << r.name;
        EXPECT_EQ(m.snapFaces, r.snapFaces) << r.name;
    }
    Mesh textured = Square();
    textured.setNumTVFaces(1);
    textured.tvFace[0].setTVerts(0, 1, 5);  // a texture vertex missing: no matter to snapping
    EXPECT_EQ(MeshAccess(&textured).BuildSnapData(gw, 1, 1), 1);
    Mesh bad = Square();
    // Corner 7 is out of range for four vertices, so the build returns 0 before it fills either
    // array.
    bad.faces[1].setVerts(0, 2, 7);
    EXPECT_EQ(MeshAccess(&bad).BuildSnapData(gw, 1, 1), 0);
    EXPECT_TRUE(bad.snapVerts.empty());
    EXPECT_TRUE(bad.snapFaces.empty());
}

TEST(MeshAccess, VerticesBehindThePerspectiveEyeAreNotSnapped) {
    ViewExp view;
    view.SetPerspective(0.8f, 50.0f);
    Mesh m = Square();
    // Losing vertex 2 also removes edges 1-2 and 2-3. Face 0 keeps only edge 0, bit value 1, and
    // face 1 only edge 2, bit value 4.
    m.setVert(2, 10, 10, 60);  // behind the eye at z = 50
    ASSERT_EQ(MeshAccess(&m).BuildSnapData(view.getGW(), 1, 1), 1);
    EXPECT_EQ(m.snapVerts, (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_EQ(m.snapFaces, (std::vector<uint8_t>{1, 4}));
}
