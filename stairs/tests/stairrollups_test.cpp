// What the rollups of every stair class do alike, run on each class through its own parameter
// indices: enabling rules, pins, rise reconciliation with the class's least riser count, limits,
// rail-path check boxes, carriage spacing, undo and redo, and the defaults editing leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commctrl.h"
#include "controldrivers.h"
#include "custcont.h"
#include "hold.h"
#include "ltypestair.h"
#include "resource.h"
#include "spiralstair.h"
#include "stairpath.h"
#include "stairscene.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {
// Per class: its descriptor, the lengths a new stair gets so that it builds, and the parameters
// that no creation default holds.
template <class Stair>
struct ClassOf;
template <>
struct ClassOf<StraightStair> {
    static StairClassDesc& Desc() { return straightStairDesc; }
    static void Lay(IParamBlock* pb) { pb->SetValue(PB_LENGTH, 0, 120.0f); }
    static std::vector<int> Undefaulted() { return {PB_LENGTH, PB_TOTALHEIGHT}; }
    static constexpr int minRisers = 3;
    static constexpr bool absolutePin = true, pinLimitsAnyType = false;
};
template <>
struct ClassOf<SpiralStair> {
    static StairClassDesc& Desc() { return spiralStairDesc; }
    static void Lay(IParamBlock*) {}
    static std::vector<int> Undefaulted() { return {SP_RADIUS, SP_TOTALHEIGHT}; }
    static constexpr int minRisers = 3;
    static constexpr bool absolutePin = false, pinLimitsAnyType = true;
};
template <>
struct ClassOf<LTypeStair> {
    static StairClassDesc& Desc() { return lTypeStairDesc; }
    static void Lay(IParamBlock* pb) {
        pb->SetValue(LT_LENGTH, 0, 100.0f);
        pb->SetValue(LT_LENGTH2, 0, 60.0f);
    }
    static std::vector<int> Undefaulted() { return {LT_LENGTH, LT_LENGTH2, LT_TOTALHEIGHT}; }
    static constexpr int minRisers = 4;
    static constexpr bool absolutePin = true, pinLimitsAnyType = false;
};
template <>
struct ClassOf<UTypeStair> {
    static StairClassDesc& Desc() { return uTypeStairDesc; }
    static void Lay(IParamBlock* pb) {
        pb->SetValue(UT_LENGTH, 0, 120.0f);
        pb->SetValue(UT_LENGTH2, 0, 80.0f);
    }
    static std::vector<int> Undefaulted() { return {UT_DIRECTION, UT_LENGTH, UT_LENGTH2, UT_TOTALHEIGHT}; }
    static constexpr int minRisers = 4;
    static constexpr bool absolutePin = true, pinLimitsAnyType = false;
};

template <class Stair>
class Rollups : public StairScene {
protected:
    using C = ClassOf<Stair>;
    const StairParamIndices& x = Stair::indices;

    void SetUp() override {
        StairScene::SetUp();
        C::Desc().ResetClassDefaults(FALSE);
    }
    void TearDown() override {
        if (stair) Close();
        StairScene::TearDown();
        EXPECT_EQ(Stair::state.creationPhase, 0);
    }
    INode* Add() {
        auto* s = new Stair;
        C::Lay(s->pblock);
        return ip->CreateObjectNode(s);
    }
    Stair* Of(INode* node) { return static_cast<Stair*>(node->GetNodeObject()); }
    void Open(Stair* s) {
        stair = s;
        s->BeginEditParams(ip, 0, nullptr);
    }
    void Close() {
        stair->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        stair = nullptr;
    }
    HWND At(int rollup) { return Stair::rollups[rollup]->GetHWnd(); }
    void Spin(int rollup, int id, float v) { SimulateSpinnerChange(GetDlgItem(At(rollup), id), v); }
    void Click(int rollup, int id) { SendMessage(GetDlgItem(At(rollup), id), BM_CLICK, 0, 0); }
    void Press(int rollup, int id) { SimulateButtonClick(GetDlgItem(At(rollup), id)); }
    bool On(int rollup, int id) { return IsWindowEnabled(GetDlgItem(At(rollup), id)) != 0; }
    float F(int i) { return stair->pblock->GetFloat(i, 0); }
    int I(int i) { return stair->pblock->GetInt(i, 0); }
    std::vector<double> Values(Stair* s) {
        std::vector<double> v;
        for (int i = 0; i < s->pblock->NumParams(); ++i)
            v.push_back(s->pblock->GetParameterType(i) == TYPE_INT ? s->pblock->GetInt(i, 0)
                                                                   : s->pblock->GetFloat(i, 0));
        return v;
    }

