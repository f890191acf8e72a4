#include <gtest/gtest.h>

#include "gridhelper.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "modulescene.h"
#include "scenefile.h"
#include "wall_class_desc.h"
#include "wall_editing.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

class WallEditingTest : public ModuleScene {
protected:
    WallEditingTest() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0)}) wall->AddPoint(p);
        wall->AddSection(0, 1);
        node = ip->CreateObjectNode(wall);
        node->SetNodeName("wall");
    }
    void TearDown() override {
        if (wallEditing.wall) wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        ip->SetActiveGrid(nullptr);
        ModuleScene::TearDown();
    }
    std::vector<uint8_t> Save() {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        return bytes;
    }
    WallObject* wall = nullptr;
    INode* node = nullptr;
};

}  // namespace

// The modify panel makes one hidden, inert construction grid 1000 square; the create panel none.
TEST_F(WallEditingTest, TheModifyPanelMakesAHiddenConstructionGrid) {
    wall->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    EXPECT_EQ(wallEditing.wall, wall);
    EXPECT_EQ(wallEditing.gridNode, nullptr);
    wall->EndEditParams(ip, 0, nullptr);

    wall->BeginEditParams(ip, 0, nullptr);
    INode* grid = wallEditing.gridNode;
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsNodeHidden());
    EXPECT_TRUE(grid->IsNodeInert());
    EXPECT_TRUE(grid->IsTemporaryNode());
    auto* helper = dynamic_cast<GridHelperObject*>(grid->GetObjectRef());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->IsConstructionGrid(), 1);
    auto* block = dynamic_cast<IParamBlock*>(helper->GetParamBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetFloat(GridParamLength, 0), 1000.0f);
    EXPECT_EQ(block->GetFloat(GridParamWidth, 0), 1000.0f);
    EXPECT_EQ(wall->level, 0);

    wall->paramBlock->SetValue(WallParamWidth, 0, 12.0f);
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_EQ(wallEditing.gridNode, nullptr);
    EXPECT_EQ(wallEditing.wall, nullptr);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    EXPECT_EQ(wallCreationDefaults.width, 12.0f);
}

// Saving at profile level hides the shown grid and leaves it out of the file; the next redraw
// shows it again and makes it the active grid, at the level the wall was at.
TEST_F(WallEditingTest, ASaveHidesTheGridAndTheNextRedrawShowsItAgain) {
    wall->BeginEditParams(ip, 0, nullptr);
    INode* grid = wallEditing.gridNode;
    ASSERT_NE(grid, nullptr);
    wall->level = 3;
    ip->RedrawViewports(0);  // nothing registered yet: the grid stays hidden
    EXPECT_TRUE(grid->IsNodeHidden());
    grid->HideNode(0);
    ip->SetActiveGrid(grid);

    const std::vector<uint8_t> bytes = Save();
    EXPECT_TRUE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
    EXPECT_EQ(wall->level, 3);
    ip->RedrawViewports(0);
    EXPECT_FALSE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), grid);

    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_EQ(ip->AllNodes().size(), 1u) << "the grid is not in the file";
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
}

// The grid node is forgotten when the scene goes: after a reset or a load the modify panel makes
// a new one rather than keep the deleted one.
TEST_F(WallEditingTest, TheGridNodeIsForgottenWithTheScene) {
    const std::vector<uint8_t> saved = Save();
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "load" : "reset");
        wall->BeginEditParams(ip, 0, nullptr);
        ASSERT_NE(wallEditing.gridNode, nullptr);
        if (load) {
            std::string error;
            ASSERT_TRUE(SceneFile::LoadFromBytes(ip, saved, &error)) << error;
        } else {
            standin::ResetScene(ip);
        }
        EXPECT_EQ(wallEditing.gridNode, nullptr);
        wallEditing = WallEditing();
        wall = new WallObject;
        node = ip->CreateObjectNode(wall);
    }
}

// At profile level, undoing and redoing a profile selection takes the construction grid along:
// into the selected section's profile plane, or hidden with the home grid active for none.
TEST_F(WallEditingTest, UndoingAProfileSelectionMovesTheGrid) {
    node->SetNodeTM(0, TransMatrix(Point3(0, 0, 50)));
    ip->SelectNode(node);
    wall->BeginEditParams(ip, 0, nullptr);
    wall->level = 3;
    INode* grid = wallEditing.gridNode;
    std::string out;
    ASSERT_EQ(wall->RunOperation({"select", "profile", "0"}, out), "");
    ASSERT_EQ(wall->RunOperation({"select", "profile", "none"}, out), "");
    ASSERT_TRUE(ip->Undo());
    EXPECT_FALSE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), grid);
    const Matrix3 plane = wall->sections[0]->profile.planeMatrix * node->GetObjectTransform(0);
    const Matrix3 placed = grid->GetNodeTM(0);
    for (int r = 0; r < 4; ++r) EXPECT_LT(Length(placed.GetRow(r) - plane.GetRow(r)), 1e-4f) << r;
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
    ASSERT_TRUE(ip->Redo());
    EXPECT_EQ(ip->GetActiveGrid(), grid);
    EXPECT_EQ(theHold.UndoCount(), 1);
}

// Below profile level a selection undo leaves the grid alone.
TEST_F(WallEditingTest, SelectionUndoBelowProfileLevelLeavesTheGrid) {
    ip->SelectNode(node);
    wall->BeginEditParams(ip, 0, nullptr);
    wall->level = 2;
    std::string out;
    ASSERT_EQ(wall->RunOperation({"select", "profile", "0"}, out), "");
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(wallEditing.gridNode->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
}
