#include <gtest/gtest.h>

#include <cmath>

#include "creation.h"
#include "custcont.h"
#include "hold.h"
#include "meshcheck.h"
#include "ownedstair.h"
#include "mousecallback.h"
#include "resource.h"
#include "scenefile.h"
#include "stairscene.h"
#include "utypestair.h"
#include "controldrivers.h"

namespace {
// A U-type stair owned by the test, with legs of 100 and 100.
struct UStair : OwnedStair<UTypeStair> {
    UStair() : OwnedStair(UT_LENGTH, 100.0f, UT_LENGTH2, 100.0f) {}
};

class UTypeScene : public ClassScene<UTypeStair> {
protected:
    UTypeScene() : ClassScene(uTypeStairDesc) {}
    // A U-type stair in the scene with the given layout, its rollups open.
    UTypeStair* EditU(float width, float offset, float length, float length2) {
        auto* s = new UTypeStair;
        s->pblock->SetValue(UT_STEPWIDTH, 0, width);
        s->pblock->SetValue(UT_UPPEROFFSET, 0, offset);
        s->pblock->SetValue(UT_LENGTH, 0, length);
        s->pblock->SetValue(UT_LENGTH2, 0, length2);
        ip->CreateObjectNode(s);
        EditStair(s);
        return s;
    }
    void SpinU(int id, float value) {
        SimulateSpinnerChange(GetDlgItem(PageOf(UTypeStair::ParamsRollup), id), value);
    }
};

TEST(UTypeStairMesh, RiserSplitAndHandrailCounts) {
    const struct {
        int n;
        float length, length2;
        int lower;
    } rows[] = {{12, 50, 50, 6}, {12, 30, 10, 9}, {4, 10, 90, 2}, {4, 90, 10, 2}, {12, 1, 1000, 2}};
    for (const auto& row : rows) EXPECT_EQ(UTypeLowerRisers(row.n, row.length, row.length2), row.lower) << row.length2;
    const UTypeRailCache c{1, 6, 6, 1, 6.0f, 12.0f, 39.0f, 0.0f, 2.0f, 42.0f};
    PartCounts one, both;
    BuildUTypeRailings({}, c, 1, 0, 1.0f, 3, nullptr, 1, &one, 1);
    BuildUTypeRailings({}, c, 1, 1, 1.0f, 5, nullptr, 1, &both, 1);
    EXPECT_EQ(one.verts, 18);
    EXPECT_EQ(one.faces, 32);
    EXPECT_EQ(one.tverts, 30);
    EXPECT_EQ(both.verts, 60);
    EXPECT_EQ(both.faces, 112);
}

// The outer rail crosses the landing at n_a N + W - r; the inner one, crossing before the second
// flight's first riser, rises straight up to the second flight's rail line.
TEST(UTypeStairMesh, RailLines) {
    const UTypeRailCache c{1, 6, 6, 1, 6.0f, 12.0f, 39.0f, 0.0f, 2.0f, 42.0f};
    const UTypeRailLine outer = MakeUTypeRailLine(c, 0), inner = MakeUTypeRailLine(c, 1);
    EXPECT_FLOAT_EQ(outer.p[2].y, 72.0f + 37.0f);
    EXPECT_GE(outer.c, 0);
    EXPECT_FLOAT_EQ(outer.p[4].y, 84.0f);
    ASSERT_LT(inner.c, 0);
    EXPECT_FLOAT_EQ(inner.p[4].x, inner.p[3].x);
    EXPECT_FLOAT_EQ(inner.p[4].y, inner.p[3].y);
    EXPECT_GT(inner.p[4].z, inner.p[3].z);
}

// Both directions share the footprint: the landing spans 0 to 2W + O; the first flight lies in
// the left strip for Direction 1 and the right strip for Direction 0.
TEST(UTypeStairMesh, DirectionsShareTheFootprint) {
    for (int direction = 0; direction < 2; ++direction) {
        UStair st;
        st.Set(UT_DIRECTION, direction);
        st.Set(UT_UPPEROFFSET, 20.0f);
        st.Set(UT_STEPWIDTH, 40.0f);
        Mesh& mesh = st.Build();
        const PartRange& first = st.s->partTable[0];
        float minX = 1e9f, maxX = -1e9f;
        for (int v = first.start.vert; v < first.start.vert + first.counts.verts; ++v) {
            minX = std::min(minX, mesh.verts[v].x);
            maxX = std::max(maxX, mesh.verts[v].x);
        }
        EXPECT_NEAR(minX, direction == 1 ? 0.0f : 60.0f, 1e-3) << direction;
        EXPECT_NEAR(maxX, direction == 1 ? 40.0f : 100.0f, 1e-3) << direction;
        Box3 box;
        for (const Point3& p : mesh.verts) box += p;
        EXPECT_NEAR(box.pmin.x, 0.0f, 1e-3);
        EXPECT_NEAR(box.pmax.x, 100.0f, 1e-3);
    }
}

TEST_F(UTypeScene, ParameterNamesAndDimensions) {
    UTypeStair* st = Of(ip->CreateObjectNode(new UTypeStair));
    const struct {
        int index;
        const char* name;
    } rows[] = {{7, "Direction"}, {8, "Length"},   {9, "Length2"}, {10, "Stepwidth"},
                {11, "UpperOffset"}, {12, "StepHeightType"}, {39, "RailingRadius"}, {40, ""}};
    for (const auto& row : rows) EXPECT_EQ(st->GetParameterName(row.index).str(), row.name) << row.index;
    EXPECT_EQ(st->GetParameterDim(UT_UPPEROFFSET), stdWorldDim);
    EXPECT_EQ(st->GetParameterDim(UT_DIRECTION), defaultDim);
}

// The width rules of the third click: the saved width when there is room, else the smaller of
// the first run and half the total width; dragging to the left gives the same layout, moved.
TEST_F(UTypeScene, CreationWidthRules) {
    const struct {
        std::vector<IPoint2> clicks;
        float width, offset, length;
        int direction;
    } rows[] = {
        {{{320, 240}, {320, 140}, {420, 140}, {420, 40}}, 39, 22, 61, 1},
        {{{320, 240}, {320, 140}, {380, 140}, {380, 40}}, 30, 0, 70, 1},
        {{{320, 240}, {320, 220}, {420, 220}, {420, 120}}, 20, 60, 0, 1},
        {{{320, 240}, {320, 140}, {240, 140}, {240, 40}}, 39, 2, 61, 0},
    };
    ViewExp view;
    std::string error;
    for (const auto& row : rows) {
        uTypeStairDesc.ResetClassDefaults(FALSE);
        INode* node = CreateByClicks(ip, &uTypeStairDesc, &view, row.clicks, &error);
        ASSERT_NE(node, nullptr) << error;
        IParamBlock* pb = Of(node)->pblock;
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_STEPWIDTH, 0), row.width);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_UPPEROFFSET, 0), row.offset);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_LENGTH, 0), row.length);
        EXPECT_EQ(pb->GetInt(UT_DIRECTION, 0), row.direction);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_TOTALHEIGHT, 0), 100.0f);
    }
    // Dragged to the left, the base moves across by the total width.
    INode* left = ip->GetINodeByName("UTypeStair04");
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->GetNodeTransform(0).GetTrans().x, -80.0f, 1e-3);
    EXPECT_EQ(CreateByClicks(ip, &uTypeStairDesc, &view, {{320, 240}, {320, 240}}, &error), nullptr);
}

