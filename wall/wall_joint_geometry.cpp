// A joint's corner: the two sections it names are measured in plan, the host's modeler makes the
// corner body and the planes at which the sections' bodies are cut back. The planes are kept, so
// a section rebuilt later is cut again, and a joint rebuilt alone never cuts a cut body twice.
#include <cmath>
#include <utility>

#include "mesh_edges.h"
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

bool WallJoint::ClassifyCorner(ZrGePoint2d& b, const ZrGePoint2d& d, ZrGePoint2d& f, int justification,
                               bool& collinear) {
    ZrGeVector2d u = d - b, v = f - d;
    u.normalize();
    v.normalize();
    // Folding back within 5 degrees.
    if (u.x * v.x + u.y * v.y < -0.9961946980917) return false;
    double c = u.x * v.y - u.y * v.x;
    if (justification == 2) c = -c;
    if (std::fabs(c) < 0.0001) collinear = true;
    if (c > 0.0) {
        flipped ^= 1;
        if (sectionIds.size() >= 2) std::swap(sectionIds[0], sectionIds[1]);
        std::swap(b, f);
        swapped = 1;
    }
    return true;
}

void WallJoint::BuildJointSolid(WallObject& wall) {
    cuts[0] = cuts[1] = 0;
    if (!solid) solid.reset(CreateQuarvelBody());
    if (sectionIds.size() < 2) {
        solid->Reset(1);
        return;
    }
    WallSection* s0 = wall.SectionAt(sectionIds[0]);
    WallSection* s1 = wall.SectionAt(sectionIds[1]);
    Corner c;
    if (!s0 || !s1 || !Measure(wall, *s0, *s1, c)) {
        solid->Reset(1);
        return;
    }
    int side = c.caseA ? (s0->justification == 2 ? 0 : s0->justification == 1 ? flipped : 1) : (s0->justification == 2);
    bool collinear = false;
    const bool turns = ClassifyCorner(c.b, c.d, c.f, s0->justification, collinear);
    if (swapped) {
        s0 = wall.SectionAt(sectionIds[0]);
        s1 = wall.SectionAt(sectionIds[1]);
        if (!Measure(wall, *s0, *s1, c)) {
            swapped = 0;
            solid->Reset(1);
            return;
        }
        side = c.caseA ? (s0->justification != 2) : (s0->justification == 2);
        if (point < s0->startPoint || point < s1->startPoint) flipped ^= 1;
        swapped = 0;
    }
    const float base = std::max(c.bottom0, c.bottom1);
    const float height = std::min(c.top0, c.top1) - base;
    solid->Reset(1);
    if (c.b.isEqualTo(c.d) || c.b.isEqualTo(c.f) || c.d.isEqualTo(c.f)) return;
    const double width0 = s0->width, width1 = s1->width;
    if (s0->justification == 1) {
        if (flipped) side ^= 1;
        ZrGeVector2d u = c.d - c.b, v = c.f - c.d;
        u.normalize();
        v.normalize();
        c.b = ZrGePoint2d(c.b.x - 0.5 * width0 * u.y, c.b.y + 0.5 * width0 * u.x);
        c.f = ZrGePoint2d(c.f.x - 0.5 * width1 * v.y, c.f.y + 0.5 * width1 * v.x);
        if (u.x != v.x || u.y != v.y) {
            const double k = ((c.f.x - c.b.x) * u.y + (c.b.y - c.f.y) * u.x) / (v.x * u.y - v.y * u.x);
            c.d = ZrGePoint2d(c.f.x - k * v.x, c.f.y - k * v.y);
        } else {
            c.d = ZrGePoint2d(c.d.x - 0.5 * width1 * v.y, c.d.y + 0.5 * width1 * v.x);
        }
    }
    if (!turns || collinear || s0->SectionLength(wall) < 0.01f || s1->SectionLength(wall) < 0.01f || height < 0.00001f)
        return;
    Matrix3 lift;
    lift.SetTrans(Point3(0, 0, base));
    try {
        solid->MakeWallCorner(c.b, c.d, c.f, side, width0, width1, height, planes[0], planes[1], cuts[0], cuts[1]);
        solid->TransformBy(lift);
    } catch (Quarvel::ErrorCode) {
        solid->Reset(1);
        cuts[0] = cuts[1] = 0;
        return;
    }
    cutSections[0] = sectionIds[0];
    cutSections[1] = sectionIds[1];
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
    if (built || !solid) return mesh;
    solid->ToMesh(t, mesh, 0, 1);
    built = 1;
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
