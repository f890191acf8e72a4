/*
 * Caches an object's mesh together with the interval of times it holds for, and rebuilds it on
 * demand. Display, hit testing, snapping, bounds, evaluation and conversion call UpdateMesh first,
 * which runs the subclass's BuildMesh only when the time lies outside ivalid. A change message
 * from a reference empties ivalid, so the next use rebuilds. Two free functions do the
 * screen-space work on a mesh, one picking faces and the other finding a vertex to snap to.
 */
#include "simpleobject.h"

#include <cmath>

#include "inode.h"
#include "viewport.h"

namespace {
// Not owned. The destructor clears it so that it cannot outlive the object it points to.
SimpleObject* editedObject = nullptr;

float Cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

float SegmentDistance(float px, float py, const IPoint2& a, const IPoint2& b) {
    float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    float len2 = dx * dx + dy * dy;
    // Position of the nearest point along the line, then clamped to the segment. A zero-length
    // edge uses a itself, which avoids dividing by zero. For a = (0, 0), b = (10, 0) and the point
    // (13, 4), u is 130 / 100 = 1.3, clamped to 1, and the distance is 5.
    float u = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    float qx = a.x + u * dx - px, qy = a.y + u * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}
}  // namespace

SimpleObject::SimpleObject() = default;

SimpleObject::~SimpleObject() {
    if (editedObject == this) editedObject = nullptr;
}

SimpleObject* SimpleObject::EditedObject() { return editedObject; }

void SimpleObject::UpdateMesh(TimeValue t) {
    if (ivalid.InInterval(t)) return;
    // Must be set before BuildMesh, which narrows it to the times its inputs hold for; setting it
    // afterwards would discard that.
    ivalid = ForeverInterval;
    BuildMesh(t);
}

void SimpleObject::SetReference(int i, RefTargetHandle target) {
    // The cast leaves pblock null when target is null or is not a parameter block.
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
}

RefResult SimpleObject::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE) {
        // Only marks the mesh as stale. The rebuild waits for the next UpdateMesh, so several
        // changes in a row cost one build.
        ivalid.SetEmpty();
        if (editedObject == this) InvalidateUI();
    }
    return REF_SUCCEED;
}

void SimpleObject::BeginEditParams(IObjParam*, ULONG, Animatable*) { editedObject = this; }

void SimpleObject::EndEditParams(IObjParam*, ULONG, Animatable*) {
    // Another object may have begun editing in the meantime, and its entry must stay.
    if (editedObject == this) editedObject = nullptr;
}

int SimpleObject::Display(TimeValue t, INode*, ViewExp* vpt, int) {
    UpdateMesh(t);
    if (vpt) vpt->CountDisplay();
    return 1;
}

int SimpleObject::HitTest(TimeValue t, INode* node, int, int, int, IPoint2* p, ViewExp* vpt) {
    if (!p || !vpt) return 0;
    UpdateMesh(t);
    Matrix3 tm = node ? node->GetObjectTransform(t) : Matrix3();
    // The 4 is the pick tolerance in pixels around each edge.
    return HitTestMesh(mesh, tm, vpt, *p, 4);
}

void SimpleObject::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (!snap || !p || !vpt) return;
    UpdateMesh(t);
    Matrix3 tm = node ? node->GetObjectTransform(t) : Matrix3();
    SnapToMesh(mesh, tm, vpt, *p, snap);
}

void SimpleObject::GetLocalBoundBox(TimeValue t, INode*, ViewExp*, Box3& box) {
    UpdateMesh(t);
    mesh.buildBoundingBox();
    box = mesh.getBoundingBox();
}

void SimpleObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box) {
    UpdateMesh(t);
    box = mesh.getBoundingBox(node ? node->GetObjectTransform(t) : Matrix3());
}

ObjectState SimpleObject::Eval(TimeValue t) {
    UpdateMesh(t);
    return ObjectState(this);
}

Interval SimpleObject::ObjectValidity(TimeValue t) {
    UpdateMesh(t);
    return ivalid;
}

