// Vertex positions the geometry prescribes: every tread of a straight flight at its height and
// run under each step-height type, and the second flight of the L and U stairs starting where
// their landing ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ltypestair.h"
#include "ownedstair.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {

void ExpectNear(const Point3& got, const Point3& want, const std::string& where) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << where;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << where;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << where;
}

// Tread j (1 to n - 1) has its top at j r and its front edge at j L / n, its back one run later;
// corners 2 and 3 of its box are the top front corners, 6 and 7 the top back ones.
TEST(FlightGeometry, TreadsStandAtTheirHeightAndRunUnderEachHeightType) {
    const struct {
        int heightType, risers;
        float overall, riser, length, width;
        float expectedRiser;
    } rows[] = {
        {0, 10, 100.0f, 7.0f, 120.0f, 36.0f, 10.0f},  // the overall height is kept
        {1, 12, 50.0f, 6.0f, 144.0f, 40.0f, 6.0f},    // the riser height is kept
        {2, 5, 50.0f, 8.0f, 60.0f, 30.0f, 8.0f},      // the riser count is kept
    };
    for (const auto& row : rows) {
        OwnedStair<StraightStair> st;
        st.Set(PB_GENCARRIAGE, 0);
        st.Set(PB_STEPHEIGHTTYPE, row.heightType);
        st.Set(PB_STEPCOUNT, row.risers);
        st.Set(PB_TOTALHEIGHT, row.overall);
        st.Set(PB_STEPHEIGHT, row.riser);
        st.Set(PB_LENGTH, row.length);
        st.Set(PB_STEPWIDTH, row.width);
        const Mesh& mesh = st.Build();
        ASSERT_EQ(st.s->partTable.size(), 1u);
        ASSERT_EQ(mesh.getNumVerts(), 8 * (row.risers - 1));
        const float run = row.length / row.risers;
        for (int j = 1; j < row.risers; ++j) {
            const int v = 8 * (j - 1);
            const float z = j * row.expectedRiser;
            const std::string where = "height type " + std::to_string(row.heightType) + ", tread " + std::to_string(j);
            ExpectNear(mesh.verts[v + 2], Point3(0, j * run, z), where);
            ExpectNear(mesh.verts[v + 3], Point3(row.width, j * run, z), where);
            ExpectNear(mesh.verts[v + 7], Point3(row.width, (j + 1) * run, z), where);
        }
    }
}

// The two top front corners of the first tread of the second flight, whose steps are the last
// part, in either order.
std::vector<Point3> FirstUpperTreadFront(const Mesh& mesh, const std::vector<PartRange>& parts) {
    const int v = parts.back().start.vert;
    std::vector<Point3> corners = {mesh.verts[v + 2], mesh.verts[v + 3]};
    std::sort(corners.begin(), corners.end(),
              [](const Point3& a, const Point3& b) { return a.x < b.x - 1e-3f || (a.x < b.x + 1e-3f && a.y < b.y); });
    return corners;
}

// The landing's corners at its top (the landing is the middle part).
std::vector<Point3> LandingTop(const Mesh& mesh, const std::vector<PartRange>& parts, float top) {
    std::vector<Point3> corners;
    for (int v = parts[1].start.vert; v < parts[1].start.vert + parts[1].counts.verts; ++v)
        if (std::abs(mesh.verts[v].z - top) < 1e-3f) corners.push_back(mesh.verts[v]);
    return corners;
}

bool Holds(const std::vector<Point3>& corners, const Point3& p) {
    return std::any_of(corners.begin(), corners.end(), [&](const Point3& c) { return Length(c - p) < 1e-3f; });
}

// The L stair's second flight turns about the first flight's top corner and its first riser
// stands the upper offset past it, where the landing ends, one riser above the landing's top.
TEST(FlightGeometry, TheLTypeSecondFlightStartsWhereItsLandingEnds) {
    const float W = 30, L = 100, O = 10, h = 6;
    const struct {
        float angle;
        Point3 near, far;  // the riser's ends, by x then y
    } rows[] = {
        {90.0f, Point3(W + O, L, 0), Point3(W + O, L + W, 0)},
        {-90.0f, Point3(-O, L, 0), Point3(-O, L + W, 0)},
        {0.0f, Point3(0, L + O, 0), Point3(W, L + O, 0)},
    };
    for (const auto& row : rows) {
        OwnedStair<LTypeStair> st(LT_LENGTH, L, LT_LENGTH2, 60.0f);
        st.Set(LT_GENCARRIAGE, 0);
        st.Set(LT_STEPWIDTH, W);
        st.Set(LT_UPPEROFFSET, O);
        st.Set(LT_ANGLE, row.angle);
        st.Set(LT_STEPHEIGHTTYPE, 1);
        st.Set(LT_STEPHEIGHT, h);
        st.Set(LT_STEPCOUNT, 12);
        const Mesh& mesh = st.Build();
        ASSERT_EQ(st.s->partTable.size(), 3u);
        const float landing = st.s->railCache.lowerRisers * h;
        const std::vector<Point3> front = FirstUpperTreadFront(mesh, st.s->partTable);
        const std::string where = "angle " + std::to_string(row.angle);
        ExpectNear(front[0], Point3(row.near.x, row.near.y, landing + h), where);
        ExpectNear(front[1], Point3(row.far.x, row.far.y, landing + h), where);
        const std::vector<Point3> top = LandingTop(mesh, st.s->partTable, landing);
        EXPECT_TRUE(Holds(top, Point3(row.near.x, row.near.y, landing))) << where;
        EXPECT_TRUE(Holds(top, Point3(row.far.x, row.far.y, landing))) << where;
    }
}

// The U stair's second flight climbs back along -y from the landing's near edge in the strip
// beside the first flight, one riser above the landing, which spans the whole footprint.
TEST(FlightGeometry, TheUTypeSecondFlightStartsAtItsLandingsEdge) {
    const float W = 30, L = 100, O = 8, h = 6;
    const struct {
        int direction;
        float nearX, farX;
    } rows[] = {
        {1, W + O, 2 * W + O},  // right: the first flight at x 0 to W
        {0, 0, W},              // left: the first flight at x W + O to 2W + O
    };
    for (const auto& row : rows) {
        OwnedStair<UTypeStair> st(UT_LENGTH, L, UT_LENGTH2, 60.0f);
        st.Set(UT_GENCARRIAGE, 0);
        st.Set(UT_STEPWIDTH, W);
        st.Set(UT_UPPEROFFSET, O);
        st.Set(UT_DIRECTION, row.direction);
        st.Set(UT_STEPHEIGHTTYPE, 1);
        st.Set(UT_STEPHEIGHT, h);
        st.Set(UT_STEPCOUNT, 12);
        const Mesh& mesh = st.Build();
        ASSERT_EQ(st.s->partTable.size(), 3u);
        const float landing = st.s->railCache.lowerRisers * h;
        const std::vector<Point3> front = FirstUpperTreadFront(mesh, st.s->partTable);
        const std::string where = "direction " + std::to_string(row.direction);
        ExpectNear(front[0], Point3(row.nearX, L, landing + h), where);
        ExpectNear(front[1], Point3(row.farX, L, landing + h), where);
        const std::vector<Point3> top = LandingTop(mesh, st.s->partTable, landing);
        for (const Point3& corner : {Point3(0, L, landing), Point3(2 * W + O, L, landing), Point3(0, L + W, landing),
                                     Point3(2 * W + O, L + W, landing)})
            EXPECT_TRUE(Holds(top, corner)) << where << " " << corner.x << "," << corner.y;
    }
}

}  // namespace
