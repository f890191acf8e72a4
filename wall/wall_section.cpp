/*
 * Turns a section's end points, arc point and sizes into a path, an extruded body and a finished
 * mesh. A straight section extrudes its upright profile across the wall; an arc extrudes a plan
 * outline, sampled from its path, upwards. Setters clear the built flag, BuildSectionSolid refills
 * the body, and GetSectionMesh converts it, cuts the openings and sets the flag again, so the body
 * has to be built before the mesh is fetched. BuildSectionSolid reads the path as it stands: after
 * a point has moved, RebuildPathSpline must run first.
 */
#include "wall_section.h"

#include <algorithm>
#include <cmath>

#include "assert1.h"
#include "inode.h"
#include "interface.h"
#include "mesh_edges.h"
#include "plan_geometry.h"
#include "wall_object.h"

namespace {

constexpr double TwoPi = 6.283185307;

// An index outside the list, such as the -1 of a section not yet linked, gives a default point
// instead of reading past the list.
Point3 pointOf(const WallObject& wall, int index) {
    if (index < 0 || index >= static_cast<int>(wall.points.size())) return {};
    return wall.points[index];
}

// Horizontal: a sloped tangent must not tilt the wall's sides.
Point3 leftNormal(const Point3& t) {
    // A quarter turn to the left seen from above: (1, 0, 5) becomes (0, 1, 0).
    return Point3(-t.y, t.x, 0.0f);
}

// Angle from the x axis, counterclockwise, from 0 up to but not including a full turn. acos covers
// the upper half; below the centre the result is mirrored, so a point straight below gives TwoPi
// minus a quarter turn.
double angleAroundCentre(const Point3& p, const Point3& centre) {
    const Point3 v = Normalize(p - centre);
    // Rounding can push a unit x a hair past either end of acos's domain.
    const double a = std::acos(std::clamp(static_cast<double>(v.x), -1.0, 1.0));
    if (v.y > 0.0f) return a;
    // Without this a point exactly on the x axis would get a full turn instead of 0, and
    // RebuildPathSpline would order the arc's ends the wrong way round.
    if (a == 0.0) return 0.0;
    return TwoPi - a;
}

// Unit normal of a closed outline, pointing to the side from which the corners run
// counterclockwise. Four corners use the cross product of the diagonals; other counts sum over
// neighbouring corners, which copes with corners in line. Either way the raw length is twice the
// area, so a unit square gives 2.
ZrGeVector3d polygonNormal(const std::vector<ZrGePoint3d>& p) {
    const int n = static_cast<int>(p.size());
    ZrGeVector3d normal;
    if (n < 3) return normal;
    if (n == 4) {
        normal = (p[2] - p[0]).crossProduct(p[3] - p[1]);
    } else {
        for (int i = 0; i < n; ++i) {
            const ZrGePoint3d& prev = p[(i + n - 1) % n];
            const ZrGePoint3d& next = p[(i + 1) % n];
            normal.x += p[i].y * (next.z - prev.z);
            normal.y += p[i].z * (next.x - prev.x);
            normal.z += p[i].x * (next.y - prev.y);
        }
    }
    const double length = normal.length();
    if (length > 0.00001) return normal * (1.0 / length);
    // An outline with next to no area is reported and its tiny vector returned unscaled, since
    // dividing by its length would blow up.
    assert1(157, "TalvuWallSection");
    return normal;
}

// For unit vectors a distance of 0.15 is an angle of about 8.6 degrees, the tolerance for matching
// a face to a side.
bool near(const Point3& a, const Point3& b) {
    return (a - b).Length() < 0.15f;
}

}  // namespace

// The straight distance between the end points, for an arc as well; pathLength holds the length
// along the path.
float WallSection::SectionLength(const WallObject& wall) const {
    return (pointOf(wall, endPoint) - pointOf(wall, startPoint)).Length();
}

Point3 WallSection::leftOffset(const WallObject& wall) const {
    const Point3 d = Normalize(pointOf(wall, endPoint) - pointOf(wall, startPoint));
    return Normalize(leftNormal(d)) * width;
}

