#include <gtest/gtest.h>

#include <cmath>

#include "chunkstream.h"
#include "commctrl.h"
#include "creation.h"
#include "custcont.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "masterscale.h"
#include "mousecallback.h"
#include "resource.h"
#include "scenefile.h"
#include "stairpath.h"
#include "stairs.h"
#include "stairscene.h"

namespace {
using R = StraightStair;

// Names of the parameters by index, as the shell looks them up.
TEST_F(StairScene, ParameterNamesAndDimensions) {
    StraightStair* stair = StairOf(AddStair());
    const struct {
        int index;
        const char* name;
    } rows[] = {{0, "StepType"},       {7, "Length"},     {8, "Stepwidth"},
                {9, "StepHeightType"}, {12, "StepCount"}, {24, "CarriageCount"},
                {36, "RailingRadius"}, {37, ""},          {-1, ""}};
    for (const auto& row : rows) EXPECT_EQ(stair->GetParameterName(row.index).str(), row.name) << row.index;
    EXPECT_EQ(stair->GetParameterDim(8), stdWorldDim);
    EXPECT_EQ(stair->GetParameterDim(19), stdWorldDim);
    EXPECT_EQ(stair->GetParameterDim(9), defaultDim);
    EXPECT_EQ(stair->GetParameterDim(37), defaultDim);
    EXPECT_EQ(stair->pblock->NumParams(), 37);
    EXPECT_EQ(stair->pblock->GetParameterType(PB_CARRIAGECOUNT), TYPE_FLOAT);
}

// Every string the module uses is in its string table, and copying a missing one is safe.
TEST_F(StairScene, EveryStringExists) {
    std::vector<int> ids = {
        IDS_PROMPT_LOWER_CORNER,  IDS_PROMPT_WIDTH,        IDS_PROMPT_LENGTH,        IDS_PROMPT_HEIGHT,
        IDS_SPACING_TITLE,        IDS_SPACING_START,       IDS_SPACING_BUTTON,       IDS_ROLLUP_PARAMETERS,
        IDS_ROLLUP_RAILINGS,      IDS_ROLLUP_CARRIAGE,     IDS_ROLLUP_STRINGERS,     IDS_TIP_PIN_OVERALL,
        IDS_TIP_PIN_RISER_HEIGHT, IDS_TIP_PIN_RISER_COUNT, IDS_TIP_CARRIAGE_SPACING, IDS_CATEGORY_STAIRS,
        IDS_CATEGORY_SPLINES,     IDS_PATH_CLASS_NAME,     IDS_PATH_OBJECT_NAME};
    StraightStair* stair = StairOf(AddStair());
    for (int i = 0; i < STRAIGHT_STAIR_PARAMS; ++i) EXPECT_FALSE(stair->GetParameterName(i).str().empty()) << i;
    for (int id : ids) EXPECT_NE(LoadResText(id), nullptr) << id;
    EXPECT_STREQ(stair->GetTitleText(), "Carriage Spacing");
    EXPECT_STREQ(stair->GetStartMessage(), "Describe carriage spacing");
    EXPECT_STREQ(stair->GetButtonText(), "Close");
    CStr copy = LoadResText(1);
    EXPECT_EQ(copy.str(), "");
}

// A new stair starts from the creation defaults; the derived rise follows the table.
TEST_F(StairScene, NewStairStartsFromTheDefaults) {
    StraightStair* stair = StairOf(AddStair());
    IParamBlock* pb = stair->pblock;
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_STEPWIDTH, 0), 39.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_TOTALHEIGHT, 0), 72.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_STEPHEIGHT, 0), 6.0f);
    EXPECT_EQ(pb->GetInt(PB_STEPCOUNT, 0), 12);
    EXPECT_EQ(pb->GetInt(PB_CARRIAGELOCKOFFS, 0), 18);
    EXPECT_EQ(pb->GetInt(PB_GENCARRIAGE, 0), 1);
    EXPECT_EQ(pb->GetInt(PB_RAILINGSEGMENTS, 0), 3);
}