    Stair* stair = nullptr;
};

using StairClasses = testing::Types<StraightStair, SpiralStair, LTypeStair, UTypeStair>;
TYPED_TEST_SUITE(Rollups, StairClasses);

// The enabling rules follow step type, generated parts and the pinned value; pins and the
// spacing button carry their images and tooltips.
TYPED_TEST(Rollups, EnablingPinsAndImages) {
    using S = TypeParam;
    this->Open(this->Of(this->Add()));
    EXPECT_TRUE(this->On(S::ParamsRollup, IDC_THICKNESS_SPIN));
    EXPECT_FALSE(this->On(S::ParamsRollup, IDC_DEPTH_SPIN));
    EXPECT_FALSE(this->On(S::ParamsRollup, IDC_OVERALL_SPIN));
    EXPECT_TRUE(this->On(S::ParamsRollup, IDC_RISERCT_SPIN));
    EXPECT_FALSE(this->On(S::StringersRollup, IDC_STRINGER_DEPTH_SPIN));
    EXPECT_TRUE(this->On(S::CarriageRollup, IDC_CARRIAGE_SPACING));
    EXPECT_FALSE(this->On(S::RailingsRollup, IDC_RAIL_HEIGHT_SPIN));

    this->Click(S::ParamsRollup, IDC_TYPE_BOX);
    EXPECT_EQ(this->I(this->x.stepType), 2);
    EXPECT_FALSE(this->On(S::ParamsRollup, IDC_THICKNESS_SPIN));
    EXPECT_FALSE(this->On(S::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN));
    this->Click(S::ParamsRollup, IDC_TYPE_OPEN);
    EXPECT_TRUE(this->On(S::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN));
    this->Click(S::ParamsRollup, IDC_DEPTH_CHECK);
    EXPECT_TRUE(this->On(S::ParamsRollup, IDC_DEPTH_SPIN));
    this->Click(S::ParamsRollup, IDC_GEN_STRINGERS);
    EXPECT_TRUE(this->On(S::StringersRollup, IDC_STRINGER_FLOOR));
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_TRUE(this->On(S::RailingsRollup, IDC_RAIL_OFFSET_SPIN));
    EXPECT_FALSE(this->On(S::RailingsRollup, IDC_RAIL_RADIUS_SPIN));
    this->Click(S::ParamsRollup, IDC_GEN_RIGHT_RAIL);
    EXPECT_TRUE(this->On(S::RailingsRollup, IDC_RAIL_RADIUS_SPIN));

    this->Press(S::ParamsRollup, IDC_PIN_RISERCT);
    EXPECT_EQ(this->I(this->x.stepHeightType), 2);
    EXPECT_TRUE(this->On(S::ParamsRollup, IDC_OVERALL_SPIN));
    EXPECT_FALSE(this->On(S::ParamsRollup, IDC_RISERCT_SPIN));

    const struct {
        int rollup, id, images;
        const char* tip;
    } buttons[] = {{S::ParamsRollup, IDC_PIN_OVERALL, 4, "Pin Overall Height"},
                   {S::ParamsRollup, IDC_PIN_RISERHT, 4, "Pin Riser Height"},
                   {S::ParamsRollup, IDC_PIN_RISERCT, 4, "Pin Riser Count"},
                   {S::CarriageRollup, IDC_CARRIAGE_SPACING, 2, "Carriage Spacing"}};
    for (const auto& b : buttons) {
        ICustButton* button = GetICustButton(GetDlgItem(this->At(b.rollup), b.id));
        ASSERT_NE(button, nullptr) << b.id;
        ASSERT_NE(button->GetImageList(), nullptr) << b.id;
        EXPECT_EQ(ImageList_GetImageCount(button->GetImageList()), b.images) << b.id;
        EXPECT_STREQ(button->GetTooltip(), b.tip);
        EXPECT_EQ(button->IsChecked() != 0, b.id == IDC_PIN_RISERCT) << b.id;
        ReleaseICustButton(button);
    }
}

