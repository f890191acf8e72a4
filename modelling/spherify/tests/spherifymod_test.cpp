/*
 * Tests the spherify modifier first alone and then in a scene. Apply runs ModifyObject on bare
 * points through a hand-made context, so expected positions can be worked out from the box, the
 * percentage and the transform. Further tests cover the parameter queries, cloning and the edit
 * page, and the last one takes a modified box through undo, redo, saving and loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boxobject.h"
#include "expectassert.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "modstack.h"
#include "scenefile.h"
#include "simpleobject.h"
#include "spherify.h"
#include "pluginexports.h"
#include "spherifymod.h"
#include "interfacecontrols.h"
#include "modulescene.h"

namespace {

class SpherifyTest : public testing::Test {
protected:
    void SetUp() override {
        // The modifier's texts come from the module's resources, so the handle must be set before
        // the tests ask for them.
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        mod = new SpherifyMod();
    }
    void TearDown() override { mod->DeleteThis(); }

    // The points after the modifier ran on them through a context with this box and transform.
    std::vector<Point3> Apply(float percent, const std::vector<Point3>& points, const Box3* box,
                              const Matrix3* tm = nullptr) {
        mod->pblock->SetValue(0, 0, percent);
        TriObject* tri = CreateNewTriObject();
        // Points are enough here: the mesh gets no faces, as the mapping looks at positions alone.
        tri->mesh.setNumVerts(static_cast<int>(points.size()));
        tri->mesh.verts = points;
        ModContext mc(tm, box);
        ObjectState os(tri);
        mod->ModifyObject(0, mc, &os, nullptr);
        // The points are copied out before the object that owns them is deleted.
        std::vector<Point3> out = tri->mesh.verts;
        tri->DeleteThis();
        return out;
    }
    SpherifyMod* mod = nullptr;
};

void ExpectNear(const Point3& a, const Point3& b, const std::string& where) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << where;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << where;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << where;
}

struct MapRow {
    const char* what;
    float percent;
    Point3 boxMin, boxMax, point, expected;
};

// The direction (1, 1, 1) has length sqrt(3), so on a sphere of radius 5 each coordinate is 5 /
// sqrt(3), about 2.887.
const float s3 = 5.0f / std::sqrt(3.0f);

// The zero-size boxes have radius 0, so k is 0 and the sphere shrinks to the centre: from (4, 2,
// 2) with centre (2, 2, 2) the offset 2 becomes 2 + (0 - 2) * 0.5 = 1, giving x = 3.
const MapRow mapRows[] = {
    {"10x4x2 box, 50%, 10 from the centre ends 7.5 from it", 50, {-5, -2, -1}, {5, 2, 1}, {10, 0, 0}, {7.5f, 0, 0}},
    {"the same on the negative side", 50, {-5, -2, -1}, {5, 2, 1}, {-10, 0, 0}, {-7.5f, 0, 0}},
    {"0% leaves the point", 0, {-5, -2, -1}, {5, 2, 1}, {3, 1, -1}, {3, 1, -1}},
    {"100% onto the sphere of radius 5", 100, {-5, -2, -1}, {5, 2, 1}, {1, 1, 1}, {s3, s3, s3}},
    {"a point on the sphere stays", 100, {-5, -2, -1}, {5, 2, 1}, {3, 4, 0}, {3, 4, 0}},
    {"the centre of a box away from the origin", 50, {0, 0, 0}, {10, 4, 2}, {15, 2, 1}, {12.5f, 2, 1}},
    {"the centre stays at 0%", 0, {-5, -2, -1}, {5, 2, 1}, {0, 0, 0}, {0, 0, 0}},
    {"the centre stays at 50%", 50, {-5, -2, -1}, {5, 2, 1}, {0, 0, 0}, {0, 0, 0}},
    {"the centre stays at 100%", 100, {0, 0, 0}, {10, 4, 2}, {5, 2, 1}, {5, 2, 1}},
    {"zero-size box pulls towards the centre by the fraction", 50, {2, 2, 2}, {2, 2, 2}, {4, 2, 2}, {3, 2, 2}},
    {"zero-size box at 100% puts the point on the centre", 100, {2, 2, 2}, {2, 2, 2}, {4, 6, -1}, {2, 2, 2}},
};

}  // namespace

TEST_F(SpherifyTest, WorkedExamples) {
    for (const MapRow& row : mapRows) {
        Box3 box(row.boxMin, row.boxMax);
        ExpectNear(Apply(row.percent, {row.point}, &box)[0], row.expected, row.what);
    }
}

TEST_F(SpherifyTest, FullPercentPutsEveryPointOnTheSphereAndZeroLeavesEveryPoint) {
    Box3 box(Point3(-5, -2, -1), Point3(5, 2, 1));
    // The grid reaches 7.5 along x, so it has points both inside and outside the sphere of radius
    // 5. The centre is left out because it stays put at 100 percent and would fail the distance
    // check.
    std::vector<Point3> grid;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            for (int k = -3; k <= 3; ++k)
                if (i || j || k) grid.emplace_back(i * 2.5f, j * 1.5f, k * 0.5f);
    // The box is centred on the origin, so a point's length is its distance from the centre.
    for (const Point3& p : Apply(100, grid, &box)) EXPECT_NEAR(Length(p), 5.0f, 1e-4f);
    std::vector<Point3> same = Apply(0, grid, &box);
    for (size_t i = 0; i < grid.size(); ++i) ExpectNear(same[i], grid[i], "0%");
}

TEST_F(SpherifyTest, WorksInTheContextSpace) {
    // The object lies 5 units to the left of the context's origin.
    Matrix3 tm = TransMatrix(Point3(5, 0, 0));
    // The box is given in context space. The point (5, 0, 0) becomes (10, 0, 0) there, moves to
    // 7.5 and comes back as 2.5; leaving out either transform gives another result.
    Box3 box(Point3(-5, -2, -1), Point3(5, 2, 1));
    ExpectNear(Apply(50, {Point3(5, 0, 0)}, &box, &tm)[0], Point3(2.5f, 0, 0), "through the transform");
}

TEST_F(SpherifyTest, ContextWithoutBoxIsReportedAndLeavesTheObject) {
    // The expectation has to be in place before Apply, since the assert is raised inside
    // ModifyObject.
    ExpectAssert expect("SPHERIFY", 282);
    ExpectNear(Apply(100, {Point3(7, 1, 2)}, nullptr)[0], Point3(7, 1, 2), "no box");
}

TEST_F(SpherifyTest, ParameterQueriesAndReferences) {
    EXPECT_EQ(mod->GetParameterName(0).str(), "Percent");
    EXPECT_EQ(mod->GetParameterName(1).str(), "");
    EXPECT_EQ(mod->GetParameterDim(0), defaultDim);

    GetParamName other{CStr("kept"), 1};
    // The modifier has no parameter 1, but it still answers REF_STOP and leaves the name as it
    // was.
    EXPECT_EQ(SendParamQuery(mod, REFMSG_GET_PARAM_NAME, &other), 3);
    EXPECT_EQ(other.name.str(), "kept");
    GetParamDim dim{nullptr, 1};
    EXPECT_EQ(SendParamQuery(mod, REFMSG_GET_PARAM_DIM, &dim), 3);
    EXPECT_EQ(dim.dim, nullptr);

    // The index is ignored, so 5 gives the same block as 0.
    EXPECT_EQ(mod->SubAnim(5), mod->pblock);
    EXPECT_EQ(mod->GetReference(5), mod->pblock);
    EXPECT_EQ(mod->SubAnimName(3).str(), "Parameters");
    EXPECT_EQ(mod->NumRefs(), 1);
    // The used channels are topology and geometry together, 1 + 2, while only geometry, 2, is
    // changed.
    EXPECT_EQ(mod->UsedChannels(), 3u);
    EXPECT_EQ(mod->ChangedChannels(), 2u);
    // A new modifier spherifies fully.
    EXPECT_EQ(mod->pblock->GetFloat(0, 0), 100.0f);
}

TEST_F(SpherifyTest, CloneHasItsOwnBlockWithTheValue) {
    // A value other than the default 100 shows that the clone took over the block and did not keep
    // the one from its constructor.
    mod->pblock->SetValue(0, 0, 30.0f);
    RemapDir remap;
    auto* copy = static_cast<SpherifyMod*>(mod->Clone(remap));
    ASSERT_NE(copy->pblock, mod->pblock);
    EXPECT_EQ(copy->pblock->GetFloat(0, 0), 30.0f);
    copy->DeleteThis();
}

TEST_F(SpherifyTest, PageOpensOnTheBlockAndCloses) {
    IObjParam* ip = GetCOREInterface();
    mod->BeginEditParams(ip, 0, nullptr);
    ASSERT_NE(SpherifyOpenPage(), nullptr);
    EXPECT_EQ(SpherifyOpenPage()->GetParamBlock(), static_cast<IParamArray*>(mod->pblock));
    mod->EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(SpherifyOpenPage(), nullptr);
}

namespace {
class SpherifyScene : public ModuleScene {
protected:
    SpherifyScene() : ModuleScene(hInstance) {}
    // The cast is unchecked, so the node must evaluate to a TriObject.
    std::vector<Point3> Verts(INode* node) {
        return static_cast<TriObject*>(node->EvalWorldState(0).obj)->mesh.verts;
    }
};
}  // namespace

TEST_F(SpherifyScene, ModifiedBoxSavesLoadsAndUndoesParameterEdits) {
    auto* box = new BoxObject();
    // Four segments along each side give 5 * 5 * 5 grid points less the 3 * 3 * 3 inner ones, the
    // 98 expected below.
    for (int i = 3; i < 6; ++i) box->pblock->SetValue(i, 0, 4);
    INode* node = ip->CreateObjectNode(box);
    auto* sph = new SpherifyMod();
    sph->pblock->SetValue(0, 0, 60.0f);
    ASSERT_EQ(AddModifierToNode(node, sph, 0), 1);
    std::vector<Point3> before = Verts(node);
    ASSERT_EQ(before.size(), 98u);
    EXPECT_NE(before, static_cast<BoxObject*>(NodeModifierStack(node)->GetObjRef())->mesh.verts);

    // The change is made between Begin and Accept so that it forms one step for Undo and Redo.
    theHold.Begin();
    sph->pblock->SetValue(0, 0, 0.0f);
    theHold.Accept("Parameter Change");
    std::vector<Point3> flat = Verts(node);
    // The box's own mesh is brought up to date before its points serve as the unmodified shape.
    box->UpdateMesh(0);
    for (size_t i = 0; i < flat.size(); ++i) ExpectNear(flat[i], box->mesh.verts[i], "0% is the box");
    ASSERT_TRUE(theHold.Undo());
    // Exact equality is meant: the same parameters must evaluate to the same floats again.
    EXPECT_EQ(Verts(node), before);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Verts(node), flat);
    // This brings back 60 percent, so the saved scene must match the points in before.
    ASSERT_TRUE(theHold.Undo());

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    // The node is looked up afresh by name, because the pointers from before the load belong to
    // the old scene.
    INode* loaded = ip->GetINodeByName("Box01");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(dynamic_cast<DerivedObject*>(loaded->GetObjectRef()), nullptr);
    EXPECT_EQ(Verts(loaded), before);
}
