#include <gtest/gtest.h>

#include "mesh_checks.h"
#include "patchobject.h"
#include "simpleobject.h"
#include "wall_object.h"

namespace {

// One wall 100 long, 10 wide (centred on its line) and 50 high.
void Straight(WallObject& wall) {
    wall.AddPoint(Point3(0, 0, 0));
    wall.AddPoint(Point3(100, 0, 0));
    wall.paramBlock->SetValue(WallParamWidth, 0, 10.0f);
    wall.paramBlock->SetValue(WallParamHeight, 0, 50.0f);
    wall.paramBlock->SetValue(WallParamJustification, 0, 1);
    wall.BuildSectionsFromPoints(false);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

}  // namespace

// Rays meet the combined mesh: across the wall at its near face, down onto its top; one past the
// end misses.
TEST(WallHostOperations, RaysMeetTheCombinedMesh) {
    WallObject wall;
    Straight(wall);
    struct Row {
        Ray ray;
        int hit;
        float at;
        Point3 normal;
    };
    const Row rows[] = {
        {{Point3(50, -20, 25), Point3(0, 1, 0)}, 1, 15.0f, Point3(0, -1, 0)},
        {{Point3(50, 0, 80), Point3(0, 0, -1)}, 1, 30.0f, Point3(0, 0, 1)},
        {{Point3(150, -20, 25), Point3(0, 1, 0)}, 0, 0.0f, Point3()},
    };
    for (const Row& r : rows) {
        Ray ray = r.ray;
        float at = 0.0f;
        Point3 normal;
        EXPECT_EQ(wall.IntersectRay(0, ray, at, normal), r.hit);
        if (!r.hit) continue;
        EXPECT_NEAR(at, r.at, 1e-4);
        EXPECT_NEAR(Length(normal - r.normal), 0.0f, 1e-5);
    }
}

// The wall converts to a triangle object with a copy of its mesh and to a patch object whose
// patch mesh is made from it; other classes it cannot become.
TEST(WallHostOperations, ConvertsToTrianglesAndPatches) {
    WallObject wall;
    Straight(wall);
    const Mesh& mesh = wall.UpdateMesh(0);
    ASSERT_TRUE(wall.CanConvertToType(patchObjectClassID));
    Object* patch = wall.ConvertToType(0, patchObjectClassID);
    auto* patchObject = dynamic_cast<PatchObject*>(patch);
    ASSERT_NE(patchObject, nullptr);
    EXPECT_EQ(patchObject->patch.getNumVerts(), mesh.getNumVerts());
    EXPECT_EQ(patchObject->patch.getNumPatches(), mesh.getNumFaces());
    patch->DeleteThis();
    Object* tri = wall.ConvertToType(0, triObjectClassID);
    auto* triObject = dynamic_cast<TriObject*>(tri);
    ASSERT_NE(triObject, nullptr);
    EXPECT_EQ(triObject->mesh.getNumFaces(), mesh.getNumFaces());
    EXPECT_NEAR(VolumeOf(triObject->mesh), 100.0 * 10.0 * 50.0, 1e-3);
    tri->DeleteThis();
    EXPECT_FALSE(wall.CanConvertToType(Class_ID(0x1234, 0x5678)));
    EXPECT_EQ(wall.ConvertToType(0, Class_ID(0x1234, 0x5678)), nullptr);
}
