// A section's profile: a closed outline in the vertical plane of the section's left face, x along
// the section from its start and y up, fitted to the section's corners and edited knot by knot.
// Knot 0 is the start-bottom corner; the bottom chain runs to the end-bottom knot, the next knot is
// the end-top corner, and the top chain runs back to the last knot, the start-top corner.
#pragma once

#include <vector>

#include "bitarray.h"
#include "geometry_kernel.h"
#include "ioapi.h"
#include "matrix3.h"
#include "point3.h"
#include "spline3d.h"
#include "timevalue.h"

class GraphicsWindow;
class INode;
class Interface;
class SubObjAxisCallback;
class SubObjectTransformer;
class ViewExp;
class IPoint2;
class SubObjHitList;
class WallObject;

class WallProfile {
public:
    // The knots in the profile's local frame (z 0); the outline is closed. Every knot is a corner
    // with straight lines on both sides, which is all a profile is made of.
    Spline3D outline{KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM};
    Matrix3 planeMatrix;  // local to wall-object space
    int endBottomKnot = -1;
    int gableKnot = -1;
    int stepKnots[3] = {-1, -1, -1};
    float bottomOffset = 0.0f;
    ZrGeVector3d planeFrame[4];  // x axis, y axis, z axis, origin
    BitArray knotSel;

    // Chunks 8000 (the stored values), 8100 (the plane) and 8200 (the outline). Loading refuses
    // with IO_ERROR a profile whose knot indices do not fall inside its outline.
    IOResult SaveProfile(ISave* isave);
    IOResult LoadProfile(ILoad* iload);

    int KnotCount() const { return outline.KnotCount(); }
    Point3 Knot(int i) const { return outline.GetKnotPoint(i); }
    int EndTopKnot() const { return endBottomKnot + 1; }
    int LastKnot() const { return KnotCount() - 1; }

    // Corners: start bottom, end bottom, end top, start top, in wall-object space.
    void InitProfileFromCorners(const Point3 corners[4]);
    void RefitProfile(const Point3 corners[4]);
    // The outline in wall-object space; false when it cannot bound a solid.
    bool ProfileToPoints(std::vector<ZrGePoint3d>& points) const;
    bool InsertProfileKnot(const Point3& point, int index, bool check);
    void DeleteProfileKnot(int index);
    void MoveProfileKnot(float x, float y, int index);
    void ApplyGable(float ratio, float height);
    void ApplyStep(float ratio, float depth);
    void SplitProfile(float fraction, bool keepSecond);
    void RemoveRedundantKnots();
    void SetProfileBottomOffset(float offset);

    // The segment (from knot i to i + 1, closing at the last) nearest the cursor's point on the
    // profile's plane, which objectTM takes to the world; -1 without segments.
    int NearestProfileSegment(ViewExp* view, const IPoint2& screen, const Matrix3& objectTM) const;

    // Mode 0: the bottom and top chains and the knot markers; 1: the markers only; any other mode
    // only sets the line colour.
    void DrawProfile(GraphicsWindow* gw, int mode) const;
    int HitTestProfileOutline(GraphicsWindow* gw) const;
    // Records each knot hit with its index + 10000; flags bit 8 stops at the first hit.
    int HitTestProfileKnots(GraphicsWindow* gw, SubObjHitList& hits, int flags) const;

    // Selection changes; while theHold is holding each puts its undo record, naming the wall and
    // the index of the section that owns this profile.
    bool SelectProfileKnotsFromHits(SubObjHitList& hits, bool select, bool all, bool invert, WallObject* wall,
                                    int section);
    bool ClearProfileSelection(WallObject* wall, int section);
    void SelectAllProfileKnots(WallObject* wall, int section);
    bool InvertProfileSelection(WallObject* wall, int section);
    void DeleteSelectedKnots();

    // Each selected knot's world position (local, by planeMatrix to wall-object space, by the
    // node's object transform to the world; a null node leaves it in wall-object space) goes with
    // its index to the callback's Center, or the profile's axis matrix placed there to its TM.
    // 1 when any knot is selected.
    int ForEachSelectedKnot(SubObjAxisCallback* cb, TimeValue t, INode* node) const;
    int ForEachSelectedKnotTM(SubObjAxisCallback* cb, TimeValue t, INode* node) const;
    // Carries the selected inner knots through the transformer, set up with the frame the host's
    // offsets are in: the knots' own (local) frame, or the world. Unless the wall carries
    // WallHeldMark, a held undo record keeps the outline before the move first.
    void MoveSelectedProfileKnots(WallObject& wall, int section, TimeValue t, SubObjectTransformer& transformer,
                                  Interface& ip);

private:
    std::vector<Point3> knotPoints() const;
    void setKnotPoints(const std::vector<Point3>& points);
    // Moves a knot, its handles with it, keeping its types.
    void setKnot(int i, const Point3& p);
    bool isSelectable(int index) const;
    bool isSelected(int index) const;
    // Local to the world by planeMatrix and the node's object transform.
    Matrix3 toWorld(TimeValue t, INode* node) const;
    void clearCornerBits();
    void recordSelection(WallObject* wall, int section, const BitArray& before);
    std::vector<std::vector<Point3>> outlinePieces() const;
    bool isCorner(int index) const;
    void setFrame(const Point3 corners[4]);
    Point3 probeChainAtX(const Point3& probe, int first, int last) const;
};