Point3 WallSection::SectionStartPoint(const WallObject& wall, bool exactEnds, bool offset) {
    if (!exactEnds && curved) {
        RebuildPathSpline(wall);
        return path.InterpCurve3D(1.0f - pathStep);
    }
    // The offset moves the point to the left face, from which the straight body is extruded to the
    // right by the full width. With width 5 the wall lies from 0 to -5 for justification 0, from
    // 2.5 to -2.5 for 1, and from 5 to 0 for 2, measured to the left of the line.
    Point3 p = pointOf(wall, startPoint);
    if (offset && justification == 2) p += leftOffset(wall);
    if (offset && justification == 1) p += leftOffset(wall) * 0.5f;
    return p;
}

Point3 WallSection::SectionEndPoint(const WallObject& wall, bool exactEnds, bool offset) {
    if (!exactEnds && curved) {
        RebuildPathSpline(wall);
        return path.InterpCurve3D(pathStep);
    }
    Point3 p = pointOf(wall, endPoint);
    if (offset && justification == 2) p += leftOffset(wall);
    if (offset && justification == 1) p += leftOffset(wall) * 0.5f;
    return p;
}

void WallSection::straightPath(const WallObject& wall) {
    path.NewSpline();
    // Handles a third of the way along, not on the knots: the host's Bezier would otherwise ease
    // in and out, and the path parameter would no longer go with the length along the section.
    const Point3 s = pointOf(wall, startPoint), e = pointOf(wall, endPoint);
    const Point3 third = (e - s) / 3.0f;
    path.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, s, s - third, s + third));
    path.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, e, e - third, e + third));
    // An arc that cannot be built becomes a straight section from here on, and its body is then
    // made from the profile.
    curved = 0;
}

// Finds the circle through the start, end and arc points as the crossing of two perpendicular
// bisectors. For (0,0), (10,0) and arc point (5,5) they meet at (5,0), giving radius 5. Three
// points in line have no crossing and fall back to the straight path.
void WallSection::RebuildPathSpline(const WallObject& wall) {
    const Point3 s = pointOf(wall, startPoint);
    const Point3 e = pointOf(wall, endPoint);
    const Point3 a = arcPoint;
    const Point3 m1 = (s + e) * 0.5f;
    const Point3 m2 = (s + a) * 0.5f;
    Point3 centre;
    if (!curved || pathSamples <= 1 ||
        IntersectLines2D(m1, m1 + Point3(-(e.y - s.y), e.x - s.x, 0), m2, m2 + Point3(-(s.y - a.y), s.x - a.x, 0),
                         centre) != 1) {
        straightPath(wall);
        return;
    }
    // The centre takes the start point's height, so the whole arc is level.
    arcCentre = Point3(centre.x, centre.y, s.z);
    arcRadius = (arcCentre - s).Length();
    // An arc far flatter than its chord is the chord; it would otherwise overflow the path.
    const float chord = (e - s).Length();
    // Written as a negated comparison so that a radius that is not a number also goes straight.
    // With a chord of 10 and width 5 the limit is 100000.
    if (!std::isfinite(arcRadius) || !(arcRadius <= 10000.0 * std::max(chord, width))) {
        straightPath(wall);
        return;
    }
    const double sa = angleAroundCentre(s, arcCentre);
    const double ea = angleAroundCentre(e, arcCentre);
    const double aa = angleAroundCentre(a, arcCentre);
    // Picks the sweep that passes the arc point, then the direction that still starts at the start
    // point. With the start at a half turn, the end at 0 and the arc point at a quarter turn, the
    // spline is built from the end to the start and reversed. With the arc point at three
    // quarters, it is built from the start on through the full turn.
    if (ea > sa) {
        if (aa > sa && aa < ea)
            BuildArcSpline(sa, ea, false);
        else
            BuildArcSpline(ea, sa, true);
    } else {
        if (aa > ea && aa < sa)
            BuildArcSpline(ea, sa, true);
        else
            BuildArcSpline(sa, ea, false);
    }
    pathLength = path.SplineLength();
    // Whole units of length, but never fewer than one piece nor more than sixteen.
    const double pieces = std::isfinite(pathLength) ? std::floor(pathLength) / 3.0 + 1.0 : 1.0;
    // A path 15.7 long gives 15 / 3 + 1 = 6 pieces; a length that is not finite gives 1.
    pathSamples = static_cast<int>(std::clamp(std::floor(pieces), 1.0, 16.0));
    pathStep = 1.0f / static_cast<float>(pathSamples);
}

