#include <gtest/gtest.h>

#include "gridhelper.h"
#include "interfacecontrols.h"
#include "iparamb.h"

// The grid helper is made by its class id; its set-up keeps or sets the spacing and makes it a
// construction helper that is not rendered.
TEST(GridHelper, IsMadeByItsClassIdAndSetUp) {
    Interface* ip = GetCOREInterface();
    struct Row {
        int spacing, construction;
        float expected;
    };
    for (const Row r : {Row{-1, 1, 10.0f}, Row{25, 0, 25.0f}}) {
        auto* grid = dynamic_cast<GridHelperObject*>(
            static_cast<Animatable*>(ip->CreateInstance(HelperSuperClass, GridHelperClassID)));
        ASSERT_NE(grid, nullptr);
        grid->SetUpGridObject(r.spacing, r.construction);
        auto* block = dynamic_cast<IParamBlock*>(grid->GetParamBlock());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetFloat(GridParamSpacing, 0), r.expected);
        EXPECT_EQ(grid->IsRenderable(), !r.construction);
        EXPECT_EQ(grid->IsConstructionGrid(), r.construction);
        grid->DeleteMe();
    }
}

// The active grid is a node or the home grid; a deleted node stops being it.
TEST(GridHelper, TheActiveGridIsForgottenWhenItsNodeGoes) {
    Interface* ip = GetCOREInterface();
    standin::ResetScene(ip);
    INode* node = ip->CreateObjectNode(
        static_cast<Object*>(static_cast<Animatable*>(ip->CreateInstance(HelperSuperClass, GridHelperClassID))));
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
    EXPECT_EQ(ip->NodeGridState(node), 0);
    ip->SetActiveGrid(node);
    EXPECT_EQ(ip->GetActiveGrid(), node);
    EXPECT_EQ(ip->NodeGridState(node), 1);
    ip->DeleteNode(node, 0);
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
    ip->SetActiveGrid(nullptr);
    standin::ResetScene(ip);
}