// The 39-inch step width is scaled once by the master scale, whatever the order of resets and
// constructions; values copied back by EndEditParams are never scaled again.
TEST_F(StairScene, StepWidthScaledOnceWhateverTheOrder) {
    SetMasterScale(2.54);
    straightStairDesc.ResetClassDefaults(FALSE);
    straightStairDesc.ResetClassDefaults(FALSE);
    const float expected = static_cast<float>(39.0 / 2.54);
    StraightStair* a = StairOf(AddStair());
    EXPECT_FLOAT_EQ(a->pblock->GetFloat(PB_STEPWIDTH, 0), expected);
    StraightStair* b = StairOf(AddStair());
    EXPECT_FLOAT_EQ(b->pblock->GetFloat(PB_STEPWIDTH, 0), expected);
    Edit(b);
    EndEdit(b);
    StraightStair* c = StairOf(AddStair());
    EXPECT_FLOAT_EQ(c->pblock->GetFloat(PB_STEPWIDTH, 0), expected);
    straightStairDesc.ResetClassDefaults(FALSE);
    StraightStair* d = StairOf(AddStair());
    EXPECT_FLOAT_EQ(d->pblock->GetFloat(PB_STEPWIDTH, 0), expected);
}

// Enable states of the rollups follow step type, pinned value and railings.
TEST_F(StairScene, EnableStates) {
    StraightStair* stair = StairOf(AddStair());
    Edit(stair);
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_THICKNESS_SPIN));
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_GEN_CARRIAGE));
    EXPECT_FALSE(Enabled(R::ParamsRollup, IDC_DEPTH_SPIN));
    EXPECT_FALSE(Enabled(R::ParamsRollup, IDC_OVERALL_SPIN));
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_RISERHT_SPIN));
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_RISERCT_SPIN));
    EXPECT_FALSE(Enabled(R::StringersRollup, IDC_STRINGER_DEPTH_SPIN));
    EXPECT_TRUE(Enabled(R::CarriageRollup, IDC_CARRIAGE_SPACING));
    EXPECT_FALSE(Enabled(R::RailingsRollup, IDC_RAIL_HEIGHT_SPIN));

    Click(R::ParamsRollup, IDC_DEPTH_CHECK);
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_DEPTH_SPIN));
    Click(R::ParamsRollup, IDC_TYPE_CLOSED);
    EXPECT_EQ(stair->pblock->GetInt(PB_STEPTYPE, 0), 1);
    EXPECT_FALSE(Enabled(R::ParamsRollup, IDC_THICKNESS_SPIN));
    EXPECT_FALSE(Enabled(R::ParamsRollup, IDC_DEPTH_SPIN));
    EXPECT_FALSE(Enabled(R::CarriageRollup, IDC_CARRIAGE_DEPTH_SPIN));
    EXPECT_FALSE(Enabled(R::CarriageRollup, IDC_CARRIAGE_FLOOR));
    Click(R::ParamsRollup, IDC_TYPE_OPEN);
    EXPECT_TRUE(Enabled(R::CarriageRollup, IDC_CARRIAGE_DEPTH_SPIN));

    Click(R::ParamsRollup, IDC_GEN_STRINGERS);
    EXPECT_TRUE(Enabled(R::StringersRollup, IDC_STRINGER_FLOOR));
    Click(R::ParamsRollup, IDC_GEN_RIGHT_RAIL);
    EXPECT_TRUE(Enabled(R::RailingsRollup, IDC_RAIL_HEIGHT_SPIN));
    EXPECT_TRUE(Enabled(R::RailingsRollup, IDC_RAIL_RADIUS_SPIN));
    Click(R::ParamsRollup, IDC_GEN_RIGHT_RAIL);
    Click(R::ParamsRollup, IDC_GEN_LEFT_PATH);  // no node selected: only the parameter
    EXPECT_TRUE(Enabled(R::RailingsRollup, IDC_RAIL_OFFSET_SPIN));
    EXPECT_FALSE(Enabled(R::RailingsRollup, IDC_RAIL_SEGMENTS_SPIN));

    Press(R::ParamsRollup, IDC_PIN_RISERCT);
    EXPECT_EQ(stair->pblock->GetInt(PB_STEPHEIGHTTYPE, 0), 2);
    EXPECT_TRUE(Enabled(R::ParamsRollup, IDC_OVERALL_SPIN));
    EXPECT_FALSE(Enabled(R::ParamsRollup, IDC_RISERCT_SPIN));
}

