// What a snap records: hit records (OsnapHit, from which snaps derive their own), the outlines
// the host draws for a hit (HitMesh) and the markers it draws for a snap type (OsnapMarker).
//
// Stand-in choices: a hit owns its outline, and a copy copies it; the snap manager fills in the
// node, world point and screen point when it records the hit.
#pragma once

#include <vector>

#include "hostapi.h"
#include "ipoint2.h"
#include "ipoint3.h"
#include "point3.h"

class INode;
class Osnap;

class HOST_API HitMesh {
public:
    HitMesh() = default;
    explicit HitMesh(int count) { setNumVerts(count); }

    int getNumVerts() const { return static_cast<int>(verts.size()); }
    void setNumVerts(int count) { verts.assign(count > 0 ? count : 0, Point3()); }
    void setVert(int i, const Point3& p) { verts[i] = p; }
    const Point3& getVert(int i) const { return verts[i]; }

private:
    std::vector<Point3> verts;
};

class HOST_API OsnapHit {
public:
    // point in the object's space; the hit takes the outline over (null: none).
    OsnapHit(const Point3& point, Osnap* snap, int subsnap, HitMesh* outline);
    OsnapHit(const OsnapHit& hit);
    virtual OsnapHit& operator=(const OsnapHit& hit);
    virtual ~OsnapHit();
    virtual OsnapHit* CloneHit() { return new OsnapHit(*this); }

    Point3 GetHitPoint() const { return hitpoint; }
    Osnap* GetSnap() const { return snap; }
    int GetSubsnap() const { return subsnap; }
    const HitMesh* GetHitMesh() const { return hitmesh; }

    // Set when recorded.
    INode* GetNode() const { return node; }
    Point3 GetWorldPoint() const { return worldpoint; }
    // x and y in fractions of a pixel, z the depth.
    Point3 GetScreenPoint() const { return screenpoint; }
    void SetRecorded(INode* snappedNode, const Point3& world, const Point3& screen);

private:
    Point3 hitpoint;
    Osnap* snap;
    int subsnap;
    HitMesh* hitmesh;
    INode* node = nullptr;
    Point3 worldpoint;
    Point3 screenpoint;
};

class HOST_API OsnapMarker {
public:
    OsnapMarker() = default;
    // count points in pixels around the snapped point, one edge flag each: a nonzero flag draws
    // the line from that point to the next.
    OsnapMarker(int count, const IPoint3* points, const int* edges);

    int Count() const { return static_cast<int>(points.size()); }
    const IPoint3& Point(int i) const { return points[i]; }
    int Edge(int i) const { return edges[i]; }

private:
    std::vector<IPoint3> points;
    std::vector<int> edges;
};
