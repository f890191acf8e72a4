/*
 * Builds spheres, cylinders and cones from rows of parameters and compares their meshes with
 * volumes worked out here from regular polygons. BuiltMesh turns a row into a mesh through the
 * host's class table, and the mesh test copies that into a polyhedron, which answers whether it is
 * closed and how much it holds. A second table counts faces by material id. The last test puts
 * three rows into the scene, saves and loads it, and compares the rebuilt meshes with ones made
 * straight from the same rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "coneobject.h"
#include "cylinderobject.h"
#include "hostclasses.h"
#include "interfacecontrols.h"
#include "polyhedron.h"
#include "scenefile.h"
#include "sphereobject.h"
#include "testobjects.h"

namespace {

// Volume of a frustum of regular n-gons of circumradius r1 and r2, height h.
double PolygonFrustum(int n, double r1, double r2, double h) {
    // The area of a regular n-gon is k times the squared circumradius; n = 4 gives k = 2, so
    // radius 2 has area 8.
    const double k = n / 2.0 * std::sin(2 * std::numbers::pi / n);
    const double a1 = k * r1 * r1, a2 = k * r2 * r2;
    // Equal areas reduce this to height times area, a prism, and one zero area leaves a third of
    // that, a pyramid. The absolute value lets a downward height count the same.
    return std::fabs(h) / 3 * (a1 + a2 + std::sqrt(a1 * a2));
}

// A sphere of n segments is a stack of n / 2 polygon frustums between equal latitude steps.
double PolygonSphere(int n, double r) {
    double v = 0;
    // Integer division: 9 segments give 4 bands, which the "odd segments" row relies on.
    const int bands = n / 2;
    for (int j = 0; j < bands; ++j) {
        // Latitudes run from -pi/2 to pi/2. Four segments make two bands that meet at the equator,
        // so with r = 2 the result is two pyramids of 8 * 2 / 3, about 10.67 together.
        const double a = std::numbers::pi * (double(j) / bands - 0.5),
                     b = std::numbers::pi * (double(j + 1) / bands - 0.5);
        v += PolygonFrustum(n, r * std::cos(a), r * std::cos(b), r * (std::sin(b) - std::sin(a)));
    }
    return v;
}

// One row of parameters with what the mesh should be. The pairs are parameter index and value; an
// index not listed keeps the value the new object came with.
struct Shape {
    const char* label;
    Class_ID classId;
    std::vector<std::pair<int, float>> floats;
    std::vector<std::pair<int, int>> ints;
    double volume;  // 0: the shape makes no faces
    // Limits that the vertices must stay within, not sizes that they must reach.
    float zMin, zMax, radius;
};

// Volumes are computed from the parameters expected to take effect, not from those set: -7
// segments count as 4, 1000 sides as 200, radius -4 as 4. The scene test takes rows 2, 8 and 14 by
// index, so a row inserted before them changes what it saves.
const Shape shapes[] = {
    {"default sphere", SPHERE_CLASS_ID, {}, {}, PolygonSphere(16, 5), -5, 5, 5},
    {"coarsest sphere", SPHERE_CLASS_ID, {{0, 2}}, {{1, 4}}, PolygonSphere(4, 2), -2, 2, 2},
    {"odd segments", SPHERE_CLASS_ID, {{0, 3}}, {{1, 9}}, PolygonSphere(9, 3), -3, 3, 3},
    {"segments clamped up", SPHERE_CLASS_ID, {{0, 1}}, {{1, -7}}, PolygonSphere(4, 1), -1, 1, 1},
    {"negative radius", SPHERE_CLASS_ID, {{0, -4}}, {{1, 24}}, PolygonSphere(24, 4), -4, 4, 4},
    {"zero radius sphere", SPHERE_CLASS_ID, {{0, 0}}, {}, 0, 0, 0, 0},
    {"NaN radius sphere", SPHERE_CLASS_ID, {{0, NAN}}, {}, 0, 0, 0, 0},
    {"default cylinder", CYLINDER_CLASS_ID, {}, {}, PolygonFrustum(16, 5, 5, 10), 0, 10, 5},
    {"segmented cylinder", CYLINDER_CLASS_ID, {{0, 2}, {1, 7}}, {{2, 5}, {3, 3}}, PolygonFrustum(3, 2, 2, 7), 0, 7, 2},
    {"cylinder downwards", CYLINDER_CLASS_ID, {{0, 1}, {1, -3}}, {{2, 2}}, PolygonFrustum(16, 1, 1, 3), -3, 0, 1},
    {"cylinder sides clamped", CYLINDER_CLASS_ID, {}, {{3, 1000}}, PolygonFrustum(200, 5, 5, 10), 0, 10, 5},
    {"flat cylinder", CYLINDER_CLASS_ID, {{1, 0}}, {}, 0, 0, 0, 0},
    {"infinite cylinder", CYLINDER_CLASS_ID, {{1, INFINITY}}, {}, 0, 0, 0, 0},
    {"default cone", CONE_CLASS_ID, {}, {}, PolygonFrustum(16, 5, 0, 10), 0, 10, 5},
    {"cone frustum", CONE_CLASS_ID, {{0, 4}, {1, 2}, {2, 6}}, {{3, 3}, {4, 12}}, PolygonFrustum(12, 4, 2, 6), 0, 6, 4},
    {"cone tip down", CONE_CLASS_ID, {{0, 0}, {1, 3}, {2, 5}}, {{3, 4}}, PolygonFrustum(16, 0, 3, 5), 0, 5, 3},
    {"cone downwards", CONE_CLASS_ID, {{0, 2}, {1, 1}, {2, -4}}, {}, PolygonFrustum(16, 2, 1, 4), -4, 0, 2},
    {"cone no radii", CONE_CLASS_ID, {{0, 0}, {1, 0}}, {}, 0, 0, 0, 0},
};

Mesh BuiltMesh(const Shape& shape) {
    auto* obj = static_cast<SimpleObject*>(CreateHostClassInstance(GeomObjectSuperClass, shape.classId));
    for (auto [i, v] : shape.floats) obj->pblock->SetValue(i, 0, v);
    for (auto [i, v] : shape.ints) obj->pblock->SetValue(i, 0, v);
    obj->BuildMesh(0);
    // Copied out first, because the object that holds the mesh is deleted next.
    Mesh mesh = obj->mesh;
    obj->DeleteThis();
    return mesh;
}

TEST(Primitives, MeshesAreClosedOutwardAndOfTheirSize) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        const Mesh mesh = BuiltMesh(shape);
        // An exact comparison works since the rows without faces hold a literal 0.
        if (shape.volume == 0) {
            EXPECT_EQ(mesh.getNumFaces(), 0);
            continue;
        }
        ZrGePolyhedron solid;
        for (const Point3& p : mesh.verts) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_GE(p.z, shape.zMin - 1e-4f);
            EXPECT_LE(p.z, shape.zMax + 1e-4f);
            EXPECT_LE(std::hypot(p.x, p.y), shape.radius + 1e-4f);
            solid.points.emplace_back(p.x, p.y, p.z);
        }
        for (const Face& f : mesh.faces) {
            // Indices are checked against the vertex count before they are narrowed to int and
            // used by the polyhedron.
            for (DWORD v : f.v) ASSERT_LT(v, mesh.verts.size());
            solid.triangles.push_back({int(f.v[0]), int(f.v[1]), int(f.v[2])});
        }
        EXPECT_TRUE(solid.isClosedVolume());
        // The tolerance grows with the size: the default cylinder holds about 765, so it may be
        // off by about 0.08.
        EXPECT_NEAR(solid.volume(), shape.volume, 1e-4 * shape.volume);
    }
}

TEST(Primitives, CapsAndSidesTakeTheirMaterialIds) {
    // Counts follow from sides and bands. Six sides in two bands give 6 * 2 * 2 = 24 side faces;
    // the pointed cone has 5 sides in 3 bands, two of quads and one of triangles, 20 + 5 = 25, and
    // no faces with id 0. The volume of 1 in these rows is not read.
    const struct {
        Shape shape;
        std::vector<int> facesPerId;
    } rows[] = {
        {{"cylinder", CYLINDER_CLASS_ID, {}, {{2, 2}, {3, 6}}, 1, 0, 0, 0}, {6, 6, 24}},
        {{"cone", CONE_CLASS_ID, {}, {{3, 3}, {4, 5}}, 1, 0, 0, 0}, {0, 5, 25}},
        {{"cone frustum", CONE_CLASS_ID, {{1, 1}}, {{3, 1}, {4, 4}}, 1, 0, 0, 0}, {4, 4, 8}},
        {{"sphere", SPHERE_CLASS_ID, {}, {{1, 6}}, 1, 0, 0, 0}, {24, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape.label);
        std::vector<int> counts(3);
        // The loop binds to a member of the returned mesh, which keeps that whole temporary alive
        // until the loop ends.
        for (const Face& f : BuiltMesh(row.shape).faces) {
            // Stops the test before an id of 3 or more could index past the three counters.
            ASSERT_LT(f.getMatID(), 3);
            ++counts[f.getMatID()];
        }
        EXPECT_EQ(counts, row.facesPerId);
    }
}

class PrimitiveSceneTest : public testing::Test {
protected:
    void SetUp() override { testobjects::FreshScene(); }
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
};

// Each primitive is a public host class, and a saved scene gives back its class and parameters.
TEST_F(PrimitiveSceneTest, PrimitivesSaveAndLoadWithTheirParameters) {
    IObjParam* ip = GetCOREInterface();
    const Shape& sphere = shapes[2];
    const Shape& cylinder = shapes[8];
    const Shape& cone = shapes[14];
    std::vector<Mesh> before;
    for (const Shape* shape : {&sphere, &cylinder, &cone}) {
        EXPECT_EQ(FindHostClass(GeomObjectSuperClass, shape->classId)->IsPublicClass(), 1);
        auto* obj = static_cast<SimpleObject*>(CreateHostClassInstance(GeomObjectSuperClass, shape->classId));
        for (auto [i, v] : shape->floats) obj->pblock->SetValue(i, 0, v);
        for (auto [i, v] : shape->ints) obj->pblock->SetValue(i, 0, v);
        ip->CreateObjectNode(obj);
        // The expected mesh comes from a separate object, so the one in the scene is saved without
        // having been built here.
        before.push_back(BuiltMesh(*shape));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    std::vector<INode*> nodes = ip->AllNodes();
    ASSERT_EQ(nodes.size(), 3u);
    const char* names[] = {"Sphere01", "Cylinder01", "Cone01"};
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(names[n]);
        EXPECT_STREQ(nodes[n]->GetNodeName(), names[n]);
        auto* obj = static_cast<SimpleObject*>(nodes[n]->GetNodeObject());
        obj->BuildMesh(0);
        // Equal without tolerance: the same parameters go through the same arithmetic.
        EXPECT_EQ(obj->mesh.verts, before[n].verts);
        EXPECT_EQ(obj->mesh.getNumFaces(), before[n].getNumFaces());
    }
}

}  // namespace