// The pins and the spacing button carry their images: one shared list per kind, built once.
TEST_F(StairScene, ButtonImages) {
    Edit(StairOf(AddStair()));
    struct Case {
        StraightStair::Rollup rollup;
        int id;
        int images;
        int disabledOut;
    } cases[] = {
        {R::ParamsRollup, IDC_PIN_OVERALL, 4, 0},
        {R::ParamsRollup, IDC_PIN_RISERHT, 4, 2},
        {R::ParamsRollup, IDC_PIN_RISERCT, 4, 2},
        {R::CarriageRollup, IDC_CARRIAGE_SPACING, 2, 1},
    };
    HIMAGELIST pins = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ICustButton* button = GetICustButton(GetDlgItem(Page(c.rollup), c.id));
        ASSERT_NE(button, nullptr);
        HIMAGELIST images = button->GetImageList();
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(images), c.images);
        EXPECT_EQ(button->GetImageIndex(FALSE, FALSE), c.disabledOut);
        if (c.id != IDC_CARRIAGE_SPACING) {
            if (pins) {
                EXPECT_EQ(images, pins);
            }
            pins = images;
        }
        ReleaseICustButton(button);
    }
}

// Rise reconciliation through the rollup, and its limits: the riser height typed as 7 with the
// overall height pinned gives 10 risers of 7.2; the step thickness follows the riser height; the
// railing offset follows the step width.
TEST_F(StairScene, ReconciliationThroughTheRollup) {
    StraightStair* stair = StairOf(AddStair());
    IParamBlock* pb = stair->pblock;
    Edit(stair);
    Spin(R::ParamsRollup, IDC_RISERHT_SPIN, 7.0f);
    EXPECT_EQ(pb->GetInt(PB_STEPCOUNT, 0), 10);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_STEPHEIGHT, 0), 7.2f);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_TOTALHEIGHT, 0), 72.0f);
    EXPECT_EQ(theHold.UndoCount(), 1);

    Spin(R::ParamsRollup, IDC_RISERHT_SPIN, 1.0f);  // 72 risers; the thickness 2 is limited to 1
    EXPECT_EQ(pb->GetInt(PB_STEPCOUNT, 0), 72);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_STEPTHICKNESS, 0), 1.0f);

    Spin(R::ParamsRollup, IDC_WIDTH_SPIN, 10.0f);
    Click(R::ParamsRollup, IDC_GEN_LEFT_RAIL);
    Spin(R::RailingsRollup, IDC_RAIL_OFFSET_SPIN, 8.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_RAILINGOFFS, 0), 5.0f);

    Press(R::ParamsRollup, IDC_PIN_RISERHT);
    Spin(R::ParamsRollup, IDC_OVERALL_SPIN, 100.0f);
    EXPECT_EQ(pb->GetInt(PB_STEPCOUNT, 0), 100);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_TOTALHEIGHT, 0), 100.0f);
}

