/*
 * Pins how the wall's data behaves when it is created, extended, copied, restored from a snapshot
 * and cut by openings. Most tests build the same L-shaped wall with fill, change it and compare
 * either the fields or the volume of the resulting mesh. New walls take their values from the
 * global creation defaults, so tests that depend on or change these call ResetClassDefaults.
 */
#include <gtest/gtest.h>

#include "mesh_checks.h"
#include "wall_class_desc.h"
#include "wall_editing.h"
#include "wall_object.h"

namespace {

// The id also sets the height of the transform, and x sets the box, so a mixed-up or missing copy
// shows in the values.
WallOpening opening(int id, float x) {
    WallOpening o(id);
    o.box = Box3(Point3(x, 0, 0), Point3(x + 1, 2, 3));
    o.tm.SetTrans(Point3(0, 0, float(id)));
    return o;
}

// Three points, two sections and one joint at the middle point.
void fill(WallObject& wall, float y) {
    wall.AddPoint(Point3(0, y, 0));
    wall.AddPoint(Point3(100, y, 0));
    wall.AddPoint(Point3(100, y + 100, 0));
    wall.AddSection(0, 1);
    wall.AddSection(1, 2);
    // The joint is added by hand. It names its sections by index, and its point 1 is where section
    // 0 ends and section 1 starts.
    WallJoint joint;
    joint.sectionIds = {0, 1};
    joint.point = 1;
    wall.joints.push_back(joint);
}

}  // namespace

// The reset also ends a keyboard entry left open and forgets the construction grid's node, which
// the scene reset that comes with it deletes.
TEST(WallDataModel, TheResetForgetsTheEditingStatics) {
    int stand = 0;
    wallEditing.keyboardEntryInProgress = 1;
    // This address leads to an int and not to a node, so the reset must clear the pointer without
    // following it.
    wallEditing.gridNode = reinterpret_cast<INode*>(&stand);
    WallClassDesc.ResetClassDefaults(FALSE);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_EQ(wallEditing.gridNode, nullptr);
}

TEST(WallDataModel, ANewWallStartsFromTheClassDefaults) {
    WallClassDesc.ResetClassDefaults(FALSE);
    wallCreationDefaults.width = 12.0f;  // left by an earlier wall
    // The second reset has to undo the width of 12, or the new wall below would start with it
    // instead of 5.
    WallClassDesc.ResetClassDefaults(FALSE);
    WallObject wall;
    EXPECT_TRUE(wall.points.empty());
    EXPECT_TRUE(wall.sections.empty());
    EXPECT_TRUE(wall.joints.empty());
    EXPECT_EQ(wall.level, 0);
    EXPECT_EQ(wall.genMapping, 1);
    // An empty interval means that no mesh has been built yet.
    EXPECT_TRUE(wall.meshValid.Empty());
    ASSERT_NE(wall.paramBlock, nullptr);
    EXPECT_EQ(wall.paramBlock->GetFloat(WallParamWidth, 0), 5.0f);
    EXPECT_EQ(wall.paramBlock->GetFloat(WallParamHeight, 0), 96.0f);
    EXPECT_EQ(wall.paramBlock->GetInt(WallParamJustification, 0), 1);
    EXPECT_EQ(wall.paramBlock->GetInt(WallParamMapping, 0), 1);
    EXPECT_NE(wall.insertManager, nullptr);
}

TEST(WallDataModel, AddedSectionsTakeTheParametersAndResizeTheSelections) {
    WallObject wall;
    wall.paramBlock->SetValue(WallParamWidth, 0, 8.0f);
    wall.AddPoint(Point3(0, 0, 0));
    wall.AddPoint(Point3(10, 0, 0));
    wall.profileSel.SetSize(1);
    wall.profileSel.Set(0);
    // Negative indices count back from the end of the points: with two points, -2 is point 0 and
    // -1 is point 1.
    wall.AddSection(-2, -1);
    ASSERT_EQ(wall.sections.size(), 1u);
    EXPECT_EQ(wall.sections[0]->startPoint, 0);
    EXPECT_EQ(wall.sections[0]->endPoint, 1);
    EXPECT_EQ(wall.sections[0]->width, 8.0f);
    // Adding a section also carries the wall's width over to the global defaults, which is why the
    // test resets them at its end.
    EXPECT_EQ(wallCreationDefaults.width, 8.0f);
    EXPECT_EQ(wall.vertexSel.GetSize(), 2);
    EXPECT_EQ(wall.segmentSel.GetSize(), 1);
    // The profile selection set above must not outlive the change in sections.
    EXPECT_FALSE(wall.profileSel.AnyBitSet());
    WallClassDesc.ResetClassDefaults(FALSE);
}

