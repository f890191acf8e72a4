/*
 * Holds one snap hit and the marker shape drawn from points and edge flags. A hit owns its outline
 * mesh and deletes it, so copies clone the outline, while the snap and node pointers are shared.
 */
#include "osnaphit.h"

OsnapHit::OsnapHit(const Point3& point, Osnap* snap, int subsnap, HitMesh* outline)
    : hitpoint(point), snap(snap), subsnap(subsnap), hitmesh(outline) {}

OsnapHit::OsnapHit(const OsnapHit& h)
    : hitpoint(h.hitpoint), snap(h.snap), subsnap(h.subsnap), hitmesh(h.hitmesh ? new HitMesh(*h.hitmesh) : nullptr),
      node(h.node), worldpoint(h.worldpoint), screenpoint(h.screenpoint) {}

OsnapHit& OsnapHit::operator=(const OsnapHit& h) {
    if (this == &h) return *this;
    // The new outline is made before the old one is deleted, so an allocation that throws leaves
    // this hit unchanged.
    HitMesh* outline = h.hitmesh ? new HitMesh(*h.hitmesh) : nullptr;
    delete hitmesh;
    hitmesh = outline;
    hitpoint = h.hitpoint;
    snap = h.snap;
    subsnap = h.subsnap;
    node = h.node;
    worldpoint = h.worldpoint;
    screenpoint = h.screenpoint;
    return *this;
}

OsnapHit::~OsnapHit() {
    delete hitmesh;
}

void OsnapHit::SetRecorded(INode* snappedNode, const Point3& world, const Point3& screen) {
    node = snappedNode;
    worldpoint = world;
    screenpoint = screen;
}

OsnapMarker::OsnapMarker(int count, const IPoint3* pts, const int* edgeFlags) {
    for (int i = 0; i < count; ++i) {
        points.push_back(pts[i]);
        edges.push_back(edgeFlags[i]);
    }
}