// Every edit that records an undo step is restored exactly by undo and again by redo. A rail path
// made by its check box is not part of the undo step (the check box alone is); the deletion is.
TEST_F(StairScene, UndoAndRedoRestoreEveryEditExactly) {
    INode* node = AddStair();
    StraightStair* stair = StairOf(node);
    ip->SelectNode(node);
    Edit(stair);
    theHold.Reset();
    struct Edit {
        R::Rollup rollup;
        int id;
        float value;  // a spinner's value; NaN for a click or a pin
    } edits[] = {
        {R::ParamsRollup, IDC_RISERHT_SPIN, 7.0f},
        {R::ParamsRollup, IDC_RISERCT_SPIN, 15.0f},
        {R::ParamsRollup, IDC_PIN_RISERHT, NAN},
        {R::ParamsRollup, IDC_OVERALL_SPIN, 90.0f},
        {R::ParamsRollup, IDC_PIN_OVERALL, NAN},
        {R::ParamsRollup, IDC_WIDTH_SPIN, 30.0f},
        {R::ParamsRollup, IDC_LENGTH_SPIN, 150.0f},
        {R::ParamsRollup, IDC_THICKNESS_SPIN, 1.5f},
        {R::ParamsRollup, IDC_TYPE_BOX, NAN},
        {R::ParamsRollup, IDC_TYPE_OPEN, NAN},
        {R::ParamsRollup, IDC_MAPPING, NAN},
        {R::ParamsRollup, IDC_GEN_STRINGERS, NAN},
        {R::StringersRollup, IDC_STRINGER_DEPTH_SPIN, 9.0f},
        {R::StringersRollup, IDC_STRINGER_OFFSET_SPIN, -2.0f},
        {R::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN, 4.0f},
        {R::CarriageRollup, IDC_CARRIAGE_FLOOR, NAN},
        {R::CarriageRollup, IDC_CARRIAGE_SPACING, NAN},
        {R::ParamsRollup, IDC_GEN_LEFT_RAIL, NAN},
        {R::RailingsRollup, IDC_RAIL_HEIGHT_SPIN, 36.0f},
        {R::RailingsRollup, IDC_RAIL_SEGMENTS_SPIN, 8.0f},
        {R::ParamsRollup, IDC_GEN_LEFT_PATH, NAN},
        {R::ParamsRollup, IDC_GEN_LEFT_PATH, NAN},
    };
    for (const Edit& e : edits) {
        std::vector<double> before = Values(stair);
        const int steps = theHold.UndoCount();
        const int children = node->ChildCount();
        if (std::isnan(e.value)) {
            if (e.id == IDC_PIN_RISERHT || e.id == IDC_PIN_OVERALL || e.id == IDC_CARRIAGE_SPACING)
                Press(e.rollup, e.id);
            else
                Click(e.rollup, e.id);
        } else {
            Spin(e.rollup, e.id, e.value);
        }
        std::vector<double> after = Values(stair);
        const int childrenAfter = node->ChildCount();
        // An edit that changes something is undoable; one that changes nothing (the spacing
        // dialog answered as it was) records no step that would clear the redo stack.
        if (after == before && childrenAfter == children) {
            EXPECT_EQ(theHold.UndoCount(), steps) << e.id;
        } else {
            ASSERT_GE(theHold.UndoCount(), steps + 1) << e.id;
        }
        while (theHold.UndoCount() > steps) ip->Undo();
        EXPECT_EQ(Values(stair), before) << e.id;
        const bool pathMade = childrenAfter > children;
        if (!pathMade) {
            EXPECT_EQ(node->ChildCount(), children) << e.id;
        }
        while (theHold.RedoCount() > 0) ip->Redo();
        EXPECT_EQ(Values(stair), after) << e.id;
        EXPECT_EQ(node->ChildCount(), childrenAfter) << e.id;
    }
}

// The rail-path check boxes make and delete child paths of the selected stair's node; turning one
// off is one undo step, with the path's deletion, and leaves the other side's path; with two nodes
// selected only the parameter changes.
TEST_F(StairScene, RailPathCheckBoxes) {
    INode* node = AddStair();
    node->SetNodeName("Flight");
    StraightStair* stair = StairOf(node);
    ip->SelectNode(node);
    Edit(stair);
    Click(R::ParamsRollup, IDC_GEN_LEFT_PATH);
    Click(R::ParamsRollup, IDC_GEN_RIGHT_PATH);
    ASSERT_EQ(ChildrenNamed(node, ".LeftRail").size(), 1u);
    ASSERT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    auto* right = static_cast<StairPath*>(ChildrenNamed(node, ".RightRail")[0]->GetNodeObject());
    EXPECT_EQ(right->RailSide(), 1);
    EXPECT_EQ(right->Stair(), stair);

    const int steps = theHold.UndoCount();
    Click(R::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 0u);
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(theHold.UndoCount(), steps + 1);
    ip->Undo();
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 1u);
    EXPECT_EQ(stair->pblock->GetInt(PB_GENINSIDEPATH, 0), 1);
    ip->Redo();
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 0u);

    INode* other = AddStair();
    ip->SelectNode(node);
    ip->SelectNode(other, 0);
    Click(R::ParamsRollup, IDC_GEN_LEFT_PATH);
    EXPECT_EQ(stair->pblock->GetInt(PB_GENINSIDEPATH, 0), 1);
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 0u);
}

