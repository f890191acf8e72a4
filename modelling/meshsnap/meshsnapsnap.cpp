/*
 * Offers vertex, endpoint, edge, midpoint and face hits near the cursor, on meshes and on the
 * lines of shapes. SnapToObject takes both forms from the object, has the mesh's snap data built
 * and calls SnapVertices, SnapEdges and SnapFaces for the active types. SnapEdges hands its
 * candidate segments to TestEdge, which compares each with the nearest so far and records the
 * hits. Mesh hits carry indices and weights, from which ReEvaluate can compute their place again
 * at another time.
 */
#include "meshsnapsnap.h"

#include <cmath>
#include <memory>
#include <new>

#include "graphicswindow.h"
#include "meshaccess.h"
#include "meshsearch.h"
#include "meshsnap.h"
#include "polyshape.h"
#include "resource.h"
#include "simpleobject.h"
#include "snaphits.h"
#include "snapmanager.h"
#include "viewport.h"

// The nearest edge so far, shared by all segments of one SnapEdges call. The starting distance is
// far above a pick distance, so the first edge picked passes.
struct BestEdge {
    Point3 p0;
    Point3 p1;
    float distance = 9999.0f;
};

namespace {

// Both lists of a row need the same length, as only the count of points is passed to the marker.
struct MarkerRow {
    std::vector<IPoint3> points;
    std::vector<int> edges;
};

// This table and the two after it are indexed by snap type, so their entries must stay in the same
// order.
const MarkerRow markerRows[MeshSnapTypes] = {
    {{{-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}}, {1, 0, 1, 1}},
    {{{5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {0, 0, 0}}, {1, 1, 1, 1, 1, 1}},
    {{{5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}}, {1, 1, 1, 1, 1}},
    {{{5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, -5, 0}}, {1, 1, 1, 1, 1, 1}},
    {{{5, -5, 0}, {0, 5, 0}, {-5, -5, 0}, {5, -5, 0}}, {1, 1, 1, 1}},
    {{{5, 5, 0}, {-5, 5, 0}, {0, -5, 0}, {5, 5, 0}}, {1, 1, 1, 1}},
};
const int nameIds[MeshSnapTypes] = {IDS_VERTEX, IDS_ENDPOINT, IDS_EDGE, IDS_MIDPOINT, IDS_FACE, IDS_CENTER_FACE};
const WORD accelerators[MeshSnapTypes] = {'V', 'E', 'G', 'M', 'F', 'C'};
constexpr DWORD kKeepForSnapData = 0x100;
constexpr DWORD kIllum = 0x2;
constexpr DWORD kPick = 0x1000;
constexpr float kThird = 0.33333334f;

// Joins the points in the order given; a closed outline has to repeat its first point at the end.
// Null when memory runs out.
HitMesh* Outline(std::initializer_list<Point3> points) {
    auto* outline = new (std::nothrow) HitMesh(static_cast<int>(points.size()));
    if (!outline) return nullptr;
    int i = 0;
    for (const Point3& p : points) outline->setVert(i++, p);
    return outline;
}

// The object's triangle mesh: the object itself or a conversion of it, deleted with the holder.
class TriangleMesh {
public:
    // A triangle object is used as it is, another object is converted if it can be, and tri stays
    // null when neither works.
    TriangleMesh(Object* obj, TimeValue t) : obj(obj) {
        if (obj->ClassID() == triObjectClassID)
            tri = static_cast<TriObject*>(obj);
        else if (obj->CanConvertToType(triObjectClassID)) {
            Object* converted = obj->ConvertToType(t, Class_ID(9, 0));
            tri = dynamic_cast<TriObject*>(converted);
            // A result of another type is deleted at once, since the destructor knows only tri.
            // obj itself is spared even when the conversion returns it.
            if (!tri && converted && converted != obj) converted->DeleteThis();
        }
    }
    // A copy would delete the same conversion a second time.
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;
    ~TriangleMesh() {
        if (tri && tri != obj) tri->DeleteThis();
    }
    // The mesh of a conversion goes with the holder, so the pointer must not outlive it.
    Mesh* Get() const { return tri ? &tri->mesh : nullptr; }

private:
    Object* obj;
    TriObject* tri = nullptr;
};

// The object's shape as lines, from the object itself or a spline conversion of it.
void ShapeLines(Object* obj, TimeValue t, PolyShape& lines) {
    // A shape is asked directly; an object that is neither a shape nor convertible leaves lines as
    // it was.
    if (obj->SuperClassID() == ShapeSuperClass) return static_cast<ShapeObject*>(obj)->MakePolyShape(t, lines, -2, 0);
    if (!obj->CanConvertToType(splineShapeClassID)) return;
    Object* converted = obj->ConvertToType(t, splineShapeClassID);
    if (!converted) return;
    if (converted->SuperClassID() == ShapeSuperClass)
        static_cast<ShapeObject*>(converted)->MakePolyShape(t, lines, -2, 0);
    // Deleted only after its lines have been taken, and only when it is a separate object.
    if (converted != obj) converted->DeleteThis();
}

// Checks both bounds, because an index kept in a hit may no longer fit the mesh made at another
// time.
bool ValidVertex(const Mesh& mesh, int v) {
    return v >= 0 && v < mesh.getNumVerts();
}

}  // namespace

MeshsnapSnap::MeshsnapSnap() {
    // Names and bitmaps are read from the module's resources, so hInstance must be set before a
    // snap is made.
    for (int i = 0; i < MeshSnapTypes; ++i) names[i] = LoadResText(nameIds[i]);
    images = LoadBitmap(hInstance, MAKEINTRESOURCE(IDB_STRIP));
    masks = LoadBitmap(hInstance, MAKEINTRESOURCE(IDB_STRIP_MASK));
    for (int i = 0; i < MeshSnapTypes; ++i)
        markers[i] = OsnapMarker(static_cast<int>(markerRows[i].points.size()), markerRows[i].points.data(),
                                 markerRows[i].edges.data());
}

MeshsnapSnap::~MeshsnapSnap() {
    if (images) DeleteObject(images);
    if (masks) DeleteObject(masks);
}

Class_ID* MeshsnapSnap::SnapClassIdentifier(Class_ID* id) {
    *id = MeshsnapSnapClassID;
    return id;
}

const CStr* MeshsnapSnap::SnapTypeName(int type) {
    return type >= 0 && type < MeshSnapTypes ? &names[type] : nullptr;
}

OsnapMarker* MeshsnapSnap::SnapTypeMarker(int type) {
    return type >= 0 && type < MeshSnapTypes ? &markers[type] : nullptr;
}

WORD MeshsnapSnap::SnapTypeAccelerator(int type) {
    return type >= 0 && type < MeshSnapTypes ? accelerators[type] : 0;
}

bool MeshsnapSnap::AcceptsObjectClass(SClass_ID superClass, Class_ID) {
    return superClass == GeomObjectSuperClass || superClass == CameraSuperClass || superClass == LightSuperClass ||
           superClass == ShapeSuperClass || superClass == HelperSuperClass;
}

void MeshsnapSnap::SnapToObject(Object* obj, IPoint2* cursorPixel, TimeValue t) {
    SnapManager* manager = Manager();
    ViewExp* view = manager ? manager->SnapViewport() : nullptr;
    if (!obj || !cursorPixel || !view) return;
    const Point2 cursor(float(cursorPixel->x), float(cursorPixel->y));
    PolyShape lines;
    ShapeLines(obj, t, lines);
    // Has to live to the end of the method: mesh and snapMesh point into it.
    TriangleMesh tri(obj, t);
    Mesh* mesh = tri.Get();
    // Without a triangle mesh there are no hits at all, not even on the lines already collected.
    if (!mesh) return;
    GraphicsWindow& gw = *view->getGW();
    const DWORD limits = gw.ReadRenderLimits();
    gw.WriteRenderLimits(limits | ~kKeepForSnapData);
    const bool snapData = MeshAccess(mesh).BuildSnapData(&gw, 1, 1) != 0;
    gw.WriteRenderLimits(limits);
    // The mesh searches read flags that belong to the snap data. If that was not built, the mesh
    // is left out and only the lines are offered.
    const Mesh* snapMesh = snapData ? mesh : nullptr;
    if (GetActive(SnapVertex)) SnapVertices(lines, snapMesh, cursor);
    // One walk serves all three types, because their hits come from the same segment.
    if (GetActive(SnapEndpoint) || GetActive(SnapEdge) || GetActive(SnapMidpoint))
        SnapEdges(lines, snapMesh, cursor, gw);
    if ((GetActive(SnapFace) || GetActive(SnapCenterFace)) && snapMesh) SnapFaces(*snapMesh, cursor);
}

void MeshsnapSnap::SnapVertices(const PolyShape& lines, const Mesh* mesh, const Point2& cursor) {
    for (int l = 0; l < lines.NumLines(); ++l)
        for (const PolyPt& pt : lines.lines[l].pts)
            if (CheckPotentialHit(&pt.p, 0, cursor))
                Manager()->RecordHit(new (std::nothrow)
                                         VertexSnapHit(pt.p, this, SnapVertex, nullptr, l, HitSource::Line));
    if (!mesh) return;
    for (int v = 0; v < mesh->getNumVerts(); ++v) {
        // The flags are looked at before the cursor test: the snap data must have marked the
        // vertex, and it must not be hidden.
        if (!mesh->snapVerts[v] || mesh->vertHide[v] || !CheckPotentialHit(mesh->verts.data(), v, cursor)) continue;
        Manager()->RecordHit(new (std::nothrow)
                                 VertexSnapHit(mesh->verts[v], this, SnapVertex, nullptr, v, HitSource::Mesh));
    }
}

// Mesh edges come first, then line segments, all measured against the same best. The pick region
// and limits are set once around the whole walk, and TestEdge depends on them.
void MeshsnapSnap::SnapEdges(const PolyShape& lines, const Mesh* mesh, const Point2& cursor, GraphicsWindow& gw) {
    HitRegion region;
    region.type = POINT_RGN;
    region.epsilon = Manager()->HitRadius();
    region.centre = IPoint2(static_cast<int>(cursor.x), static_cast<int>(cursor.y));
    const DWORD limits = gw.ReadRenderLimits();
    gw.WriteRenderLimits((limits & ~kIllum) | kPick);
    gw.SetPickRegion(&region);
    gw.ResetPickResult();
    BestEdge best;
    if (mesh) {
        for (int f = 0; f < mesh->getNumFaces(); ++f) {
            const Face& face = mesh->faces[f];
            if (!mesh->snapFaces[f] || face.Hidden()) continue;
            for (int e = 0; e < 3; ++e) {
                // Edge e joins corner e to the next one; for e = 2 that is corner 2 to corner 0.
                const int a = static_cast<int>(face.v[e]), b = static_cast<int>(face.v[(e + 1) % 3]);
                // Bit e of the face's flags stands for edge e, so the masks are 1, 2 and 4.
                if (!(mesh->snapFaces[f] & (1 << e)) || !face.getEdgeVis(e)) continue;
                if (!(mesh->snapVerts[a] & 1) || !(mesh->snapVerts[b] & 1)) continue;
                TestEdge(mesh->verts[a], mesh->verts[b], a, b, nullptr, cursor, gw, best);
            }
        }
    }
    for (const PolyLine& line : lines.lines) {
        const int n = line.NumPts();
        if (n < 2) continue;
        for (int i = 0; i + 1 < n; ++i) TestEdge(line[i].p, line[i + 1].p, i, i + 1, &line, cursor, gw, best);
        // The closing segment runs from the last point back to point 0, which the loop above
        // doesn't reach.
        if (line.IsClosed()) TestEdge(line[n - 1].p, line[0].p, n - 1, 0, &line, cursor, gw, best);
    }
    gw.WriteRenderLimits(limits);
}

// Draws the edge for picking, then measures it on the screen, and records hits only if it passes
// both. A null line means a mesh edge, with a and b as vertex indices; otherwise they are point
// indices in that line.
void MeshsnapSnap::TestEdge(const Point3& p0, const Point3& p1, int a, int b, const PolyLine* line,
                            const Point2& cursor, GraphicsWindow& gw, BestEdge& best) {
    const Point3 ends[2] = {p0, p1};
    // Otherwise the pick of an earlier edge would count for this one.
    gw.ResetPickResult();
    gw.DrawPolylineForPick(2, ends, nullptr, 0, 0);
    if (!gw.PickResult()) return;
    Point3 s0, s1;
    if (!gw.ProjectToScreen(p0, s0) || !gw.ProjectToScreen(p1, s1)) return;
    // Dropping the depth makes the lengths and products below plain screen measures in pixels.
    s0.z = s1.z = 0.0f;
    // An edge seen end-on has no direction on the screen, and PointLineDistance2D would divide by
    // zero.
    if ((s1 - s0).Length() < 0.0001f) return;
    const Point3 c(cursor.x, cursor.y, 0.0f);
    const float d = PointLineDistance2D(c, s0, s1);
    // Rounding up leaves slack for near ties: after a best of 2.3, an edge at 2.9 is still taken,
    // one at 3.1 is not.
    if (std::ceil(best.distance) < d) return;
    const Point3 f0(std::floor(s0.x), std::floor(s0.y), 0.0f), f1(std::floor(s1.x), std::floor(s1.y), 0.0f);
    const Point3 e = f1 - f0;
    const float length = e.Length();
    if (length < 0.0001f) return;
    // The cursor must fall between the ends, measured along the edge. With f0 (0, 0), f1 (10, 0)
    // and c (4, 3) the products are -40 and 60, which passes; with c (12, 3) the second is -20,
    // which does not.
    if (DotProd(f0 - c, e) > 0.0f || DotProd(f1 - c, e) < 0.0f) return;
    // Hits recorded for an earlier edge are not taken back here when a nearer one follows.
    best = {p0, p1, d};
    const HitSource source = line ? HitSource::Line : HitSource::Mesh;
    if (GetActive(SnapEdge)) {
        // By Pythagoras, the way from f0 to below the cursor, as a share of the length: f0 (0, 0),
        // c (3, 4), d 4 and length 10 give sqrt(25 - 16) / 10 = 0.3. Since d comes from the
        // unrounded ends and c - f0 from a rounded one, the difference can fall below zero, hence
        // fabs.
        const float t = std::sqrt(std::fabs((c - f0).LengthSquared() - d * d)) / length;
        Point3 q;
        gw.ScreenParamToSegmentPoint(p0, p1, t, q);
        Manager()->RecordHit(new (std::nothrow) EdgeSnapHit(q, this, SnapEdge, Outline({p0, p1}), a, b, t, source));
    }
    if (GetActive(SnapEndpoint)) {
        // The segment's own ends may be interpolated points, so a line offers the knots around
        // them instead.
        if (line)
            RecordLineEnds(*line, a, b);
        else {
            Manager()->RecordHit(new (std::nothrow)
                                     VertexSnapHit(p0, this, SnapEndpoint, Outline({p0, p1}), a, source));
            Manager()->RecordHit(new (std::nothrow)
                                     VertexSnapHit(p1, this, SnapEndpoint, Outline({p0, p1}), b, source));
        }
    }
    if (GetActive(SnapMidpoint))
        Manager()->RecordHit(new (std::nothrow) EdgeSnapHit((p0 + p1) * 0.5f, this, SnapMidpoint, Outline({p0, p1}), a,
                                                            b, 0.5f, source));
}

// The endpoint hits of a line segment are the knots around it, each with the run between them.
void MeshsnapSnap::RecordLineEnds(const PolyLine& line, int i, int j) {
    const SegmentKnots knots = FindSegmentKnots(line, i, j);
    const int n = line.NumPts();
    HitMesh run(knots.count);
    // The modulo carries the run past the end of a closed line: with 8 points, first 6 and count
    // 3, it takes 6, 7 and 0.
    for (int k = 0; k < knots.count; ++k) run.setVert(k, line[(knots.first + k) % n].p);
    for (const auto& [knot, index] : {std::pair{knots.first, i}, std::pair{knots.last, j}}) {
        // Copied for each hit, because run itself ends with this method.
        HitMesh* outline = new (std::nothrow) HitMesh(run);
        Manager()->RecordHit(new (std::nothrow)
                                 VertexSnapHit(line[knot].p, this, SnapEndpoint, outline, index, HitSource::Line));
    }
}

void MeshsnapSnap::SnapFaces(const Mesh& mesh, const Point2& cursor) {
    SnapManager* manager = Manager();
    // The mesh is searched in its own space, so the ray goes there: its start as a point, its
    // direction as a vector, which a translation must not shift.
    const Matrix3 toObject = manager->SnapObjectTransform().Inverse();
    Ray world;
    manager->SnapViewport()->ScreenToWorldRay(cursor.x, cursor.y, world);
    const Ray ray{world.p * toObject, toObject.VectorTransform(world.dir)};
    const FaceAlongRay hit = NearestFaceAlongRay(ray, mesh);
    if (!hit.found) return;
    const Face& face = mesh.faces[hit.face];
    const Point3 &a = mesh.verts[face.v[0]], &b = mesh.verts[face.v[1]], &c = mesh.verts[face.v[2]];
    // At most one hit is recorded. With both types active the point under the cursor wins, and the
    // centre is offered only when SnapFace is off.
    const bool onFace = GetActive(SnapFace) != 0;
    // The centre is the mean of the corners: (0, 0, 0), (3, 0, 0) and (0, 3, 0) give (1, 1, 0).
    const Point3 point = onFace ? hit.point : (a + b + c) * kThird;
    const Point3 bary = onFace ? hit.bary : Point3(kThird, kThird, kThird);
    manager->RecordHit(new (std::nothrow) FaceSnapHit(point, this, onFace ? SnapFace : SnapCenterFace,
                                                      Outline({a, b, c, a}), hit.face, bary));
}

// Computes a mesh hit's place from the mesh at time t. Hits on lines, and hits whose indices no
// longer fit the mesh, keep the point they were recorded with.
Point3 MeshsnapSnap::ReEvaluate(TimeValue t, OsnapHit* hit, Object* obj) {
    if (!hit) return Point3();
    const Point3 own = hit->GetHitPoint();
    if (!obj) return own;
    TriangleMesh tri(obj, t);
    const Mesh* mesh = tri.Get();
    if (!mesh) return own;
    if (auto* v = dynamic_cast<VertexSnapHit*>(hit)) {
        if (v->source != HitSource::Mesh || !ValidVertex(*mesh, v->index)) return own;
        return mesh->verts[v->index];
    }
    if (auto* e = dynamic_cast<EdgeSnapHit*>(hit)) {
        if (e->source != HitSource::Mesh || !ValidVertex(*mesh, e->first) || !ValidVertex(*mesh, e->second)) return own;
        const Point3& a = mesh->verts[e->first];
        // Follows the two vertices as they are now: with t = 0.5, as midpoint hits have, the
        // result is halfway between them.
        return a + (mesh->verts[e->second] - a) * e->t;
    }
    if (auto* f = dynamic_cast<FaceSnapHit*>(hit)) {
        if (f->face < 0 || f->face >= mesh->getNumFaces()) return own;
        const Face& face = mesh->faces[f->face];
        for (uint32_t v : face.v)
            if (!ValidVertex(*mesh, static_cast<int>(v))) return own;
        // The weights fix the place relative to the corners, so it moves with the face; three
        // equal thirds give its centre again.
        return mesh->verts[face.v[0]] * f->bary.x + mesh->verts[face.v[1]] * f->bary.y +
               mesh->verts[face.v[2]] * f->bary.z;
    }
    return own;
}
