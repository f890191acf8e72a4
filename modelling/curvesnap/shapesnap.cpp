/*
 * Turns a cursor over a shape into perpendicular and tangent hits. The constructor fills names,
 * bitmaps and markers from resources and from tables indexed by snap type, and the accessors hand
 * them out. SnapToObject first hit-tests the shape under the cursor, then runs each active search
 * over the shape's lines and records the points found with the manager. Lines and hits are in
 * object space, so the reference point is brought there first.
 */
#include "shapesnap.h"

#include <new>
#include <vector>

#include "curvesearch.h"
#include "curvesnap.h"
#include "graphicswindow.h"
#include "inode.h"
#include "object.h"
#include "resource.h"
#include "snapmanager.h"
#include "viewport.h"

namespace {

// Both lists need the same length: the marker is built with the count of points alone.
struct MarkerRow {
    std::vector<IPoint3> points;
    std::vector<int> edges;
};

// The rows here and in the two tables below follow ShapeSnapType, perpendicular first, so a new
// type needs an entry in each.
const MarkerRow markerRows[ShapeSnapTypes] = {
    {{{-5, 0, 0}, {0, 0, 0}, {0, -5, 0}, {-5, -5, 0}, {-5, 5, 0}, {-5, -5, 0}, {0, -5, 0}, {5, -5, 0}},
     {1, 1, 1, 1, 0, 0, 1, 1}},
    {{{-5, 5, 0},
      {0, 5, 0},
      {3, 2, 0},
      {4, 0, 0},
      {3, -2, 0},
      {0, -4, 0},
      {-3, -2, 0},
      {-4, 0, 0},
      {-3, 2, 0},
      {0, 5, 0},
      {5, 5, 0}},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
};
const int nameIds[ShapeSnapTypes] = {IDS_PERPENDICULAR, IDS_TANGENT};
const WORD accelerators[ShapeSnapTypes] = {'P', 'T'};
constexpr int kPerpendicularSteps = -1;
constexpr int kTangentSteps = -2;
constexpr DWORD kIllum = 0x2;
constexpr DWORD kPick = 0x1000;

// The window's render limits back as they were, on every way out.
class KeptLimits {
public:
    // Has to be constructed before the limits are changed, since it keeps what it reads at that
    // moment.
    explicit KeptLimits(GraphicsWindow& gw) : gw(gw), limits(gw.ReadRenderLimits()) {}
    KeptLimits(const KeptLimits&) = delete;
    KeptLimits& operator=(const KeptLimits&) = delete;
    ~KeptLimits() { gw.WriteRenderLimits(limits); }
    DWORD Old() const { return limits; }

private:
    GraphicsWindow& gw;
    DWORD limits;
};

}  // namespace

ShapeSnap::ShapeSnap() {
    // Names and bitmaps come from the module's resources, so hInstance must be set before a snap
    // is made.
    for (int i = 0; i < ShapeSnapTypes; ++i) names[i] = LoadResText(nameIds[i]);
    images = LoadBitmap(hInstance, MAKEINTRESOURCE(IDB_STRIP));
    masks = LoadBitmap(hInstance, MAKEINTRESOURCE(IDB_STRIP_MASK));
    for (int i = 0; i < ShapeSnapTypes; ++i)
        markers[i] = OsnapMarker(static_cast<int>(markerRows[i].points.size()), markerRows[i].points.data(),
                                 markerRows[i].edges.data());
}

ShapeSnap::~ShapeSnap() {
    // A strip that failed to load is null and has nothing to delete.
    if (images) DeleteObject(images);
    if (masks) DeleteObject(masks);
}

Class_ID* ShapeSnap::SnapClassIdentifier(Class_ID* id) {
    *id = ShapeSnapClassID;
    return id;
}

const CStr* ShapeSnap::SnapTypeName(int type) {
    return type >= 0 && type < ShapeSnapTypes ? &names[type] : nullptr;
}

OsnapMarker* ShapeSnap::SnapTypeMarker(int type) {
    return type >= 0 && type < ShapeSnapTypes ? &markers[type] : nullptr;
}

WORD ShapeSnap::SnapTypeAccelerator(int type) {
    return type >= 0 && type < ShapeSnapTypes ? accelerators[type] : 0;
}

void ShapeSnap::SnapToObject(Object* obj, IPoint2* cursor, TimeValue t) {
    SnapManager* manager = Manager();
    if (!manager || !obj || !cursor || obj->SuperClassID() != ShapeSuperClass || !manager->HasReferencePoint()) return;
    INode* node = manager->SnapNode();
    ViewExp* view = manager->SnapViewport();
    if (!node || !view) return;
    // From world to object space: with the node at (100, 0, 0) and not turned, a reference at
    // (115, 5, 0) becomes (15, 5, 0).
    const Point3 reference = manager->GetReferencePoint(1) * node->GetObjectTransform(t).Inverse();
    HitRegion region;
    region.type = POINT_RGN;
    region.epsilon = manager->HitRadius();
    region.centre = *cursor;
    GraphicsWindow& gw = *view->getGW();
    KeptLimits kept(gw);
    gw.WriteRenderLimits((kept.Old() & ~kIllum) | kPick);
    gw.SetPickRegion(&region);
    gw.ResetPickResult();
    // Only the shape itself has to be under the cursor; the feet and tangents found afterwards may
    // lie well away from it.
    if (!obj->HitTest(t, node, HITTYPE_POINT, 1, 0, cursor, view)) return;
    auto* shape = static_cast<ShapeObject*>(obj);
    const struct {
        ShapeSnapType type;
        int steps;
        void (*pass)(const PolyLine&, const Point3&, const std::function<void(const Point3&)>&);
    } passes[] = {{SnapPerpendicular, kPerpendicularSteps, PerpendicularPass},
                  {SnapTangent, kTangentSteps, TangentPass}};
    for (const auto& p : passes) {
        if (!GetActive(p.type)) continue;
        // Made anew for each pass, because the two ask for different step settings.
        PolyShape lines;
        shape->MakePolyShape(t, lines, p.steps, 0);
        for (const PolyLine& line : lines.lines)
            p.pass(line, reference, [&](const Point3& at) {
                manager->RecordHit(new (std::nothrow) OsnapHit(at, this, p.type, nullptr));
            });
    }
}
