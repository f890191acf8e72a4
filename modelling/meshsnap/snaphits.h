// The mesh snaps' hit records: the host's OsnapHit with what ReEvaluate needs to find the point
// again at another time. Hits made from shape lines say so: their indices are line numbers or
// line points, not mesh vertices.
#pragma once

#include "osnaphit.h"

enum class HitSource { Mesh, Line };

class VertexSnapHit : public OsnapHit {
public:
    VertexSnapHit(const Point3& p, Osnap* snap, int type, HitMesh* outline, int index, HitSource source)
        : OsnapHit(p, snap, type, outline), index(index), source(source) {}
    OsnapHit* CloneHit() override { return new VertexSnapHit(*this); }

    // The mesh vertex, the vertex or line point at that end, or the line number.
    int index;
    HitSource source;
};

class EdgeSnapHit : public OsnapHit {
public:
    EdgeSnapHit(const Point3& p, Osnap* snap, int type, HitMesh* outline, int first, int second, float t,
                HitSource source)
        : OsnapHit(p, snap, type, outline), first(first), second(second), t(t), source(source) {}
    OsnapHit* CloneHit() override { return new EdgeSnapHit(*this); }

    int first;
    int second;
    float t;  // along the edge from first to second; 0.5 for midpoints
    HitSource source;
};

class FaceSnapHit : public OsnapHit {
public:
    FaceSnapHit(const Point3& p, Osnap* snap, int type, HitMesh* outline, int face, const Point3& bary)
        : OsnapHit(p, snap, type, outline), face(face), bary(bary) {}
    OsnapHit* CloneHit() override { return new FaceSnapHit(*this); }

    int face;
    Point3 bary;  // the point's barycentric coordinates in the face
};
