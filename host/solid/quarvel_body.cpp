#include <cmath>

#include "polyhedron.h"
#include "solid_modeler.h"

IGeomImp::~IGeomImp() = default;

namespace {

void check(ZrGeStatus status) {
    switch (status) {
    case ZrGeStatus::ok: return;
    case ZrGeStatus::tooFewPoints: throw Quarvel::eTooFewPoints;
    case ZrGeStatus::zeroArea: throw Quarvel::eZeroArea;
    case ZrGeStatus::zeroVector: throw Quarvel::eZeroVector;
    case ZrGeStatus::selfCrossing: throw Quarvel::eSelfCrossing;
    case ZrGeStatus::notAVolume: throw Quarvel::eNotAVolume;
    case ZrGeStatus::failed: break;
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
    void CutByPlane(const ZrGePlane& plane) override {
        ZrGePolyhedron cut = solid_;
        check(zrgeClipByPlane(cut, plane));
        solid_ = std::move(cut);
    }

    void MakeExtrusion(const ZrGePoint3d* points, const ZrGePoint3d* innerOutlines, int count,
                       const ZrGeVector3d& normal, const ZrGeVector3d& vector, const ZrGePoint3d&,
                       double scale, double twist) override {
        if (innerOutlines != nullptr || scale != 1.0 || twist != 0.0) throw Quarvel::eUnsupported;
        if (normal.length() == 0.0) throw Quarvel::eZeroVector;
        ZrGePolyhedron prism;
        check(zrgeExtrude(points, count, vector, prism));
        solid_ = std::move(prism);
    }

    // - Bodies on the outer side of the turn leave a wedge open between the two square section
    //   ends at d: the corner is the quadrilateral d, the end of section 0's far face, the meeting
    //   point p of the two far faces, the start of section 1's far face. Nothing is cut.
    // - Bodies on the inner side of the turn overlap near d: both sections are cut back square at
    //   the feet of p (where their inner faces meet) on their reference lines, and the corner is
    //   the quadrilateral foot 0, d, foot 1, p that fills what the cuts took away.
    void MakeWallCorner(const ZrGePoint2d& b, const ZrGePoint2d& d, const ZrGePoint2d& f, int side,
                        double width0, double width1, double height, ZrGePlane& plane0,
                        ZrGePlane& plane1, unsigned char& cut0, unsigned char& cut1) override {
        const Plan B{b.x, b.y}, D{d.x, d.y}, F{f.x, f.y};
        const double len0 = (D - B).length(), len1 = (F - D).length();
        if (!(len0 > 0.0) || !(len1 > 0.0) || !(width0 > 0.0) || !(width1 > 0.0) || !(height > 0.0) ||
            !std::isfinite(width0 + width1 + height))
            throw Quarvel::eDegenerateCorner;
        const Plan u = (D - B) * (1.0 / len0), v = (F - D) * (1.0 / len1);
        const double turn = u.cross(v);
        if (std::fabs(turn) < 1e-9) throw Quarvel::eDegenerateCorner;
        const double sign = side ? 1.0 : -1.0;
        const Plan n0 = Plan{-u.y, u.x} * (sign * width0);
        const Plan n1 = Plan{-v.y, v.x} * (sign * width1);
        // D + n0 + s u = D + n1 + r v
        const Plan q = n1 - n0;
        const double s = q.cross(v) / u.cross(v);
        const double r = q.cross(u) / u.cross(v);
        const Plan p = D + n0 + u * s;
        const bool outer = (side != 0) == (turn < 0.0);
        Plan quad[4];
        if (outer) {
            quad[0] = D; quad[1] = D + n0; quad[2] = p; quad[3] = D + n1;
            cut0 = cut1 = 0;
        } else {
            const Plan foot0 = D + u * s, foot1 = D + v * r;
            quad[0] = foot0; quad[1] = D; quad[2] = foot1; quad[3] = p;
            plane0 = ZrGePlane({foot0.x, foot0.y, 0.0}, {u.x, u.y, 0.0});
            plane1 = ZrGePlane({foot1.x, foot1.y, 0.0}, {-v.x, -v.y, 0.0});
            cut0 = cut1 = 1;
        }
        const ZrGePoint3d outline[4] = {{quad[0].x, quad[0].y, 0.0}, {quad[1].x, quad[1].y, 0.0},
                                        {quad[2].x, quad[2].y, 0.0}, {quad[3].x, quad[3].y, 0.0}};
        ZrGePolyhedron corner;
        check(zrgeExtrude(outline, 4, ZrGeVector3d(0.0, 0.0, height), corner));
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
    ZrGePolyhedron solid_;
};

}  // namespace

IGeomImp* CreateQuarvelBody() { return new QuarvelBody; }
