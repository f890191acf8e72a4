// A joint's corner: the two sections it names are measured in plan, the host's modeler makes the
// corner body and the planes at which the sections' bodies are cut back. The planes are kept, so
// a section rebuilt later is cut again, and a joint rebuilt alone never cuts a cut body twice.
#include <cmath>
#include <memory>
#include <utility>

#include "mesh_edges.h"
#include "plan_geometry.h"
#include "wall_joint.h"
#include "wall_object.h"

namespace {

bool near(const Point3& a, const Point3& b) {
    return (a - b).Length() < 0.15f;
}

ZrGePoint2d plan(const Point3& p) {
    return ZrGePoint2d(p.x, p.y);
}

struct Corner {
    ZrGePoint2d b, d, f;
    float bottom0 = 0, bottom1 = 0, top0 = 0, top1 = 0;
    bool caseA = false;
};

// False when the two sections do not meet end to start at one point.
bool Measure(WallObject& wall, WallSection& s0, WallSection& s1, Corner& c) {
    if (s0.startPoint == s1.startPoint || s0.endPoint == s1.endPoint) return false;
    if (s0.startPoint == s1.endPoint) {
        c.caseA = true;
        c.b = plan(s0.SectionEndPoint(wall, false, false));
        c.d = plan(s0.SectionStartPoint(wall, true, false));
        c.f = plan(s1.SectionStartPoint(wall, false, false));
        c.bottom0 = s0.SectionBottomAtEnd(0);
        c.bottom1 = s1.SectionBottomAtEnd(1);
        c.top0 = s0.SectionTopAtEnd(0);
        c.top1 = s1.SectionTopAtEnd(1);
        return true;
    }
    if (s0.endPoint == s1.startPoint) {
        c.caseA = false;
        c.b = plan(s0.SectionStartPoint(wall, false, false));
        c.d = plan(s0.SectionEndPoint(wall, true, false));
        c.f = plan(s1.SectionEndPoint(wall, false, false));
        c.bottom0 = s0.SectionBottomAtEnd(1);
        c.bottom1 = s1.SectionBottomAtEnd(0);
        c.top0 = s0.SectionTopAtEnd(1);
        c.top1 = s1.SectionTopAtEnd(0);
        return true;
    }
    return false;
}

}  // namespace

bool WallJoint::ClassifyCorner(const ZrGePoint2d& b, const ZrGePoint2d& d, const ZrGePoint2d& f, bool& collinear,
                               bool& leftTurn) const {
    ZrGeVector2d u = d - b, v = f - d;
    u.normalize();
    v.normalize();
    // Folding back within 5 degrees.
    if (u.x * v.x + u.y * v.y < -0.9961946980917) return false;
    const double c = u.x * v.y - u.y * v.x;
    collinear = std::fabs(c) < 0.0001;
    leftTurn = c > 0.0;
    return true;
}

namespace {

ZrGeVector2d LeftNormal(const ZrGePoint2d& from, const ZrGePoint2d& to) {
    ZrGeVector2d u = to - from;
    u.normalize();
    return ZrGeVector2d(-u.y, u.x);
}

// The offsets of a section's two faces from its reference line, along the left normal of a leg
// that runs with the section (along) or against it.
void FaceOffsets(const WallSection& s, bool along, double& lo, double& hi) {
    lo = s.justification == 0 ? -s.width : s.justification == 1 ? -0.5 * s.width : 0.0;
    hi = lo + s.width;
    if (!along) {
        std::swap(lo, hi);
        lo = -lo;
        hi = -hi;
    }
}

ZrGePoint2d Offset(const ZrGePoint2d& p, const ZrGeVector2d& n, double k) {
    return ZrGePoint2d(p.x + k * n.x, p.y + k * n.y);
}

}  // namespace