// The rise through the rollup: 72 over a typed riser height of 7 gives 10 risers of 7.2; 20 over
// 10 gives the class's least count, not 2; the count spinner stops there too; the thickness
// follows the riser height.
TYPED_TEST(Rollups, RiseReconciliationAndItsLeastCount) {
    using S = TypeParam;
    using C = ClassOf<S>;
    this->Open(this->Of(this->Add()));
    const StairParamIndices& x = this->x;
    this->Spin(S::ParamsRollup, IDC_RISERHT_SPIN, 7.0f);
    EXPECT_EQ(this->I(x.stepCount), 10);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), 7.2f);

    this->Press(S::ParamsRollup, IDC_PIN_RISERCT);
    this->Spin(S::ParamsRollup, IDC_OVERALL_SPIN, 20.0f);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), 2.0f);
    this->Press(S::ParamsRollup, IDC_PIN_OVERALL);
    this->Spin(S::ParamsRollup, IDC_RISERHT_SPIN, 10.0f);
    EXPECT_EQ(this->I(x.stepCount), C::minRisers);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), 20.0f / C::minRisers);

    this->Spin(S::ParamsRollup, IDC_RISERCT_SPIN, 1.0f);
    EXPECT_EQ(this->I(x.stepCount), C::minRisers);
    this->Spin(S::ParamsRollup, IDC_RISERHT_SPIN, 0.5f);  // 40 risers of 0.5; thickness 2 limited to 0.5
    EXPECT_EQ(this->I(x.stepCount), 40);
    EXPECT_FLOAT_EQ(this->F(x.stepThickness), 0.5f);

    // A pin already pressed still reconciles the overall height with count x riser height.
    this->stair->pblock->SetValue(x.totalHeight, 0, 30.0f);
    this->Press(S::ParamsRollup, IDC_PIN_OVERALL);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), 30.0f / 40);
}

// A pin press reconciles with the overall height's size, but the spiral's with the height as
// read; the riser-count pin that sets a new riser height limits the thickness to it only on the
// spiral, which limits after every pin but the riser height's.
TYPED_TEST(Rollups, PinRulesOfTheClass) {
    using S = TypeParam;
    using C = ClassOf<S>;
    S* s = this->Of(this->Add());
    const StairParamIndices& x = this->x;
    s->pblock->SetValue(x.stepHeightType, 0, 1);
    s->pblock->SetValue(x.totalHeight, 0, -72.0f);
    this->Open(s);
    this->Press(S::ParamsRollup, IDC_PIN_OVERALL);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), (C::absolutePin ? 72.0f : -72.0f) / 12);

    this->Close();

    // Closing kept the first stair's values as defaults: the second sets its own.
    S* t = this->Of(this->Add());
    t->pblock->SetValue(x.stepHeightType, 0, 0);
    t->pblock->SetValue(x.totalHeight, 0, 12.0f);
    t->pblock->SetValue(x.stepHeight, 0, 6.0f);
    t->pblock->SetValue(x.stepThickness, 0, 2.0f);
    this->Open(t);
    this->Press(S::ParamsRollup, IDC_PIN_RISERCT);
    EXPECT_FLOAT_EQ(this->F(x.stepHeight), 1.0f);
    EXPECT_FLOAT_EQ(this->F(x.stepThickness), C::pinLimitsAnyType ? 1.0f : 2.0f);
}

// The railing offset follows half the step width; the stringer offset follows the riser height.
TYPED_TEST(Rollups, LimitsFollowWidthAndRiserHeight) {
    using S = TypeParam;
    this->Open(this->Of(this->Add()));
    const StairParamIndices& x = this->x;
    this->Spin(S::ParamsRollup, IDC_WIDTH_SPIN, 10.0f);
    EXPECT_FLOAT_EQ(this->F(x.stepWidth), 10.0f);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_RAIL);
    this->Spin(S::RailingsRollup, IDC_RAIL_OFFSET_SPIN, 8.0f);
    EXPECT_FLOAT_EQ(this->F(x.railingOffs), 5.0f);
    this->Click(S::ParamsRollup, IDC_GEN_STRINGERS);
    this->Spin(S::StringersRollup, IDC_STRINGER_OFFSET_SPIN, -20.0f);
    EXPECT_FLOAT_EQ(this->F(x.stringerOffset), -6.0f);
}

