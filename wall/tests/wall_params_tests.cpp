/*
 * Checks the wall's parameter block: its layout, its undo through theHold, how values set through
 * IParamArray reach the sections and the mesh, and what a clone copies. Tests that depend on
 * default sizes reset the class defaults before they construct a wall, because the new wall takes
 * its values from them.
 */
#include <gtest/gtest.h>

#include "hold.h"
#include "interface.h"
#include "mesh_checks.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

// A straight wall of one section, 100 long, from the class defaults.
void straight(WallObject& wall) {
    wall.AddPoint(Point3(0, 0, 0));
    wall.AddPoint(Point3(100, 0, 0));
    wall.AddSection(0, 1);
    wall.WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
}

}  // namespace

TEST(WallParameterBlock, IsReferenceZeroWithTheFourDescribedParameters) {
    WallObject wall;
    ASSERT_NE(wall.paramBlock, nullptr);
    EXPECT_EQ(wall.NumRefs(), 1);
    EXPECT_EQ(wall.GetReference(0), wall.paramBlock);
    EXPECT_EQ(wall.SubAnim(0), wall.paramBlock);
    EXPECT_EQ(wall.GetParamBlock(), wall.paramBlock);
    EXPECT_EQ(wall.paramBlock->GetVersion(), 1u);
    struct Row { ParamType type; int animatable; };
    const Row rows[] = {{TYPE_FLOAT, 1}, {TYPE_FLOAT, 1}, {TYPE_INT, 0}, {TYPE_INT, 0}};
    ASSERT_EQ(wall.paramBlock->NumParams(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wall.paramBlock->GetParameterType(i), rows[i].type) << i;
        EXPECT_EQ(wall.paramBlock->GetDesc(i)->animatable, rows[i].animatable) << i;
        // Id and index must be the same number, so a parameter can be looked up by either.
        EXPECT_EQ(wall.paramBlock->GetDesc(i)->id, uint32_t(i)) << i;
    }
}

TEST(WallParameterBlock, ChangesUndoAndRedoThroughTheHold) {
    WallClassDesc.ResetClassDefaults(FALSE);
    WallObject wall;
    // Begin and Accept bracket both changes into one step, so a single undo has to bring back the
    // width and the mapping together.
    theHold.Begin();
    wall.paramBlock->SetValue(WallParamWidth, 0, 8.0f);
    wall.paramBlock->SetValue(WallParamMapping, 0, 0);
    theHold.Accept("Parameter Change");
    // The wall's own genMapping follows the block, so undo and redo must reach this member as well
    // as the stored value.
    EXPECT_EQ(wall.genMapping, 0);
    ASSERT_EQ(theHold.Undo(), 1);
    EXPECT_EQ(wall.paramBlock->GetFloat(WallParamWidth, 0), 5.0f);
    EXPECT_EQ(wall.genMapping, 1);
    ASSERT_EQ(theHold.Redo(), 1);
    EXPECT_EQ(wall.paramBlock->GetFloat(WallParamWidth, 0), 8.0f);
    EXPECT_EQ(wall.genMapping, 0);
    // The wall is a local object and the recorded step concerns its block, so the hold is emptied
    // while the wall still exists.
    theHold.Reset();
}

TEST(WallParameterBlock, TheParamArraySideReachesEverySection) {
    WallClassDesc.ResetClassDefaults(FALSE);
    WallObject wall;
    straight(wall);
    EXPECT_NEAR(VolumeOf(wall.UpdateMesh(0)), 100.0 * 5.0 * 96.0, 1.0);
    IParamArray& side = wall;
    EXPECT_EQ(side.SetFloatValue(WallParamWidth, 0, 10.0f), 1);
    EXPECT_EQ(side.SetFloatValue(WallParamHeight, 0, 50.0f), 1);
    EXPECT_EQ(wall.sections[0]->width, 10.0f);
    EXPECT_EQ(side.SetIntValue(WallParamJustification, 0, 0), 1);
    const Mesh& mesh = wall.UpdateMesh(0);
    EXPECT_TRUE(IsClosedVolume(mesh));
    EXPECT_NEAR(VolumeOf(mesh), 100.0 * 10.0 * 50.0, 1.0);
    // The wall runs along x, so with justification 0 its whole width of 10 lies between y = -10
    // and y = 0.
    EXPECT_NEAR(mesh.getBoundingBox().pmin.y, -10.0f, 1e-3f);  // left justified: all to the right
    float width = 0;
    int justification = -1;
    Interval valid;
    side.GetFloatValue(WallParamWidth, 0, width, valid);
    side.GetIntValue(WallParamJustification, 0, justification, valid);
    EXPECT_EQ(width, 10.0f);
    EXPECT_EQ(justification, 0);
    Point3 typed;
    side.SetPoint3Value(WallParamKeyboardPoint, 0, Point3(1, 2, 3));
    side.GetPoint3Value(WallParamKeyboardPoint, 0, typed, valid);
    EXPECT_EQ(typed, Point3(1, 2, 3));
    WallClassDesc.ResetClassDefaults(FALSE);
}

TEST(WallParameterBlock, ACloneHasItsOwnBlockAndCopiesOfTheData) {
    WallClassDesc.ResetClassDefaults(FALSE);
    auto* wall = new WallObject;
    straight(*wall);
    // Written straight to the block, unlike SetFloatValue in the test above, this height does not
    // reach the section. The clone therefore has 40 in its block, yet its mesh below still
    // measures 100 x 5 x 96 = 48000.
    wall->paramBlock->SetValue(WallParamHeight, 0, 40.0f);
    RemapDir remap;
    auto* copy = static_cast<WallObject*>(wall->Clone(remap));
    ASSERT_NE(copy->paramBlock, nullptr);
    EXPECT_NE(copy->paramBlock, wall->paramBlock);
    EXPECT_EQ(copy->paramBlock->GetFloat(WallParamHeight, 0), 40.0f);
    ASSERT_EQ(copy->sections.size(), 1u);
    EXPECT_NE(copy->sections[0].get(), wall->sections[0].get());
    // The clone's full redraw ran its callback, which took it back to level 0.
    EXPECT_EQ(copy->level, 0);
    // The original goes before the clone's mesh is measured, so the clone must not depend on the
    // original's sections or block.
    wall->DeleteMe();
    GetCOREInterface()->RedrawViewports(0);
    EXPECT_NEAR(VolumeOf(copy->UpdateMesh(0)), 100.0 * 5.0 * 96.0, 1.0);
    copy->DeleteMe();
}