// The modeler takes each section's body beside a reference line, ending square where the two
// lines meet. A section justified to one side has its face through the wall point there; a
// centred one is measured from its left faces, met where they cross: its body, ending square at
// the wall point, still reaches the cut the modeler makes, which ends it. The two sections keep
// their order in the joint.
void WallJoint::BuildJointSolid(WallObject& wall) {
    cuts[0] = cuts[1] = 0;
    pieces.clear();
    if (!solid) solid.reset(CreateQuarvelBody());
    solid->Reset(1);
    if (sectionIds.size() < 2) return;
    WallSection* s0 = wall.SectionAt(sectionIds[0]);
    WallSection* s1 = wall.SectionAt(sectionIds[1]);
    Corner c;
    if (!s0 || !s1 || !Measure(wall, *s0, *s1, c)) return;
    bool collinear = false, leftTurn = false;
    if (!ClassifyCorner(c.b, c.d, c.f, collinear, leftTurn) || collinear) return;
    if (c.b.isEqualTo(c.d) || c.b.isEqualTo(c.f) || c.d.isEqualTo(c.f)) return;
    const float base = std::max(c.bottom0, c.bottom1);
    const float height = std::min(c.top0, c.top1) - base;
    if (s0->SectionLength(wall) < 0.01f || s1->SectionLength(wall) < 0.01f || height < 0.00001f) return;
    // Case A runs b -> d against both sections, case B with them.
    double lo0, hi0, lo1, hi1;
    FaceOffsets(*s0, !c.caseA, lo0, hi0);
    FaceOffsets(*s1, !c.caseA, lo1, hi1);
    const int side = lo0 >= 0.0 ? 1 : 0;
    const double ref0 = side ? lo0 : hi0, ref1 = side ? lo1 : hi1;
    const ZrGeVector2d n0 = LeftNormal(c.b, c.d), n1 = LeftNormal(c.d, c.f);
    const ZrGePoint2d b = Offset(c.b, n0, ref0), f = Offset(c.f, n1, ref1);
    const ZrGePoint2d d0 = Offset(c.d, n0, ref0), d1 = Offset(c.d, n1, ref1);
    ZrGeVector2d u0 = c.d - c.b, u1 = c.f - c.d;
    u0.normalize();
    u1.normalize();
    const double k = ((d1.x - d0.x) * u1.y - (d1.y - d0.y) * u1.x) / (u0.x * u1.y - u0.y * u1.x);
    const ZrGePoint2d d(d0.x + k * u0.x, d0.y + k * u0.y);
    Matrix3 lift;
    lift.SetTrans(Point3(0, 0, base));
    try {
        solid->MakeWallCorner(b, d, f, side, s0->width, s1->width, height, planes[0], planes[1], cuts[0], cuts[1]);
        solid->TransformBy(lift);
    } catch (Quarvel::ErrorCode) {
        solid->Reset(1);
        cuts[0] = cuts[1] = 0;
        return;
    }
    cutSections[0] = sectionIds[0];
    cutSections[1] = sectionIds[1];
    // The corner stands between the higher bottom and the lower top; what the cuts took from a
    // section outside that band comes back as pieces of the joint.
    const ZrGeVector2d along[2] = {u0, u1}, normals[2] = {n0, n1};
    const double offsets[2][2] = {{lo0, hi0}, {lo1, hi1}};
    const float bottoms[2] = {c.bottom0, c.bottom1}, tops[2] = {c.top0, c.top1};
    const float top = base + height;
    for (int i = 0; i < 2; ++i) {
        if (!cuts[i]) continue;
        // Where the plane cuts the section, measured along the leg from the wall point.
        const ZrGePoint3d& on = planes[i].pointOnPlane();
        const double cut = (on.x - c.d.x) * along[i].x + (on.y - c.d.y) * along[i].y;
        if (std::fabs(cut) < 1e-9) continue;
        const ZrGePoint2d cutAt(c.d.x + cut * along[i].x, c.d.y + cut * along[i].y);
        const ZrGePoint2d outline[4] = {
            Offset(c.d, normals[i], offsets[i][0]), Offset(cutAt, normals[i], offsets[i][0]),
            Offset(cutAt, normals[i], offsets[i][1]), Offset(c.d, normals[i], offsets[i][1])};
        if (bottoms[i] < base) AddPiece(outline, bottoms[i], base);
        if (tops[i] > top) AddPiece(outline, top, tops[i]);
    }
}

