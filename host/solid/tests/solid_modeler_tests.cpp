#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "poly_mesh.h"
#include "polyhedron.h"
#include "solid_modeler.h"

namespace {

using Body = std::unique_ptr<IGeomImp>;

Body newBody() {
    return Body(CreateQuarvelBody());
}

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
};

TEST(SolidModeler, WallCornersCloseTheJointWithoutOverlap) {
    const CornerCase cases[] = {
        {"bodies outside the turn", 0, {-10, -1, 0, 0}, {0, 0, 1, 10}, 21.0},
        {"bodies inside the turn", 1, {-10, 0, 0, 1}, {-1, 0, 0, 10}, 19.0},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body s0 = newBody(), s1 = newBody(), corner = newBody();
        extrudeBox(*s0, c.s0[0], c.s0[1], c.s0[2], c.s0[3], 3);
        extrudeBox(*s1, c.s1[0], c.s1[1], c.s1[2], c.s1[3], 3);
        ZrGePlane plane0, plane1;
        unsigned char cut0 = 9, cut1 = 9;
        corner->MakeWallCorner({-10, 0}, {0, 0}, {0, 10}, c.side, 1.0, 1.0, 3.0, plane0, plane1, cut0, cut1);
        ASSERT_EQ(cut0, 1);
        ASSERT_EQ(cut1, 1);
        s0->CutByPlane(plane0);
        s1->CutByPlane(plane1);
        const ZrGePolyhedron a = solidOf(*s0), b = solidOf(*s1), k = solidOf(*corner);
        ASSERT_TRUE(k.isClosedVolume());
        EXPECT_NEAR(a.volume() + b.volume() + k.volume(), c.area * 3.0, 1e-4);
        EXPECT_NEAR(overlap(a, b), 0.0, 1e-4);
        EXPECT_NEAR(overlap(a, k), 0.0, 1e-4);
        EXPECT_NEAR(overlap(b, k), 0.0, 1e-4);
    }
}

namespace {

// A section's body: the strip beside the reference line from a to b, on the left (side 1) or
// the right, ending square at both ends.
void extrudeStrip(IGeomImp& body, ZrGePoint2d a, ZrGePoint2d b, int side, double width, double h) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = -(b.y - a.y) / len * width * (side ? 1 : -1), ny = (b.x - a.x) / len * width * (side ? 1 : -1);
    const ZrGePoint3d strip[] = {{a.x, a.y, 0}, {b.x, b.y, 0}, {b.x + nx, b.y + ny, 0}, {a.x + nx, a.y + ny, 0}};
    const ZrGeVector3d v(0, 0, h);
    body.MakeExtrusion(strip, nullptr, 4, v, v, strip[0], 1.0, 0.0);
}

// Whether the point lies inside the closed solid: the crossings of a ray from it.
bool contains(const ZrGePolyhedron& solid, double x, double y, double z) {
    const double dir[3] = {1.0, 0.000123, 0.0000456};
    int crossings = 0;
    for (const auto& t : solid.triangles) {
        const ZrGePoint3d &a = solid.points[t[0]], &b = solid.points[t[1]], &c = solid.points[t[2]];
        const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        const double p[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2],
                             dir[0] * e2[1] - dir[1] * e2[0]};
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (std::fabs(det) < 1e-15) continue;
        const double s[3] = {x - a.x, y - a.y, z - a.z};
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < 0.0 || u > 1.0) continue;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const double v = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) / det;
        if (v < 0.0 || u + v > 1.0) continue;
        if ((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det > 0.0) ++crossings;
    }
    return crossings % 2 == 1;
}

}  // namespace

