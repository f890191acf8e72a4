#include <gtest/gtest.h>

#include <cmath>

#include "creation.h"
#include "custcont.h"
#include "ltypestair.h"
#include "hold.h"
#include "meshcheck.h"
#include "ownedstair.h"
#include "mousecallback.h"
#include "resource.h"
#include "scenefile.h"
#include "stairscene.h"
#include "controldrivers.h"

namespace {
// An L-type stair owned by the test, with legs of 100 and 60.
struct LStair : OwnedStair<LTypeStair> {
    LStair() : OwnedStair(LT_LENGTH, 100.0f, LT_LENGTH2, 60.0f) {}
};

class LTypeScene : public ClassScene<LTypeStair> {
protected:
    LTypeScene() : ClassScene(lTypeStairDesc) {}
};

// The riser split follows the two leg lengths, each flight keeping at least two risers.
TEST(LTypeStairMesh, RiserSplitByLegLengths) {
    const struct {
        int n;
        float length, length2;
        int lower;
    } rows[] = {{12, 100, 37.5f, 8}, {12, 100, 2, 10}, {4, 1, 100, 2}, {12, 50, 50, 6}, {5, 100, 100, 2}};
    for (const auto& row : rows) EXPECT_EQ(LTypeLowerRisers(row.n, row.length, row.length2), row.lower) << row.length2;
    LStair st;
    st.Set(LT_STEPCOUNT, 12);
    st.Set(LT_LENGTH2, 37.5f);
    st.Build();
    EXPECT_EQ(st.s->railCache.lowerRisers, 8);
    EXPECT_EQ(st.s->railCache.upperRisers, 4);
    EXPECT_FLOAT_EQ(st.s->railCache.run, 12.5f);
}

// A landing with an offset has five corners, without one four; a left turn mirrors it.
TEST(LTypeStairMesh, LandingCornersAndMirror) {
    const struct {
        float angle, offset;
        int verts;
    } rows[] = {{90, 0, 8}, {90, 10, 10}, {-45, 0, 8}, {-45, 10, 10}};
    for (const auto& row : rows) {
        PartCounts c;
        BuildLTypeLanding({}, 100, 50, 2, 39, row.angle * 0.017453292f, row.offset, nullptr, 0, &c, 1);
        EXPECT_EQ(c.verts, row.verts);
    }
    LStair right, left;
    right.Set(LT_ANGLE, 30.0f);
    left.Set(LT_ANGLE, -30.0f);
    right.Build();
    left.Build();
    const PartRange& a = right.s->partTable[2];  // steps, carriage, landing, ...
    const PartRange& b = left.s->partTable[2];
    ASSERT_EQ(a.counts.verts, b.counts.verts);
    const float W = right.s->railCache.width;
    for (int v = 0; v < a.counts.verts; ++v) {
        EXPECT_NEAR(right.s->mesh.verts[a.start.vert + v].x, W - left.s->mesh.verts[b.start.vert + v].x, 1e-3);
        EXPECT_NEAR(right.s->mesh.verts[a.start.vert + v].y, left.s->mesh.verts[b.start.vert + v].y, 1e-3);
    }
}

// The rail line: the corner point lies (39 - 2) tan 15 degrees past the landing edge for the left
// rail of a right turn, 2 tan 15 degrees for the right rail; the rail rises vertically at the
// corner when the second flight starts before it; the fallback is a 3 + 3 riser stair.
TEST(LTypeStairMesh, RailLineCornersAndFallback) {
    LTypeRailCache c{1, 8, 4, 6.0f, 12.5f, 39.0f, 0.0f, 30.0f, 2.0f, 42.0f};
    const float t15 = std::tan(15.0f * 0.017453292f);
    EXPECT_NEAR(MakeLTypeRailLine(c, 0).p[2].y - 100.0f, 37.0f * t15, 1e-3);
    EXPECT_NEAR(MakeLTypeRailLine(c, 1).p[2].y - 100.0f, 2.0f * t15, 1e-3);
    const LTypeRailLine line = MakeLTypeRailLine(c, 1);
    ASSERT_LT(line.c, 0);
    EXPECT_FLOAT_EQ(line.p[3].x, line.p[2].x);
    EXPECT_GT(line.p[3].z, line.p[2].z);

    LStair st;
    BezierShape shape;
    st.s->BuildRailPath(0, shape, 0);
    ASSERT_EQ(shape.GetSpline(0)->KnotCount(), 5);
    EXPECT_NEAR(shape.GetSpline(0)->GetKnotPoint(0).z, 48.0f, 1e-4);
    EXPECT_NEAR(shape.GetSpline(0)->GetKnotPoint(1).y, 36.0f, 1e-4);
}

TEST_F(LTypeScene, ParameterNamesDimensionsAndDefaults) {
    INode* node = ip->CreateObjectNode(new LTypeStair);
    LTypeStair* st = Of(node);
    const struct {
        int index;
        const char* name;
    } rows[] = {{8, "Length2"}, {10, "Angle"}, {11, "UpperOffset"}, {15, "StepCount"}, {39, "RailingRadius"},
                {40, ""},       {-1, ""}};
    for (const auto& row : rows) EXPECT_EQ(st->GetParameterName(row.index).str(), row.name) << row.index;
    EXPECT_EQ(st->GetParameterDim(LT_ANGLE), defaultDim);
    EXPECT_EQ(st->GetParameterDim(LT_UPPEROFFSET), stdWorldDim);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_ANGLE, 0), 45.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_STEPWIDTH, 0), 39.0f);
}

