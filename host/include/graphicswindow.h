// A viewport's graphics window: what objects draw (markers, polylines, triangles, meshes) in their
// own space under the window's transform, and hit testing of the same calls against a region of
// the screen.
//
// Stand-in choices:
// - Nothing is rasterised: once the stand-in starts recording (standin/drawcalls.h), every draw
//   call is recorded (kind, world points, line colour, marker kind) while the render limits lack
//   GW_PICK; until then draw calls are dropped, so that redraws of a long session keep no memory.
//   With GW_PICK set the calls are hit-tested instead and never recorded.
// - Points go object -> world by the transform set with setTransform, then through the
//   viewport's projection to screen pixels (floating point, y down). A call with a point behind
//   the eye is never hit (the recorded draw keeps its world points all the same).
// - A point region hits what comes within its epsilon pixels of the centre: a marker by its
//   point, a polyline by any segment, a triangle when the centre is inside it (distance 0) or
//   near an edge. A rectangle region hits, with crossing, what has any part inside the rectangle
//   and, without crossing, what lies wholly inside it; a circle region likewise with its disc.
//   The hit distance is the smallest pixel distance since the last clearHitCode (0 for
//   rectangles and circles).
// - MakeHitRegion by hit type: a point type (and the solid type) gives a point region at p[0];
//   box, crossing and window types a rectangle with the corners p[0] and p[1] in any order
//   (crossing forced on for the crossing type, off for the window type, else as given); the
//   circle type a disc round p[0] through p[1].
// - A mesh is hit by its faces' areas and edges in every render mode; back faces are not culled.
//   A window region (a rectangle or circle without crossing) hits a mesh only when every face
//   that is not hidden lies inside it; a crossing region when any face is hit.
//   Mesh::render draws every face that is not hidden as a triangle (hit-tested instead under
//   GW_PICK); Mesh::select hit-tests them whatever the render limits and never records. The clip
//   rectangle, the component flags and the material count are not used. Both live in this
//   library.
// - TransformToScreen rounds to the nearest pixel.
// - The window's material is the one last set (white at the start); it is not drawn with.
// - GetUIColor gives fixed colours: 0 unselected geometry (white), 1 selected (red), 2 sub-object
//   selection (yellow), others grey.
#pragma once

#include <memory>

#include "hostapi.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "point3.h"
#include "wintypes.h"

class ViewExp;
class Mesh;
class DrawRecording;

// Render limits.
constexpr DWORD GW_WIREFRAME = 0x1;
constexpr DWORD GW_ILLUM = 0x2;
constexpr DWORD GW_FLAT = 0x4;
constexpr DWORD GW_SPECULAR = 0x8;
constexpr DWORD GW_TEXTURE = 0x10;
constexpr DWORD GW_Z_BUFFER = 0x20;
constexpr DWORD GW_PERSP_CORRECT = 0x40;
constexpr DWORD GW_POLY_EDGES = 0x80;
constexpr DWORD GW_BACKCULL = 0x100;
constexpr DWORD GW_PICK = 0x1000;

constexpr int POINT_RGN = 0x1;
constexpr int RECT_RGN = 0x2;
constexpr int CIRCLE_RGN = 0x4;

// Colour kinds of setColor.
constexpr int LINE_COLOR = 0;
constexpr int FILL_COLOR = 1;

struct HOST_API HitRegion {
    int type = POINT_RGN;
    int crossing = 1;
    int epsilon = 4;  // pixels, for a point region
    IPoint2 centre;   // point and circle regions
    int radius = 0;   // circle region, pixels
    RECT rect{0, 0, 0, 0};  // rectangle region, right and bottom inclusive
};

// A point region of epsilon pixels around p.
HOST_API HitRegion MakeHitRegion(const IPoint2& p, int epsilon = 4);
// The region of a hit type (object.h: HITTYPE_POINT ...); p holds one point, or two for the
// box, crossing, window and circle types.
HOST_API void MakeHitRegion(HitRegion& region, int hitType, int crossing, int epsilon, const IPoint2* p);

// What the window draws with: the node's display material.
struct HOST_API DisplayMaterial {
    Point3 Kd = Point3(1, 1, 1);
};

enum MarkerType { POINT_MRKR = 0, HOLLOW_BOX_MRKR = 1, PLUS_SIGN_MRKR = 2, ASTERISK_MRKR = 3, X_MRKR = 4, CIRCLE_MRKR = 5 };

HOST_API Point3 GetUIColor(int which);

