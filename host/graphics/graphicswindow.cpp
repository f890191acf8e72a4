/*
 * Runs the same marker, polyline and triangle calls either as drawing or as hit testing, chosen by
 * GW_PICK in rndLimits. Without the flag, points are moved to world space and stored if a
 * recording was started. With it, they are projected to screen pixels and tested against the
 * current region. Hits add up in hit and hitDistance, so a caller sets the region, clears the hit
 * code, makes its calls and then reads the result. Meshes go through triangle face by face, and
 * select and DrawPolylineForPick switch the flag on for one call and then put the old limits back.
 */
#include "graphicswindow.h"

#include <algorithm>
#include <cmath>

#include "drawcalls.h"
#include "mesh.h"
#include "object.h"
#include "viewport.h"

class DrawRecording {
public:
    // A new recording replaces the old one, so a reference taken from Calls before this must not
    // be used afterwards.
    static void Start(GraphicsWindow& gw) { gw.recording = std::make_shared<DrawRecording>(); }

    static const std::vector<DrawCall>& Calls(const GraphicsWindow& gw) {
        // Before a recording starts, callers get this shared empty list, so they need no null
        // check.
        static const std::vector<DrawCall> none;
        return gw.recording ? gw.recording->calls : none;
    }

    static void Add(GraphicsWindow& gw, DrawCall::Kind kind, const Point3* xyz, int count, int closed, int marker) {
        if (!gw.recording) return;
        DrawCall call{kind, {}, gw.color, closed, marker};
        // The transform and colour are applied at the moment of the call, so changing them later
        // does not alter what is already recorded.
        for (int i = 0; i < count; ++i) call.points.push_back(xyz[i] * gw.tm);
        gw.recording->calls.push_back(std::move(call));
    }

private:
    std::vector<DrawCall> calls;
};