// A path follows its stair through notifications alone, and both paths go when the stair goes.
TEST_F(StairScene, RailPathsFollowAndDeleteWithTheirStair) {
    INode* node = AddStair();
    node->SetNodeName("Flight");
    StraightStair* stair = StairOf(node);
    ip->SelectNode(node);
    Edit(stair);
    Click(R::ParamsRollup, IDC_GEN_LEFT_PATH);
    Click(R::ParamsRollup, IDC_GEN_RIGHT_PATH);
    EndEdit(stair);
    INode* left = ChildrenNamed(node, ".LeftRail").at(0);
    auto* path = static_cast<StairPath*>(left->GetNodeObject());
    ip->RedrawViewports(0);
    EXPECT_FLOAT_EQ(path->shape.GetSpline(0)->GetKnotPoint(1).z, 72.0f + 42.0f);
    stair->pblock->SetValue(PB_RAILINGHEIGHT, 0, 30.0f);
    EXPECT_FALSE(path->ivalid.InInterval(0));
    ip->RedrawViewports(0);
    EXPECT_FLOAT_EQ(path->shape.GetSpline(0)->GetKnotPoint(1).z, 72.0f + 30.0f);
    EXPECT_FLOAT_EQ(path->shape.GetSpline(0)->GetKnotPoint(0).x, 2.0f);

    RemapDir remap;
    auto* clone = static_cast<StairPath*>(path->Clone(remap));
    EXPECT_EQ(clone->RailSide(), 0);
    EXPECT_EQ(clone->Stair(), stair);
    auto cloneAlive = clone->AliveToken();

    ip->ClearNodeSelection();
    ip->DeleteSceneNode(node);
    EXPECT_TRUE(ip->AllNodes().empty());
    EXPECT_FALSE(*cloneAlive);
}

// Before any build the rail line is that of a 12-riser, 39-wide stair in unscaled units.
TEST_F(StairScene, RailLineBeforeTheFirstBuild) {
    StraightStair* stair = StairOf(AddStair());
    BezierShape shape;
    stair->BuildRailPath(0, shape, 1);
    ASSERT_EQ(shape.SplineCount(), 1);
    EXPECT_EQ(shape.GetSpline(0)->GetKnotPoint(0), Point3(37, 12, 48));
    EXPECT_EQ(shape.GetSpline(0)->GetKnotPoint(1), Point3(37, 144, 114));
}

// Four clicks in a top view: corner, length along +y, width to the right, height upward; the
// defaults' rail paths become two named children after the final click.
TEST_F(StairScene, CreationByFourClicks) {
    StraightStair::state.defaults.SetInt(PB_GENINSIDEPATH, 1);
    StraightStair::state.defaults.SetInt(PB_GENOUTSIDEPATH, 1);
    ViewExp view;
    std::string error;
    INode* node =
        CreateByClicks(ip, &straightStairDesc, &view, {{320, 240}, {320, 140}, {360, 140}, {360, 40}}, &error);
    ASSERT_NE(node, nullptr) << error;
    StraightStair* stair = StairOf(node);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_LENGTH, 0), 100.0f);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_STEPWIDTH, 0), 40.0f);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_TOTALHEIGHT, 0), 100.0f);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_STEPHEIGHT, 0), 100.0f / 12);
    EXPECT_EQ(stair->creation, 0);
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 1u);
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(stair->railPathsPending, 0);
    const std::vector<std::string>& prompts = standin::PromptHistory(ip);
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Specify height of stair."), prompts.end());

    // Dragging the width to the left moves the origin to the left edge; a downward height hangs
    // the stair below the first point.
    node = CreateByClicks(ip, &straightStairDesc, &view, {{320, 240}, {320, 140}, {280, 140}, {280, 190}}, &error);
    ASSERT_NE(node, nullptr) << error;
    stair = StairOf(node);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_STEPWIDTH, 0), 40.0f);
    EXPECT_FLOAT_EQ(stair->pblock->GetFloat(PB_TOTALHEIGHT, 0), 50.0f);
    Point3 origin = node->GetNodeTransform(0).GetTrans();
    EXPECT_NEAR(origin.x, -40.0f, 1e-3);
    EXPECT_NEAR(origin.z, -50.0f, 1e-3);
}

