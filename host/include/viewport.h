// A viewport for mouse procedures: a view transform with an orthographic or perspective
// projection onto a screen of pixels, a construction plane, snapping, and a count of what was
// drawn into it.
//
// Stand-in choices:
// - View space: x to the right, y up, the eye looking along -z. Screen y grows downwards and the
//   view's origin projects to the screen's centre.
// - SnapScreenPoint intersects the cursor's ray with the construction plane (the XY plane of the
//   construction transform, the home grid by default) and returns the point in that plane's
//   coordinates; with grid snapping on it rounds x and y to the grid spacing. A ray parallel to
//   the plane gives the plane point below the view's centre.
// - DragDistanceAlong: the distance along a direction that moves the direction's projection as
//   far as the mouse moved, measured along that projection; when the direction points into the
//   screen, the vertical mouse motion (up positive) in world units at the base point.
// - SnapLength rounds to the grid spacing while grid snapping is on.
// - getGW gives the viewport's one graphics window (graphicswindow.h), projecting through this
//   viewport.
// - A viewport is a camera view while it names a camera node (SetViewCamera); the host clears the
//   name when the node is deleted. Each time the interface hands out a camera view, and as it redraws
//   at a time, the view takes the camera's at that time: its place and turn, and its field of
//   view in perspective. Its window is made on first use, as a child of the window
//   given to CreateWindowIn when that came first (the host makes all four in its main window).
// - The sub-object hit list keeps what the last sub-object hit test logged (LogSubObjectHit) until
//   it is cleared; the node hits are those of the last pick (PickNodeAt): at most one, the closest.
// - The damage rectangle is the whole screen.
// - The world width at a point is the screen's width in pixels times the pixel size there; objects
//   that keep their size on screen are sized by a factor of 1.
#pragma once

#include <memory>

#include "graphicswindow.h"
#include "hitlist.h"
#include "hostapi.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "point3.h"
#include "ray.h"
#include "windows.h"

class INode;

class HOST_API ViewExp {
public:
    ViewExp(int width = 640, int height = 480);
    virtual ~ViewExp() = default;

    // world -> view space.
    void SetViewTM(const Matrix3& worldToView) { view = worldToView; }
    Matrix3 GetViewTM() const { return view; }
    Matrix3 GetViewTransform() const { return view; }
    // Whether a point picked in this view is best projected along the line of sight: the
    // perspective views.
    int UsesViewProbe() const { return perspective; }
    void SetOrthographic(float worldUnitsPerPixel);
    void SetPerspective(float fieldOfViewRadians, float eyeDistance);
    int IsPerspective() const { return perspective; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Screen position of a world point; false when it lies behind the eye.
    bool ProjectToScreen(const Point3& world, IPoint2& screen, float* depth = nullptr) const;
    // The same in fractions of a pixel: x and y on the screen, z the depth.
    bool ProjectToScreen(const Point3& world, Point3& screen) const;
    // The viewport's graphics window, made on first use.
    GraphicsWindow* getGW();
    GraphicsWindow* ViewportGraphics() { return getGW(); }
    // The part of the screen to draw again.
    RECT* DamageRect() { return &damage; }

    // What sub-object hit tests logged, in the order logged.
    void LogSubObjectHit(INode* node, ModContext* mc, DWORD distance, DWORD info, HitData* data = nullptr) {
        subHits.AddHit(distance, info, node, mc, data);
    }
    SubObjHitList& SubObjectHitList() { return subHits; }
    void ClearSubObjectHits() { subHits.Clear(); }
    int SubObjectHitCount() const { return subHits.Count(); }
    // The cursor's ray in world space.
    void ScreenRay(const IPoint2& screen, Point3& origin, Point3& direction) const;
    // The same through a point given in fractions of a pixel, the direction of unit length.
    void ScreenToWorldRay(float x, float y, Ray& ray) const;
    // World length that one pixel covers at a world point.
    float PixelSize(const Point3& world) const;
    // The world length that the screen's width covers at a world point.
    float WorldWidthAt(const Point3& world) const { return PixelSize(world) * static_cast<float>(width); }
    // The factor by which objects of a constant screen size are drawn.
    float NonScalingObjectSize() const { return 1.0f; }

    Matrix3 GetConstructionTM() const { return construction; }
    Matrix3 GetConstructionTransform() const { return construction; }
    void SetConstructionTM(const Matrix3& tm) { construction = tm; }
    void SetGridSnap(int on, float spacing = 10.0f);
    int GridSnap() const { return snapOn; }

    virtual Point3 SnapScreenPoint(const IPoint2& screen, int flags = 0, Matrix3* plane = nullptr);
    virtual void ShowSnapPreview(const IPoint2& screen, const IPoint2& cursor, Matrix3* plane, int flags);
    virtual float SnapLength(float length);
    virtual float DragDistanceAlong(const Point3& base, const Point3& direction, const IPoint2& from,
                                    const IPoint2& to, int snap);

    // The viewport's window (made on first use), and the node the last pick found.
    HWND GetHWnd();
    void CreateWindowIn(HWND parent);
    void SetViewCamera(INode* node) { camera = node; }
    INode* GetViewCamera() const { return camera; }
    int IsCameraView() const { return camera != nullptr; }
    INode* ClosestHitNode() const { return closestHit; }
    void SetClosestHitNode(INode* node) { closestHit = node; }
    int ViewportHitCount() const { return closestHit ? 1 : 0; }
    INode* ViewportClosestHit() const { return closestHit; }

    // What the host drew: display calls on nodes since the last reset, and snap previews shown.
    void CountDisplay() { ++displays; }
    int DisplayCount() const { return displays; }
    int SnapPreviewCount() const { return previews; }
    void ResetCounts() { displays = previews = 0; }

private:
    int width;
    int height;
    Matrix3 view;
    Matrix3 construction;
    int perspective = 0;
    float unitsPerPixel = 1.0f;
    float focal = 1.0f;  // pixels per unit of view-space x/y at unit depth
    float eye = 0.0f;
    int snapOn = 0;
    float snapSpacing = 10.0f;
    int displays = 0;
    int previews = 0;
    HWND window = nullptr;
    INode* closestHit = nullptr;
    INode* camera = nullptr;
    std::unique_ptr<GraphicsWindow> gw;
    RECT damage;
    SubObjHitList subHits;
};
