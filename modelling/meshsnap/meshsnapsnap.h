// MeshsnapSnap: the mesh object snaps. Six types find points on an object's triangle mesh and
// on the lines of its shape: vertices, the ends, cursor points and middles of edges, the point of
// the face under the cursor and that face's centre.
#pragma once

#include "cstr.h"
#include "osnap.h"
#include "osnaphit.h"

inline constexpr Class_ID MeshsnapSnapClassID(0x52256183, 0x106B5FDA);

enum MeshSnapType { SnapVertex, SnapEndpoint, SnapEdge, SnapMidpoint, SnapFace, SnapCenterFace, MeshSnapTypes };

class Mesh;
class PolyLine;
class PolyShape;
class GraphicsWindow;
struct BestEdge;

class MeshsnapSnap : public Osnap {
public:
    MeshsnapSnap();
    ~MeshsnapSnap() override;

    Point3 ReEvaluate(TimeValue t, OsnapHit* hit, Object* obj) override;
    int SnapTypeCount() override { return MeshSnapTypes; }
    Class_ID* SnapClassIdentifier(Class_ID* id) override;
    const CStr* SnapTypeName(int type) override;
    bool AcceptsObjectClass(SClass_ID superClass, Class_ID classId) override;
    OsnapMarker* SnapTypeMarker(int type) override;
    HBITMAP SnapImageStrip() override { return images; }
    HBITMAP SnapMaskStrip() override { return masks; }
    void SnapToObject(Object* obj, IPoint2* cursor, TimeValue t) override;
    WORD SnapTypeAccelerator(int type) override;

private:
    void SnapVertices(const PolyShape& lines, const Mesh* mesh, const Point2& cursor);
    void SnapEdges(const PolyShape& lines, const Mesh* mesh, const Point2& cursor, GraphicsWindow& gw);
    // The shared edge test; a mesh edge runs between vertices a and b, a line segment between
    // points a and b of line (not null).
    void TestEdge(const Point3& p0, const Point3& p1, int a, int b, const PolyLine* line, const Point2& cursor,
                  GraphicsWindow& gw, BestEdge& best);
    void RecordLineEnds(const PolyLine& line, int i, int j);
    void SnapFaces(const Mesh& mesh, const Point2& cursor);

    OsnapMarker markers[MeshSnapTypes];
    CStr names[MeshSnapTypes];
    HBITMAP images = nullptr;
    HBITMAP masks = nullptr;
};
