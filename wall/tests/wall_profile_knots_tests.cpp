/*
 * Checks how the profile of a wall section reports, moves and restores its knots, using a wall
 * whose local, object and world coordinates all differ, so that a mix-up of frames shows in the
 * numbers. KnotWall builds that wall in a scene node, Recorder collects the centres and axes the
 * profile hands out, and Listener counts the wall's geometry messages. A simulated drag moves the
 * selected knots, refits the section and then marks the wall, while the global hold keeps the undo
 * record. Class defaults, scene and hold are shared between tests, so KnotWall resets them before
 * it builds.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "direction_frame.h"
#include "expectassert.h"
#include "generic_wall_restore.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "mesh_checks.h"
#include "profile_spline_change.h"
#include "sub_object_transformer.h"
#include "subobjaxis.h"
#include "wall_class_desc.h"
#include "wall_object.h"
#include "interfacecontrols.h"

namespace {

// Each coordinate is compared on its own. The default tolerance leaves room for float rounding
// through the turned node at coordinates around 100.
void expectNear(const Point3& a, const Point3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Keeps each reported value with its knot index in call order, so the tests can check the order
// too.
struct Recorder : SubObjAxisCallback {
    void Center(Point3 c, int id) override { centres.emplace_back(id, c); }
    void TM(Matrix3 tm, int id) override { tms.emplace_back(id, tm); }
    std::vector<std::pair<int, Point3>> centres;
    std::vector<std::pair<int, Matrix3>> tms;
};

// Hears the wall's changes, as a scene node would.
struct Listener : ReferenceMaker {
    // The member's null initialiser has already run when this body starts, so it cannot overwrite
    // what SetReference stores during the call.
    explicit Listener(WallObject* wall) { MakeRefByID(ForeverInterval, 0, wall); }
    // The reference has to be dropped here, while virtual calls still reach this class's
    // GetReference and SetReference; in the base destructor they no longer would.
    ~Listener() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return 0x10; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return wall; }
    void SetReference(int, RefTargetHandle t) override { wall = t; }
    // Other messages, and changes whose part mask lacks geometry, succeed without being counted.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override {
        if (message == REFMSG_CHANGE && (part & PART_GEOM)) ++geometryChanges;
        return REF_SUCCEED;
    }
    RefTargetHandle wall = nullptr;
    int geometryChanges = 0;
};

// One left-justified section, 100 long, from (10, 20, 0) along (0.6, 0.8, 0), 96 high and 5 wide,
// in a node turned a quarter about z and moved by (100, 0, 5). Its profile has a bottom knot at
// local (25, -4) (knot 1) and a top knot at (40, 110) (knot 4): knots 0, 2, 3 and 5 are corners.
// Local (x, y) is object (10 + 0.6x, 20 + 0.8x, y), world (100 - 20 - 0.8x, 10 + 0.6x, 5 + y).
struct KnotWall {
    // Defaults, hold and scene are reset before the wall exists, so that state left by an earlier
    // test does not shape it. Height and width are not set here: 96 and 5 are what the new wall
    // starts with.
    KnotWall() {
        WallClassDesc.ResetClassDefaults(FALSE);
        theHold.Reset();
        standin::ResetScene(ip);
        wall = new WallObject;
        wall->paramBlock->SetValue(WallParamJustification, 0, 0);
        wall->AddPoint(Point3(10, 20, 0));
        wall->AddPoint(Point3(70, 100, 0));
        wall->AddSection(0, 1);
        wall->WallCommand(WallCmdRefitSection, 0, nullptr, Matrix3());
        // With the corners at 0 to 3, index 1 lies between the two bottom ones. This insert pushes
        // the top corners to 3 and 4, so index 4 in the next insert lies between them and the last
        // corner ends up at 5.
        profile().InsertProfileKnot(Point3(25, -4, 0), 1, true);
        profile().InsertProfileKnot(Point3(40, 110, 0), 4, true);
        wall->WallCommand(WallCmdRefitSection, 0, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        // The turn comes first and the move is added after it, so the move itself is not turned:
        // object (25, 40, -4) becomes (-40, 25, -4) and then (60, 25, 1).
        Matrix3 tm = RotateZMatrix(1.57079633f);
        tm.Translate(Point3(100, 0, 5));
        node->SetNodeTransform(0, tm);
        ip->SelectNode(node);
        standin::SetUseLocalSubObjectFrame(ip, 0);
    }
    ~KnotWall() {
        standin::SetUseLocalSubObjectFrame(ip, 0);
        standin::ResetScene(ip);
        WallClassDesc.ResetClassDefaults(FALSE);
    }
    WallProfile& profile() { return wall->sections[0]->profile; }
    void select(std::initializer_list<int> knots) {
        // Sized to the outline first, so that each index passed in has a bit to set.
        profile().knotSel.SetSize(profile().KnotCount());
        for (int k : knots) profile().knotSel.Set(k);
    }
    std::vector<Point3> knots() {
        std::vector<Point3> k;
        for (int i = 0; i < profile().KnotCount(); ++i) k.push_back(profile().Knot(i));
        return k;
    }
    // One mouse move of a drag, as the wall's sub-object transform runs it at the profile level.
    void drag(const Point3& offset) {
        WallMoveTransform move(offset);
        profile().MoveSelectedProfileKnots(*wall, 0, 0, move, *ip);
        wall->WallCommand(WallCmdRefitSection, 0, nullptr, Matrix3());
        // Set only after the move, because a move that finds the mark takes no record. Setting it
        // earlier would leave the first move of a drag with nothing to undo.
        wall->SetAFlag(WallHeldMark);
    }
    // Initialised before the constructor body runs, which already needs it to reset the scene.
    IObjParam* ip = GetCOREInterface();
    WallObject* wall;
    INode* node;
};

}  // namespace

TEST(WallFlags, ANewWallIsPendingCreationAndCarriesNoOtherBit) {
    WallObject wall;
    // The shift is done on a DWORD so that bit 31 is reached without overflowing a signed int.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(wall.TestAFlag(DWORD(1) << i), (DWORD(1) << i) == A_OBJ_CREATING) << i;
}

// The expected first row is world up crossed with the direction, made unit length; the second
// completes a right-handed frame. For (0, 2, 0) the cross product is (-2, 0, 0), hence (-1, 0, 0).
// For a vertical direction it is zero, so the x axis takes its place, and pointing down turns the
// second row to (0, -1, 0).
TEST(DirectionFrame, ThirdRowTheDirectionFirstRowHorizontal) {
    struct Row { Point3 d; Point3 x, y, z; };
    const Row rows[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -3}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}},
        {{0, 2, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.d.x << "," << r.d.y << "," << r.d.z);
        Matrix3 m;
        // A translation is put in beforehand to show that the call clears it.
        m.SetTrans(Point3(1, 2, 3));
        DirectionFrame(r.d, m);
        expectNear(m.GetRow(0), r.x, 1e-6f);
        expectNear(m.GetRow(1), r.y, 1e-6f);
        expectNear(m.GetRow(2), r.z, 1e-6f);
        EXPECT_EQ(m.GetTrans(), Point3(0, 0, 0));
    }
}

TEST(ProfileKnots, SelectedKnotsReportTheirWorldCentresAndAxes) {
    KnotWall w;
    w.select({1, 4});
    Recorder r;
    // The result says whether a knot was reported, not how many: two are selected and it is still
    // 1.
    EXPECT_EQ(w.profile().ForEachSelectedKnot(&r, 0, w.node), 1);
    ASSERT_EQ(r.centres.size(), 2u);
    EXPECT_EQ(r.centres[0].first, 1);
    expectNear(r.centres[0].second, Point3(60, 25, 1));
    EXPECT_EQ(r.centres[1].first, 4);
    expectNear(r.centres[1].second, Point3(48, 34, 115));
    EXPECT_TRUE(r.tms.empty());

    // The axes: along the section, up, and the profile's normal, all in the world.
    EXPECT_EQ(w.profile().ForEachSelectedKnotTM(&r, 0, w.node), 1);
    ASSERT_EQ(r.tms.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const Matrix3& m = r.tms[k].second;
        EXPECT_EQ(r.tms[k].first, r.centres[k].first);
        // The section runs along (0.6, 0.8, 0) in object space, and the node's quarter turn takes
        // (x, y) to (-y, x). The third row is the first crossed with the second.
        expectNear(m.GetRow(0), Point3(-0.8f, 0.6f, 0));
        expectNear(m.GetRow(1), Point3(0, 0, 1));
        expectNear(m.GetRow(2), Point3(0.6f, 0.8f, 0));
        expectNear(m.GetTrans(), r.centres[k].second);
    }

    // Without a node the wall's object space is the world.
    Recorder object;
    w.profile().ForEachSelectedKnot(&object, 0, nullptr);
    ASSERT_EQ(object.centres.size(), 2u);
    expectNear(object.centres[0].second, Point3(25, 40, -4));
}

TEST(ProfileKnots, AVerticalNormalTakesTheXAxisFirst) {
    // A profile lying flat: its normal is vertical in the world.
    const Point3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    WallProfile p;
    p.InitProfileFromCorners(corners);
    p.InsertProfileKnot(Point3(30, -5, 0), 1, true);
    p.knotSel.Set(1);
    IObjParam* ip = GetCOREInterface();
    standin::ResetScene(ip);
    // The profile does not belong to this wall; the node only supplies the transform. Its move
    // takes the knot from (30, -5, 0) to (50, 25, 40).
    INode* node = ip->CreateObjectNode(new WallObject);
    node->SetNodeTransform(0, TransMatrix(Point3(20, 30, 40)));
    Recorder r;
    EXPECT_EQ(p.ForEachSelectedKnotTM(&r, 0, node), 1);
    ASSERT_EQ(r.tms.size(), 1u);
    const Matrix3& m = r.tms[0].second;
    // World up crossed with a vertical normal has length zero, and dividing by that length would
    // give NaN here.
    for (float v : {m.GetRow(0).x, m.GetRow(0).y, m.GetRow(1).x, m.GetRow(2).z}) EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(m.GetRow(0), Point3(1, 0, 0));
    EXPECT_EQ(m.GetRow(1), Point3(0, 1, 0));
    EXPECT_EQ(m.GetRow(2), Point3(0, 0, 1));
    expectNear(m.GetTrans(), Point3(50, 25, 40));
    standin::ResetScene(ip);
}

TEST(ProfileKnots, NothingSelectedOrNoOutlineReportsNothing) {
    KnotWall w;
    // All four bits are set but there is no knot behind them, so the bits alone must not lead to a
    // report.
    WallProfile empty;
    empty.knotSel.SetSize(4);
    empty.knotSel.SetAll();
    WallProfile unselected = w.profile();
    unselected.knotSel.SetSize(0);  // shorter than the outline: no bit is set
    for (WallProfile* p : {&empty, &unselected}) {
        Recorder r;
        EXPECT_EQ(p->ForEachSelectedKnot(&r, 0, w.node), 0);
        EXPECT_EQ(p->ForEachSelectedKnotTM(&r, 0, w.node), 0);
        EXPECT_TRUE(r.centres.empty());
        EXPECT_TRUE(r.tms.empty());
    }
}

TEST(ProfileKnots, MoveCarriesTheHostsOffsetsIntoTheProfilesPlane) {
    // In the world frame an offset along the section (in the world, (-0.8, 0.6, 0)) slides the
    // knots along it and one along z lifts them; in the local frame the offsets are local already.
    struct Row { int local; Point3 offset; float dx, dy; };
    // The world offset is projected on the profile's axes: (-8, 6, 0) on (-0.8, 0.6, 0) is 6.4 +
    // 3.6 = 10, and (0.6, 0.8, 0) on it is -0.48 + 0.48 = 0. In the last row the local z of 7 is
    // dropped, since it points out of the plane.
    const Row rows[] = {
        {0, {-8, 6, 0}, 10, 0},
        {0, {0, 0, 3}, 0, 3},
        {0, {0.6f, 0.8f, 0}, 0, 0},  // across the wall: the knots stay
        {1, {3, 2, 7}, 3, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "local " << r.local << " offset " << r.offset.x << "," << r.offset.y << ","
                                        << r.offset.z);
        // Built anew for each row, as the moves would add up otherwise. The constructor switches
        // the local frame off, so the row's setting has to follow it.
        KnotWall w;
        standin::SetUseLocalSubObjectFrame(w.ip, r.local);
        w.select({0, 1, 2, 3, 4, 5});  // the corners too: they must not move
        const std::vector<Point3> before = w.knots();
        WallMoveTransform move(r.offset);
        w.profile().MoveSelectedProfileKnots(*w.wall, 0, 0, move, *w.ip);
        const std::vector<Point3> after = w.knots();
        ASSERT_EQ(after.size(), before.size());
        for (int i : {0, 2, 3, 5}) expectNear(after[i], before[i]);
        for (int i : {1, 4}) {
            SCOPED_TRACE(i);
            expectNear(after[i], before[i] + Point3(r.dx, r.dy, 0));
        }
    }
}

TEST(ProfileKnots, UndoAndRedoOfADragRestoreTheOutlineAndTheSolid) {
    KnotWall w;
    w.select({4});
    const std::vector<Point3> before = w.knots();
    const double volumeBefore = VolumeOf(w.wall->UpdateMesh(0));
    // Attached before the drags, so the count of 1 after the undo also says that the drags
    // themselves send no geometry change.
    Listener listener(w.wall);

    theHold.Begin();
    w.drag(Point3(0, 0, 4));
    w.drag(Point3(0, 0, 6));  // the same drag: the mark is set, no second record
    theHold.Accept("Move");
    EXPECT_FALSE(w.wall->TestAFlag(WallHeldMark));  // the hold's end cleared it
    // Clearing the mark must leave the wall's other flags alone, such as this one, set since
    // construction.
    EXPECT_TRUE(w.wall->TestAFlag(A_OBJ_CREATING));
    const std::vector<Point3> moved = w.knots();
    expectNear(moved[4], before[4] + Point3(0, 10, 0));
    // The top triangle over the 100 long top grew by 10 in height: 500 more area, times 5.
    const double volumeMoved = VolumeOf(w.wall->UpdateMesh(0));
    EXPECT_NEAR(volumeMoved - volumeBefore, 2500.0, 1.0);

    ASSERT_EQ(theHold.Undo(), 1);
    EXPECT_EQ(listener.geometryChanges, 1);  // one record
    for (int i = 0; i < 6; ++i) expectNear(w.knots()[i], before[i]);
    EXPECT_NEAR(VolumeOf(w.wall->UpdateMesh(0)), volumeBefore, 1.0);
    EXPECT_TRUE(IsClosedVolume(w.wall->UpdateMesh(0)));

    ASSERT_EQ(theHold.Redo(), 1);
    for (int i = 0; i < 6; ++i) expectNear(w.knots()[i], moved[i]);
    EXPECT_NEAR(VolumeOf(w.wall->UpdateMesh(0)), volumeMoved, 1.0);
    // A second undo shows that the redo did not use up or overwrite the outline from before the
    // drag.
    ASSERT_EQ(theHold.Undo(), 1);
    for (int i = 0; i < 6; ++i) expectNear(w.knots()[i], before[i]);
}

TEST(ProfileKnots, ADragWithoutAHoldMovesTheKnotsAndRecordsNothing) {
    KnotWall w;
    w.select({1});
    const Point3 before = w.profile().Knot(1);
    WallMoveTransform move(Point3(-8, 6, 0));
    // Called directly rather than through drag, which would also set the held mark with no hold to
    // clear it.
    w.profile().MoveSelectedProfileKnots(*w.wall, 0, 0, move, *w.ip);
    expectNear(w.profile().Knot(1), before + Point3(10, 0, 0));
    EXPECT_EQ(theHold.UndoCount(), 0);
}

TEST(ProfileKnots, ACancelledDragPutsTheOutlineBackAndTheNextDragRecords) {
    KnotWall w;
    w.select({1});
    const std::vector<Point3> before = w.knots();
    theHold.Begin();
    w.drag(Point3(-8, 6, 0));
    theHold.Cancel();
    for (int i = 0; i < 6; ++i) expectNear(w.knots()[i], before[i]);
    // A mark left over from the cancelled drag would make the next one skip its record, and the
    // undo count below would not reach 1.
    EXPECT_FALSE(w.wall->TestAFlag(WallHeldMark));

    theHold.Begin();
    w.drag(Point3(-8, 6, 0));
    theHold.Accept("Move");
    EXPECT_EQ(theHold.UndoCount(), 1);
}

TEST(GenericWallRestore, AMissingWallOrChangeIsReportedAndDoesNothing) {
    KnotWall w;
    const std::vector<Point3> before = w.knots();
    GenericWallRestore noChange(w.wall, nullptr);
    GenericWallRestore noWall(nullptr, new ProfileSplineChange(0, Spline3D()));
    // The records are called directly and never put in the hold. The inner braces limit each
    // expected assertion to a single call, and EndHold is expected to raise none.
    for (GenericWallRestore* r : {&noChange, &noWall}) {
        {
            ExpectAssert expect("Undo", 58);
            r->Restore(1);
        }
        {
            ExpectAssert expect("Undo", 80);
            r->Redo();
        }
        r->EndHold();
    }
    EXPECT_EQ(w.knots().size(), before.size());
    EXPECT_EQ(noChange.Description(), CStr("Generic wall restore"));

    // A change of a section that is gone leaves the wall as it is.
    GenericWallRestore gone(w.wall, new ProfileSplineChange(3, Spline3D()));
    gone.Restore(1);
    gone.Redo();
    for (std::size_t i = 0; i < before.size(); ++i) expectNear(w.knots()[i], before[i]);
}
