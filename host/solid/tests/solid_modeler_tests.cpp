#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "poly_mesh.h"
#include "polyhedron.h"
#include "solid_modeler.h"

namespace {

using Body = std::unique_ptr<IGeomImp>;

Body newBody() { return Body(CreateQuarvelBody()); }

// Volume and closedness are read back through the mesh the body writes.
ZrGePolyhedron solidOf(IGeomImp& body) {
    Mesh mesh;
    body.ToMesh(0, mesh, 0, 1);
    ZrGePolyhedron p;
    for (const Point3& v : mesh.verts) p.points.emplace_back(v.x, v.y, v.z);
    for (const Face& f : mesh.faces) p.triangles.push_back({int(f.v[0]), int(f.v[1]), int(f.v[2])});
    return p;
}

void extrudeBox(IGeomImp& body, double x0, double y0, double x1, double y1, double h) {
    const ZrGePoint3d square[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const ZrGeVector3d v(0, 0, h);
    body.MakeExtrusion(square, nullptr, 4, v, v, square[0], 1.0, 0.0);
}

double overlap(const ZrGePolyhedron& a, const ZrGePolyhedron& b) {
    ZrGePolyhedron rest;
    EXPECT_EQ(zrgeSubtract(a, b, rest), ZrGeStatus::ok);
    return a.volume() - rest.volume();
}

}  // namespace

TEST(SolidModeler, ExtrudesAGabledProfileIntoAClosedBody) {
    Body body = newBody();
    const ZrGePoint3d gable[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 12}, {0, 0, 8}};
    const ZrGeVector3d v(0, -0.5, 0);
    body->MakeExtrusion(gable, nullptr, 5, v, v, gable[0], 1.0, 0.0);
    const ZrGePolyhedron p = solidOf(*body);
    EXPECT_TRUE(p.isClosedVolume());
    EXPECT_NEAR(p.volume(), 100.0 * 0.5, 1e-4);
}

TEST(SolidModeler, FailuresThrowAndKeepTheBody) {
    Body body = newBody();
    extrudeBox(*body, 0, 0, 1, 1, 1);
    const ZrGePoint3d bowtie[] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}};
    const ZrGePoint3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const ZrGeVector3d up(0, 0, 1), none;
    struct Case {
        const char* name;
        const ZrGePoint3d* points;
        int count;
        ZrGeVector3d vector;
        double scale;
        Quarvel::ErrorCode code;
    } cases[] = {
        {"two points", line, 2, up, 1.0, Quarvel::eTooFewPoints},
        {"collinear", line, 3, up, 1.0, Quarvel::eZeroArea},
        {"self-crossing", bowtie, 4, up, 1.0, Quarvel::eSelfCrossing},
        {"zero vector", bowtie, 4, none, 1.0, Quarvel::eZeroVector},
        {"taper", bowtie, 4, up, 0.5, Quarvel::eUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            body->MakeExtrusion(c.points, nullptr, c.count, c.vector, c.vector, c.points[0], c.scale, 0.0);
            ADD_FAILURE() << "no error thrown";
        } catch (Quarvel::ErrorCode code) {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_NEAR(solidOf(*body).volume(), 1.0, 1e-6);
    }
    body->Reset(1);
    EXPECT_TRUE(solidOf(*body).isEmpty());
    EXPECT_THROW(body->CutByPlane(ZrGePlane()), Quarvel::ErrorCode);
}

TEST(SolidModeler, CutsByPlaneAndMoves) {
    Body body = newBody();
    extrudeBox(*body, 0, 0, 4, 1, 3);
    body->CutByPlane(ZrGePlane({1, 0, 0}, {1, 0, 0}));
    Matrix3 lift;
    lift.SetTrans(Point3(0, 0, 2));
    body->TransformBy(lift);
    const ZrGePolyhedron p = solidOf(*body);
    EXPECT_TRUE(p.isClosedVolume());
    EXPECT_NEAR(p.volume(), 3.0, 1e-5);
    ZrGePoint3d lo, hi;
    p.bounds(lo, hi);
    EXPECT_NEAR(hi.x, 1.0, 1e-6);
    EXPECT_NEAR(lo.z, 2.0, 1e-6);
    EXPECT_NEAR(hi.z, 5.0, 1e-6);
}

// Two sections of width 1 meeting at right angles at the origin, built as the wall builds them:
// section 0 from (-10, 0) to the origin, section 1 from the origin to (0, 10). The corner and the
// cut sections must fill the plan of the corner exactly, without overlap.
struct CornerCase {
    const char* name;
    int side;
    double s0[4], s1[4];  // section boxes in plan: x0, y0, x1, y1
    double area;          // of the finished corner in plan
    bool cuts;
};

TEST(SolidModeler, WallCornersCloseTheJointWithoutOverlap) {
    const CornerCase cases[] = {
        {"bodies outside the turn", 0, {-10, -1, 0, 0}, {0, 0, 1, 10}, 21.0, false},
        {"bodies inside the turn", 1, {-10, 0, 0, 1}, {-1, 0, 0, 10}, 19.0, true},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body s0 = newBody(), s1 = newBody(), corner = newBody();
        extrudeBox(*s0, c.s0[0], c.s0[1], c.s0[2], c.s0[3], 3);
        extrudeBox(*s1, c.s1[0], c.s1[1], c.s1[2], c.s1[3], 3);
        ZrGePlane plane0, plane1;
        unsigned char cut0 = 9, cut1 = 9;
        corner->MakeWallCorner({-10, 0}, {0, 0}, {0, 10}, c.side, 1.0, 1.0, 3.0, plane0, plane1, cut0, cut1);
        EXPECT_EQ(cut0, c.cuts ? 1 : 0);
        EXPECT_EQ(cut1, c.cuts ? 1 : 0);
        if (cut0) s0->CutByPlane(plane0);
        if (cut1) s1->CutByPlane(plane1);
        const ZrGePolyhedron a = solidOf(*s0), b = solidOf(*s1), k = solidOf(*corner);
        ASSERT_TRUE(k.isClosedVolume());
        EXPECT_NEAR(a.volume() + b.volume() + k.volume(), c.area * 3.0, 1e-4);
        EXPECT_NEAR(overlap(a, b), 0.0, 1e-4);
        EXPECT_NEAR(overlap(a, k), 0.0, 1e-4);
        EXPECT_NEAR(overlap(b, k), 0.0, 1e-4);
    }
}

TEST(SolidModeler, WallCornerRefusesDegenerateCorners) {
    Body body = newBody();
    ZrGePlane p0, p1;
    unsigned char c0, c1;
    EXPECT_THROW(body->MakeWallCorner({0, 0}, {0, 0}, {1, 1}, 0, 1, 1, 1, p0, p1, c0, c1), Quarvel::ErrorCode);
    EXPECT_THROW(body->MakeWallCorner({0, 0}, {1, 0}, {2, 0}, 0, 1, 1, 1, p0, p1, c0, c1), Quarvel::ErrorCode);
    EXPECT_THROW(body->MakeWallCorner({0, 0}, {1, 0}, {1, 1}, 0, 1, 1, 0, p0, p1, c0, c1), Quarvel::ErrorCode);
}