// Lays four knots over three equal arcs, with handles along the tangents. Angles always grow from
// alpha to beta; reverse flips the finished path for a section that runs the other way.
void WallSection::BuildArcSpline(double alpha, double beta, bool reverse) {
    path.NewSpline();
    // With at least twice the width as radius, a side offset by up to one width cannot reach the
    // centre and fold over.
    const double r = std::max(arcRadius, 2.0 * width);
    alpha = std::clamp(alpha, 0.0, TwoPi);
    beta = std::clamp(beta, 0.0, TwoPi);
    // A sweep across angle 0 goes on past the full turn: from three quarters to one quarter
    // becomes three quarters to five quarters, a half turn.
    if (beta < alpha) beta += TwoPi;
    const double phi = (beta - alpha) / 3.0;
    const double h = ArcHandleFactor(phi) * r;
    for (int k = 0; k < 4; ++k) {
        const double theta = alpha + k * phi;
        const double c = std::cos(theta), s = std::sin(theta);
        const Point3 p(arcCentre.x + r * c, arcCentre.y + r * s, arcCentre.z);
        // The handles beyond the path's two ends sit on their knots, because no segment lies there
        // to shape.
        const Point3 in = k == 0 ? p : p + Point3(h * s, -h * c, 0.0);
        const Point3 out = k == 3 ? p : p + Point3(-h * s, h * c, 0.0);
        path.AddKnot(SplineKnot(KTYPE_BEZIER_CORNER, LTYPE_CURVE, p, in, out));
    }
    if (reverse) path.Reverse();
    path.ComputeBezPoints();
}

// Finds by halving the handle length, for a unit circle, at which a Bezier piece spanning phi
// keeps an average distance of 1 from the centre. Longer handles push the curve outwards, so an
// average of 1 or less raises the lower bound. A quarter turn gives about 0.55. The last angle's
// result is kept, as the three pieces of an arc and repeated rebuilds ask for the same one.
double WallSection::ArcHandleFactor(double phi) {
    static double cachedAngle = -9999.0;
    static double cachedFactor = 0.0;
    if (phi == cachedAngle) return cachedFactor;
    double lo = 0.0, hi = 1.5, k = 0.75;
    // The average may never equal 1 exactly, so the count ends the search; the interval has shrunk
    // to rounding size long before.
    for (int i = 0; i < 200; ++i) {
        k = 0.5 * (lo + hi);
        const double c = std::cos(phi), s = std::sin(phi);
        Spline3D arc;
        arc.AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, Point3(1, 0, 0), Point3(1, 0, 0), Point3(1, k, 0)));
        arc.AddKnot(
            SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, Point3(c, s, 0), Point3(c + k * s, s - k * c, 0), Point3(c, s, 0)));
        double sum = 0.0;
        for (int j = 0; j < 10; ++j) {
            const Point3 p = arc.InterpBezier3D(0, 0.1f * j);
            sum += std::sqrt(double(p.x) * p.x + double(p.y) * p.y);
        }
        const double average = sum / 10.0;
        if (average == 1.0) break;
        if (average <= 1.0)
            lo = k;
        else
            hi = k;
    }
    cachedAngle = phi;
    cachedFactor = k;
    return k;
}

// Replaces the profile with a plain rectangle, so gables, steps and a bottom offset held in it are
// lost. RefitSectionProfile keeps the shape and is the one to use after a point has moved.
void WallSection::ResetSectionProfile(const WallObject& wall) {
    const Point3 a = SectionStartPoint(wall, true, true);
    const Point3 b = SectionEndPoint(wall, true, true);
    const Point3 up(0.0f, 0.0f, height);
    const Point3 corners[4] = {a, b, b + up, a + up};
    profile = WallProfile();
    profile.InitProfileFromCorners(corners);
    RebuildPathSpline(wall);
    built = 0;
}

void WallSection::RefitSectionProfile(const WallObject& wall) {
    const Point3 a = SectionStartPoint(wall, true, true);
    const Point3 b = SectionEndPoint(wall, true, true);
    // Too short to carry a profile; the build leaves such a section empty.
    built = 0;
    if ((a - b).Length() < 0.01f) return;
    if (profile.KnotCount() < 4) ResetSectionProfile(wall);
    const Point3 up(0.0f, 0.0f, height);
    // Corner order is start bottom, end bottom, end top, start top; polygonNormal relies on it for
    // the side to which the body is extruded.
    const Point3 corners[4] = {a, b, b + up, a + up};
    profile.RefitProfile(corners);
    RebuildPathSpline(wall);
}