// Rail paths after creation, save and load, and a version-0 block.
TEST_F(UTypeScene, RailPathsSaveLoadAndVersionZero) {
    UTypeStair::state.defaults.SetInt(UT_GENINSIDEPATH, 1);
    UTypeStair::state.defaults.SetInt(UT_GENOUTSIDEPATH, 1);
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &uTypeStairDesc, &view, {{320, 240}, {320, 140}, {420, 140}, {420, 40}}, &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 1u);
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    node->SetNodeName("U");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_FLOAT_EQ(Of(ip->GetINodeByName("U"))->pblock->GetFloat(UT_UPPEROFFSET, 0), 22.0f);

    // Undo and redo restore an edited value.
    IParamBlock* edited = Of(ip->GetINodeByName("U"))->pblock;
    const float before = edited->GetFloat(UT_STEPWIDTH, 0);
    theHold.Begin();
    edited->SetValue(UT_STEPWIDTH, 0, 55.0f);
    theHold.Accept("Parameter Change");
    theHold.Undo();
    EXPECT_FLOAT_EQ(edited->GetFloat(UT_STEPWIDTH, 0), before);
    theHold.Redo();
    EXPECT_FLOAT_EQ(edited->GetFloat(UT_STEPWIDTH, 0), 55.0f);

    ParamBlockDescID version0[] = {{TYPE_INT, nullptr, 1, 0}};
    IParamBlock* old = CreateParameterBlock(version0, 1, 0);
    old->SetValue(0, 0, 1);
    Of(ip->GetINodeByName("U"))->ReplaceReference(0, old);
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    IParamBlock* pb = Of(ip->GetINodeByName("U"))->pblock;
    EXPECT_EQ(pb->NumParams(), UTYPE_STAIR_PARAMS);
    EXPECT_EQ(pb->GetInt(UT_STEPTYPE, 0), 1);
}

