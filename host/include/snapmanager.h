// The host's snap manager as the snaps see it: the node being snapped, its viewport and
// transform, the hit radius, the reference point, and the record of hits.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"

class INode;
class OsnapHit;
class ViewExp;

class HOST_API SnapManager {
public:
    virtual ~SnapManager() = default;
    // Takes the hit over; a null hit is not recorded.
    virtual void RecordHit(OsnapHit* hit) = 0;
    // Pixels around the cursor within which a point is a candidate.
    virtual int HitRadius() = 0;
    virtual ViewExp* SnapViewport() = 0;
    virtual INode* SnapNode() = 0;
    // The transform from the snapped object's space to world space.
    virtual Matrix3 SnapObjectTransform() = 0;
    virtual int HasReferencePoint() = 0;
    // The reference point: in world space when world is nonzero, else in the viewport's
    // construction plane.
    virtual Point3 GetReferencePoint(int world) = 0;
};