// Leaves built at 0 even on success, because the mesh is still to be made; GetSectionMesh sets it.
void WallSection::BuildSectionSolid(const WallObject& wall) {
    if (!solid) solid.reset(CreateQuarvelBody());
    // Whatever cannot be built leaves the body empty, never the body of earlier data.
    solid->Reset(1);
    std::vector<ZrGePoint3d> points;
    ZrGeVector3d v;
    if (!curved) {
        if (SectionLength(wall) < 0.01f || !profile.ProfileToPoints(points)) return;
        v = polygonNormal(points) * width;
    } else {
        if (path.KnotCount() == 0) return;
        const int n = pathSamples;
        const float step = pathStep;
        // The tangent is measured over a thousandth of a step to each side, close enough to the
        // sample to follow the curve there.
        const float delta = n >= 2 ? step / 1000.0f : step;
        points.resize(2 * n + 2);
        for (int i = 0; i <= n; ++i) {
            const float u = i * step;
            const Point3 p = path.InterpCurve3D(u);
            const Point3 t = i == 0 ? path.InterpCurve3D(delta) - path.InterpCurve3D(0.0f)
                                    : path.InterpCurve3D(u + delta) - path.InterpCurve3D(u - delta);
            const Point3 o = Normalize(leftNormal(t)) * width;
            Point3 left, right = -o;
            if (justification == 1) {
                left = o * 0.5f;
                right = o * -0.5f;
            } else if (justification == 2) {
                left = o;
                right = Point3();
            }
            const Point3 l = p + left, r = p + right;
            // The left side fills the list from the front and the right side from the back, so the
            // outline closes without crossing itself. With n = 2 the left side takes 0 to 2 and
            // the right side 5 down to 3.
            points[i] = ZrGePoint3d(l.x, l.y, l.z + profile.bottomOffset);
            points[2 * n + 1 - i] = ZrGePoint3d(r.x, r.y, r.z + profile.bottomOffset);
        }
        // Two equal corners in a row would be an edge without length, so the body stays empty
        // instead.
        for (int i = 1; i < 2 * n + 2; ++i) {
            if (points[i].isEqualTo(points[i - 1], ZrGeContext::gTol)) return;
        }
        // The outline runs clockwise seen from above, so its normal points down and the minus sign
        // turns the extrusion upwards.
        v = polygonNormal(points) * -height;
    }
    try {
        solid->MakeExtrusion(points.data(), nullptr, static_cast<int>(points.size()), v, v, points[0], 1.0, 0.0);
    } catch (Quarvel::ErrorCode) {
        solid->Reset(1);
    }
}

// Hands out the kept mesh until the body or the openings change. Openings are cut into the mesh
// and not the body, so a changed opening needs a new conversion but no new extrusion.
Mesh& WallSection::GetSectionMesh(TimeValue t, int) {
    if ((built && !cutStale) || !solid) return mesh;
    solid->ToMesh(t, mesh, 0, 1);
    built = 1;
    cutStale = 0;
    CutOpenings(mesh, openings);
    for (Face& f : mesh.faces) f.setSmGroup(1);
    // A mesh cut away completely still counts as built and is not tried again until something
    // clears the flag.
    if (mesh.getNumFaces() == 0) return mesh;
    // Normals must be right before assignMaterialIds, which sorts the faces by them.
    mesh.checkNormals(1);
    assignMaterialIds();
    mesh.InvalidateGeomCache();
    // The two angles are in radians: 1 degree for edge visibility, 30 degrees for smoothing.
    SetEdgeVisibilityByAngle(mesh, 0.017453292f);
    mesh.AutoSmooth(0.5235988f, 0, 0);
    return mesh;
}

