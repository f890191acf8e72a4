/*
 * Checks straight stair geometry at two levels. The StraightStairMesh tests set parameters on a
 * whole stair, build it and compare the mesh with the stair's part table. The LinearGenerators
 * tests call the part generators directly: an empty target only counts, and a target with a mesh
 * writes into storage the test has already sized. The counting call therefore comes first where
 * the size is not known beforehand, with the same dimensions passed to both calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "lineargen.h"
#include "meshcheck.h"
#include "ownedstair.h"
#include "straightstair.h"

namespace {
using Stair = OwnedStair<StraightStair>;

// Collecting into a set drops repeats, so callers compare which ids occur and not how many faces
// carry them.
std::set<int> MaterialIds(const Mesh& mesh) {
    std::set<int> ids;
    for (const Face& f : mesh.faces) ids.insert(f.getMatID());
    return ids;
}
}  // namespace

// Every combination of step type, carriage, stringers, railings, spring from floor and mapping
// gives parts that are counted as written, closed, consistently oriented and finite.
TEST(StraightStairMesh, EveryPartOfTheGridIsClosedAndCountedAsWritten) {
    // Counts the stairs checked, so a loop that silently ran short would fail the total of 2304 at
    // the end.
    int built = 0;
    for (int stepType = 0; stepType < 3; ++stepType)
        for (int carriage = 0; carriage < 3; ++carriage)  // none, one beam, three beams
            for (int carriageFloor = 0; carriageFloor < 2; ++carriageFloor)
                for (int stringers = 0; stringers < 2; ++stringers)
                    for (int stringerFloor = 0; stringerFloor < 2; ++stringerFloor)
                        for (float stringerDepth : {6.0f, 20.0f})
                            for (int rails = 0; rails < 4; ++rails)
                                for (int mapping = 0; mapping < 2; ++mapping)
                                    for (int risers : {3, 12}) {
                                        // A new stair for each combination keeps values from one
                                        // case out of the next.
                                        Stair st;
                                        st.Set(PB_LENGTH, 120.0f);
                                        st.Set(PB_STEPTYPE, stepType);
                                        st.Set(PB_GENCARRIAGE, carriage > 0 ? 1 : 0);
                                        st.Set(PB_CARRIAGECOUNT, carriage == 2 ? 3 : 1);
                                        st.Set(PB_CARRIAGESPACE, 12.0f);
                                        st.Set(PB_CARRIAGESPRINGFLOOR, carriageFloor);
                                        st.Set(PB_GENSTRINGERS, stringers);
                                        st.Set(PB_STRINGERSPRINGFLOOR, stringerFloor);
                                        st.Set(PB_STRINGERDEPTH, stringerDepth);
                                        // The two low bits of rails choose the sides: 1 is inside
                                        // only, 2 outside only, 3 both. Only the case with both
                                        // uses 7 segments.
                                        st.Set(PB_GENINSIDERAIL, rails & 1);
                                        st.Set(PB_GENOUTSIDERAIL, rails >> 1);
                                        st.Set(PB_RAILINGSEGMENTS, rails == 3 ? 7 : 3);
                                        st.Set(PB_GENMAPPING, mapping);
                                        st.Set(PB_STEPCOUNT, risers);
                                        // Build has to come before the check, which compares this
                                        // mesh with the part table of the same stair.
                                        Mesh& mesh = st.Build();
                                        std::vector<std::string> faults =
                                            CheckMeshParts(mesh, st.s->partTable, mapping != 0);
                                        EXPECT_TRUE(faults.empty())
                                            << "type " << stepType << " carriage " << carriage << "/" << carriageFloor
                                            << " stringers " << stringers << "/" << stringerFloor << "/" << stringerDepth
                                            << " rails " << rails << " mapping " << mapping << " risers " << risers
                                            << ": " << Faults(faults);
                                        ++built;
                                    }
    EXPECT_EQ(built, 3 * 3 * 2 * 2 * 2 * 2 * 4 * 2 * 2);
}

// Material ids by part: treads 0, 1, 2; railings 4; carriage 5; stringers 6.
TEST(StraightStairMesh, PartsCarryTheirMaterialIds) {
    Stair st;
    st.Set(PB_LENGTH, 100.0f);
    st.Set(PB_GENSTRINGERS, 1);
    st.Set(PB_GENINSIDERAIL, 1);
    EXPECT_EQ(MaterialIds(st.Build()), (std::set<int>{0, 1, 2, 4, 5, 6}));
    // The same stair is changed and rebuilt. Id 5 disappears although no carriage parameter was
    // touched, so step type 1 leaves the carriage out by itself.
    st.Set(PB_STEPTYPE, 1);
    EXPECT_EQ(MaterialIds(st.Build()), (std::set<int>{0, 1, 2, 4, 6}));
    // A step type beyond the grid's 0 to 2 gives one plain box, 8 vertices and 12 triangles, even
    // with stringers and a railing still switched on.
    st.Set(PB_STEPTYPE, 3);
    Mesh& box = st.Build();
    EXPECT_EQ(box.getNumVerts(), 8);
    EXPECT_EQ(box.getNumFaces(), 12);
    EXPECT_EQ(MaterialIds(box), (std::set<int>{0}));
    EXPECT_TRUE(CheckMeshParts(box, st.s->partTable, false).empty());
}

// Counts of the generators at their documented edge cases; a count-only call with no record
// writes nothing.
TEST(LinearGenerators, CountsAtTheEdgeCases) {
    const Flight f{3, 6.0f, 36.0f, 0.0f};
    PartCounts c;
    // Three risers make two treads, the top riser having none: 2 * 8 vertices and 2 * 12 faces.
    BuildStepRun({}, f, 39, 2, 12, nullptr, 0, &c, 1);
    EXPECT_EQ(c.verts, 16);
    EXPECT_EQ(c.faces, 24);
    EXPECT_EQ(c.tverts, 24);
    BuildStraightRailings({}, f, 2, 37, 42, 1, 3, nullptr, 0, &c, 1);
    EXPECT_EQ(c.verts, 12);
    EXPECT_EQ(c.tverts, 14);
    EXPECT_EQ(c.faces, 16);
    // With -10 in place of 2 only one rail remains, so vertices and faces halve, but the 14
    // texture vertices stay because they do not depend on the number of rails.
    BuildStraightRailings({}, f, -10, 37, 42, 1, 3, nullptr, 0, &c, 1);
    EXPECT_EQ(c.verts, 6);
    EXPECT_EQ(c.tverts, 14);
    EXPECT_EQ(c.faces, 8);
    EXPECT_EQ(BuildCarriage({}, f, 1, 2, 0, 3, 10, 2, 8, 12, nullptr, 0, nullptr, 1), 1);
    EXPECT_EQ(BuildStringers({}, f, 1, 39, 6, 1, 1, nullptr, 0, nullptr, 1), 1);
}

// Spring from floor needs 1.001 < (depth - offset) / riser < n - 0.001; outside it the profile
// keeps four points but its bottom is still raised to the floor.
TEST(LinearGenerators, StringerSpringFromFloorOnlyInsideItsRatio) {
    const Flight f{4, 10.0f, 40.0f, 0.0f};
    struct Row {
        float depth, offset;
        int flag;
        int verts;
    } rows[] = {
        {20, 1, 1, 20}, {11.01f, 1, 1, 16}, {41, 1, 1, 16}, {20, 1, 0, 16},
    };
    for (const Row& row : rows) {
        PartCounts c;
        BuildStringers({}, f, row.flag, 30, row.depth, 1, row.offset, nullptr, 0, &c, 1);
        EXPECT_EQ(c.verts, row.verts) << row.depth;
    }
    Mesh mesh;
    mesh.setNumVerts(16);
    mesh.setNumFaces(24);
    // The ratio here is (45 - 1) / 10 = 4.4, above the limit, so 16 vertices are enough, yet none
    // may lie below the floor.
    BuildStringers({&mesh, 16, 0, 0, 0}, f, 1, 30, 45, 1, 1, nullptr, 0, nullptr, 0);
    for (const Point3& p : mesh.verts) EXPECT_GE(p.z, 0.0f);
}

// Beams of a carriage start at the first x and follow each other by the spacing; the box body
// lies flat on the floor from the first run to the top.
TEST(LinearGenerators, CarriageBeamsAndBoxBody) {
    const Flight f{6, 7.0f, 60.0f, 0.0f};
    PartCounts c;
    BuildCarriage({}, f, 0, 5, 4, 3, 10, 2, 8, 10, nullptr, 0, &c, 1);
    Mesh mesh;
    mesh.setNumVerts(c.verts);
    mesh.setNumFaces(c.faces);
    BuildCarriage({&mesh, c.verts, 0, 0, 0}, f, 0, 5, 4, 3, 10, 2, 8, 10, nullptr, 0, nullptr, 0);
    std::set<float> left;
    // Vertices run across the beams before moving to the next profile point, two per beam, so the
    // first ten hold the first point of all five beams. Their left sides are at 4 + 10 * b.
    for (int b = 0; b < 5; ++b) left.insert(mesh.verts[2 * b].x);
    EXPECT_EQ(left, (std::set<float>{4, 14, 24, 34, 44}));

    BuildCarriage({}, f, 1, 1, 0, 30, CarriageBodyMode, 0, 6 * 7.0f, 10, nullptr, 0, &c, 1);
    EXPECT_EQ(c.verts, 4 * 6);  // no floor point: the ratio is n + 1
    mesh.setNumVerts(c.verts);
    mesh.setNumFaces(c.faces);
    BuildCarriage({&mesh, c.verts, 0, 0, 0}, f, 1, 1, 0, 30, CarriageBodyMode, 0, 6 * 7.0f, 10, nullptr, 0, nullptr, 0);
    // Six risers give 12 profile points, and the last two, 10 and 11, form the underside. With a
    // single body each point owns two vertices, hence the index 2 * foot.
    const int foot = 2 * 5, top = foot + 1;
    EXPECT_EQ(mesh.verts[2 * foot].y, 10.0f);
    EXPECT_EQ(mesh.verts[2 * foot].z, 0.0f);
    EXPECT_EQ(mesh.verts[2 * top].y, 60.0f);
    EXPECT_EQ(mesh.verts[2 * top].z, 0.0f);
}

// Counts are bounded, so huge stored values (a damaged scene) cannot overflow the mesh sizes.
TEST(StraightStairMesh, HugeCountsAreBounded) {
    Stair st;
    st.Set(PB_LENGTH, 100.0f);
    st.Set(PB_GENCARRIAGE, 0);
    st.Set(PB_STEPCOUNT, 2000000000);
    st.Set(PB_RAILINGSEGMENTS, 2000000000);
    st.Set(PB_GENINSIDERAIL, 1);
    st.Set(PB_STEPHEIGHTTYPE, 1);
    // NaN fails every ordered comparison, so a simple range test can let it through; the counts
    // must come out the same regardless.
    st.Set(PB_STEPHEIGHT, std::nanf(""));
    Mesh& mesh = st.Build();
    // With the carriage off, only treads and one rail add vertices: 8 for each tread, one tread
    // fewer than risers, and two rings of the rail's segments.
    EXPECT_EQ(mesh.getNumVerts(), 8 * (MaxRiserCount - 1) + 2 * MaxRailingSegments);
    EXPECT_EQ(mesh.CountBadIndices(), 0);

    Stair beams;
    beams.Set(PB_LENGTH, 100.0f);
    beams.Set(PB_CARRIAGECOUNT, 2000000000);
    Mesh& many = beams.Build();
    EXPECT_TRUE(CheckMeshParts(many, beams.s->partTable, false).empty());
    // Entry 1 is the carriage. Each beam has 4 vertices for each of the 12 default risers, plus 2
    // for the floor point.
    EXPECT_EQ(beams.s->partTable.at(1).counts.verts, MaxCarriageCount * (4 * 12 + 2));
}
