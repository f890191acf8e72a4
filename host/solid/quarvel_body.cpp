#include <algorithm>
#include <cmath>
#include <vector>

#include "polyhedron.h"
#include "solid_modeler.h"

IGeomImp::~IGeomImp() = default;

namespace {

void check(ZrGeStatus status) {
    switch (status) {
    case ZrGeStatus::ok:
        return;
    case ZrGeStatus::tooFewPoints:
        throw Quarvel::eTooFewPoints;
    case ZrGeStatus::zeroArea:
        throw Quarvel::eZeroArea;
    case ZrGeStatus::zeroVector:
        throw Quarvel::eZeroVector;
    case ZrGeStatus::selfCrossing:
        throw Quarvel::eSelfCrossing;
    case ZrGeStatus::notAVolume:
        throw Quarvel::eNotAVolume;
    case ZrGeStatus::failed:
        break;
    }
    throw Quarvel::eFailed;
}

struct Plan {
    double x, y;
    Plan operator+(Plan p) const { return {x + p.x, y + p.y}; }
    Plan operator-(Plan p) const { return {x - p.x, y - p.y}; }
    Plan operator*(double s) const { return {x * s, y * s}; }
    double cross(Plan p) const { return x * p.y - y * p.x; }
    double length() const { return std::hypot(x, y); }
};

class QuarvelBody : public IGeomImp {
public:
    // A body that only touches the plane, within rounding of its size, is left whole (or
    // emptied): the kernel's clip needs a plane that really crosses it.
    void CutByPlane(const ZrGePlane& plane) override {
        const ZrGeVector3d& n = plane.normal();
        if (solid_.isEmpty() || n.length() == 0.0) return clip(plane);
        double lo = 0.0, hi = 0.0, size = 1.0;
        bool first = true;
        for (const ZrGePoint3d& q : solid_.points) {
            const double d = plane.signedDistanceTo(q);
            lo = first ? d : std::min(lo, d);
            hi = first ? d : std::max(hi, d);
            size = std::max({size, std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
            first = false;
        }
        const double tolerance = 1e-9 * size;
        if (hi <= tolerance) return;
        if (lo >= -tolerance) {
            solid_.clear();
            return;
        }
        clip(plane);
    }

    void MakeExtrusion(const ZrGePoint3d* points, const ZrGePoint3d* innerOutlines, int count,
                       const ZrGeVector3d& normal, const ZrGeVector3d& vector, const ZrGePoint3d&, double scale,
                       double twist) override {
        if (innerOutlines != nullptr || scale != 1.0 || twist != 0.0) throw Quarvel::eUnsupported;
        if (normal.length() == 0.0) throw Quarvel::eZeroVector;
        ZrGePolyhedron prism;
        check(zrgeExtrude(points, count, vector, prism));
        solid_ = std::move(prism);
    }

    // The two bodies are strips beside their reference lines, meeting at d; p is where their far
    // faces cross. Both are cut back square near d and the corner fills the rest up to the mitre
    // from d to p, so that the bodies meet without overlap or gap at any turn, on either side
    // and with unequal widths.
    void MakeWallCorner(const ZrGePoint2d& b, const ZrGePoint2d& d, const ZrGePoint2d& f, int side, double width0,
                        double width1, double height, ZrGePlane& plane0, ZrGePlane& plane1, unsigned char& cut0,
                        unsigned char& cut1) override {
        const Plan B{b.x, b.y}, D{d.x, d.y}, F{f.x, f.y};
        const double len0 = (D - B).length(), len1 = (F - D).length();
        if (!(len0 > 0.0) || !(len1 > 0.0) || !(width0 > 0.0) || !(width1 > 0.0) || !(height > 0.0) ||
            !std::isfinite(width0 + width1 + height + len0 + len1))
            throw Quarvel::eDegenerateCorner;
        const Plan u = (D - B) * (1.0 / len0), v = (F - D) * (1.0 / len1);
        const double turn = u.cross(v);
        if (std::fabs(turn) < 1e-9) throw Quarvel::eDegenerateCorner;
        const double sign = side ? 1.0 : -1.0;
        const Plan n0 = Plan{-u.y, u.x} * (sign * width0);
        const Plan n1 = Plan{-v.y, v.x} * (sign * width1);
        // The meeting point of the lines D + o0 + s u and D + o1 + r v, as the offset along u.
        auto along0 = [&](Plan o0, Plan o1) { return (o1 - o0).cross(v) / turn; };
        const Plan p = D + n0 + u * along0(n0, n1);
        auto onU = [&](Plan c) { return (c.x - D.x) * u.x + (c.y - D.y) * u.y; };
        auto onV = [&](Plan c) { return (c.x - D.x) * v.x + (c.y - D.y) * v.y; };
        double t0 = 0.0, t1 = 0.0;
        if ((side != 0) == (turn < 0.0)) {
            // Outside the turn the bodies meet only at d: each is cut back to where the far faces
            // cross, or to d.
            t0 = std::min(0.0, onU(p));
            t1 = std::max(0.0, onV(p));
        } else {
            // Inside the turn the strips cross in the parallelogram of d, p and the points where
            // a reference line meets the other's far face. Each section is cut back square
            // before it.
            const Plan crossing[4] = {D, p, D + u * along0({0, 0}, n1), D + n0 + u * along0(n0, {0, 0})};
            for (const Plan& c : crossing) {
                t0 = std::min(t0, onU(c));
                t1 = std::max(t1, onV(c));
            }
        }
        // The corner is the plan between the cuts, mitred from d to p: a square end that would
        // reach beyond the other section's far face is left out, the wedge beyond both ends
        // outside a turn is filled.
        const std::vector<Plan> ring = {D + u * t0, D, D + v * t1, D + n1 + v * t1, p, D + n0 + u * t0};
        const double tolerance = 1e-9 * (1.0 + std::max(width0, width1) + std::fabs(D.x) + std::fabs(D.y));
        std::vector<ZrGePoint3d> outline;
        for (const Plan& q : ring) {
            const ZrGePoint3d point(q.x, q.y, 0.0);
            if (outline.empty() || (q - Plan{outline.back().x, outline.back().y}).length() > tolerance)
                outline.push_back(point);
        }
        if (outline.size() > 1 &&
            (Plan{outline.front().x, outline.front().y} - Plan{outline.back().x, outline.back().y}).length() <=
                tolerance)
            outline.pop_back();
        ZrGePolyhedron corner;
        check(zrgeExtrude(outline.data(), static_cast<int>(outline.size()), ZrGeVector3d(0.0, 0.0, height), corner));
        const Plan c0 = D + u * t0, c1 = D + v * t1;
        plane0 = ZrGePlane({c0.x, c0.y, 0.0}, {u.x, u.y, 0.0});
        plane1 = ZrGePlane({c1.x, c1.y, 0.0}, {-v.x, -v.y, 0.0});
        cut0 = cut1 = 1;
        solid_ = std::move(corner);
    }

    void TransformBy(const Matrix3& tm) override {
        double rows[4][3];
        for (int i = 0; i < 4; ++i) {
            const Point3 row = tm.GetRow(i);
            rows[i][0] = row.x;
            rows[i][1] = row.y;
            rows[i][2] = row.z;
        }
        solid_.transformBy(rows);
    }

    void ToMesh(TimeValue, Mesh& mesh, int, int) override {
        mesh.setNumVerts(static_cast<int>(solid_.points.size()));
        mesh.setNumFaces(static_cast<int>(solid_.triangles.size()));
        for (std::size_t i = 0; i < solid_.points.size(); ++i) {
            const ZrGePoint3d& p = solid_.points[i];
            mesh.setVert(static_cast<int>(i), Point3(p.x, p.y, p.z));
        }
        for (std::size_t i = 0; i < solid_.triangles.size(); ++i) {
            const auto& t = solid_.triangles[i];
            Face& face = mesh.faces[i];
            face.setVerts(uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2]));
            face.setEdgeVisFlags(1, 1, 1);
        }
    }

    void Reset(int) override { solid_.clear(); }

private:
    void clip(const ZrGePlane& plane) {
        ZrGePolyhedron cut = solid_;
        check(zrgeClipByPlane(cut, plane));
        solid_ = std::move(cut);
    }

    ZrGePolyhedron solid_;
};

}  // namespace

IGeomImp* CreateQuarvelBody() {
    return new QuarvelBody;
}