// Gives 1 to the left side, 2 to the right, 3 to the top and 4 to the bottom. Faces that match
// none of them, such as a section's ends, keep the id they had.
void WallSection::assignMaterialIds() {
    if (!curved) {
        const Point3 l = SectionSideNormal(0);
        const Point3 u = SectionUpNormal();
        for (int i = 0; i < mesh.getNumFaces(); ++i) {
            const Point3 f = mesh.getFaceNormal(i);
            Face& face = mesh.faces[i];
            // Tested first so that sloped tops count as top: a gable face with normal (0.6, 0,
            // 0.8) gets 3.
            if (std::fabs(f.z) >= 0.15f)
                face.setMatID(f.z > 0 ? 3 : 4);
            else if (near(f, l))
                face.setMatID(1);
            else if (near(f, -l))
                face.setMatID(2);
            else if (near(f, u))
                face.setMatID(3);
            else if (near(f, -u))
                face.setMatID(4);
        }
        return;
    }
    const int n = pathSamples;
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Point3 f = mesh.getFaceNormal(i);
        Face& face = mesh.faces[i];
        const Point3& v = mesh.verts[face.v[0]];
        // The path of an arc is level, so a z of 0 adds the same height difference to each
        // compared distance and does not change which is nearer.
        const float u = NearestPathParameter(v.x, v.y, 0.0f);
        // The small addition lifts a vertex that rounding put just below a sample into the next
        // piece: with 6 pieces, u = 0.49999 gives 3 and not 2. The path's end, u = 1, belongs to
        // the last piece.
        int g = static_cast<int>(u * n + 0.001f);
        if (g >= n) g = n - 1;
        const Point3 l1 = SectionSideNormal(g);
        // A vertex on a sample is shared by two pieces, and its face may belong to the one before,
        // so that piece's normal is tried as well.
        const Point3 l0 = SectionSideNormal(std::max(g - 1, 0));
        if (std::fabs(f.z) >= 0.15f) face.setMatID(f.z > 0 ? 3 : 4);
        if (near(f, l1))
            face.setMatID(1);
        else if (near(f, -l1))
            face.setMatID(2);
        else if (near(f, Point3(0, 0, 1)))
            face.setMatID(3);
        else if (near(f, Point3(0, 0, -1)))
            face.setMatID(4);
        else if (near(f, l0))
            face.setMatID(1);
        else if (near(f, -l0))
            face.setMatID(2);
    }
}

// Left normal of piece a of an arc, taken from the chord between its samples. A straight section
// ignores a and uses the line between the two bottom corners of its profile.
Point3 WallSection::SectionSideNormal(int a) const {
    Point3 t;
    if (curved) {
        const float n = static_cast<float>(pathSamples);
        t = path.InterpCurve3D((a + 1) / n) - path.InterpCurve3D(a / n);
    } else if (profile.KnotCount() >= 4) {
        t = profile.Knot(profile.endBottomKnot) * profile.planeMatrix - profile.Knot(0) * profile.planeMatrix;
    }
    const Point3 d = Normalize(t);
    return Normalize(Point3(-d.y, d.x, 0.0f));
}

Point3 WallSection::SectionUpNormal() const {
    Point3 t;
    if (profile.KnotCount() >= 4) {
        t = profile.Knot(profile.endBottomKnot) * profile.planeMatrix - profile.Knot(0) * profile.planeMatrix;
    }
    const Point3 d = Normalize(t);
    const Point3 s = Normalize(Point3(-d.y, d.x, 0.0f));
    // Along the wall crossed with left gives up, and it tilts with a bottom line that slopes.
    return Normalize(CrossProd(d, s));
}

// Halves the range towards whichever end is nearer to the point, about 27 times until it is
// narrower than 1e-8. It compares the ends alone, so it suits points on or near the path. At equal
// distances the lower end moves: a point at the middle of an arc settles at 0.5.
float WallSection::NearestPathParameter(float x, float y, float z) const {
    const Point3 q(x, y, z);
    double lo = 0.0, hi = 1.0;
    while (hi - lo > 1e-8) {
        const float dHi = (path.InterpCurve3D(static_cast<float>(hi)) - q).Length();
        const float dLo = (path.InterpCurve3D(static_cast<float>(lo)) - q).Length();
        if (dHi > dLo)
            hi -= (hi - lo) / 2.0;
        else
            lo += (hi - lo) / 2.0;
        if (lo > hi) std::swap(lo, hi);
    }
    return static_cast<float>(lo);
}

// Rebuilds the path first, so the answer follows the section's present end points and arc point.
Point3 WallSection::PathPointAt(double u, const WallObject& wall) {
    RebuildPathSpline(wall);
    return path.InterpCurve3D(static_cast<float>(u));
}