namespace {

// Works in screen x and y and ignores z. The clamp makes a point beyond an end measure to that
// end: on a segment from x 320 to 420, x 426 gives t = 1.06, clamped to 1, so the distance is 6. A
// segment of zero length is treated as the point a.
float SegmentDistance(const Point3& p, const Point3& a, const Point3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Twice the signed area of a, b, p. The sign tells on which side of the line through a and b the
// point lies, and zero means on it.
float Side(const Point3& a, const Point3& b, const Point3& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Accepts both windings, since a triangle may be seen from either side. A point on an edge gives a
// zero, which is neither sign, and so counts as inside.
bool InTriangle(const Point3& p, const Point3* t) {
    const float d0 = Side(t[0], t[1], p), d1 = Side(t[1], t[2], p), d2 = Side(t[2], t[0], p);
    const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
    const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
    return !(negative && positive);
}

// The segments cross when each has its ends on different sides of the other. Segments on one
// common line give four zeros and do not count as crossing.
bool SegmentsCross(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    const float d1 = Side(c, d, a), d2 = Side(c, d, b), d3 = Side(a, b, c), d4 = Side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

}  // namespace

HitRegion MakeHitRegion(const IPoint2& p, int epsilon) {
    HitRegion r;
    r.type = POINT_RGN;
    r.centre = p;
    r.epsilon = epsilon;
    return r;
}

void MakeHitRegion(HitRegion& r, int hitType, int crossing, int epsilon, const IPoint2* p) {
    r = HitRegion();
    r.epsilon = epsilon;
    r.crossing = crossing;
    // Without points the region keeps just its epsilon and crossing flag. Point types read p[0],
    // while rectangle and circle types read p[1] as well.
    if (!p) return;
    r.centre = p[0];
    switch (hitType) {
    case HITTYPE_BOX:
    case HITTYPE_CROSSING:
    case HITTYPE_WINDOW:
        r.type = RECT_RGN;
        // Sorting the corners lets the user drag in any direction and still gives left <= right
        // and top <= bottom.
        r.rect = RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                      std::max(p[0].y, p[1].y)};
        // These two types override the caller's crossing argument, while HITTYPE_BOX keeps it.
        if (hitType == HITTYPE_CROSSING) r.crossing = 1;
        if (hitType == HITTYPE_WINDOW) r.crossing = 0;
        break;
    case HITTYPE_CIRCLE:
        r.type = CIRCLE_RGN;
        // The second point lies on the rim: centre (10, 10) and point (13, 14) give a radius of 5.
        r.radius = static_cast<int>(std::lround(std::hypot(float(p[1].x - p[0].x), float(p[1].y - p[0].y))));
        break;
    default:
        r.type = POINT_RGN;
        break;
    }
}

Point3 GetUIColor(int which) {
    switch (which) {
    case 0:
        return Point3(1, 1, 1);
    case 1:
        return Point3(1, 0, 0);
    case 2:
        return Point3(1, 1, 0);
    default:
        return Point3(0.5f, 0.5f, 0.5f);
    }
}

bool GraphicsWindow::toScreen(const Point3& p, Point3& screen) const {
    return view.ProjectToScreen(p * tm, screen);
}

bool GraphicsWindow::TransformToScreen(const Point3& p, IPoint2& screen) const {
    Point3 s;
    if (!toScreen(p, s)) return false;
    screen = IPoint2(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    return true;
}

void GraphicsWindow::setHitRegion(const HitRegion* r) {
    // A null pointer keeps the region that was set before.
    if (r) region = *r;
}

void GraphicsWindow::clearHitCode() {
    hit = 0;
    hitDistance = 0.0f;
}

void standin::StartRecording(GraphicsWindow* gw) {
    DrawRecording::Start(*gw);
}

const std::vector<DrawCall>& standin::DrawCalls(const GraphicsWindow* gw) {
    return DrawRecording::Calls(*gw);
}

namespace {
int SegmentCount(int count, bool closed) {
    // A closed chain has one more segment, from the last point back to the first: three points
    // give 3 closed and 2 open. A single point has none.
    return count < 2 ? 0 : closed ? count : count - 1;
}

// The smallest pixel distance from c to the call: its points, its segments, 0 inside its area.
float CallDistance(const Point3& c, const Point3* s, int count, bool closed, bool area) {
    // Starting from the first point gives a lone marker a distance, as it has no segments to
    // measure.
    float distance = std::hypot(s[0].x - c.x, s[0].y - c.y);
    for (int i = 0; i < SegmentCount(count, closed); ++i)
        distance = std::min(distance, SegmentDistance(c, s[i], s[(i + 1) % count]));
    if (area && InTriangle(c, s)) distance = 0.0f;
    return distance;
}
}  // namespace

bool GraphicsWindow::hitRect(const Point3* s, int count, bool closed, bool area) const {
    const RECT& r = region.rect;
    // Screen y grows downward, so top is the smaller value. Points on the border count as inside.
    auto inside = [&](const Point3& p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    const int all = static_cast<int>(std::count_if(s, s + count, inside));
    // Checking the points is enough for a window, because a rectangle that holds both ends of a
    // segment holds the whole segment.
    if (!region.crossing) return all == count;
    if (all > 0) return true;
    const Point3 corners[4] = {Point3(float(r.left), float(r.top), 0), Point3(float(r.right), float(r.top), 0),
                               Point3(float(r.right), float(r.bottom), 0), Point3(float(r.left), float(r.bottom), 0)};
    for (int i = 0; i < SegmentCount(count, closed); ++i) {
        for (int k = 0; k < 4; ++k) {
            // A line can pass right through with both ends outside, so its segments are tested
            // against the four sides.
            if (SegmentsCross(s[i], s[(i + 1) % count], corners[k], corners[(k + 1) % 4])) return true;
        }
    }
    // With no point inside and no edges crossing, the rectangle lies either wholly inside the
    // triangle or wholly outside, so one corner decides.
    return area && InTriangle(corners[0], s);
}

bool GraphicsWindow::hitCircle(const Point3* s, int count, bool closed, bool area) const {
    const Point3 c(float(region.centre.x), float(region.centre.y), 0.0f);
    const float radius = float(region.radius);
    if (!region.crossing) {
        return std::all_of(s, s + count, [&](const Point3& p) { return std::hypot(p.x - c.x, p.y - c.y) <= radius; });
    }
    return CallDistance(c, s, count, closed, area) <= radius;
}

// Screen points of one call: a single point (marker), a chain (closed or not) or a triangle (area).
void GraphicsWindow::hitPoints(const Point3* s, int count, bool closed, bool area) {
    // Rectangle and circle regions leave this at 0, so their hits report no distance.
    float distance = 0.0f;
    bool taken = false;
    if (region.type == POINT_RGN) {
        distance = CallDistance(Point3(float(region.centre.x), float(region.centre.y), 0.0f), s, count, closed, area);
        taken = distance <= float(region.epsilon);
    } else if (region.type == CIRCLE_RGN) {
        taken = hitCircle(s, count, closed, area);
    } else {
        taken = hitRect(s, count, closed, area);
    }
    if (!taken) return;
    // The first hit must set the distance outright, since the cleared value 0 would win every
    // comparison.
    hitDistance = hit ? std::min(hitDistance, distance) : distance;
    hit = 1;
}

void GraphicsWindow::marker(const Point3* xyz, MarkerType type) {
    if (!(rndLimits & GW_PICK)) return DrawRecording::Add(*this, DrawCall::Marker, xyz, 1, 0, type);
    Point3 s;
    if (toScreen(*xyz, s)) hitPoints(&s, 1, false, false);
}

void GraphicsWindow::polyline(int count, const Point3* xyz, int closed) {
    if (count <= 0) return;
    if (!(rndLimits & GW_PICK)) return DrawRecording::Add(*this, DrawCall::Polyline, xyz, count, closed, 0);
    std::vector<Point3> s(count);
    for (int i = 0; i < count; ++i) {
        // One point that cannot be projected drops the whole polyline from the test; it is not
        // clipped.
        if (!toScreen(xyz[i], s[i])) return;
    }
    hitPoints(s.data(), count, closed != 0, false);
}

void GraphicsWindow::triangle(const Point3* xyz) {
    if (!(rndLimits & GW_PICK)) return DrawRecording::Add(*this, DrawCall::Triangle, xyz, 3, 1, 0);
    Point3 s[3];
    for (int i = 0; i < 3; ++i) {
        if (!toScreen(xyz[i], s[i])) return;
    }
    hitPoints(s, 3, true, true);
}

bool GraphicsWindow::mesh(const Mesh& m, bool abortOnHit) {
    const int before = hit;
    // Cleared so that the faces report for this mesh alone. The earlier hit and its distance are
    // merged back in at the end.
    hit = 0;
    const float keptDistance = hitDistance;
    // A window region takes the mesh only when every face lies inside it.
    const bool window = (rndLimits & GW_PICK) && region.type != POINT_RGN && !region.crossing;
    bool every = true;
    int tested = 0;
    for (const Face& f : m.faces) {
        // Skipped faces do not count as tested, so a mesh with nothing but hidden faces is not
        // taken by a window.
        if (f.Hidden() || f.v[0] >= m.verts.size() || f.v[1] >= m.verts.size() || f.v[2] >= m.verts.size()) continue;
        const Point3 xyz[3] = {m.verts[f.v[0]], m.verts[f.v[1]], m.verts[f.v[2]]};
        // A hit from the previous face would otherwise hide a miss on this one.
        if (window) hit = 0;
        triangle(xyz);
        ++tested;
        if (window && !hit) every = false;
        if (window && !every) break;
        // A window cannot stop at its first hit, because a later face may still lie outside.
        if (!window && abortOnHit && hit && (rndLimits & GW_PICK)) break;
    }
    if (window) hit = every && tested > 0;
    const bool any = hit != 0;
    if (before && any)
        hitDistance = std::min(keptDistance, hitDistance);
    else if (before)
        hitDistance = keptDistance;
    hit = before || any;
    // Reports this mesh alone, while hit also keeps what was hit before it. When drawing, no face
    // is tested and the result is false.
    return any;
}

void Mesh::render(GraphicsWindow* gw, DisplayMaterial*, tagRECT*, int, int) const {
    if (gw) gw->mesh(*this);
}

int Mesh::select(GraphicsWindow* gw, DisplayMaterial*, HitRegion* hr, int abortOnHit, int) const {
    if (!gw) return 0;
    // The new region stays set after the call; just the render limits are put back.
    if (hr) gw->setHitRegion(hr);
    const DWORD kept = gw->GetRenderLimits();
    gw->SetRenderLimits(kept | GW_PICK);
    const bool any = gw->mesh(*this, abortOnHit != 0);
    gw->SetRenderLimits(kept);
    return any ? 1 : 0;
}

void GraphicsWindow::DrawPolylineForPick(int count, const Point3* xyz, const Point3*, int closed, int) {
    const DWORD kept = rndLimits;
    rndLimits |= GW_PICK;
    polyline(count, xyz, closed);
    rndLimits = kept;
}

// Takes t as the fraction of the way from a to b on screen and returns the matching fraction along
// the segment itself. Both ends and the result are in object space, before tm. In an orthographic
// view, or when an end cannot be projected, t is used unchanged.
float GraphicsWindow::ScreenParamToSegmentPoint(const Point3& a, const Point3& b, float t, Point3& out) const {
    float u = t;
    Point3 sa, sb;
    // Depth grows linearly along the segment, so in perspective the screen parameter is not.
    if (view.IsPerspective() && toScreen(a, sa) && toScreen(b, sb)) {
        const float below = (1.0f - t) * sb.z + t * sa.z;
        // With depths 10 at a and 30 at b, the screen's halfway point t = 0.5 gives 0.5 * 10 / (15
        // + 5) = 0.25: the nearer part of the segment takes up more of the screen. The ends 0 and
        // 1 map to themselves.
        if (below != 0.0f) u = t * sa.z / below;
    }
    out = a + (b - a) * u;
    return u;
}