// The rail-path check boxes make and delete child paths of the one selected node of the class;
// turning one off is one undo step with the deletion; with two nodes selected only the parameter changes.
TYPED_TEST(Rollups, RailPathCheckBoxes) {
    using S = TypeParam;
    INode* node = this->Add();
    node->SetNodeName("Flight");
    this->ip->SelectNode(node);
    this->Open(this->Of(node));
    this->Click(S::ParamsRollup, IDC_GEN_RIGHT_PATH);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    ASSERT_EQ(this->ChildrenNamed(node, ".RightRail").size(), 1u);
    ASSERT_EQ(this->ChildrenNamed(node, ".LeftRail").size(), 1u);
    auto* right = static_cast<StairPath*>(this->ChildrenNamed(node, ".RightRail")[0]->GetNodeObject());
    EXPECT_EQ(right->RailSide(), 1);
    EXPECT_EQ(right->Stair(), this->stair);
    EXPECT_GT(right->shape.GetSpline(0)->KnotCount(), 1);

    const int steps = theHold.UndoCount();
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_EQ(this->ChildrenNamed(node, ".LeftRail").size(), 0u);
    EXPECT_EQ(this->ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), steps + 1);
    this->ip->Undo();
    EXPECT_EQ(this->ChildrenNamed(node, ".LeftRail").size(), 1u);
    this->ip->Redo();
    EXPECT_EQ(this->ChildrenNamed(node, ".LeftRail").size(), 0u);

    INode* other = this->Add();
    this->ip->SelectNode(other, 0);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_EQ(this->I(this->x.genInsidePath), 1);
    EXPECT_EQ(this->ChildrenNamed(node, ".LeftRail").size(), 0u);

    // A selected node of another class does not take the path either.
    INode* straight = this->ip->CreateObjectNode(new StraightStair);
    INode* spiral = this->ip->CreateObjectNode(new SpiralStair);
    this->ip->SelectNode(std::is_same_v<S, StraightStair> ? spiral : straight);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_EQ(straight->ChildCount() + spiral->ChildCount(), 0);
}

// The spacing button spaces three carriages over the step width less a carriage width; a width
// change respaces them silently; in spacing mode 1 a carriage-width change recounts them.
TYPED_TEST(Rollups, CarriageSpacing) {
    using S = TypeParam;
    INode* node = this->Add();
    this->Of(node)->pblock->SetValue(this->x.spacing.count, 0, 3);
    this->Open(this->Of(node));
    const StairParamIndices& x = this->x;
    this->Spin(S::ParamsRollup, IDC_WIDTH_SPIN, 30.0f);
    this->Press(S::CarriageRollup, IDC_CARRIAGE_SPACING);
    EXPECT_EQ(this->I(x.spacing.count), 3);
    EXPECT_FLOAT_EQ(this->F(x.spacing.spacing), (30.0f - 3.0f - 3.0f - 3.0f) / 2);
    this->Spin(S::ParamsRollup, IDC_WIDTH_SPIN, 36.0f);
    EXPECT_FLOAT_EQ(this->F(x.spacing.spacing), (36.0f - 3.0f - 3.0f - 3.0f) / 2);
    this->stair->pblock->SetValue(x.spacing.spacingMode, 0, 1);
    this->stair->pblock->SetValue(x.spacing.spacing, 0, 10.0f);
    this->Spin(S::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN, 4.0f);
    EXPECT_EQ(this->I(x.spacing.count), 2);  // floor((36 - 4 - 6) / 14) + 1
    EXPECT_STREQ(this->stair->GetTitleText(), "Carriage Spacing");
    EXPECT_STREQ(this->stair->GetButtonText(), "Close");
}

