#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "modulescene.h"
#include "mousedriver.h"
#include "sub_object_transformer.h"
#include "wall_editing.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

void ExpectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class WallTransform : public ModuleScene {
protected:
    WallTransform() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0)}) wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        wall->BuildSectionsFromPoints(false);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        ip->SelectNode(node);
        wall->BeginEditParams(ip, 0, nullptr);
        theHold.Reset();
    }
    void TearDown() override {
        if (wallEditing.wall) wallEditing.wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        theHold.Reset();
        ModuleScene::TearDown();
    }
    void At(int level, std::vector<int> selected) {
        wall->level = level;
        BitArray& bits = level == 1 ? wall->vertexSel : wall->segmentSel;
        bits.SetSize(level == 1 ? static_cast<int>(wall->points.size()) : static_cast<int>(wall->sections.size()));
        bits.ClearAll();
        for (int i : selected) bits.Set(i);
    }
    // One drag: the moves in one hold, accepted as one step.
    void Drag(const std::vector<Point3>& moves, bool scale = false) {
        theHold.Begin();
        for (Point3 v : moves) {
            Matrix3 part, axis;
            scale ? wall->Scale(0, part, axis, v) : wall->Move(0, part, axis, v);
        }
        theHold.Accept("Move");
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
};

}  // namespace

// The offset reaches the points in the wall's own space: a node turned a quarter about z takes a
// world move along x to one along -y of the object.
TEST(WallMoveTransform, CarriesTheOffsetIntoTheFrame) {
    WallMoveTransform move(Point3(10, 0, 0));
    Matrix3 m;
    m.SetRow(0, Point3(0, 1, 0));
    m.SetRow(1, Point3(-1, 0, 0));
    m.SetRow(2, Point3(0, 0, 1));
    m.SetRow(3, Point3(0, 0, 0));
    move.SetUp(m);
    ExpectNear(move.Map(Point3(0, 0, 0), m, m.Inverse()), Point3(0, -10, 0));
}

// A scale about the frame's origin: a frame placed at (100, 0, 0) keeps that point.
TEST(WallScaleTransform, ScalesAboutTheFramesOrigin) {
    WallScaleTransform scale(Point3(2, 2, 2));
    const Matrix3 m = TransMatrix(Point3(-100, 0, 0));
    scale.SetUp(m);
    ExpectNear(scale.Map(Point3(100, 0, 0), m, m.Inverse()), Point3(100, 0, 0));
    ExpectNear(scale.Map(Point3(110, 5, 0), m, m.Inverse()), Point3(120, 10, 0));
}

// Rows: the level and selection, the drag, the points after it. A drag is one undo step that
// puts every point back; redo moves them again.
TEST_F(WallTransform, ADragMovesTheSelectionAndIsOneStep) {
    struct Row {
        const char* name;
        int level;
        std::vector<int> selected;
        bool scale;
        std::vector<Point3> moves;
        std::vector<Point3> after;
    };
    const std::vector<Row> rows = {
        {"two vertices",
         1,
         {0, 2},
         false,
         {Point3(2, 0, 0), Point3(3, 1, 0)},
         {Point3(5, 1, 0), Point3(100, 0, 0), Point3(105, 101, 0)}},
        {"a segment moves its two ends",
         2,
         {1},
         false,
         {Point3(0, 0, 7)},
         {Point3(0, 0, 0), Point3(100, 0, 7), Point3(100, 100, 7)}},
        {"shared points move once",
         2,
         {0, 1},
         false,
         {Point3(4, 0, 0)},
         {Point3(4, 0, 0), Point3(104, 0, 0), Point3(104, 100, 0)}},
        {"a scale about the axis",
         2,
         {0},
         true,
         {Point3(0.5f, 0.5f, 1)},
         {Point3(0, 0, 0), Point3(50, 0, 0), Point3(100, 100, 0)}},
    };
    const std::vector<Point3> start = wall->points;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        theHold.Reset();
        wall->points = start;
        wall->RefitAllSections();
        At(r.level, r.selected);
        Drag(r.moves, r.scale);
        ASSERT_EQ(wall->points.size(), r.after.size());
        for (std::size_t i = 0; i < r.after.size(); ++i) ExpectNear(wall->points[i], r.after[i]);
        EXPECT_EQ(theHold.UndoCount(), 1);
        EXPECT_FALSE(wall->TestAFlag(WallHeldMark));
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(wall->points, start);
        ASSERT_TRUE(ip->Redo());
        for (std::size_t i = 0; i < r.after.size(); ++i) ExpectNear(wall->points[i], r.after[i]);
    }
}

