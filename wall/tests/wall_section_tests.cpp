/*
 * Builds single wall sections and checks the resulting solids by closedness, volume, bounding box
 * and triangle counts per material id, then checks openings, projection and arc editing. The
 * shared fixture owns a wall with two points and one section; a test edits that section, builds it
 * and measures the mesh. Tests that write section fields directly must do the follow-up
 * themselves: an arc needs its path rebuilt before the solid is built, and a section that was
 * already built needs its built flag cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "interface.h"
#include "mesh_checks.h"
#include "viewport.h"
#include "wall_object.h"

namespace {

// A wall of one section from the origin to (100, 0, 0), 5 wide and 96 high.
struct OneSection {
    // The parameters are set before the section is added, and the profile is refitted last, once
    // both points exist. The defaults give a solid of 100 x 96 x 5 = 48000, the volume many tests
    // start from.
    explicit OneSection(int justification = 1, Point3 end = Point3(100, 0, 0), float width = 5.0f) {
        wall.paramBlock->SetValue(WallParamWidth, 0, width);
        wall.paramBlock->SetValue(WallParamHeight, 0, 96.0f);
        wall.paramBlock->SetValue(WallParamJustification, 0, justification);
        wall.AddPoint(Point3(0, 0, 0));
        wall.AddPoint(end);
        wall.AddSection(0, 1);
        section().RefitSectionProfile(wall);
    }
    WallSection& section() { return *wall.sections[0]; }
    // The mesh comes back by reference, not as a copy, so the fixture has to outlive its use, and
    // a later build may change what an earlier reference shows.
    Mesh& build() {
        section().BuildSectionSolid(wall);
        return section().GetSectionMesh(0, 0);
    }
    // A window or door box in its own space (x along the wall, y up, z its depth), placed on the
    // wall's line.
    void open(int id, Point3 lo, Point3 hi) {
        // The rows send the box's x to the wall's x, its y to world z and its z to world -y, which
        // keeps the frame right-handed. A box from (20, 30, 0) to (40, 70, 1) therefore covers x
        // 20 to 40 and heights 30 to 70.
        const Matrix3 tm(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 0, 0));
        section().SetSectionOpening(id, Box3(lo, hi), wall, tm);
    }

    WallObject wall;
};

// A bounding box shows only extent and position, so callers pair it with a closedness check, and a
// volume check where the shape is a plain box.
void expectBox(const Mesh& m, Point3 lo, Point3 hi) {
    Box3 b = m.getBoundingBox(Matrix3());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.pmin[i], lo[i], 1e-3) << "axis " << i;
        EXPECT_NEAR(b.pmax[i], hi[i], 1e-3) << "axis " << i;
    }
}

}  // namespace

TEST(SectionSolid, StraightSectionsFollowTheirJustification) {
    const struct {
        int justification;
        float y0, y1;
    } cases[] = {{0, -5, 0}, {1, -2.5f, 2.5f}, {2, 0, 5}};
    // For a section running along +x, justification 0 puts the body on the -y side of the line, 1
    // centres it and 2 puts it on the +y side. The volume is the same for the three, so the box is
    // what tells them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.justification);
        OneSection s(c.justification);
        const Mesh& m = s.build();
        EXPECT_TRUE(IsClosedVolume(m));
        EXPECT_NEAR(VolumeOf(m), 100.0 * 96.0 * 5.0, 0.5);
        expectBox(m, {0, c.y0, 0}, {100, c.y1, 96});
        // The counts are triangles. A plain box has twelve, two on each of its six faces, which
        // the five ids below add up to.
        const auto ids = MaterialCounts(m);
        EXPECT_EQ(ids.at(1), 2);  // left face
        EXPECT_EQ(ids.at(2), 2);  // right face
        EXPECT_EQ(ids.at(3), 2);  // top
        EXPECT_EQ(ids.at(4), 2);  // bottom
        EXPECT_EQ(ids.at(0), 4);  // the two ends keep the modeler's id
        EXPECT_EQ(s.section().built, 1);
    }
}

// A section rising from the origin to (100, 0, 40) keeps its sides upright and its width across:
// centred it spans y -2.5 to 2.5, from its points' heights up.
TEST(SectionSolid, ASlopedSectionStaysCentredOnItsLine) {
    const struct {
        int justification;
        float y0, y1;
    } cases[] = {{0, -5, 0}, {1, -2.5f, 2.5f}, {2, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.justification);
        OneSection s(c.justification, Point3(100, 0, 40));
        const Mesh& m = s.build();
        EXPECT_TRUE(IsClosedVolume(m));
        // The end point's height of 40 lifts the top there to 40 + 96 = 136, while the start keeps
        // the bottom at 0. The y range matches the level section's, so the slope must not tilt the
        // width.
        expectBox(m, {0, c.y0, 0}, {100, c.y1, 136});
    }
}

TEST(SectionSolid, AGableAndAStepChangeTheVolumeByTheirAreas) {
    OneSection s;
    s.section().ApplySectionGable(20);
    s.section().ApplySectionStep(10);
    const Mesh& m = s.build();
    EXPECT_TRUE(IsClosedVolume(m));
    // gable triangle 100 x 20 / 2 and a step 50 x 10, the step's slanted sides 0.001 wide
    EXPECT_NEAR(VolumeOf(m), (9600.0 + 1000.0 + 500.0) * 5.0, 2.0);
    const auto ids = MaterialCounts(m);
    EXPECT_GT(ids.at(3), 0);
    // The map's at() throws for an absent id, hence the count() test first. Two triangles for each
    // end and two for each vertical step face make 4 + 4.
    EXPECT_EQ(ids.count(0) ? ids.at(0) : 0, 4 + 4);  // ends and the step's two vertical faces
}

TEST(SectionSolid, FacesSteeperThanTheThresholdAreNotTopFaces) {
    // A gable of height h over the top's half length 50: its two slopes have a normal whose z is
    // 50 / sqrt(h^2 + 2500), 0.164 for 300 and 0.124 for 400, either side of 0.15. A slope that
    // is too steep for the top is no side face either and keeps the modeler's id.
    struct Row {
        float height;
        int top;
        int modelers;
    };
    // Both slopes have two triangles each. At 300 they count as top, leaving only the four end
    // triangles with id 0; at 400 they join the ends, giving 0 and 8. The gabled side is a
    // pentagon, so it takes three triangles instead of two.
    for (const Row r : {Row{300, 4, 4}, Row{400, 0, 8}}) {
        SCOPED_TRACE(r.height);
        OneSection s;
        s.section().ApplySectionGable(r.height);
        const Mesh& m = s.build();
        ASSERT_TRUE(IsClosedVolume(m));
        EXPECT_NEAR(VolumeOf(m), (9600.0 + 50.0 * r.height) * 5.0, 2.0);
        const auto ids = MaterialCounts(m);
        EXPECT_EQ(ids.count(3) ? ids.at(3) : 0, r.top);
        EXPECT_EQ(ids.at(0), r.modelers);
        EXPECT_EQ(ids.at(1), 3);
        EXPECT_EQ(ids.at(2), 3);
        EXPECT_EQ(ids.at(4), 2);
    }
}

TEST(SectionOpenings, CutExactVolumesForWindowsDoorsAndOverlaps) {
    const double full = 100.0 * 96.0 * 5.0;
    const struct {
        const char* name;
        Point3 lo[2], hi[2];
        int count;
        double removed;
    } cases[] = {
        {"window", {{20, 30, 0}}, {{40, 70, 1}}, 1, 20.0 * 40.0 * 5.0},
        {"door on the floor", {{60, 0, 0}}, {{80, 70, 1}}, 1, 20.0 * 70.0 * 5.0},
        {"door through the floor", {{60, -1, 0}}, {{80, 70, 1}}, 1, 20.0 * 70.0 * 5.0},
        {"overlapping windows", {{20, 30, 0}, {30, 50, 0}}, {{40, 70, 1}, {50, 80, 1}}, 2, 1200.0 * 5.0},
        {"door beside a window", {{0, 0, 0}, {10, 20, 0}}, {{20, 80, 1}, {30, 50, 1}}, 2, (1600.0 + 300.0) * 5.0},
    };
    // Overlaps must be removed once only. The two windows cover 800 + 600 less a shared 10 x 20,
    // which is 1200; the door's 1600 gains only 300 from the window's 600, since 10 x 30 of it is
    // already cut. The part of a door below the floor removes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneSection s;
        for (int i = 0; i < c.count; ++i) s.open(i, c.lo[i], c.hi[i]);
        ASSERT_EQ(s.section().openings.size(), size_t(c.count));
        EXPECT_EQ(s.section().built, 0);
        const Mesh& m = s.build();
        EXPECT_TRUE(IsClosedVolume(m));
        EXPECT_NEAR(VolumeOf(m), full - c.removed, 0.5);
    }
}

TEST(SectionOpenings, AreReplacedByIdAndDroppedOutsideTheSection) {
    OneSection s;
    s.open(0, {20, 30, 0}, {40, 70, 1});
    s.open(1, {50, 30, 0}, {60, 70, 1});
    s.open(0, {200, 30, 0}, {220, 70, 1});  // moved away: removed, not re-added
    ASSERT_EQ(s.section().openings.size(), 1u);
    EXPECT_EQ(s.section().openings[0].id, 1);
    // The box's own depth of 0 to 1 does not set the depth of the cut. With a width of 5 the cut
    // is 2.5 x 5 = 12.5 deep, so it reaches 6.25 to either side of 0.
    const Box3& cut = s.section().openings[0].box;
    EXPECT_NEAR(cut.pmin.z, -6.25f, 1e-5);  // 2.5 widths deep, centred on the box's plane
    EXPECT_NEAR(cut.pmax.z, 6.25f, 1e-5);
    // No opening has id 0 by now, yet the call still has to renumber: the remaining opening keeps
    // its cut and goes from id 1 to id 0.
    s.section().RemoveSectionOpening(0);
    ASSERT_EQ(s.section().openings.size(), 1u);
    EXPECT_EQ(s.section().openings[0].id, 0);  // ids above the removed one drop by one
}

TEST(SectionSolid, CurvedSectionIsAClosedArc) {
    OneSection s;
    s.section().arcPoint = Point3(50, 30, 0);
    s.section().curved = 1;
    s.section().built = 0;
    s.section().RebuildPathSpline(s.wall);
    ASSERT_TRUE(s.section().curved);
    EXPECT_EQ(s.section().pathSamples, 16);
    // With half the chord 50 and a rise of 30, the radius is (50 * 50 + 30 * 30) / (2 * 30) =
    // 56.6667. The arcsine below gives the swept angle only because the arc is less than a half
    // circle. Being centred, the wall has the arc's length times width and height as its volume,
    // within the 1 percent allowed for straight pieces.
    const double r = s.section().arcRadius;
    EXPECT_NEAR(r, 56.6667, 1e-3);
    const double angle = 2.0 * std::asin(50.0 / r);
    const Mesh& m = s.build();
    EXPECT_TRUE(IsClosedVolume(m));
    EXPECT_NEAR(VolumeOf(m), angle * r * 5.0 * 96.0, 0.01 * angle * r * 5.0 * 96.0);
    const Box3 b = m.getBoundingBox(Matrix3());
    EXPECT_NEAR(b.pmin.z, 0, 1e-4);
    EXPECT_NEAR(b.pmax.z, 96, 1e-3);
    EXPECT_NEAR(b.pmax.y, 30 + 2.5, 0.05);
    const auto ids = MaterialCounts(m);
    // Sixteen pieces with two triangles each make 32 per side. Top and bottom are compared with
    // each other because only their equality matters here, not how they are triangulated.
    EXPECT_EQ(ids.at(1), 32);
    EXPECT_EQ(ids.at(2), 32);
    EXPECT_EQ(ids.at(0), 4);
    EXPECT_GT(ids.at(3), 0);
    EXPECT_EQ(ids.at(3), ids.at(4));
}

TEST(SectionSolid, ArcsThatCannotBeBuiltBecomeStraight) {
    const struct {
        const char* name;
        Point3 arcPoint;
    } cases[] = {
        {"arc point on the chord", {50, 0, 0}},
        {"nearly on the chord", {50, 1e-4f, 0}},
        {"arc point at the start", {0, 0, 0}},
        {"arc point far away", {50, 1e30f, 0}},
    };
    // No usable circle exists in these cases: the points lie on one line, two of them coincide, a
    // rise of 0.0001 gives a radius of 12.5 million, or squaring 1e30 overflows a float. The
    // rebuild must clear the curved flag and still leave at least one sample and a finite step, so
    // that the build yields the plain 48000 box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneSection s;
        s.section().arcPoint = c.arcPoint;
        s.section().curved = 1;
        s.section().RebuildPathSpline(s.wall);
        EXPECT_FALSE(s.section().curved);
        EXPECT_GE(s.section().pathSamples, 1);
        EXPECT_TRUE(std::isfinite(s.section().pathStep));
        const Mesh& m = s.build();
        EXPECT_TRUE(IsClosedVolume(m));
        EXPECT_NEAR(VolumeOf(m), 48000.0, 0.5);
    }
}

TEST(SectionSolid, ShortArcsHaveOnePieceAndAHalfCircleIsWhole) {
    // The chord is 2 and the rise 0.5, so the radius is only 1.25 and the arc gets a single piece,
    // which is no different from a straight line. By the second rebuild the section is expected to
    // have dropped its curved flag.
    OneSection shortArc(1, Point3(2, 0, 0), 0.1f);
    shortArc.section().arcPoint = Point3(1, 0.5f, 0);
    shortArc.section().curved = 1;
    shortArc.section().RebuildPathSpline(shortArc.wall);
    EXPECT_EQ(shortArc.section().pathSamples, 1);
    shortArc.section().RebuildPathSpline(shortArc.wall);
    EXPECT_FALSE(shortArc.section().curved);

    OneSection half;
    // The rise equals half the chord, so the circle's centre lies on the chord and the length is
    // pi times 50. The volume shows that the whole half circle is built, here bending towards -y.
    half.section().arcPoint = Point3(50, -50, 0);
    half.section().curved = 1;
    half.section().RebuildPathSpline(half.wall);
    ASSERT_TRUE(half.section().curved);
    const Mesh& m = half.build();
    EXPECT_TRUE(IsClosedVolume(m));
    EXPECT_NEAR(VolumeOf(m), M_PI * 50.0 * 5.0 * 96.0, 0.01 * M_PI * 50.0 * 5.0 * 96.0);
}

TEST(SectionSolid, AnEditThatCannotBeBuiltLeavesAnEmptyPartNotTheOldOne) {
    OneSection s;
    s.wall.UpdateMesh(0);
    // The mesh must have faces first, or the empty results below would not show that the old
    // geometry was cleared. Moving point 1 onto point 0 then leaves a section of no length.
    ASSERT_GT(s.wall.mesh.getNumFaces(), 0);
    const Point3 onStart(0, 0, 0);
    s.wall.WallCommand(WallCmdSetPoint, 1, &onStart, Matrix3());
    EXPECT_EQ(s.wall.UpdateMesh(0).getNumFaces(), 0);
    EXPECT_EQ(s.section().mesh.getNumFaces(), 0);

    OneSection thin;
    thin.build();
    thin.section().width = 0.0f;
    // The width was written straight into the field after a build, so the test clears the flag
    // itself to have the section built again.
    thin.section().built = 0;
    EXPECT_EQ(thin.build().getNumFaces(), 0);
}

TEST(SectionGeometry, NormalsEndsAndNearestParameter) {
    OneSection s(0);
    const Point3 left = s.section().SectionSideNormal(0);
    EXPECT_NEAR(left.y, 1.0f, 1e-6);
    EXPECT_NEAR(s.section().SectionUpNormal().z, 1.0f, 1e-6);
    EXPECT_NEAR(s.section().SectionBottomAtEnd(1), 0.0f, 1e-4);
    EXPECT_NEAR(s.section().SectionTopAtEnd(0), 96.0f, 1e-4);
    // The offset of 3 across the section does not count: x 25 along a length of 100 gives 0.25.
    EXPECT_NEAR(s.section().NearestPathParameter(25, 3, 0), 0.25f, 1e-5);
    EXPECT_NEAR(s.section().SectionLength(s.wall), 100.0f, 1e-5);
}

TEST(SectionSolid, EverySectionOfAGridIsClosedWithItsVolume) {
    for (int justification = 0; justification < 3; ++justification) {
        for (float width : {0.5f, 5.0f, 20.0f}) {
            // The angles include both axes and oblique directions with negative x or y, so side
            // faces must be recognised by the section's own direction, not by world axes. The
            // volume's tolerance is relative, as the widths make it range from 5760 to 230400.
            for (float degrees : {0.0f, 37.0f, 90.0f, 200.0f, 315.0f}) {
                const float a = degrees * float(M_PI) / 180.0f;
                const Point3 end(120.0f * std::cos(a), 120.0f * std::sin(a), 0.0f);
                SCOPED_TRACE(testing::Message() << justification << " " << width << " " << degrees);
                OneSection s(justification, end, width);
                const Mesh& m = s.build();
                ASSERT_TRUE(IsClosedVolume(m));
                EXPECT_NEAR(VolumeOf(m), 120.0 * 96.0 * width, 1e-4 * 120.0 * 96.0 * width);
                const Box3 b = m.getBoundingBox(Matrix3());
                EXPECT_NEAR(b.pmin.z, 0.0f, 1e-3);
                EXPECT_NEAR(b.pmax.z, 96.0f, 1e-3);
                const auto ids = MaterialCounts(m);
                EXPECT_EQ(ids.at(1), 2);
                EXPECT_EQ(ids.at(2), 2);
            }
        }
    }
}

TEST(SectionSolid, EveryArcOfAGridIsClosed) {
    for (int justification = 0; justification < 3; ++justification) {
        // The arcs bend to both sides and some arc points lie off the middle. The rise of 80
        // exceeds its radius of about 55.6, so that arc is longer than a half circle.
        for (Point3 arcPoint : {Point3(50, 30, 0), Point3(50, -80, 0), Point3(10, 40, 0), Point3(90, -5, 0)}) {
            SCOPED_TRACE(testing::Message() << justification << " " << arcPoint.x << "," << arcPoint.y);
            OneSection s(justification);
            s.section().arcPoint = arcPoint;
            s.section().curved = 1;
            s.section().RebuildPathSpline(s.wall);
            ASSERT_TRUE(s.section().curved);
            EXPECT_GE(s.section().pathSamples, 1);
            EXPECT_LE(s.section().pathSamples, 16);
            const Mesh& m = s.build();
            ASSERT_TRUE(IsClosedVolume(m));
            // The length is read from the section, since the arcsine formula would not hold for
            // the longer arc. The 10 percent margin is for justifications 0 and 2, which move the
            // body's middle 2.5 off the line: at a radius near 51 that alone changes the volume by
            // about 5 percent.
            const double area = s.section().pathLength * 5.0 * 96.0;
            EXPECT_NEAR(VolumeOf(m), area, 0.1 * area);
        }
    }
}

TEST(SectionOpenings, CutIntoACurvedSection) {
    OneSection s;
    s.section().arcPoint = Point3(50, 30, 0);
    s.section().curved = 1;
    s.section().RebuildPathSpline(s.wall);
    const double full = VolumeOf(s.build());
    // The offset of 30 in y places the openings' plane at the crown of the arc, where the wall
    // runs nearly along x and the cuts pass almost squarely through it.
    const Matrix3 tm(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 30, 0));
    s.section().SetSectionOpening(0, Box3(Point3(40, 30, 0), Point3(60, 70, 1)), s.wall, tm);
    s.section().SetSectionOpening(1, Box3(Point3(45, 0, 0), Point3(55, 50, 1)), s.wall, tm);
    ASSERT_EQ(s.section().openings.size(), 2u);
    const Mesh& m = s.build();
    ASSERT_TRUE(IsClosedVolume(m));
    // About 20 x 40 and 10 x 50 through the wall's 5, less their 10 x 20 overlap.
    EXPECT_NEAR(full - VolumeOf(m), (800.0 + 500.0 - 200.0) * 5.0, 0.05 * 1100.0 * 5.0);
    const auto ids = MaterialCounts(m);
    EXPECT_GT(ids.at(1), 32);  // the cut split the side faces
}

TEST(SectionGeometry, PointsAreProjectedOntoTheSection) {
    OneSection s;
    // The point is passed by reference and overwritten on success. The probe reaches 2 x 5 = 10,
    // so an offset of 4 is found and one of 40 is not.
    Point3 q(30, 4, 7);
    EXPECT_TRUE(s.section().ProjectOntoSection(q, s.wall));
    EXPECT_NEAR(q.x, 30, 1e-4);
    EXPECT_NEAR(q.y, 0, 1e-4);
    EXPECT_EQ(q.z, 7);      // height is kept
    Point3 far(30, 40, 0);  // beyond the probe of two widths
    EXPECT_FALSE(s.section().ProjectOntoSection(far, s.wall));
    Point3 beyond(130, 1, 0);
    EXPECT_FALSE(s.section().ProjectOntoSection(beyond, s.wall));
    Point3 end(100, 0.0005f, 0);
    EXPECT_TRUE(s.section().ProjectOntoSection(end, s.wall));
    EXPECT_EQ(end.y, 0.0005f);  // an end point stays as it is

    // The test does not rebuild the path after these edits, so the projection has to work from the
    // arc point and flag as they are now set.
    s.section().arcPoint = Point3(50, 30, 0);
    s.section().curved = 1;
    Point3 onArc(50, 20, 0);
    EXPECT_TRUE(s.section().ProjectOntoSection(onArc, s.wall));
    EXPECT_NEAR(onArc.y, 30, 0.05);
}

TEST(SectionProjection, APerspectiveViewProbesAlongTheLineOfSight) {
    // A point far off the section: the probe across the section misses it, the probe towards
    // the view's origin at (50, -100, 50) crosses it at x 50.
    struct Row {
        bool perspective;
        bool projected;
    };
    for (const Row r : {Row{false, false}, Row{true, true}}) {
        OneSection s;
        ViewExp view;
        // The view matrix takes world to view space, so the eye sits at the negated offset. From
        // (50, 500, 0) the line to it crosses y 0 after 500 / 600 of the way, at a height of about
        // 41.7, which is within the wall's 96. The view is set in both rows, and only the
        // perspective differs.
        view.SetViewTM(TransMatrix(Point3(-50, 100, -50)));
        if (r.perspective) view.SetPerspective(0.785398f, 100.0f);
        s.wall.activeView = &view;
        GetCOREInterface()->ClearNodeSelection(0);
        Point3 q(50, 500, 0);
        EXPECT_EQ(s.section().ProjectOntoSection(q, s.wall), r.projected);
        if (r.projected) {
            EXPECT_NEAR(q.x, 50.0f, 1e-3f);
            EXPECT_NEAR(q.y, 0.0f, 1e-3f);
        }
        // The view is a local of this pass and is destroyed before the fixture, so the wall must
        // not keep its address.
        s.wall.activeView = nullptr;
    }
}

TEST(SectionArc, MovingTheArcPointBendsTheSection) {
    OneSection s;
    s.section().arcPoint = Point3(50, 0, 0);
    WallMoveTransform move(Point3(10, 0, 0));
    const Matrix3 frame = RotateZMatrix(1.5707963f);  // the move is carried into this frame
    // SetUp has to come before the move is applied. The frame is turned 90 degrees about z, so the
    // world move of +10 in x becomes -10 in y there, taking the arc point from (50, 0) to (50,
    // -10).
    move.SetUp(frame);
    s.section().MoveArcPoint(move, frame);
    EXPECT_EQ(s.section().curved, 1);
    EXPECT_EQ(s.section().built, 0);
    EXPECT_NEAR(s.section().arcPoint.x, 50.0f, 1e-4f);
    EXPECT_NEAR(s.section().arcPoint.y, -10.0f, 1e-4f);
    // The move only changes the arc point and flags; the path is sampled here. A rise of 10 gives
    // a radius of 130, flat but still a true arc, so the section stays curved with more than one
    // piece.
    s.section().RebuildPathSpline(s.wall);
    EXPECT_EQ(s.section().curved, 1);
    EXPECT_GT(s.section().pathSamples, 1);
}