// The layout spinners keep the footprint: opening the rollups remembers overall width 100 and
// runs 159 and 159 of a stair 39 wide with offset 22 and lengths 120; a width of 30 then gives
// lengths 129 and offset 40, a width of 60 no offset, lengths 99 and no overall width.
TEST_F(UTypeScene, WidthAndOffsetSpinnersKeepTheFootprint) {
    const struct {
        float width, offset, length, length2;  // the layout the rollups open on
        int spinner;
        float value;
        float wantWidth, wantOffset, wantLength, wantLength2, wantOverall;
    } rows[] = {
        {39, 22, 120, 120, IDC_WIDTH_SPIN, 30, 30, 40, 129, 129, 100},
        {39, 22, 120, 120, IDC_WIDTH_SPIN, 60, 60, 0, 99, 99, -1},
        {39, 22, 120, 100, IDC_WIDTH_SPIN, 200, 200, 0, 0.01f, 0.01f, -1},
        {39, 0, 120, 120, IDC_WIDTH_SPIN, 30, 30, 0, 129, 129, -1},
        {39, 0, 120, 120, IDC_OFFSET_SPIN, 10, 39, 10, 120, 120, 88},
        {39, 0, 120, 120, IDC_OFFSET_SPIN, 0, 39, 0, 120, 120, -1},
        {15, 20, 120, 120, IDC_OFFSET_SPIN, 80, 0, 80, 135, 135, 80},
        {39, 22, 120, 120, IDC_OFFSET_SPIN, 30, 35, 30, 124, 124, 100},
        {39, 22, 120, 120, IDC_LENGTH_SPIN, 80, 39, 22, 80, 120, 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "spinner " << row.spinner << " value " << row.value);
        UTypeStair* s = EditU(row.width, row.offset, row.length, row.length2);
        SpinU(row.spinner, row.value);
        IParamBlock* pb = s->pblock;
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_STEPWIDTH, 0), row.wantWidth);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_UPPEROFFSET, 0), row.wantOffset);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_LENGTH, 0), row.wantLength);
        EXPECT_FLOAT_EQ(pb->GetFloat(UT_LENGTH2, 0), row.wantLength2);
        EXPECT_FLOAT_EQ(s->footprint.width, row.wantOverall);
        EndStairEdit();
    }
}

// A length typed remembers a new run, which the next width change keeps; one undo takes back a
// width change with the lengths and offset it moved.
TEST_F(UTypeScene, LengthSpinnersRememberTheRunsAndUndoTakesBackTheLayout) {
    UTypeStair* s = EditU(39, 22, 120, 120);
    SpinU(IDC_LENGTH2_SPIN, 61);
    EXPECT_FLOAT_EQ(s->footprint.run2, 100.0f);
    SpinU(IDC_WIDTH_SPIN, 30);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_LENGTH, 0), 129.0f);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_LENGTH2, 0), 70.0f);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_UPPEROFFSET, 0), 40.0f);
    ip->Undo();
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_STEPWIDTH, 0), 39.0f);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_LENGTH, 0), 120.0f);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_LENGTH2, 0), 61.0f);
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_UPPEROFFSET, 0), 22.0f);
    ip->Redo();
    EXPECT_FLOAT_EQ(s->pblock->GetFloat(UT_LENGTH2, 0), 70.0f);
}

// The direction radio buttons set Direction; the riser-count spinner stops at 4.
TEST_F(UTypeScene, DirectionRadioAndRiserCountFloor) {
    UTypeStair* s = EditU(39, 0, 120, 120);
    HWND page = UTypeStair::rollups[UTypeStair::ParamsRollup]->GetHWnd();
    SendMessage(GetDlgItem(page, IDC_DIRECTION_RIGHT), BM_CLICK, 0, 0);
    EXPECT_EQ(s->pblock->GetInt(UT_DIRECTION, 0), 1);
    SendMessage(GetDlgItem(page, IDC_DIRECTION_LEFT), BM_CLICK, 0, 0);
    EXPECT_EQ(s->pblock->GetInt(UT_DIRECTION, 0), 0);
    SpinU(IDC_RISERCT_SPIN, 2);
    EXPECT_EQ(s->pblock->GetInt(UT_STEPCOUNT, 0), 4);
}

// With its rollups open during creation, the third click remembers the footprint the width
// spinner keeps, limits the railing offset to half the width and respaces the carriages; the
// last click limits the thickness to the riser height.
TEST_F(UTypeScene, CreationWiresTheRollups) {
    UTypeStair::state.defaults.SetFloat(UT_RAILINGOFFS, 50.0f);
    UTypeStair::state.defaults.SetFloat(UT_STEPTHICKNESS, 30.0f);
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &uTypeStairDesc, &view, {{320, 240}, {320, 140}, {420, 140}, {420, 40}}, &error);
    ASSERT_NE(node, nullptr) << error;
    UTypeStair* s = Of(node);
    IParamBlock* pb = s->pblock;
    EXPECT_FLOAT_EQ(pb->GetFloat(UT_RAILINGOFFS, 0), 39.0f / 2);
    EXPECT_FLOAT_EQ(pb->GetFloat(UT_CARRIAGESPACE, 0), 0.0f);  // one carriage, respaced
    EXPECT_FLOAT_EQ(pb->GetFloat(UT_STEPTHICKNESS, 0), 100.0f / 12);
    EXPECT_FLOAT_EQ(s->footprint.width, 100.0f);
    EXPECT_FLOAT_EQ(s->footprint.run1, 100.0f);
}
}  // namespace