void WallJoint::AddPiece(const ZrGePoint2d (&outline)[4], float bottom, float top) {
    std::unique_ptr<IGeomImp> piece(CreateQuarvelBody());
    ZrGePoint3d points[4];
    for (int i = 0; i < 4; ++i) points[i] = ZrGePoint3d(outline[i].x, outline[i].y, bottom);
    const ZrGeVector3d up(0.0, 0.0, double(top) - double(bottom));
    try {
        piece->MakeExtrusion(points, nullptr, 4, ZrGeVector3d(0.0, 0.0, 1.0), up, points[0], 1.0, 0.0);
    } catch (Quarvel::ErrorCode) {
        return;
    }
    pieces.push_back(std::move(piece));
}

void WallJoint::CutSection(int section, IGeomImp& body) const {
    for (int i = 0; i < 2; ++i) {
        if (!cuts[i] || cutSections[i] != section) continue;
        try {
            body.CutByPlane(planes[i]);
        } catch (Quarvel::ErrorCode) {
            return;
        }
    }
}

Mesh& WallJoint::GetJointMesh(TimeValue t, int, WallObject& wall) {
    if ((built && !cutStale) || !solid) return mesh;
    cutStale = 0;
    solid->ToMesh(t, mesh, 0, 1);
    for (const auto& piece : pieces) {
        Mesh part;
        piece->ToMesh(t, part, 0, 1);
        CombineMeshes(mesh, mesh, part);
    }
    built = 1;
    CutOpenings(mesh, openings);
    if (mesh.getNumFaces() == 0 || sectionIds.size() < 2) return mesh;
    WallSection* s0 = wall.SectionAt(sectionIds[0]);
    WallSection* s1 = wall.SectionAt(sectionIds[1]);
    if (!s0 || !s1) return mesh;
    Point3 l[2] = {s0->SectionSideNormal(0), s1->SectionSideNormal(0)};
    WallSection* s[2] = {s0, s1};
    for (int i = 0; i < 2; ++i) {
        s[i]->RebuildPathSpline(wall);
        if (s[i]->curved && s[i]->pathSamples > 1 && s[i]->endPoint == point)
            l[i] = s[i]->SectionSideNormal(s[i]->pathSamples - 1);
    }
    mesh.checkNormals(1);
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Point3 f = mesh.getFaceNormal(i);
        Face& face = mesh.faces[i];
        if (std::fabs(f.z) >= 0.15f)
            face.setMatID(f.z > 0 ? 3 : 4);
        else if (near(f, l[0]) || near(f, l[1]))
            face.setMatID(1);
        else if (!near(f, -l[0]) && !near(f, -l[1])) {
            if (near(f, Point3(0, 0, 1)))
                face.setMatID(3);
            else if (near(f, Point3(0, 0, -1)))
                face.setMatID(4);
        } else
            face.setMatID(2);
    }
    SetEdgeVisibilityByAngle(mesh, 0.017453292f);
    mesh.InvalidateGeomCache();
    return mesh;
}

void WallJoint::SetJointOpening(int id, const Box3& box, WallObject& wall, const Matrix3& tm) {
    if (DropOpening(openings, id)) openingsChanged();
    // Only the body is measured here: the wall's build cuts every opening at once.
    if (!built) BuildJointSolid(wall);
    float w = 0.0f;
    for (std::size_t i = 0; i < sectionIds.size() && i < 2; ++i)
        if (const WallSection* s = wall.SectionAt(sectionIds[i])) w = std::max(w, s->width);
    if (AddOpening(openings, id, box, tm, BodyBounds(solid.get(), pieces), w, 2.0f * w)) openingsChanged();
}

void WallJoint::RemoveJointOpening(int id) {
    if (RemoveOpening(openings, id, true)) openingsChanged();
}