// Every edit through the rollups that records an undo step is restored exactly by undo and again
// by redo, the values it derived included.
TYPED_TEST(Rollups, UndoAndRedoRestoreEveryEdit) {
    using S = TypeParam;
    this->Open(this->Of(this->Add()));
    theHold.Reset();
    const struct {
        int rollup, id;
        float value;  // NaN: a click, or a press for a custom button
    } edits[] = {
        {S::ParamsRollup, IDC_RISERHT_SPIN, 7.0f},
        {S::ParamsRollup, IDC_RISERCT_SPIN, 15.0f},
        {S::ParamsRollup, IDC_PIN_RISERHT, NAN},
        {S::ParamsRollup, IDC_OVERALL_SPIN, 90.0f},
        {S::ParamsRollup, IDC_PIN_OVERALL, NAN},
        {S::ParamsRollup, IDC_WIDTH_SPIN, 30.0f},
        {S::ParamsRollup, IDC_THICKNESS_SPIN, 1.5f},
        {S::ParamsRollup, IDC_TYPE_CLOSED, NAN},
        {S::ParamsRollup, IDC_TYPE_OPEN, NAN},
        {S::ParamsRollup, IDC_MAPPING, NAN},
        {S::ParamsRollup, IDC_GEN_STRINGERS, NAN},
        {S::StringersRollup, IDC_STRINGER_DEPTH_SPIN, 9.0f},
        {S::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN, 4.0f},
        {S::CarriageRollup, IDC_CARRIAGE_SPACING, NAN},
        {S::ParamsRollup, IDC_GEN_LEFT_RAIL, NAN},
        {S::RailingsRollup, IDC_RAIL_SEGMENTS_SPIN, 8.0f},
        {S::RailingsRollup, IDC_RAIL_RADIUS_SPIN, 2.0f},
    };
    for (const auto& e : edits) {
        // Earlier width changes spaced the carriages already; a stored spacing of 5 is respaced.
        if (e.id == IDC_CARRIAGE_SPACING) this->stair->pblock->SetValue(this->x.spacing.spacing, 0, 5.0f);
        const std::vector<double> before = this->Values(this->stair);
        const int steps = theHold.UndoCount();
        if (!std::isnan(e.value))
            this->Spin(e.rollup, e.id, e.value);
        else if (PinType(e.id) >= 0 || e.id == IDC_CARRIAGE_SPACING)
            this->Press(e.rollup, e.id);
        else
            this->Click(e.rollup, e.id);
        const std::vector<double> after = this->Values(this->stair);
        ASSERT_NE(after, before) << e.id;
        ASSERT_GE(theHold.UndoCount(), steps + 1) << e.id;
        while (theHold.UndoCount() > steps) this->ip->Undo();
        EXPECT_EQ(this->Values(this->stair), before) << e.id;
        while (theHold.RedoCount() > 0) this->ip->Redo();
        EXPECT_EQ(this->Values(this->stair), after) << e.id;
    }
}

// Closing the rollups leaves every edited value as the next stair's default, but not those that
// creation sets or that are derived; the rollups stay open from one stair of the class to the next.
TYPED_TEST(Rollups, EditedValuesBecomeTheNextDefaults) {
    using S = TypeParam;
    using C = ClassOf<S>;
    S* first = this->Of(this->Add());
    this->Open(first);
    this->Spin(S::ParamsRollup, IDC_WIDTH_SPIN, 30.0f);
    this->Spin(S::ParamsRollup, IDC_RISERCT_SPIN, 9.0f);
    this->Click(S::ParamsRollup, IDC_GEN_LEFT_RAIL);
    this->Spin(S::RailingsRollup, IDC_RAIL_HEIGHT_SPIN, 33.0f);
    auto isInt = [&](int i) { return first->pblock->GetParameterType(i) == TYPE_INT; };
    for (int i : C::Undefaulted()) {
        if (isInt(i))
            first->pblock->SetValue(i, 0, 1);
        else
            first->pblock->SetValue(i, 0, 77.0f);
    }
    IParamMap* params = S::rollups[S::ParamsRollup];
    first->EndEditParams(this->ip, 0, nullptr);
    S* second = this->Of(this->ip->CreateObjectNode(new S));
    second->BeginEditParams(this->ip, 0, nullptr);
    EXPECT_EQ(S::rollups[S::ParamsRollup], params);
    EXPECT_EQ(params->GetParamBlock(), second->pblock);
    this->stair = second;
    EXPECT_FLOAT_EQ(this->F(this->x.stepWidth), 30.0f);
    EXPECT_EQ(this->I(this->x.stepCount), 9);
    EXPECT_FLOAT_EQ(this->F(this->x.railingHeight), 33.0f);
    EXPECT_EQ(this->I(this->x.genInsideRail), 1);
    for (int i : C::Undefaulted()) {
        if (isInt(i))
            EXPECT_NE(this->I(i), 1) << i;
        else
            EXPECT_NE(this->F(i), 77.0f) << i;
    }
}
}  // namespace
