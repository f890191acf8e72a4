#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "creation.h"
#include "hold.h"
#include "meshcheck.h"
#include "mousecallback.h"
#include "scenefile.h"
#include "stairscene.h"
#include "utypestair.h"

namespace {
// A U-type stair owned by the test, without a scene.
struct UStair {
    UTypeStair* s = new UTypeStair;
    UStair() {
        s->pblock->SetValue(UT_LENGTH, 0, 100.0f);
        s->pblock->SetValue(UT_LENGTH2, 0, 100.0f);
    }
    ~UStair() { s->DeleteMe(); }
    void Set(int i, float v) { s->pblock->SetValue(i, 0, v); }
    void Set(int i, int v) { s->pblock->SetValue(i, 0, v); }
    Mesh& Build() {
        s->BuildMesh(0);
        return s->mesh;
    }
};

std::string Faults(const std::vector<std::string>& faults) {
    std::ostringstream out;
    for (size_t i = 0; i < faults.size() && i < 5; ++i) out << faults[i] << "; ";
    return out.str();
}

class UTypeScene : public StairScene {
protected:
    void SetUp() override {
        StairScene::SetUp();
        uTypeStairDesc.ResetClassDefaults(FALSE);
    }
    void TearDown() override {
        StairScene::TearDown();
        EXPECT_EQ(UTypeStair::state.creationPhase, 0);
    }
    UTypeStair* UOf(INode* node) { return static_cast<UTypeStair*>(node->GetNodeObject()); }
};

// Every combination of step type, direction, offset, carriage, stringers, handrails and mapping
// gives parts counted as written, closed, oriented and finite.
TEST(UTypeStairMesh, EveryPartOfTheGridIsClosedAndCountedAsWritten) {
    int built = 0;
    for (int stepType = 0; stepType < 3; ++stepType)
        for (int direction = 0; direction < 2; ++direction)
            for (float offset : {0.0f, 20.0f})
                for (int carriage = 0; carriage < 3; ++carriage)
                    for (int stringers = 0; stringers < 2; ++stringers)
                        for (int rails = 0; rails < 4; ++rails)
                            for (int mapping = 0; mapping < 2; ++mapping)
                                for (int risers : {4, 13}) {
                                    UStair st;
                                    st.Set(UT_STEPTYPE, stepType);
                                    st.Set(UT_DIRECTION, direction);
                                    st.Set(UT_UPPEROFFSET, offset);
                                    st.Set(UT_GENCARRIAGE, carriage > 0 ? 1 : 0);
                                    st.Set(UT_CARRIAGECOUNT, carriage == 2 ? 3 : 1);
                                    st.Set(UT_CARRIAGESPACE, 12.0f);
                                    st.Set(UT_GENSTRINGERS, stringers);
                                    st.Set(UT_GENINSIDERAIL, rails & 1);
                                    st.Set(UT_GENOUTSIDERAIL, rails >> 1);
                                    st.Set(UT_RAILINGSEGMENTS, rails == 3 ? 5 : 3);
                                    st.Set(UT_GENMAPPING, mapping);
                                    st.Set(UT_STEPCOUNT, risers);
                                    Mesh& mesh = st.Build();
                                    const std::vector<std::string> faults =
                                        CheckMeshParts(mesh, st.s->partTable, mapping != 0);
                                    EXPECT_TRUE(faults.empty())
                                        << "type " << stepType << " direction " << direction << " offset " << offset
                                        << " carriage " << carriage << " stringers " << stringers << " rails "
                                        << rails << " mapping " << mapping << " risers " << risers << ": "
                                        << Faults(faults);
                                    ++built;
                                }
    EXPECT_EQ(built, 3 * 2 * 2 * 3 * 2 * 4 * 2 * 2);
}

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
    UTypeStair* st = UOf(ip->CreateObjectNode(new UTypeStair));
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
        IParamBlock* pb = UOf(node)->pblock;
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
    EXPECT_FLOAT_EQ(UOf(ip->GetINodeByName("U"))->pblock->GetFloat(UT_UPPEROFFSET, 0), 22.0f);

    // Undo and redo restore an edited value.
    IParamBlock* edited = UOf(ip->GetINodeByName("U"))->pblock;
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
    UOf(ip->GetINodeByName("U"))->ReplaceReference(0, old);
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    IParamBlock* pb = UOf(ip->GetINodeByName("U"))->pblock;
    EXPECT_EQ(pb->NumParams(), UTYPE_STAIR_PARAMS);
    EXPECT_EQ(pb->GetInt(UT_STEPTYPE, 0), 1);
}
}  // namespace