// The host hears that a drag runs from its start until its finish or cancel, once each, at every
// level (the vertex finish welds first).
TEST_F(WallTransform, TheHostKnowsWhileADragRuns) {
    struct Row {
        int level;
        bool cancelled;
    };
    for (const Row& r : {Row{1, false}, Row{1, true}, Row{2, false}, Row{2, true}, Row{3, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << r.level << (r.cancelled ? " cancelled" : " finished"));
        At(r.level == 3 ? 2 : r.level, {0});
        wall->level = r.level;
        const std::size_t before = standin::TransformActiveCalls(ip).size();
        wall->SubObjectTransformStart(0);
        ASSERT_EQ(standin::TransformActiveCalls(ip).size(), before + 1);
        EXPECT_EQ(standin::TransformActiveCalls(ip).back(), 1);
        r.cancelled ? wall->SubObjectTransformCancel(0) : wall->SubObjectTransformFinish(0);
        ASSERT_EQ(standin::TransformActiveCalls(ip).size(), before + 2);
        EXPECT_EQ(standin::TransformActiveCalls(ip).back(), 0);
    }
}

// The node turned a quarter about z: a world move along x moves the point along -y of the wall.
TEST_F(WallTransform, TheMoveIsInTheWorldFrame) {
    node->SetNodeTM(0, RotateZMatrix(float(M_PI / 2)));
    At(1, {1});
    Drag({Point3(10, 0, 0)});
    ExpectNear(wall->points[1], Point3(100, -10, 0));
}

// With its arc handle picked a section bends: its arc point moves, its ends stay; a scale
// ignores the handles and scales the ends.
TEST_F(WallTransform, HandlesBendOnlyTheirSectionsAndAScaleIgnoresThem) {
    At(2, {0, 1});
    wall->handleHit = 1;
    wall->sections[0]->handleSelected = 1;
    const Point3 arc = wall->sections[0]->arcPoint;
    const std::vector<Point3> start = wall->points;
    Drag({Point3(0, 20, 0)});
    EXPECT_EQ(wall->points, start);
    EXPECT_EQ(wall->sections[0]->curved, 1);
    EXPECT_EQ(wall->sections[1]->curved, 0);
    ExpectNear(wall->sections[0]->arcPoint, arc + Point3(0, 20, 0));
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(wall->sections[0]->curved, 0);
    ExpectNear(wall->sections[0]->arcPoint, arc);

    Drag({Point3(2, 2, 1)}, true);
    EXPECT_EQ(wall->handleHit, 0);
    ExpectNear(wall->points[2], Point3(200, 200, 0));
}

// Outside the modify panel nothing moves.
TEST_F(WallTransform, NothingMovesUnlessTheWallIsModified) {
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    At(1, {0});
    const std::vector<Point3> start = wall->points;
    Drag({Point3(5, 5, 5)});
    EXPECT_EQ(wall->points, start);
}

// A move while nothing is held records nothing and sets no mark, so the next drag still records
// the state it starts from.
TEST_F(WallTransform, AMoveOutsideAHoldLeavesTheNextDragRecorded) {
    At(1, {0});
    Matrix3 part, axis;
    Point3 v(1, 0, 0);
    wall->Move(0, part, axis, v);
    EXPECT_FALSE(wall->TestAFlag(WallHeldMark));
    const std::vector<Point3> moved = wall->points;
    Drag({Point3(1, 0, 0)});
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(wall->points, moved);
}