// An aborted creation clears the class's creation phase, so other stairs keep their carriages;
// a stair's pending rail paths are its own and no other stair's build takes them.
TEST_F(StairScene, AbortedCreationAndPendingRailPaths) {
    ViewExp view;
    std::string error;
    const float width = StraightStair::state.defaults.GetFloat(PB_STEPWIDTH);
    for (const std::vector<IPoint2>& clicks : std::vector<std::vector<IPoint2>>{
             {{320, 240}}, {{320, 240}, {320, 140}}, {{320, 240}, {320, 140}, {360, 140}}}) {
        EXPECT_EQ(CreateByClicks(ip, &straightStairDesc, &view, clicks, &error), nullptr) << clicks.size();
        EXPECT_EQ(StraightStair::state.creationPhase, 0);
        // The next stair is as wide as before the abort.
        EXPECT_FLOAT_EQ(StraightStair::state.defaults.GetFloat(PB_STEPWIDTH), width) << clicks.size();
    }
    StraightStair* other = StairOf(AddStair());
    other->UpdateMesh(0);
    ASSERT_EQ(other->partTable.size(), 2u);  // steps and carriage

    auto* stair = new StraightStair;
    stair->pblock->SetValue(PB_GENOUTSIDEPATH, 0, 1);
    CreateMouseCallBack* cb = stair->GetCreateMouseCallBack();
    Matrix3 mat;
    const IPoint2 clicks[] = {{320, 240}, {320, 140}, {360, 140}, {360, 40}};
    int result = CREATE_CONTINUE;
    for (int i = 0; i < 4; ++i) result = cb->proc(&view, MOUSE_POINT, i, 0, clicks[i], mat);
    EXPECT_EQ(result, CREATE_STOP);
    EXPECT_EQ(stair->railPathsPending, 1);
    other->BuildMesh(0);
    EXPECT_EQ(stair->railPathsPending, 1);
    stair->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    INode* node = ip->CreateObjectNode(stair);
    stair->BuildMesh(0);
    EXPECT_EQ(stair->railPathsPending, 0);
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 0u);

    // A stair whose node is not found drops the request and gives the root node back.
    auto* loose = new StraightStair;
    loose->railPathsPending = 1;
    loose->BuildMesh(0);
    EXPECT_EQ(loose->railPathsPending, 0);
    loose->DeleteMe();
}

// Save, load and save again give the same bytes; the loaded paths keep their side and stair.
TEST_F(StairScene, SaveLoadSaveGivesTheSameBytes) {
    INode* node = AddStair();
    node->SetNodeName("Flight");
    StraightStair* stair = StairOf(node);
    stair->pblock->SetValue(PB_STEPCOUNT, 0, 9);
    stair->pblock->SetValue(PB_CARRIAGECOUNT, 0, 2);
    ip->SelectNode(node);
    Edit(stair);
    Click(R::ParamsRollup, IDC_GEN_RIGHT_PATH);
    EndEdit(stair);
    std::vector<uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, first, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, first, &error)) << error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, second, &error)) << error;
    EXPECT_EQ(first, second);

    INode* loaded = ip->GetINodeByName("Flight");
    ASSERT_NE(loaded, nullptr);
    StraightStair* again = StairOf(loaded);
    EXPECT_EQ(again->pblock->GetInt(PB_STEPCOUNT, 0), 9);
    EXPECT_EQ(again->pblock->GetInt(PB_CARRIAGECOUNT, 0), 2);
    INode* right = ip->GetINodeByName("Flight.RightRail");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetParentNode(), loaded);
    auto* path = static_cast<StairPath*>(right->GetNodeObject());
    EXPECT_EQ(path->RailSide(), 1);
    EXPECT_EQ(path->Stair(), again);
    ip->DeleteSceneNode(loaded);
    EXPECT_EQ(ip->GetINodeByName("Flight.RightRail"), nullptr);
}

