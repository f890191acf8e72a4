/*
 * Maps points between world space and pixels for an orthographic or perspective view, and builds
 * grid snapping and drag distances on that mapping. In view space the camera looks along negative
 * z; screen y grows downward, so both directions of the mapping flip y. Projection, rays and pixel
 * size share the same scale values, so a change to one formula must be matched in the others. The
 * graphics window and the native window are created on first request.
 */
#include "viewport.h"

#include <cmath>

// damage is computed from the clamped width and height, so those two members have to be declared
// before it.
ViewExp::ViewExp(int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1), damage{0, 0, width - 1, height - 1} {}

void ViewExp::SetOrthographic(float worldUnitsPerPixel) {
    perspective = 0;
    unitsPerPixel = worldUnitsPerPixel > 0 ? worldUnitsPerPixel : 1.0f;
}

void ViewExp::SetPerspective(float fov, float eyeDistance) {
    perspective = 1;
    // The negated range test also catches NaN, which fails both comparisons; the fallback is 45
    // degrees.
    if (!(fov > 0.01f && fov < 3.1f)) fov = 0.785398f;
    // Half the width spans half the field of view: 800 pixels and a right angle give 400 / tan(45
    // degrees) = 400.
    focal = (width / 2.0f) / std::tan(fov / 2.0f);
    eye = eyeDistance > 0 ? eyeDistance : 1.0f;
}

bool ViewExp::ProjectToScreen(const Point3& world, IPoint2& screen, float* depth) const {
    Point3 s;
    const bool front = ProjectToScreen(world, s);
    // Depth is written even when the point is rejected, whereas screen then keeps its old value.
    if (depth) *depth = s.z;
    if (!front) return false;
    screen = IPoint2(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    return true;
}

bool ViewExp::ProjectToScreen(const Point3& world, Point3& screen) const {
    Point3 v = world * view;
    float sx, sy;
    if (perspective) {
        float d = eye - v.z;  // distance in front of the eye, which sits at z = eye
        screen.z = d;
        if (d <= 1e-6f) return false;
        sx = v.x * focal / d;
        sy = v.y * focal / d;
    } else {
        screen.z = -v.z;
        sx = v.x / unitsPerPixel;
        sy = v.y / unitsPerPixel;
    }
    screen.x = width / 2.0f + sx;
    screen.y = height / 2.0f - sy;
    return true;
}

GraphicsWindow* ViewExp::getGW() {
    if (!gw) gw = std::make_unique<GraphicsWindow>(*this);
    return gw.get();
}

void ViewExp::ScreenRay(const IPoint2& s, Point3& origin, Point3& direction) const {
    Ray ray;
    ScreenToWorldRay(static_cast<float>(s.x), static_cast<float>(s.y), ray);
    origin = ray.p;
    direction = ray.dir;
}

void ViewExp::ScreenToWorldRay(float x, float y, Ray& ray) const {
    float sx = x - width / 2.0f, sy = height / 2.0f - y;
    Point3 o, d;
    if (perspective) {
        o = Point3(0, 0, eye);
        d = Normalize(Point3(sx / focal, sy / focal, -1.0f));
    } else {
        o = Point3(sx * unitsPerPixel, sy * unitsPerPixel, 0);
        d = Point3(0, 0, -1);
    }
    // The ray is built in view space and carried to world space here. The direction is normalised
    // again because the view matrix may scale.
    Matrix3 toWorld = view.Inverse();
    ray.p = o * toWorld;
    ray.dir = Normalize(toWorld.VectorTransform(d));
}

float ViewExp::PixelSize(const Point3& world) const {
    if (!perspective) return unitsPerPixel;
    Point3 v = world * view;
    float d = eye - v.z;
    // World length covered by one pixel at this depth: d = 200 and focal = 400 give 0.5. A point
    // at or behind the eye is treated as if it were at distance 1, which avoids a zero or negative
    // size.
    return d > 1e-6f ? d / focal : 1.0f / focal;
}

void ViewExp::SetGridSnap(int on, float spacing) {
    snapOn = on ? 1 : 0;
    if (spacing > 0) snapSpacing = spacing;
}

Point3 ViewExp::SnapScreenPoint(const IPoint2& screen, int, Matrix3* plane) {
    Matrix3 cp = plane ? *plane : construction;
    // The intersection is solved in the plane's own space, where the plane is z = 0. The result
    // stays in those coordinates and is not turned back to world space.
    Matrix3 toPlane = cp.Inverse();
    Point3 origin, dir;
    ScreenRay(screen, origin, dir);
    Point3 o = origin * toPlane;
    Point3 d = toPlane.VectorTransform(dir);
    Point3 p;
    if (std::fabs(d.z) > 1e-6f) {
        float u = -o.z / d.z;
        p = o + d * u;
    } else {
        // The ray runs almost parallel to the plane, so the origin of the ray through the view's
        // centre is used instead, dropped onto the plane.
        ScreenRay(IPoint2(width / 2, height / 2), origin, dir);
        p = origin * toPlane;
    }
    p.z = 0;
    if (snapOn) {
        // With a spacing of 10, 14 goes to 10 and 15 to 20, as std::round takes halves away from
        // zero.
        p.x = std::round(p.x / snapSpacing) * snapSpacing;
        p.y = std::round(p.y / snapSpacing) * snapSpacing;
    }
    return p;
}

void ViewExp::ShowSnapPreview(const IPoint2&, const IPoint2&, Matrix3*, int) { ++previews; }

float ViewExp::SnapLength(float length) {
    if (!snapOn) return length;
    return std::round(length / snapSpacing) * snapSpacing;
}

float ViewExp::DragDistanceAlong(const Point3& base, const Point3& direction, const IPoint2& from,
                                 const IPoint2& to, int snap) {
    Point3 unit = Normalize(direction);
    float mx = static_cast<float>(to.x - from.x), my = static_cast<float>(to.y - from.y);
    // A long step keeps the projected direction free of pixel rounding.
    float reach = 1000.0f * PixelSize(base);
    IPoint2 a, b;
    bool ok = ProjectToScreen(base, a) && ProjectToScreen(base + unit * reach, b);
    float dx = static_cast<float>(b.x - a.x) / reach, dy = static_cast<float>(b.y - a.y) / reach;
    float len2 = dx * dx + dy * dy;
    float distance;
    // (dx, dy) is how many pixels one world unit along the axis covers, and the mouse move is
    // projected onto it: dx = 2, dy = 0 and a move of 10 pixels right give 20 / 4 = 5 units. If
    // the axis points nearly along the line of sight, the division would blow up, so vertical
    // motion is used, with up as positive.
    if (ok && len2 > 1e-6f)
        distance = (mx * dx + my * dy) / len2;
    else
        distance = -my * PixelSize(base);
    return snap ? SnapLength(distance) : distance;
}

HWND ViewExp::GetHWnd() {
    CreateWindowIn(nullptr);
    return window;
}

void ViewExp::CreateWindowIn(HWND parent) {
    if (window) return;
    WNDCLASS wc{};
    // A window class can be registered just once under a name, so later viewports reuse the one
    // found here.
    if (!GetClassInfo(nullptr, "HostViewport", &wc)) {
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HostViewport";
        RegisterClass(&wc);
    }
    window = CreateWindowEx(0, "HostViewport", "Viewport", parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, width, height,
                            parent, nullptr, nullptr, nullptr);
}