bool WallSection::ProjectOntoSection(Point3& q, const WallObject& wall) {
    RebuildPathSpline(wall);
    const Point3 s = pointOf(wall, startPoint);
    const Point3 e = pointOf(wall, endPoint);
    if ((q - s).Length() < 0.001f || (q - e).Length() < 0.001f) return true;
    const Point3 t = e - s;
    // The probe runs across the section through q, or in a view that asks for it from q towards
    // the view's origin, in the object space of the first selected node.
    const Point3 p = Normalize(leftNormal(t)) * (2.0f * width);
    Point3 a = q - p, b = q + p;
    const float reach = 2.0f * t.Length();
    if (wall.activeView && wall.activeView->UsesViewProbe() && (q - s).Length() >= reach && (q - e).Length() >= reach) {
        Interface* ip = GetCOREInterface();
        INode* node = ip->GetSelectedNode(0);
        const Matrix3 toObject = node ? node->GetObjectTransform(ip->CurrentTime()).Inverse() : Matrix3();
        a = q + p;
        b = wall.activeView->GetViewTransform().Inverse().GetTrans() * toObject;
    }
    // An arc has no refusal: a point far away is still moved to the path.
    if (curved && pathSamples != 1) {
        q = path.InterpCurve3D(NearestPathParameter(q.x, q.y, q.z));
        return true;
    }
    if (!SegmentsIntersect2D(a, b, s, e)) return false;
    Point3 hit = q;
    IntersectLines2D(a, b, s, e, hit);
    // The height of q is kept; the crossing is found in plan.
    q.x = hit.x;
    q.y = hit.y;
    return true;
}

// Lowest bottom point above the given end: end 0 is the start, any other value the end. The
// profile runs from knot 0 along the bottom to endBottomKnot, and a step there can put a second
// knot at almost the same place, so those between are looked at as well.
float WallSection::SectionBottomAtEnd(int end) const {
    const WallProfile& p = profile;
    if (p.KnotCount() == 0) return 0.0f;
    if (curved) return p.bottomOffset;
    auto at = [&](int i) { return p.Knot(i) * p.planeMatrix; };
    const Point3 corner = at(end ? p.endBottomKnot : 0);
    float z = corner.z;
    for (int i = 1; i < p.endBottomKnot; ++i) {
        const Point3 k = at(i);
        const float distance = end ? (k - corner).Length() : Point3(k.x - corner.x, k.y - corner.y, 0).Length();
        if (distance < 0.1f) z = std::min(z, k.z);
    }
    return z;
}

float WallSection::SectionTopAtEnd(int end) const {
    const WallProfile& p = profile;
    if (p.KnotCount() == 0) return 0.0f;
    if (curved) return p.bottomOffset + height;
    auto at = [&](int i) { return p.Knot(i) * p.planeMatrix; };
    const Point3 corner = at(end ? p.EndTopKnot() : p.LastKnot());
    float z = corner.z;
    // The knots between the two top corners. If a step puts one at height 30 directly over a
    // corner at 25, the result is 30.
    for (int i = p.EndTopKnot() + 1; i < p.LastKnot(); ++i) {
        const Point3 k = at(i);
        if (Point3(k.x - corner.x, k.y - corner.y, 0).Length() < 0.1f) z = std::max(z, k.z);
    }
    return z;
}

// An opening with the same id is dropped first, so calling this again with a new box replaces it.
// The new one may still be turned down by AddOpening.
void WallSection::SetSectionOpening(int id, const Box3& box, const WallObject& wall, const Matrix3& tm) {
    if (DropOpening(openings, id)) openingsChanged();
    // Only the body is measured here, without cutting a single opening: the wall's build cuts
    // them all at once.
    if (!built) BuildSectionSolid(wall);
    if (AddOpening(openings, id, box, tm, BodyBounds(solid.get(), {}), width, 2.5f * width)) openingsChanged();
}

void WallSection::RemoveSectionOpening(int id) {
    if (RemoveOpening(openings, id, false)) openingsChanged();
}

void WallSection::MoveArcPoint(SubObjectTransformer& transform, const Matrix3& m) {
    arcPoint = transform.Map(arcPoint, m, m.Inverse());
    curved = 1;
    built = 0;
}

void WallSection::TransformArcPoint(const Matrix3& m) {
    if (curved) arcPoint = arcPoint * m;
    built = 0;
}

// The gable sits halfway along the profile. An arc's body is made from its path, so there it stays
// in the profile without showing.
void WallSection::ApplySectionGable(float h) {
    profile.ApplyGable(0.5f, h);
    built = 0;
}

void WallSection::ApplySectionStep(float depth) {
    profile.ApplyStep(0.5f, depth);
    built = 0;
}