// Four clicks: a right turn beyond the first leg keeps both legs; the riser split of the creation
// is the one the mesh reproduces; the rail paths come after the final click; a short first leg
// aborts and restores the width.
TEST_F(LTypeScene, CreationByFourClicks) {
    LTypeStair::state.defaults.SetInt(LT_GENOUTSIDEPATH, 1);
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &lTypeStairDesc, &view, {{320, 240}, {320, 140}, {380, 100}, {380, 0}}, &error);
    ASSERT_NE(node, nullptr) << error;
    LTypeStair* st = Of(node);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_ANGLE, 0), 90.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_LENGTH, 0), 100.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_TOTALHEIGHT, 0), 100.0f);
    const float leg2 = st->pblock->GetFloat(LT_LENGTH2, 0) + st->pblock->GetFloat(LT_UPPEROFFSET, 0);
    EXPECT_FLOAT_EQ(leg2, 60.0f);
    st->UpdateMesh(0);
    EXPECT_EQ(st->railCache.lowerRisers, LTypeLowerRisers(12, 100, 60));
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 0u);

    // Left of the first flight's line and short of p1: angle -90, the clicks mark the outer edges.
    node = CreateByClicks(ip, &lTypeStairDesc, &view, {{320, 240}, {320, 140}, {240, 160}, {240, 100}}, &error);
    ASSERT_NE(node, nullptr) << error;
    st = Of(node);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_ANGLE, 0), -90.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(LT_LENGTH, 0), 100.0f - 39.0f);

    lTypeStairDesc.ResetClassDefaults(FALSE);
    EXPECT_EQ(CreateByClicks(ip, &lTypeStairDesc, &view, {{320, 240}, {320, 240}}, &error), nullptr);
    EXPECT_EQ(LTypeStair::state.creationPhase, 0);
}

// Saved and loaded with the scene; a version-0 block converts.
TEST_F(LTypeScene, SaveLoadAndVersionZero) {
    INode* node = ip->CreateObjectNode(new LTypeStair);
    node->SetNodeName("L");
    Of(node)->pblock->SetValue(LT_ANGLE, 0, -60.0f);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_FLOAT_EQ(Of(ip->GetINodeByName("L"))->pblock->GetFloat(LT_ANGLE, 0), -60.0f);

    // Undo and redo restore an edited value.
    IParamBlock* edited = Of(ip->GetINodeByName("L"))->pblock;
    const float before = edited->GetFloat(LT_STEPWIDTH, 0);
    theHold.Begin();
    edited->SetValue(LT_STEPWIDTH, 0, 55.0f);
    theHold.Accept("Parameter Change");
    theHold.Undo();
    EXPECT_FLOAT_EQ(edited->GetFloat(LT_STEPWIDTH, 0), before);
    theHold.Redo();
    EXPECT_FLOAT_EQ(edited->GetFloat(LT_STEPWIDTH, 0), 55.0f);

    ParamBlockDescID version0[] = {{TYPE_INT, nullptr, 1, 0}};
    IParamBlock* old = CreateParameterBlock(version0, 1, 0);
    old->SetValue(0, 0, 2);
    Of(ip->GetINodeByName("L"))->ReplaceReference(0, old);
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    IParamBlock* pb = Of(ip->GetINodeByName("L"))->pblock;
    EXPECT_EQ(pb->NumParams(), LTYPE_STAIR_PARAMS);
    EXPECT_EQ(pb->GetInt(LT_STEPTYPE, 0), 2);
}

