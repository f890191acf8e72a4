/*
 * Checks that a wall's points, sections, joints and selection sets agree on their indices while
 * points and sections are added, joined and removed, and that corners get the right bodies. The
 * fixture's Make fills the lists one section at a time, a test edits them, and EndsOf reads the
 * sections back as index pairs to compare. Joints refer to points and sections by list position,
 * so a removal has to renumber them as well. The mesh tests at the end send the rebuild command
 * before they measure any volume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "mesh_checks.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

typedef std::vector<std::pair<int, int>> Ends;

// Keeps list order and direction, so {1, 2} and {2, 1} compare as different sections.
Ends EndsOf(const WallObject& wall) {
    Ends ends;
    for (const auto& s : wall.sections) ends.emplace_back(s->startPoint, s->endPoint);
    return ends;
}

class WallLists : public testing::Test {
protected:
    // The wall member is constructed before SetUp runs, so the reset in TearDown matters too: it
    // precedes the construction of the next test's wall.
    void SetUp() override { WallClassDesc.ResetClassDefaults(FALSE); }
    void TearDown() override { WallClassDesc.ResetClassDefaults(FALSE); }
    // Points along x, 100 apart, and the sections given.
    void Make(int pointCount, const Ends& ends) {
        // Odd points sit at y = 50, so neighbouring sections meet at an angle and not in a
        // straight run.
        for (int i = 0; i < pointCount; ++i) wall.AddPoint(Point3(100.0f * i, i % 2 ? 50.0f : 0.0f, 0));
        for (auto [a, b] : ends) {
            // A failed assertion here leaves only Make; the calling test carries on with the wall
            // as far as it got.
            ASSERT_TRUE(wall.AddSection(a, b));
            wall.JoinSection(-1);
        }
    }
    WallObject wall;
};

}  // namespace

TEST_F(WallLists, RemovingAPointRenumbersSectionsAndJoints) {
    Make(4, {{1, 2}, {2, 3}});
    ASSERT_EQ(wall.joints.size(), 1u);
    // Point 0 belongs to no section, so only the numbering changes: the joint at point 2 is now at
    // 1.
    wall.RemovePoint(0);
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}, {1, 2}}));
    EXPECT_EQ(wall.joints[0].point, 1);
    EXPECT_EQ(wall.vertexSel.GetSize(), 3);
}

TEST_F(WallLists, AClosedChainOfThreePointsHasThreeJoints) {
    Make(3, {});
    wall.BuildSectionsFromPoints(true);
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}, {1, 2}, {2, 0}}));
    ASSERT_EQ(wall.joints.size(), 3u);
    for (const WallJoint& j : wall.joints) EXPECT_EQ(j.sectionIds.size(), 2u);
}

TEST_F(WallLists, TwoPointsMakeNoClosedLoop) {
    Make(2, {});
    wall.BuildSectionsFromPoints(true);
    // A closing section {1, 0} would only run back over {0, 1}, so the chain stays open.
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}}));
    EXPECT_TRUE(wall.joints.empty());
}

TEST_F(WallLists, AJoinedThirdSectionJoinsTheExistingJointAtItsPointOnlyThroughOthers) {
    Make(4, {{0, 1}, {1, 2}});
    wall.AddSection(3, 1);
    wall.JoinSection(-1);
    // Section 2 ends at point 1, where sections 0 and 1 already share a joint; it neither makes a
    // new joint nor enters that one.
    ASSERT_EQ(wall.joints.size(), 1u);
    EXPECT_EQ(wall.joints[0].sectionIds, (std::vector<int>{0, 1}));
}

// At a T-junction removing one section keeps the corner of the other two.
TEST_F(WallLists, RemovingASectionKeepsAJointWhileTwoSectionsRemain) {
    Make(4, {{0, 1}, {1, 2}, {1, 3}, {2, 3}});
    ASSERT_EQ(wall.joints.size(), 3u);
    // Joining leaves {1, 3} out of the joint at point 1, so the three-way joint is written by
    // hand.
    wall.joints[0].sectionIds = {0, 1, 2};
    wall.RemoveSection(0);
    EXPECT_EQ(EndsOf(wall), (Ends{{1, 2}, {1, 3}, {2, 3}}));
    ASSERT_EQ(wall.joints.size(), 3u);
    EXPECT_EQ(wall.joints[0].point, 1);
    // Of {0, 1, 2} the removed 0 drops out, and the remaining 1 and 2 move down to 0 and 1.
    EXPECT_EQ(wall.joints[0].sectionIds, (std::vector<int>{0, 1}));
    wall.RemoveSection(-1);
    for (const WallJoint& j : wall.joints) {
        EXPECT_GE(j.sectionIds.size(), 2u);
        for (int id : j.sectionIds) EXPECT_LT(id, 2);
    }
    EXPECT_EQ(wall.segmentSel.GetSize(), 2);
    EXPECT_EQ(wall.profileSel.GetSize(), 2);
}

TEST_F(WallLists, AddSectionRefusesIndicesOutsideThePoints) {
    Make(2, {});
    // Negative indices count back from the end. With two points -3 falls before the start and 2
    // past the end, while {1, 1} and {-1, -1} name one point twice.
    const Ends refused = {{0, 2}, {-3, 0}, {1, 1}, {-1, -1}, {5, -2}};
    for (auto [a, b] : refused) EXPECT_FALSE(wall.AddSection(a, b)) << a << " " << b;
    EXPECT_TRUE(wall.sections.empty());
    EXPECT_TRUE(wall.AddSection(-2, -1));
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}}));
}

TEST_F(WallLists, AddSectionEmptiesTheProfileSelection) {
    Make(3, {{0, 1}});
    wall.profileSel.Set(0);
    wall.segmentSel.Set(0);
    wall.AddSection(1, 2);
    EXPECT_FALSE(wall.profileSel.AnyBitSet());
    EXPECT_TRUE(wall.segmentSel[0]);
}

TEST_F(WallLists, RemoveRedundantDropsDuplicatesDegenerateSectionsAndLoosePoints) {
    Make(4, {{0, 1}, {0, 1}, {1, 2}, {2, 1}});
    wall.AddPoint(Point3(0, 500, 0));
    wall.RemoveRedundant();
    // Only the repeat in the same direction goes; {2, 1} stays beside {1, 2}. Points 3 and 4 carry
    // no section, which takes five points to three.
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(wall.points.size(), 3u);
}

TEST_F(WallLists, TakingBackTheLastSectionAndPointReconnectsItsNeighbour) {
    Make(3, {{0, 1}, {1, 2}});
    wall.RemoveLastSectionAndPoint(-1, -1);
    EXPECT_EQ(EndsOf(wall), (Ends{{0, 1}}));
    EXPECT_EQ(wall.points.size(), 2u);
    // Point 1 has a single section left, too few for a joint.
    EXPECT_TRUE(wall.joints.empty());
}

TEST_F(WallLists, CountsConnectionsAndNearPoints) {
    Make(3, {{0, 1}, {1, 2}});
    EXPECT_EQ(wall.CountSectionsAt(1), 2);
    EXPECT_EQ(wall.CountSectionsAt(0), 1);
    // The existing section {0, 1} blocks the pair in either direction.
    EXPECT_FALSE(wall.CanConnect(1, 0));
    EXPECT_FALSE(wall.CanConnect(2, 2));
    EXPECT_TRUE(wall.CanConnect(0, 2));
    // The reach is 5 units, exclusive: 4.9 finds the point and 5.0 does not. The second argument
    // names a point to leave out, -1 for none.
    EXPECT_EQ(wall.FindPointNear(Point3(4.9f, 0, 0), -1), 0);
    EXPECT_EQ(wall.FindPointNear(Point3(5.0f, 0, 0), -1), -1);
    EXPECT_EQ(wall.FindPointNear(Point3(0, 0, 0), 0), -1);
}

TEST_F(WallLists, CentringMovesThePointsAverageToTheOrigin) {
    Make(2, {{0, 1}});
    // The return value is the old average: (0, 0) and (100, 50) give (50, 25), which is then taken
    // from the points. A wall without points returns the origin.
    EXPECT_EQ(wall.CentrePoints(), Point3(50, 25, 0));
    EXPECT_EQ(wall.points[0], Point3(-50, -25, 0));
    WallObject empty;
    EXPECT_EQ(empty.CentrePoints(), Point3(0, 0, 0));
}

TEST_F(WallLists, LevelsArePushedAndPopped) {
    wall.level = 2;
    wall.PushLevel(5);
    EXPECT_EQ(wall.level, 5);
    wall.PopLevel();
    EXPECT_EQ(wall.level, 2);
}

// The room of four centred walls 10 thick and 250 high: its corners are filled once each.
TEST_F(WallLists, TheRoomsCornersAreFilledOnceEach) {
    for (const Point3& p : {Point3(0, 0, 0), Point3(400, 0, 0), Point3(400, 300, 0), Point3(0, 300, 0)})
        wall.AddPoint(p);
    wall.paramBlock->SetValue(WallParamWidth, 0, 10.0f);
    wall.paramBlock->SetValue(WallParamHeight, 0, 250.0f);
    wall.paramBlock->SetValue(WallParamJustification, 0, 1);
    wall.BuildSectionsFromPoints(true);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    ASSERT_EQ(wall.joints.size(), 4u);
    double sum = 0.0;
    bool outerCornerFilled = false;
    std::vector<const Mesh*> parts;
    for (WallJoint& j : wall.joints) parts.push_back(&j.mesh);
    for (auto& s : wall.sections) parts.push_back(&s->mesh);
    for (const Mesh* part : parts) {
        ASSERT_TRUE(IsClosedVolume(*part));
        sum += VolumeOf(*part);
        Box3 box;
        for (const Point3& v : part->verts) box += v;
        // The volume alone can't prove the corners: uncut sections would also add up to 1400 x 10
        // x 250 = 3500000, counting the inner quarter twice and leaving the outer one empty. This
        // point lies in that outer quarter at point 0, beyond both uncut sections.
        outerCornerFilled |= box.Contains(Point3(-4, -4, 100));
    }
    EXPECT_NEAR(sum, 3500000.0, 1.0);
    EXPECT_TRUE(outerCornerFilled);
}

// Corners that are no corners get no body and leave their sections uncut.
TEST_F(WallLists, FoldBacksStraightRunsAndSharedStartsMakeNoCorner) {
    const struct {
        const char* name;
        Point3 far;
        bool reversed;  // the second section runs towards the joint
    } cases[] = {
        {"folding back within 5 degrees", Point3(100 - 100 * std::cos(0.07f), 100 * std::sin(0.07f), 0), false},
        {"straight on", Point3(200, 0, 0), false},
        {"both ending at the joint", Point3(100, 100, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WallObject w;
        w.AddPoint(Point3(0, 0, 0));
        w.AddPoint(Point3(100, 0, 0));
        w.AddPoint(c.far);
        w.AddSection(0, 1);
        c.reversed ? w.AddSection(2, 1) : w.AddSection(1, 2);
        w.JoinSection(-1);
        // The joint is still listed; only its mesh stays empty.
        ASSERT_EQ(w.joints.size(), 1u);
        ASSERT_NO_THROW(w.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3()));
        EXPECT_EQ(w.joints[0].mesh.getNumFaces(), 0);
        // The full length of 100 at the default width 5 and height 96 shows that nothing was cut
        // off at the joint.
        EXPECT_NEAR(VolumeOf(w.sections[0]->mesh), 100.0 * 5.0 * 96.0, 1.0);
    }
}

// At a T-junction the corner is that of the joint's first two sections.
TEST_F(WallLists, ATJunctionUsesItsFirstTwoSections) {
    Make(4, {{0, 1}, {1, 2}});
    // Moved before the section is added, so that it runs straight down from (100, 50), 150 long.
    wall.points[3] = Point3(100, -100, 0);
    wall.AddSection(1, 3);
    wall.JoinSection(-1);
    // Joining does not add a third section to an existing joint, so its id is appended by hand,
    // after the two that shape the corner.
    wall.joints[0].sectionIds.push_back(2);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    ASSERT_EQ(wall.joints.size(), 1u);
    EXPECT_GT(wall.joints[0].mesh.getNumFaces(), 0);
    // The third section keeps its plain volume, 150 x 5 x 96 = 72000, uncut by the corner.
    EXPECT_NEAR(VolumeOf(wall.sections[2]->mesh), Length(wall.points[3] - wall.points[1]) * 5.0 * 96.0, 1.0);
}