class HOST_API GraphicsWindow {
public:
    explicit GraphicsWindow(const ViewExp& view) : view(view) {}
    GraphicsWindow(const GraphicsWindow&) = delete;
    GraphicsWindow& operator=(const GraphicsWindow&) = delete;

    void setTransform(const Matrix3& objectToWorld) { tm = objectToWorld; }
    Matrix3 getTransform() const { return tm; }
    void setRndLimits(DWORD limits) { rndLimits = limits; }
    DWORD getRndLimits() const { return rndLimits; }
    void setColor(const Point3& lineColor) { color = lineColor; }
    // Only the line colour is drawn with; the fill colour is kept apart.
    void setColor(int kind, const Point3& c) { (kind == LINE_COLOR ? color : fill) = c; }
    Point3 getColor() const { return color; }
    void setMaterial(const DisplayMaterial& m) { material = m; }
    DisplayMaterial* getMaterial() { return &material; }

    void marker(const Point3* xyz, MarkerType type);
    void polyline(int count, const Point3* xyz, int closed);
    void triangle(const Point3* xyz);
    // Every face of the mesh that is not hidden, as a triangle; true when any was hit. With
    // abortOnHit the hit test stops at the first face hit.
    bool mesh(const Mesh& mesh, bool abortOnHit = false);

    // The names the modules' drawing and hit testing use for the same calls.
    void SetGraphicsTransform(const Matrix3& objectToWorld) { setTransform(objectToWorld); }
    void SetGraphicsHitRegion(const HitRegion* r) { setHitRegion(r); }
    DWORD GetRenderLimits() const { return rndLimits; }
    void SetRenderLimits(DWORD limits) { rndLimits = limits; }
    void ClearHitCode() { clearHitCode(); }
    int CheckHitCode() const { return hit; }
    float HitDistance() const { return hitDistance; }
    void SetDrawColour(int kind, const Point3& c) { setColor(kind, c); }
    void SetGraphicsColour(int kind, const Point3& c) { setColor(kind, c); }
    void DrawMarker(const Point3* xyz, MarkerType type) { marker(xyz, type); }
    void DrawPolyline(int count, const Point3* xyz, const Point3* = nullptr, int closed = 0, int = 0) {
        polyline(count, xyz, closed);
    }
    // An object-space point on the screen in whole pixels; false when it lies behind the eye.
    bool TransformToScreen(const Point3& p, IPoint2& screen) const;

    void setHitRegion(const HitRegion* region);
    void clearHitCode();
    int checkHitCode() const { return hit; }
    float getHitDistance() const { return hitDistance; }

    // The names the snaps use for the render limits, the pick region and its result.
    DWORD ReadRenderLimits() const { return rndLimits; }
    void WriteRenderLimits(DWORD limits) { rndLimits = limits; }
    void SetPickRegion(const HitRegion* pickRegion) { setHitRegion(pickRegion); }
    void ResetPickResult() { clearHitCode(); }
    int PickResult() const { return hit; }
    // A polyline hit-tested against the pick region whatever the render limits, never recorded;
    // the colours and flags are not used.
    void DrawPolylineForPick(int count, const Point3* xyz, const Point3* colours, int closed, int flags);
    // An object-space point on the screen, in fractions of a pixel (z the depth); false when it
    // lies behind the eye.
    bool ProjectToScreen(const Point3& p, Point3& screen) const { return toScreen(p, screen); }
    // The point of the segment a-b whose projection lies at t along the projections of a and b
    // (in perspective not at t along the segment); gives the segment's own parameter of it.
    float ScreenParamToSegmentPoint(const Point3& a, const Point3& b, float t, Point3& out) const;

private:
    bool toScreen(const Point3& p, Point3& screen) const;
    void hitPoints(const Point3* screen, int count, bool closed, bool area);
    bool hitRect(const Point3* screen, int count, bool closed, bool area) const;
    bool hitCircle(const Point3* screen, int count, bool closed, bool area) const;

    const ViewExp& view;
    Matrix3 tm;
    DWORD rndLimits = GW_WIREFRAME | GW_Z_BUFFER;
    Point3 color = Point3(1, 1, 1);
    Point3 fill = Point3(1, 1, 1);
    DisplayMaterial material;
    HitRegion region;
    int hit = 0;
    float hitDistance = 0.0f;

    // The stand-in's record of what was drawn, behind the contract: made when recording starts, by
    // the graphics library, so that the viewports below it make and free windows inline.
    friend class DrawRecording;
    std::shared_ptr<DrawRecording> recording;
};