// The Parameters rollup binds the two legs, the width, the angle and the offset; the angle
// spinner is a plain float that cannot leave -90 to 90, the riser count cannot go below 4.
TEST_F(LTypeScene, LayoutSpinnersAndTheirLimits) {
    INode* node = ip->CreateObjectNode(new LTypeStair);
    LTypeStair* st = Of(node);
    st->BeginEditParams(ip, 0, nullptr);
    HWND page = LTypeStair::rollups[LTypeStair::ParamsRollup]->GetHWnd();
    const struct {
        int spinner;
        float value;
        int param;
        float stored;
    } rows[] = {
        {IDC_ANGLE_SPIN, 120, LT_ANGLE, 90},          {IDC_ANGLE_SPIN, -100, LT_ANGLE, -90},
        {IDC_ANGLE_SPIN, -30.5f, LT_ANGLE, -30.5f},   {IDC_LENGTH_SPIN, 80, LT_LENGTH, 80},
        {IDC_LENGTH2_SPIN, 45, LT_LENGTH2, 45},       {IDC_OFFSET_SPIN, 12, LT_UPPEROFFSET, 12},
        {IDC_OFFSET_SPIN, -5, LT_UPPEROFFSET, 0},     {IDC_WIDTH_SPIN, 30, LT_STEPWIDTH, 30},
        {IDC_RISERCT_SPIN, 3, LT_STEPCOUNT, 4},
    };
    for (const auto& row : rows) {
        SimulateSpinnerChange(GetDlgItem(page, row.spinner), row.value);
        const float stored =
            row.param == LT_STEPCOUNT ? st->pblock->GetInt(row.param, 0) : st->pblock->GetFloat(row.param, 0);
        EXPECT_FLOAT_EQ(stored, row.stored) << row.spinner << " " << row.value;
    }
    ISpinnerControl* angle = GetISpinner(GetDlgItem(page, IDC_ANGLE_SPIN));
    ASSERT_NE(angle, nullptr);
    EXPECT_FLOAT_EQ(angle->GetFVal(), -30.5f);
    ReleaseISpinner(angle);
    st->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
}

// With its rollups open during creation, the direction click limits the railing offset to half
// the width and respaces the carriages over it; the last click limits the step thickness to the
// riser height; the next stair starts with the width the first one had before creation set it.
TEST_F(LTypeScene, CreationWiresTheRollups) {
    LTypeStair::state.defaults.SetFloat(LT_RAILINGOFFS, 50.0f);
    LTypeStair::state.defaults.SetFloat(LT_STEPTHICKNESS, 30.0f);
    LTypeStair::state.defaults.SetFloat(LT_CARRIAGECOUNT, 2.0f);
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &lTypeStairDesc, &view, {{320, 240}, {320, 140}, {380, 100}, {380, 0}}, &error);
    ASSERT_NE(node, nullptr) << error;
    IParamBlock* pb = Of(node)->pblock;
    EXPECT_FLOAT_EQ(pb->GetFloat(LT_RAILINGOFFS, 0), 39.0f / 2);
    EXPECT_EQ(pb->GetInt(LT_CARRIAGECOUNT, 0), 2);
    EXPECT_FLOAT_EQ(pb->GetFloat(LT_CARRIAGESPACE, 0), 39.0f - 3.0f - 3.0f - 3.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(LT_STEPTHICKNESS, 0), 100.0f / 12);
    EXPECT_FLOAT_EQ(pb->GetFloat(LT_STEPWIDTH, 0), 39.0f);
}
}  // namespace