void SimpleObject::UpdateValidity(int channel, Interval valid) {
    Object::UpdateValidity(channel, valid);
    // Other channels leave the mesh's validity alone. The given interval replaces ivalid rather
    // than narrowing it.
    if (channel == GEOM_CHAN_NUM || channel == TOPO_CHAN_NUM) ivalid = valid;
}

int SimpleObject::CanConvertToType(Class_ID cid) { return cid == triObjectClassID || cid == defObjectClassID; }

// Even for defObjectClassID the result is a new TriObject with its own copy of the mesh, not this
// object. It carries the same validity, so it is known to be stale outside that interval.
Object* SimpleObject::ConvertToType(TimeValue t, Class_ID cid) {
    if (!CanConvertToType(cid)) return nullptr;
    UpdateMesh(t);
    TriObject* tri = CreateNewTriObject();
    tri->mesh = mesh;
    tri->UpdateValidity(GEOM_CHAN_NUM, ivalid);
    tri->UpdateValidity(TOPO_CHAN_NUM, ivalid);
    return tri;
}

Mesh* SimpleObject::GetRenderMesh(TimeValue t, INode*, int& needDelete) {
    UpdateMesh(t);
    // The mesh is a member of this object, so the caller must not delete it, and a later rebuild
    // changes what the pointer shows.
    needDelete = 0;
    return &mesh;
}

// ---------------------------------------------------------------------------------------------

int HitTestMesh(const Mesh& mesh, const Matrix3& tm, ViewExp* vpt, const IPoint2& p, int pixels) {
    std::vector<IPoint2> screen(mesh.getNumVerts());
    std::vector<char> visible(mesh.getNumVerts());
    // Projected once up front because faces share vertices. A face with a vertex that cannot be
    // projected is skipped below.
    for (int i = 0; i < mesh.getNumVerts(); ++i) visible[i] = vpt->ProjectToScreen(mesh.verts[i] * tm, screen[i]);
    float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    for (const Face& f : mesh.faces) {
        if (f.v[0] >= screen.size() || f.v[1] >= screen.size() || f.v[2] >= screen.size()) continue;
        if (!visible[f.v[0]] || !visible[f.v[1]] || !visible[f.v[2]]) continue;
        const IPoint2 &a = screen[f.v[0]], &b = screen[f.v[1]], &c = screen[f.v[2]];
        // The point is inside when the three cross products agree in sign. Both signs are accepted
        // because the winding on screen flips with the side being viewed. For a = (0, 0), b = (10,
        // 0), c = (0, 10) and the point (2, 2) they are 20, 60 and 20.
        float d0 = Cross2(b.x - a.x, b.y - a.y, px - a.x, py - a.y);
        float d1 = Cross2(c.x - b.x, c.y - b.y, px - b.x, py - b.y);
        float d2 = Cross2(a.x - c.x, a.y - c.y, px - c.x, py - c.y);
        bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
        // The edge distances let thin or edge-on faces be picked from a few pixels away.
        if (inside || SegmentDistance(px, py, a, b) <= pixels || SegmentDistance(px, py, b, c) <= pixels ||
            SegmentDistance(px, py, c, a) <= pixels)
            return 1;
    }
    return 0;
}

// Keeps the nearest vertex within snap->strength pixels. A result already in snap counts as the
// one to beat, so several meshes can share one SnapInfo, and a tie keeps the earlier vertex. With
// strength 10 and distances 12, 6, 6 and 3, the vertices are skipped, taken, skipped and taken.
void SnapToMesh(const Mesh& mesh, const Matrix3& tm, ViewExp* vpt, const IPoint2& p, SnapInfo* snap) {
    for (const Point3& v : mesh.verts) {
        Point3 world = v * tm;
        IPoint2 s;
        if (!vpt->ProjectToScreen(world, s)) continue;
        float dx = static_cast<float>(s.x - p.x), dy = static_cast<float>(s.y - p.y);
        float d = std::sqrt(dx * dx + dy * dy);
        if (d > snap->strength || (snap->found && d >= snap->bestDistance)) continue;
        snap->found = 1;
        snap->bestDistance = d;
        snap->bestWorld = world;
    }
}