TEST(WallDataModel, SectionCopiesOwnTheirOpeningsAndStartWithoutABody) {
    WallObject wall;
    fill(wall, 0);
    WallSection& source = *wall.sections[0];
    // The profile is fitted first, then the solid and then the mesh are made, so that the source
    // has a body which the copy can be seen not to take.
    source.RefitSectionProfile(wall);
    source.BuildSectionSolid(wall);
    source.GetSectionMesh(0, 0);
    for (int i = 0; i < 3; ++i) source.openings.push_back(opening(i, 10.0f * i));

    auto copy = std::make_unique<WallSection>(source);
    EXPECT_EQ(copy->solid, nullptr);
    EXPECT_EQ(copy->built, 0);
    ASSERT_EQ(copy->openings.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->openings[i].id, i);
        EXPECT_EQ(copy->openings[i].box.pmin, source.openings[i].box.pmin);
        EXPECT_EQ(copy->openings[i].tm, source.openings[i].tm);
    }
    EXPECT_EQ(copy->profile.KnotCount(), 4);
    EXPECT_EQ(copy->profile.planeMatrix, source.profile.planeMatrix);
    // Destroying the copy before looking at the source again shows that they share neither
    // openings nor solid.
    copy.reset();
    EXPECT_EQ(source.openings.size(), 3u);
    EXPECT_NE(source.solid, nullptr);
    EXPECT_EQ(source.built, 1);
}

TEST(WallDataModel, JointAssignmentKeepsTheTargetsOpeningsAndBody) {
    WallJoint source, target;
    source.sectionIds = {4, 5};
    source.point = 7;
    source.flipped = 1;
    source.swapped = 1;
    source.openings.push_back(opening(0, 0));
    target.openings.push_back(opening(3, 1));
    target.openings.push_back(opening(4, 2));
    target.solid.reset(CreateQuarvelBody());
    target.built = 1;
    // Assignment takes the section ids, the point and the flipped flag. It leaves the target's
    // swapped flag, openings and body alone: the first opening keeps id 3, where copying would
    // have brought id 0.
    target = source;
    EXPECT_EQ(target.sectionIds, source.sectionIds);
    EXPECT_EQ(target.point, 7);
    EXPECT_EQ(target.flipped, 1);
    EXPECT_EQ(target.swapped, 0);
    ASSERT_EQ(target.openings.size(), 2u);
    EXPECT_EQ(target.openings[0].id, 3);
    EXPECT_NE(target.solid, nullptr);
    EXPECT_EQ(target.built, 1);

    // Copy construction differs from assignment: the openings do come along, while the swapped
    // flag and the body still do not.
    const WallJoint copy(source);
    EXPECT_EQ(copy.swapped, 0);
    EXPECT_EQ(copy.solid, nullptr);
    ASSERT_EQ(copy.openings.size(), 1u);
    EXPECT_EQ(copy.openings[0].id, 0);
}