// Chunk 1 holds the side; a missing chunk leaves side 0 and any value but 0 or 1 is refused.
TEST_F(StairScene, StairPathSideChunk) {
    const struct {
        bool chunk;
        int32_t side;
        IOResult result;
        int loaded;
    } rows[] = {{true, 1, IO_OK, 1},
                {true, 0, IO_OK, 0},
                {false, 0, IO_OK, 0},
                {true, 2, IO_ERROR, 0},
                {true, -1, IO_ERROR, 0}};
    for (const auto& row : rows) {
        ChunkWriter out;
        out.BeginChunk(0x0103);
        if (row.chunk) {
            out.BeginChunk(1);
            uint32_t written = 0;
            out.Write(&row.side, sizeof row.side, &written);
            out.EndChunk();
        }
        out.BeginChunk(7);
        out.EndChunk();
        out.EndChunk();
        ASSERT_TRUE(out.Ok());
        ChunkReader in(out.Bytes(), 0);
        ASSERT_EQ(in.OpenChunk(), IO_OK);
        StairPath path;
        EXPECT_EQ(path.Load(&in), row.result) << row.side;
        EXPECT_EQ(path.RailSide(), row.loaded) << row.side;
        in.CloseChunk();
        in.DropPostLoadCallbacks();
    }
}

// The spacing tool spaces carriages across the step width less the carriage width; the record's
// path is replaced, never leaked, on every run.
TEST_F(StairScene, CarriageSpacing) {
    StraightStair* stair = StairOf(AddStair());
    IParamBlock* pb = stair->pblock;
    pb->SetValue(PB_CARRIAGECOUNT, 0, 3);
    Edit(stair);
    Press(R::CarriageRollup, IDC_CARRIAGE_SPACING);
    EXPECT_EQ(pb->GetInt(PB_CARRIAGECOUNT, 0), 3);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_CARRIAGESPACE, 0), (39.0f - 3.0f - 3.0f - 3.0f) / 2);
    Spin(R::ParamsRollup, IDC_WIDTH_SPIN, 51.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(PB_CARRIAGESPACE, 0), (51.0f - 3.0f - 3.0f - 3.0f) / 2);
    pb->SetValue(PB_CARRIAGESPACE_X, 0, 1);
    pb->SetValue(PB_CARRIAGESPACE, 0, 10.0f);
    Spin(R::CarriageRollup, IDC_CARRIAGE_WIDTH_SPIN, 4.0f);
    EXPECT_EQ(pb->GetInt(PB_CARRIAGECOUNT, 0), 3);  // floor((51 - 4 - 6) / 14) + 1
    stair->UpdateMesh(0);
    EXPECT_EQ(stair->partTable.at(1).counts.verts, 3 * (4 * 12 + 2));
}
}  // namespace

namespace {
// A stair saved with the one-parameter block of version 0 loads with the current 37 parameters,
// keeping the value its old block had; a clone copies the block and rebuilds its own mesh.
TEST_F(StairScene, VersionConversionOnLoadAndClone) {
    INode* node = AddStair();
    node->SetNodeName("Old");
    StraightStair* stair = StairOf(node);
    ParamBlockDescID version0[] = {{TYPE_INT, nullptr, 1, 0}};
    IParamBlock* old = CreateParameterBlock(version0, 1, 0);
    old->SetValue(0, 0, 2);
    stair->ReplaceReference(0, old);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    StraightStair* loaded = StairOf(ip->GetINodeByName("Old"));
    ASSERT_EQ(loaded->pblock->NumParams(), STRAIGHT_STAIR_PARAMS);
    EXPECT_EQ(loaded->pblock->GetVersion(), 1u);
    EXPECT_EQ(loaded->pblock->GetInt(PB_STEPTYPE, 0), 2);
    // What the old block lacked is what a new stair of the class starts with.
    auto* fresh = new StraightStair;
    std::vector<double> expected = Values(fresh);
    fresh->DeleteMe();
    expected[PB_STEPTYPE] = 2;
    EXPECT_EQ(Values(loaded), expected);
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(PB_STEPWIDTH, 0), 39.0f);

    loaded->pblock->SetValue(PB_STEPCOUNT, 0, 7);
    loaded->UpdateMesh(0);
    RemapDir remap;
    auto* clone = static_cast<StraightStair*>(loaded->Clone(remap));
    EXPECT_NE(clone->pblock, loaded->pblock);
    EXPECT_EQ(Values(clone), Values(loaded));
    EXPECT_FALSE(clone->ivalid.InInterval(0));
    clone->UpdateMesh(0);
    EXPECT_EQ(clone->mesh.getNumFaces(), loaded->mesh.getNumFaces());
    clone->DeleteMe();
}
}  // namespace
