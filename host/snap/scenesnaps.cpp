/*
 * Runs the registered snaps over a list of nodes and collects the hits they report. Run sets the
 * view, node and object transform that RecordHit reads while a snap is working, so hits belong to
 * the node being visited.
 */
#include "scenesnaps.h"

#include "inode.h"
#include "object.h"
#include "viewport.h"

SceneSnaps::~SceneSnaps() {
    // Hits keep pointers to their snaps, so they go first.
    hits.clear();
    for (Osnap* snap : snaps) snap->DeleteThis();
}

void SceneSnaps::AddSnap(Osnap* snap) {
    if (!snap) return;
    snap->SetManager(this);
    snaps.push_back(snap);
}

void SceneSnaps::SetReferencePoint(const Point3& world) {
    reference = world;
    hasReference = true;
}

Point3 SceneSnaps::GetReferencePoint(int world) {
    if (world || !view) return reference;
    // Takes the world point into construction plane coordinates, using the view of the last Run
    // that had one.
    return reference * view->GetConstructionTM().Inverse();
}

void SceneSnaps::Run(const std::vector<INode*>& nodes, ViewExp* vpt, const IPoint2& cursor, TimeValue t) {
    hits.clear();
    if (!vpt) return;
    view = vpt;
    for (INode* n : nodes) {
        Object* obj = n ? n->EvalWorldState(t).obj : nullptr;
        if (!obj) continue;
        node = n;
        objectTM = n->GetObjectTransform(t);
        vpt->getGW()->setTransform(objectTM);
        for (Osnap* snap : snaps) {
            if (!snap->AcceptsObjectClass(obj->SuperClassID(), obj->ClassID())) continue;
            // Each snap gets its own copy, since it may write through the pointer.
            IPoint2 at = cursor;
            snap->SnapToObject(obj, &at, t);
        }
    }
    node = nullptr;
}

void SceneSnaps::RecordHit(OsnapHit* hit) {
    if (!hit) return;
    const Point3 world = hit->GetHitPoint() * objectTM;
    Point3 screen;
    if (view) view->ProjectToScreen(world, screen);
    hit->SetRecorded(node, world, screen);
    hits.emplace_back(hit);
}