// Every turn from 30 to 170 degrees either way, both sides, equal and unequal widths: the cut
// sections and the corner cover both plain sections and overlap nowhere.
TEST(SolidModeler, WallCornersFitAtEveryTurnSideAndWidth) {
    const double widths[][2] = {{10, 10}, {10, 4}, {3, 12}};
    for (int degrees = 30; degrees <= 170; degrees += 20) {
        for (double direction : {1.0, -1.0}) {
            for (int side = 0; side < 2; ++side) {
                for (const auto& w : widths) {
                    SCOPED_TRACE(testing::Message() << degrees * direction << " degrees, side " << side << ", widths "
                                                    << w[0] << " " << w[1]);
                    const double a = direction * degrees * M_PI / 180.0;
                    const ZrGePoint2d B{-100, 0}, D{0, 0}, F{100 * std::cos(a), 100 * std::sin(a)};
                    Body s0 = newBody(), s1 = newBody(), corner = newBody();
                    extrudeStrip(*s0, B, D, side, w[0], 5);
                    extrudeStrip(*s1, D, F, side, w[1], 5);
                    const ZrGePolyhedron plain0 = solidOf(*s0), plain1 = solidOf(*s1);
                    ZrGePlane plane0, plane1;
                    unsigned char cut0 = 0, cut1 = 0;
                    ASSERT_NO_THROW(corner->MakeWallCorner(B, D, F, side, w[0], w[1], 5, plane0, plane1, cut0, cut1));
                    if (cut0) ASSERT_NO_THROW(s0->CutByPlane(plane0));
                    if (cut1) ASSERT_NO_THROW(s1->CutByPlane(plane1));
                    const ZrGePolyhedron p0 = solidOf(*s0), p1 = solidOf(*s1), k = solidOf(*corner);
                    ASSERT_TRUE(k.isClosedVolume());
                    // The mitre runs from d to where the far faces cross; each plain section
                    // keeps what lies on its own side of it.
                    const double s = side ? 1.0 : -1.0;
                    const ZrGeVector2d u{1, 0}, v{std::cos(a), std::sin(a)};
                    const double n0x = 0, n0y = s * w[0], n1x = -v.y * s * w[1], n1y = v.x * s * w[1];
                    const double r = ((n0x - n1x) * u.y - (n0y - n1y) * u.x) / (v.x * u.y - v.y * u.x);
                    const double px = n1x + r * v.x, py = n1y + r * v.y;
                    auto beside = [&](double x, double y) { return px * y - py * x; };
                    const double ownSide0 = beside(B.x, B.y), ownSide1 = beside(F.x, F.y);
                    // Sampled in plan around the corner: every point of a plain section on its own
                    // side of the mitre is covered, and no point lies in two of the finished bodies.
                    int uncovered = 0, doubled = 0;
                    for (double x = -60.1234; x < 60; x += 0.713) {
                        for (double y = -60.0567; y < 60; y += 0.691) {
                            const int count =
                                contains(p0, x, y, 2.5) + contains(p1, x, y, 2.5) + contains(k, x, y, 2.5);
                            doubled += count > 1;
                            const bool kept0 = contains(plain0, x, y, 2.5) && beside(x, y) * ownSide0 > 0;
                            const bool kept1 = contains(plain1, x, y, 2.5) && beside(x, y) * ownSide1 > 0;
                            uncovered += count == 0 && (kept0 || kept1);
                        }
                    }
                    EXPECT_EQ(uncovered, 0) << p0.volume() << " " << p1.volume() << " " << k.volume() << " "
                                            << plain0.volume() << " " << plain1.volume();
                    EXPECT_EQ(doubled, 0);
                }
            }
        }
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

// Planes that only touch a body, within the rounding its coordinates carry, leave it whole or
// take it all; a plane through it still cuts.
TEST(SolidModeler, CutsBoxesWithRoundingResidueInTheirCoordinates) {
    const double residue = std::cos(M_PI / 2);
    const struct {
        const char* name;
        double x, nx;
        double volume;
    } cases[] = {
        {"touching the far face from outside", 1.0, 1.0, 1.0},
        {"touching the near face from outside", 0.0, -1.0, 1.0},
        {"touching the far face, removing the body", 1.0, -1.0, 0.0},
        {"through the middle", 0.5 + residue, 1.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Body body = newBody();
        extrudeBox(*body, residue, -residue, 1.0 + residue, 1.0 - residue, 1.0);
        ASSERT_NO_THROW(body->CutByPlane(ZrGePlane({c.x, 0.5, 0.5}, {c.nx, 0.0, 0.0})));
        EXPECT_NEAR(solidOf(*body).volume(), c.volume, 1e-6);
    }
}
