/*
 * Tests the stretch modifier at three levels. StretchTest drives a bare modifier: it fills the
 * parameter block, asks for the deformer and maps single points, and also covers names, limits,
 * cloning and the parameter page. StretchScene puts the modifier on a box node and looks at the
 * evaluated mesh through undo, redo, saving and loading. The deformer is one shared object, so its
 * fields show the latest Map call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxobject.h"
#include "custcont.h"
#include "expectassert.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "modstack.h"
#include "resource.h"
#include "scenefile.h"
#include "stretch.h"
#include "pluginexports.h"
#include "stretchmod.h"
#include "interfacecontrols.h"
#include "controldrivers.h"
#include "modulescene.h"

namespace {

// Values in the order Set writes them: stretch, amplify, axis (0 to 2 for X to Z), limit switch,
// lower and upper limit. The table rows rely on this order.
struct Settings {
    float s, a;
    int axis, limit;
    float lower, upper;
};

class StretchTest : public testing::Test {
protected:
    void SetUp() override {
        // Attaches the module only when no earlier test has done so; the parameter names and the
        // page need its handle for their resources.
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        mod = new StretchMod();
    }
    void TearDown() override { mod->DeleteThis(); }
    void Set(const Settings& v) {
        mod->pblock->SetValue(kStretch, 0, v.s);
        mod->pblock->SetValue(kAmplify, 0, v.a);
        mod->pblock->SetValue(kAxis, 0, v.axis);
        mod->pblock->SetValue(kLimitEffect, 0, v.limit);
        mod->pblock->SetValue(kLowerLimit, 0, v.lower);
        mod->pblock->SetValue(kUpperLimit, 0, v.upper);
    }
    // Takes the modifier's own path at time 0: ProvideDeformer fills the shared deformer from the
    // block and the box, then MapPoint moves p. A null box is passed on as it is.
    Point3 Map(const Box3* box, const Point3& p) {
        ModContext mc(nullptr, box);
        Matrix3 mat, inv;
        return mod->ProvideDeformer(0, mc, mat, inv).MapPoint(0, p);
    }
    StretchMod* mod = nullptr;
};

// The text names the table row in a failure, as the loop goes on to the next row after one.
void ExpectNear(const Point3& a, const Point3& b, const std::string& where) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << where;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << where;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << where;
}

struct MapRow {
    const char* what;
    Settings settings;
    Box3 box;
    Point3 point, expected;
};

// Ten high along Z and centred on it, so z = 5 is the middle of the profile, where the
// cross-section changes most.
const Box3 zBox(Point3(-5, -5, 0), Point3(5, 5, 10));

// With s = 1 the axis scale is 2, with s = -0.5 it is 1 / 1.5 = 2/3. At the middle, s = 1 and
// amplify factor f scale the radius by 1 / (1 + f): 1/2 for f = 1, 2/3 for f = 0.5, 1/3 for f = 2.
// Over limits -10..10, z = 5 lies at u = 0.75, and 1 - 4 * 0.5 * u * (1 - u) = 0.625 takes x = 2
// to 1.25. Past a limit a point only shifts with it: 15 becomes 10 * 2 + 5 = 25.
const MapRow mapRows[] = {
    {"s = 0 changes nothing", {0, 3, 2, 1, -1, 1}, zBox, {1, 2, 3}, {1, 2, 3}},
    {"s = 1: the lower end keeps its radius", {1, 0, 2, 0, 0, 0}, zBox, {5, 0, 0}, {5, 0, 0}},
    {"s = 1: the upper end keeps its radius, the axis doubles", {1, 0, 2, 0, 0, 0}, zBox, {5, 0, 10}, {5, 0, 20}},
    {"s = 1: halfway is pulled in to half", {1, 0, 2, 0, 0, 0}, zBox, {4, 2, 5}, {2, 1, 10}},
    {"s = -0.5: the middle swells by half, the axis by 2/3", {-0.5f, 0, 2, 0, 0, 0}, zBox, {4, 2, 5},
     {6, 3, 10.0f / 3}},
    {"a = -1 halves the amplify factor", {1, -1, 2, 0, 0, 0}, zBox, {4, 2, 5}, {8.0f / 3, 4.0f / 3, 10}},
    {"a = 1 doubles it", {1, 1, 2, 0, 0, 0}, zBox, {4, 2, 5}, {4.0f / 3, 2.0f / 3, 10}},
    {"limits -10..10: z = 15 moves to 25", {1, 0, 2, 1, -10, 10}, zBox, {0, 0, 15}, {0, 0, 25}},
    {"limits -10..10: z = -12 moves to -22", {1, 0, 2, 1, -10, 10}, zBox, {0, 0, -12}, {0, 0, -22}},
    {"limits -10..10: z = 5 moves to 10", {1, 0, 2, 1, -10, 10}, zBox, {0, 0, 5}, {0, 0, 10}},
    {"limits -10..10: the profile runs over the band", {1, 0, 2, 1, -10, 10}, zBox, {2, 0, 5}, {1.25f, 0, 10}},
    {"beyond a limit the radius stays", {1, 0, 2, 1, -10, 10}, zBox, {2, 0, 15}, {2, 0, 25}},
    {"equal limits are ignored: the box's range", {1, 0, 2, 1, 0, 0}, zBox, {4, 2, 5}, {2, 1, 10}},
    {"a flat box leaves the object", {1, 0, 2, 0, 0, 0}, Box3(Point3(-5, -5, 3), Point3(5, 5, 3)), {4, 2, 7},
     {4, 2, 7}},
    {"axis X is the Z case turned", {1, 0, 0, 0, 0, 0}, Box3(Point3(0, -5, -5), Point3(10, 5, 5)), {5, 4, 2},
     {10, 2, 1}},
    {"axis Y is the Z case turned", {1, 0, 1, 0, 0, 0}, Box3(Point3(-5, 0, -5), Point3(5, 10, 5)), {4, 5, 2},
     {2, 10, 1}},
};

}  // namespace

TEST_F(StretchTest, WorkedExamples) {
    for (const MapRow& row : mapRows) {
        Set(row.settings);
        ExpectNear(Map(&row.box, row.point), row.expected, row.what);
    }
}

TEST_F(StretchTest, DeformerFields) {
    // With the limits off, from and to are the box's extent along the chosen axis, here X from -5
    // to 5.
    Set({1, -1, 0, 1, 0, 0});
    Map(&zBox, Point3());
    // A reference to the one deformer, so the second Map below shows up in d without fetching it
    // again.
    const StretchDeformer& d = TheStretchDeformer();
    EXPECT_EQ(d.limitOn, 0);  // equal limits force it off
    EXPECT_FLOAT_EQ(d.amplifyFactor, 0.5f);
    EXPECT_EQ(d.axis, 0);
    EXPECT_FLOAT_EQ(d.from, -5);
    EXPECT_FLOAT_EQ(d.to, 5);
    // Unequal limits stay on and replace the box's 0 to 10 with -3 to 4.
    Set({1, 1, 2, 1, -3, 4});
    Map(&zBox, Point3());
    EXPECT_EQ(d.limitOn, 1);
    EXPECT_FLOAT_EQ(d.amplifyFactor, 2.0f);
    EXPECT_FLOAT_EQ(d.from, -3);
    EXPECT_FLOAT_EQ(d.to, 4);
}

TEST_F(StretchTest, ContextWithoutBoxIsReportedAndLeavesTheObject) {
    Set({1, 0, 2, 0, 0, 0});
    ExpectAssert expect("stretch", 575);
    // The stretch is 1, so an unchanged point shows that the missing box, not the setting, stopped
    // the deformation.
    ExpectNear(Map(nullptr, Point3(1, 2, 3)), Point3(1, 2, 3), "no box");
}

TEST_F(StretchTest, ParameterNamesDimensionsAndLimits) {
    // Index 3, the limit switch, has no name, and 6 lies past the last parameter.
    const char* names[] = {"Stretch", "Amplify", "Axis", "", "From", "To", ""};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(mod->ParamNameOf(i).str(), names[i]) << i;
        EXPECT_EQ(mod->GetParameterName(i).str(), names[i]) << i;
        // Only the two limits are lengths in world units.
        EXPECT_EQ(mod->ParamDimensionOf(i), i == 4 || i == 5 ? stdWorldDim : defaultDim) << i;
    }
    // Read before the first Set: a new modifier stretches along Z.
    EXPECT_EQ(mod->pblock->GetInt(kAxis, 0), 2);
    Set({0, 0, 1, 1, -2, 3});
    float lower = 0, upper = 0;
    int axis = 0;
    EXPECT_EQ(mod->EffectLimits(0, lower, upper, axis), 1);
    EXPECT_EQ(lower, -2);
    EXPECT_EQ(upper, 3);
    EXPECT_EQ(axis, 1);
    mod->pblock->SetValue(kLimitEffect, 0, 0);
    // The return value follows the limit switch, not the limits, which are still -2 and 3.
    EXPECT_EQ(mod->EffectLimits(0, lower, upper, axis), 0);
    EXPECT_EQ(mod->NumRefs(), 3);
    EXPECT_EQ(mod->NumSubs(), 3);
    EXPECT_EQ(mod->UsedChannels(), 0x33u);
    EXPECT_EQ(mod->ChangedChannels(), 2u);
}

TEST_F(StretchTest, CloneHasItsOwnBlockAndGizmo) {
    Set({0.5f, 2, 0, 1, -1, 1});
    // Moves the centre off its default, so that the copy's centre can only match by having been
    // cloned.
    mod->SetCenter(0, Point3(1, 2, 3));
    RemapDir remap;
    auto* copy = static_cast<StretchMod*>(mod->Clone(remap));
    ASSERT_NE(copy->pblock, mod->pblock);
    EXPECT_EQ(copy->pblock->GetFloat(kStretch, 0), 0.5f);
    EXPECT_EQ(copy->pblock->GetInt(kAxis, 0), 0);
    ASSERT_NE(copy->posControl, mod->posControl);
    EXPECT_EQ(copy->Center(0), Point3(1, 2, 3));
    // TearDown deletes mod alone; the copy is the test's to delete.
    copy->DeleteThis();
}

TEST_F(StretchTest, PageKeepsTheLowerLimitBelowTheUpper) {
    IObjParam* ip = GetCOREInterface();
    mod->BeginEditParams(ip, 0, nullptr);
    IParamMap* page = StretchOpenPage();
    ASSERT_NE(page, nullptr);
    HWND hwnd = page->GetHWnd();

    // Raising the lower limit above the upper drags the upper up to it.
    mod->pblock->SetValue(kUpperLimit, 0, -5.0f);
    SimulateSpinnerChange(GetDlgItem(hwnd, IDC_LOWER_SPIN), -3.0f);
    EXPECT_EQ(mod->pblock->GetFloat(kLowerLimit, 0), -3.0f);
    EXPECT_EQ(mod->pblock->GetFloat(kUpperLimit, 0), -3.0f);

    // Lowering the upper below the lower drags the lower down.
    mod->pblock->SetValue(kLowerLimit, 0, 4.0f);
    SimulateSpinnerChange(GetDlgItem(hwnd, IDC_UPPER_SPIN), 2.0f);
    EXPECT_EQ(mod->pblock->GetFloat(kUpperLimit, 0), 2.0f);
    EXPECT_EQ(mod->pblock->GetFloat(kLowerLimit, 0), 2.0f);

    // In order, nothing else moves.
    SimulateSpinnerChange(GetDlgItem(hwnd, IDC_UPPER_SPIN), 6.0f);
    EXPECT_EQ(mod->pblock->GetFloat(kLowerLimit, 0), 2.0f);

    // Ends the editing before TearDown deletes the modifier that the page shows.
    mod->EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(StretchOpenPage(), nullptr);
}

namespace {
class StretchScene : public ModuleScene {
protected:
    StretchScene() : ModuleScene(hInstance) {}
    INode* SegmentedBox() {
        auto* box = new BoxObject();
        for (int i = 3; i < 6; ++i) box->pblock->SetValue(i, 0, 4);
        return ip->CreateObjectNode(box);
    }
    // Evaluates the node's whole stack at time 0 and returns a copy of the vertices, so results
    // taken before a change can be compared with later ones. The cast relies on the result being a
    // TriObject.
    std::vector<Point3> Verts(INode* node) {
        return static_cast<TriObject*>(node->EvalWorldState(0).obj)->mesh.verts;
    }
};
}  // namespace

TEST_F(StretchScene, StretchesAStackedBoxAndSavesLoadsUndoes) {
    INode* node = SegmentedBox();
    // Fetched before the modifier is added, since the node then refers to a derived object instead
    // of the box.
    auto* box = static_cast<BoxObject*>(node->GetObjectRef());
    box->UpdateMesh(0);
    std::vector<Point3> plain = box->mesh.verts;

    auto* mod = new StretchMod();
    mod->pblock->SetValue(kStretch, 0, 1.0f);
    theHold.Begin();
    ASSERT_EQ(AddModifierToNode(node, mod, 0), 1);
    theHold.Accept("Add Modifier");
    std::vector<Point3> stretched = Verts(node);
    // The modifier moves vertices but neither adds nor removes them.
    ASSERT_EQ(stretched.size(), plain.size());
    // The box sits on its pivot: the top rises from 10 to 20, the base stays.
    Box3 bounds;
    for (const Point3& p : stretched) bounds += p;
    EXPECT_NEAR(bounds.pmax.z, 20, 1e-4f);
    EXPECT_NEAR(bounds.pmin.z, 0, 1e-4f);

    // A hold of its own makes the change a separate undo step: one Undo brings back the stretch of
    // 1 and leaves the modifier on the node.
    theHold.Begin();
    mod->pblock->SetValue(kStretch, 0, -0.5f);
    theHold.Accept("Parameter Change");
    std::vector<Point3> squashed = Verts(node);
    EXPECT_NE(squashed, stretched);
    ASSERT_TRUE(theHold.Undo());
    // Compared exactly, without a tolerance, because the same parameters must give the same floats
    // again.
    EXPECT_EQ(Verts(node), stretched);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Verts(node), squashed);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    // Looked up by name, as the loaded scene has nodes of its own.
    INode* loaded = ip->GetINodeByName("Box01");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Verts(loaded), squashed);
    // Saved again, the loaded scene gives the same bytes.
    std::vector<uint8_t> again;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, &error)) << error;
    EXPECT_EQ(again, bytes);
}

TEST_F(StretchScene, UndoingTheModifierGivesTheNodeItsObjectBack) {
    INode* node = SegmentedBox();
    Object* box = node->GetObjectRef();
    theHold.Begin();
    ASSERT_EQ(AddModifierToNode(node, new StretchMod(), 0), 1);
    theHold.Accept("Add Modifier");
    // Adding a first modifier puts a derived object between the node and its box.
    EXPECT_NE(node->GetObjectRef(), box);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(node->GetObjectRef(), box);
    ASSERT_TRUE(theHold.Redo());
    auto* stack = dynamic_cast<DerivedObject*>(node->GetObjectRef());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->NumModifiers(), 1);
    // The same pointer as before: redo puts the original box back under the modifier, not a copy.
    EXPECT_EQ(stack->GetObjRef(), box);
}

// Heights count from the centre: with it at z = 10, the base goes to (0 - 10) * 2 + 10 = -10,
// while the top, at distance 0, stays.
TEST_F(StretchScene, GizmoAndCentreMoveTheDeformation) {
    INode* node = SegmentedBox();
    auto* mod = new StretchMod();
    mod->pblock->SetValue(kStretch, 0, 1.0f);
    ASSERT_EQ(AddModifierToNode(node, mod, 0), 1);
    // With the centre at the top, the top stays and the base goes down to -10.
    mod->SetCenter(0, Point3(0, 0, 10));
    Box3 bounds;
    for (const Point3& p : Verts(node)) bounds += p;
    EXPECT_NEAR(bounds.pmax.z, 10, 1e-4f);
    EXPECT_NEAR(bounds.pmin.z, -10, 1e-4f);
}