TEST(WallDataModel, SnapshotRestoreReplacesSectionsAndDropsSurplusJoints) {
    WallClassDesc.ResetClassDefaults(FALSE);
    WallObject snapshot;
    fill(snapshot, 0);
    snapshot.sections[1]->width = 9.0f;
    snapshot.level = 2;

    WallObject target;
    fill(target, 50);
    target.AddPoint(Point3(0, 150, 0));
    // The target now has a third section and, below, a second joint, so the restore has something
    // surplus to drop.
    target.AddSection(2, 3);
    WallJoint extra;
    extra.sectionIds = {1, 2};
    extra.point = 2;
    target.joints.push_back(extra);
    target.joints[0].openings.push_back(opening(6, 0));
    target.paramBlock->SetValue(WallParamWidth, 0, 33.0f);
    // The address is kept to show that the restore leaves the wall's own manager in place.
    const InsertibleManager* manager = target.insertManager.get();
    const WallSection* oldSection = target.sections[0].get();

    target.AssignData(snapshot);
    EXPECT_EQ(target.points, snapshot.points);
    ASSERT_EQ(target.joints.size(), 1u);
    EXPECT_EQ(target.joints[0].openings.size(), 1u);  // assignment kept the target's opening
    ASSERT_EQ(target.sections.size(), 2u);
    EXPECT_NE(target.sections[0].get(), oldSection);
    EXPECT_EQ(target.sections[1]->width, 9.0f);
    EXPECT_EQ(target.level, 2);
    // The parameter block is not part of the restore, so its 33 stays, while the restored sections
    // keep their own widths.
    EXPECT_EQ(target.paramBlock->GetFloat(WallParamWidth, 0), 33.0f);
    EXPECT_EQ(target.insertManager.get(), manager);
    // The restore rebuilt the wall from the restored data.
    EXPECT_FALSE(target.meshValid.Empty());
    EXPECT_TRUE(IsClosedVolume(*&target.sections[0]->mesh));
    // A wall built afresh from the same data gives the volumes to compare with. Had the 33 of the
    // parameter block leaked into the restored sections, they would differ.
    WallObject fresh;
    fill(fresh, 0);
    fresh.sections[1]->width = 9.0f;
    fresh.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    EXPECT_NEAR(VolumeOf(target.sections[0]->mesh), VolumeOf(fresh.sections[0]->mesh), 0.5);
    EXPECT_NEAR(VolumeOf(target.UpdateMesh(0)), VolumeOf(fresh.UpdateMesh(0)), 0.5);
}

TEST(WallCommands, SetOpeningAndRemoveOpeningReachEverySection) {
    WallObject wall;
    fill(wall, 0);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    const Box3 door(Point3(40, 0, 0), Point3(60, 70, 1));
    // The rows turn the box upright: its y becomes the world's z, so the 70 is the height of the
    // door, and its z becomes the world's -y.
    const Matrix3 tm(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 0, 0));
    wall.WallCommand(WallCmdSetOpening, 0, &door, tm);
    EXPECT_EQ(wall.sections[0]->openings.size(), 1u);
    EXPECT_EQ(wall.sections[1]->openings.size(), 0u);  // the door does not reach the second section
    const Mesh& m = wall.UpdateMesh(0);
    // Each section is 100 long, 5 wide and 96 high, which is 48000, and the corner leaves the sum
    // unchanged. The door takes 20 * 70 through the full width of 5, although its box is only 1
    // deep.
    EXPECT_NEAR(VolumeOf(m), 2 * 48000.0 - 20.0 * 70.0 * 5.0, 1.0);
    // The opening is found by its id alone, so no box is passed, and removing it must bring back
    // the full volume.
    wall.WallCommand(WallCmdRemoveOpening, 0, nullptr, Matrix3());
    EXPECT_TRUE(wall.sections[0]->openings.empty());
    EXPECT_NEAR(VolumeOf(wall.UpdateMesh(0)), 2 * 48000.0, 1.0);
}

TEST(WallDataModel, AWallWithoutAParameterBlockGoesOnFromTheClassDefaults) {
    WallClassDesc.ResetClassDefaults(FALSE);
    WallObject wall;
    wall.ReplaceReference(0, nullptr);  // as when the host could not make the block
    wall.AddPoint(Point3(0, 0, 0));
    wall.AddPoint(Point3(10, 0, 0));
    wall.AddSection(0, 1);
    ASSERT_EQ(wall.sections.size(), 1u);
    // With no block to read, the section takes its width and height from the global defaults.
    EXPECT_EQ(wall.sections[0]->width, 5.0f);
    EXPECT_EQ(wall.sections[0]->height, 96.0f);
    std::string out;
    // The script command, unlike the direct call, must refuse with a message and add no section.
    EXPECT_NE(wall.RunScriptCommand({"section", "0", "1", "2", "2"}, out), "");
    EXPECT_EQ(wall.sections.size(), 1u);
}
