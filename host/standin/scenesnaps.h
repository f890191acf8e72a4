// The stand-in's snap manager: snaps run over the scene's nodes at a cursor in one viewport,
// and the hits they record, kept in the order recorded.
//
// Stand-in choices:
// - Each node's object is evaluated at the time and handed to every snap that accepts its
//   class, with the viewport's graphics window drawing through the node's object transform.
// - Every recorded hit is kept (the snaps filter their own candidates), with its node, world
//   point and screen point; a run drops the hits of the run before.
// - The hit radius is 8 pixels until set; there is no reference point until one is set.
#pragma once

#include <memory>
#include <vector>

#include "hostapi.h"
#include "ipoint2.h"
#include "osnap.h"
#include "osnaphit.h"
#include "snapmanager.h"
#include "timevalue.h"

class HOST_API SceneSnaps : public SnapManager {
public:
    SceneSnaps() = default;
    SceneSnaps(const SceneSnaps&) = delete;
    SceneSnaps& operator=(const SceneSnaps&) = delete;
    ~SceneSnaps() override;

    // Takes the snap over (ended with DeleteThis).
    void AddSnap(Osnap* snap);
    const std::vector<Osnap*>& Snaps() const { return snaps; }
    void SetHitRadius(int pixels) { radius = pixels; }
    void SetReferencePoint(const Point3& world);
    void ClearReferencePoint() { hasReference = false; }

    void Run(const std::vector<INode*>& nodes, ViewExp* vpt, const IPoint2& cursor, TimeValue t);
    const std::vector<std::unique_ptr<OsnapHit>>& Hits() const { return hits; }

    void RecordHit(OsnapHit* hit) override;
    int HitRadius() override { return radius; }
    ViewExp* SnapViewport() override { return view; }
    INode* SnapNode() override { return node; }
    Matrix3 SnapObjectTransform() override { return objectTM; }
    int HasReferencePoint() override { return hasReference ? 1 : 0; }
    Point3 GetReferencePoint(int world) override;

private:
    std::vector<Osnap*> snaps;
    std::vector<std::unique_ptr<OsnapHit>> hits;
    int radius = 8;
    bool hasReference = false;
    Point3 reference;
    ViewExp* view = nullptr;
    INode* node = nullptr;
    Matrix3 objectTM;
};
