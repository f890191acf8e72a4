#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "controldrivers.h"
#include "creation.h"
#include "custcont.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "meshcheck.h"
#include "mousecallback.h"
#include "ownedstair.h"
#include "resource.h"
#include "scenefile.h"
#include "spiralgen.h"
#include "spiralstair.h"
#include "stairparts.h"
#include "stairscene.h"

namespace {
using Spiral1 = OwnedStair<SpiralStair>;

bool AllFinite(const Mesh& mesh) {
    for (const Point3& p : mesh.verts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    for (const UVVert& p : mesh.tVerts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

class SpiralScene : public ClassScene<SpiralStair> {
protected:
    SpiralScene() : ClassScene(spiralStairDesc) {}
    INode* AddSpiral() { return ip->CreateObjectNode(new SpiralStair); }
};

// Every combination of step type, direction, carriages, stringers, railings, pole, mapping,
// riser count and tread sweep gives parts counted as written, closed, oriented and finite.
TEST(SpiralStairMesh, EveryPartOfTheGridIsClosedAndCountedAsWritten) {
    int built = 0;
    for (int stepType = 0; stepType < 3; ++stepType)
        for (int clockwise = 0; clockwise < 2; ++clockwise)
            for (int carriage = 0; carriage < 3; ++carriage)
                for (int floor = 0; floor < 2; ++floor)
                    for (float carriageDepth : {8.0f, 30.0f})
                        for (int stringers = 0; stringers < 3; ++stringers)
                            for (int rails = 0; rails < 4; ++rails)
                                for (int mapping = 0; mapping < 2; ++mapping)
                                    for (int risers : {3, 12})
                                        for (int sweep = 0; sweep < 3; ++sweep) {
                                            Spiral1 st;
                                            st.Set(SP_STEPTYPE, stepType);
                                            st.Set(SP_DIRECTION, clockwise);
                                            st.Set(SP_GENCARRIAGE, carriage > 0 ? 1 : 0);
                                            st.Set(SP_CARRIAGECOUNT, carriage == 2 ? 3 : 1);
                                            st.Set(SP_CARRIAGEWIDTH, 2.0f);
                                            st.Set(SP_CARRIAGESPACE, 8.0f);
                                            st.Set(SP_CARRIAGESPRINGFLOOR, floor);
                                            st.Set(SP_CARRIAGEHEIGHT, carriageDepth);
                                            st.Set(SP_GENSTRINGERS, stringers > 0 ? 1 : 0);
                                            st.Set(SP_STRINGERSPRINGFLOOR, floor);
                                            st.Set(SP_STRINGERDEPTH, stringers == 2 ? 17.5f : 6.0f);
                                            st.Set(SP_GENINSIDERAIL, rails & 1);
                                            st.Set(SP_GENOUTSIDERAIL, rails >> 1);
                                            st.Set(SP_RAILINGSEGMENTS, rails == 3 ? 7 : 3);
                                            st.Set(SP_GENCENTERPOLE, rails == 2 ? 1 : 0);
                                            st.Set(SP_GENMAPPING, mapping);
                                            st.Set(SP_STEPCOUNT, risers);
                                            st.Set(SP_TOTALHEIGHT, risers * 6.0f);
                                            // Derived sweep, a given tread depth, given segments.
                                            st.Set(SP_STEPDEPTH_X, sweep == 1 ? 1 : 0);
                                            st.Set(SP_STEPDEPTH, 20.0f);
                                            st.Set(SP_STEPSEGMENTS_X, sweep == 2 ? 1 : 0);
                                            st.Set(SP_STEPSEGMENTS, 5);
                                            st.Set(SP_REVOLUTIONS, sweep == 2 ? 1.7f : 0.75f);
                                            Mesh& mesh = st.Build();
                                            const std::vector<std::string> faults =
                                                CheckMeshParts(mesh, st.s->partTable, mapping != 0);
                                            EXPECT_TRUE(faults.empty())
                                                << "type " << stepType << " cw " << clockwise << " carriage "
                                                << carriage << "/" << floor << "/" << carriageDepth << " stringers "
                                                << stringers << " rails " << rails << " mapping " << mapping
                                                << " risers " << risers << " sweep " << sweep << ": " << Faults(faults);
                                            ++built;
                                        }
    EXPECT_EQ(built, 3 * 2 * 3 * 2 * 2 * 3 * 4 * 2 * 2 * 3);
}

// The carriage and stringer bottoms that cross the floor between two samples get their extra
// sample; one crossing on a sample, or none inside the run, gets none.
TEST(SpiralStairMesh, FloorCrossingOnlyBetweenSamples) {
    const struct {
        float d;
        int samples;
        bool crossing;
    } rows[] = {{2.5f, 22, true},      {3.0f, 22, false},  {3.0005f, 22, false}, {0.0005f, 22, false},
                {21.9995f, 22, false}, {22.5f, 22, false}, {0.5f, 22, true}};
    for (const auto& row : rows) EXPECT_EQ(SpiralFloorCrossing(row.d, row.samples), row.crossing) << row.d;
}

// Values a scene may hold but the rollups never give: too few railing sides, a zero radius and
// width with a zero depth (0 / 0), a pole of no radius, huge counts.
TEST(SpiralStairMesh, DegenerateValuesGiveNoNaNAndStayInTheirCounts) {
    Spiral1 st;
    st.Set(SP_GENINSIDERAIL, 1);
    st.Set(SP_GENOUTSIDERAIL, 1);
    st.Set(SP_RAILINGSEGMENTS, 1);
    st.Set(SP_GENMAPPING, 1);
    Mesh& mesh = st.Build();
    EXPECT_TRUE(CheckMeshParts(mesh, st.s->partTable, true).empty())
        << Faults(CheckMeshParts(mesh, st.s->partTable, true));

    st.Set(SP_RADIUS, 0.0f);
    st.Set(SP_STEPWIDTH, 0.0f);
    st.Set(SP_STEPDEPTH_X, 1);
    st.Set(SP_STEPDEPTH, 0.0f);
    st.Set(SP_GENCENTERPOLE, 1);
    st.Set(SP_CENTERPOLERADIUS, 0.0f);
    st.Build();
    EXPECT_TRUE(AllFinite(mesh));
    EXPECT_GT(mesh.getNumFaces(), 0);

    st.Set(SP_STEPCOUNT, 20);
    st.Set(SP_STEPSEGMENTS_X, 1);
    st.Set(SP_STEPSEGMENTS, 2000000000);
    st.Set(SP_CARRIAGECOUNT, 2000000000);
    st.Set(SP_CENTERPOLESEGMENTS, -5);
    st.Set(SP_RAILINGSEGMENTS, 1000);
    st.Set(SP_RADIUS, 40.0f);
    st.Set(SP_STEPWIDTH, 30.0f);
    st.Set(SP_CENTERPOLERADIUS, 5.0f);
    st.Build();
    EXPECT_TRUE(CheckMeshParts(mesh, st.s->partTable, true).empty())
        << Faults(CheckMeshParts(mesh, st.s->partTable, true));
    ASSERT_EQ(st.s->partTable.size(), 4u);
    EXPECT_EQ(st.s->railCache.segments, MaxSpiralSegments);
    EXPECT_EQ(st.s->partTable[1].counts.faces % MaxSpiralCarriages, 0);
    EXPECT_EQ(st.s->partTable[2].counts.verts, 2 * MaxSpiralRailingSides * (16 * 19 + 1));
    EXPECT_EQ(st.s->partTable[3].counts.verts, 6);

    // At the largest counts the part sizes still fit their integers.
    const Spiral most{MaxSpiralRisers, 1.0f, 6.28f, 0.0f, MaxSpiralSegments};
    PartCounts c;
    BuildSpiralCarriage({}, most, 1, MaxSpiralCarriages, 1.0f, 1.0f, 2.0f, 0.5f, 3.0f, nullptr, 1, &c, 1);
    EXPECT_EQ(c.faces, int64_t(MaxSpiralCarriages) *
                           ((8 * MaxSpiralSegments + 4) * (MaxSpiralRisers - 1)));  // d = 56 lies on a sample
    BuildSpiralRailings({}, most, 10.0f, 20.0f, 30.0f, 1.0f, MaxSpiralRailingSides, nullptr, 1, &c, 1);
    EXPECT_GT(c.faces, 0);
}

// Each count within its bound, but together more than a mesh may hold: the stair builds nothing
// rather than ask for a billion faces; the largest stair within the bound is built whole.
TEST(SpiralStairMesh, AMeshTooLargeAsAWholeIsNotBuilt) {
    struct Row {
        int risers, segments, carriages, mapping;
        bool built;
    } rows[] = {
        {MaxSpiralRisers, MaxSpiralSegments, MaxSpiralCarriages, 0, false},
        {MaxSpiralRisers, MaxSpiralSegments, MaxSpiralCarriages, 1, false},
        {MaxSpiralRisers, 1, 1, 0, true},
        {20, MaxSpiralSegments, MaxSpiralCarriages, 1, true},
    };
    for (const Row& row : rows) {
        Spiral1 st;
        st.Set(SP_STEPCOUNT, row.risers);
        st.Set(SP_STEPSEGMENTS_X, 1);
        st.Set(SP_STEPSEGMENTS, row.segments);
        st.Set(SP_GENCARRIAGE, 1);
        st.Set(SP_CARRIAGECOUNT, row.carriages);
        st.Set(SP_GENMAPPING, row.mapping);
        Mesh& mesh = st.Build();
        EXPECT_EQ(mesh.getNumFaces() > 0, row.built) << row.risers << " " << row.carriages;
        EXPECT_LE(mesh.getNumFaces(), MaxStairMeshElements);
        EXPECT_EQ(st.s->partTable.empty(), !row.built);
        if (row.built && row.risers < 100) {  // the check of a larger mesh takes long
            EXPECT_TRUE(CheckMeshParts(mesh, st.s->partTable, row.mapping).empty());
        }
    }
}

// A step type no stair knows builds a box around the footprint, outward either way round.
TEST(SpiralStairMesh, AnUnknownStepTypeIsAnOutwardBoxEitherWayRound) {
    for (int clockwise : {0, 1}) {
        Spiral1 st;
        st.Set(SP_STEPTYPE, 3);
        st.Set(SP_DIRECTION, clockwise);
        Mesh& mesh = st.Build();
        ASSERT_EQ(st.s->partTable.size(), 1u);
        EXPECT_GT(PartVolume(mesh, st.s->partTable[0]), 0.0) << clockwise;
        EXPECT_TRUE(CheckMeshParts(mesh, st.s->partTable, false).empty()) << clockwise;
    }
}

// A clockwise stair is the mirror image of the counter-clockwise one (y negated), with every
// face but the pole's reversed; material ids by part.
TEST(SpiralStairMesh, ClockwiseIsTheMirrorAndMaterialsFollowTheParts) {
    Spiral1 ccw, cw;
    for (Spiral1* st : {&ccw, &cw}) {
        st->Set(SP_GENSTRINGERS, 1);
        st->Set(SP_GENINSIDERAIL, 1);
        st->Set(SP_GENCENTERPOLE, 1);
    }
    cw.Set(SP_DIRECTION, 1);
    const Mesh& a = ccw.Build();
    const Mesh& b = cw.Build();
    ASSERT_EQ(a.getNumVerts(), b.getNumVerts());
    ASSERT_EQ(a.getNumFaces(), b.getNumFaces());
    // The railing's section turns the other way round the tube and the pole is symmetric, so
    // those two are left out.
    for (int v = 0; v < a.getNumVerts(); ++v) {
        const PartRange& rail = ccw.s->partTable[2];
        const PartRange& pole = ccw.s->partTable[3];
        if (v >= rail.start.vert && v < pole.start.vert + pole.counts.verts) continue;
        EXPECT_NEAR(a.verts[v].x, b.verts[v].x, 1e-3) << v;
        EXPECT_NEAR(a.verts[v].y, -b.verts[v].y, 1e-3) << v;
        EXPECT_NEAR(a.verts[v].z, b.verts[v].z, 1e-3) << v;
    }
    const int ids[] = {-1, 5, 4, 3, 6};  // treads vary; carriage, railing, pole, stringers
    for (size_t p = 1; p < ccw.s->partTable.size(); ++p) {
        const PartRange& part = ccw.s->partTable[p];
        for (int f = part.start.face; f < part.start.face + part.counts.faces; ++f)
            EXPECT_EQ(a.faces[f].getMatID(), ids[p]) << p;
    }
    const PartRange& treads = ccw.s->partTable[0];
    EXPECT_EQ(a.faces[treads.start.face + 4].getMatID(), 0);  // first top quad
    EXPECT_EQ(a.faces[treads.start.face].getMatID(), 1);      // front
}

// The texture corners of every tread face are the corners of its face, in both directions: a
// vertex of a tread face always meets the same texture vertex on that face's side.
TEST(SpiralStairMesh, TreadTextureCornersMatchTheFaceCorners) {
    for (int clockwise = 0; clockwise < 2; ++clockwise) {
        Spiral1 st;
        st.Set(SP_DIRECTION, clockwise);
        st.Set(SP_GENMAPPING, 1);
        st.Set(SP_GENCARRIAGE, 0);
        const Mesh& mesh = st.Build();
        // Front and back faces: corner k of the ring has texture vertex k (front) or 4 + k (back).
        for (int f = 0; f < 4; ++f) {
            const int ring = f < 2 ? 0 : 4 * st.s->railCache.segments;
            for (int c = 0; c < 3; ++c) {
                const int corner = static_cast<int>(mesh.faces[f].v[c]) - ring;
                const int tex = static_cast<int>(mesh.tvFace[f].t[c]) - (f < 2 ? 0 : 4);
                EXPECT_EQ(corner, tex) << "cw " << clockwise << " face " << f << " corner " << c;
            }
        }
    }
}

// Names by index (ids differ from indices) and dimensions.
TEST_F(SpiralScene, ParameterNamesDimensionsAndDefaults) {
    SpiralStair* st = Of(AddSpiral());
    const struct {
        int index;
        const char* name;
    } rows[] = {{0, "Radius"},           {1, "TotalHeight"},         {8, "StepCount"}, {11, "Revolutions"},
                {21, "RailingSegments"}, {45, "CenterPoleHeight_X"}, {46, ""},         {-1, ""}};
    for (const auto& row : rows) EXPECT_EQ(st->GetParameterName(row.index).str(), row.name) << row.index;
    EXPECT_EQ(st->GetParameterDim(0), stdWorldDim);
    EXPECT_EQ(st->GetParameterDim(44), stdWorldDim);
    EXPECT_EQ(st->GetParameterDim(11), defaultDim);
    EXPECT_EQ(st->pblock->GetDesc(SP_STEPCOUNT)->id, 15u);
    EXPECT_EQ(st->pblock->GetDesc(SP_CENTERPOLEHEIGHT_X)->id, 70u);

    // A new stair starts from radius width + stringer width and height count x riser height;
    // the edited values become the next stair's defaults.
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_RADIUS, 0), 40.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_TOTALHEIGHT, 0), 72.0f);
    st->pblock->SetValue(SP_STEPWIDTH, 0, 30.0f);
    st->pblock->SetValue(SP_STRINGERWIDTH, 0, 2.0f);
    st->pblock->SetValue(SP_RADIUS, 0, 99.0f);
    st->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    SpiralStair* next = Of(AddSpiral());
    EXPECT_FLOAT_EQ(next->pblock->GetFloat(SP_RADIUS, 0), 32.0f);
    spiralStairDesc.ResetClassDefaults(FALSE);
    SpiralStair* reset = Of(AddSpiral());
    EXPECT_FLOAT_EQ(reset->pblock->GetFloat(SP_RADIUS, 0), 40.0f);
}

// Rail paths follow the helix: 12 risers of 2 segments give 23 knots, the first above the front
// of the first tread; clockwise paths mirror counter-clockwise ones and both out handles point
// up the stair.
TEST_F(SpiralScene, RailPathHelixKnotsHandlesAndFallback) {
    Spiral1 ccw, cw;
    cw.Set(SP_DIRECTION, 1);
    BezierShape before;
    ccw.s->BuildRailPath(0, before, 1);
    ASSERT_EQ(before.GetSpline(0)->KnotCount(), 12);  // the fallback helix: 12 risers, 1 segment
    EXPECT_NEAR(before.GetSpline(0)->GetKnotPoint(11).x, 49.0f * std::cos(4.712389f), 1e-3);

    ccw.Build();
    cw.Build();
    BezierShape a, b;
    ccw.s->BuildRailPath(0, a, 1);
    cw.s->BuildRailPath(0, b, 1);
    Spline3D* sa = a.GetSpline(0);
    Spline3D* sb = b.GetSpline(0);
    ASSERT_EQ(sa->KnotCount(), 23);
    ASSERT_EQ(sb->KnotCount(), 23);
    const float r = 40.0f - 2.0f;
    const Point3 first = sa->GetKnotPoint(0);
    EXPECT_NEAR(first.z, 6.0f + 42.0f, 1e-3);
    EXPECT_NEAR(std::atan2(first.y, first.x), 1.5f * 3.14159265f / 12, 1e-4);
    EXPECT_NEAR(std::hypot(first.x, first.y), r, 1e-3);
    for (int i = 0; i < 23; ++i) {
        const Point3 p = sa->GetKnotPoint(i), q = sb->GetKnotPoint(i);
        EXPECT_NEAR(p.x, q.x, 1e-3);
        EXPECT_NEAR(p.y, -q.y, 1e-3);
        EXPECT_GT(sa->GetOutVec(i).z, p.z);
        EXPECT_GT(sb->GetOutVec(i).z, q.z);
        EXPECT_LT(sa->GetInVec(i).z, p.z);
    }
    BezierShape inside;
    ccw.s->BuildRailPath(0, inside, 0);
    EXPECT_NEAR(std::hypot(inside.GetSpline(0)->GetKnotPoint(0).x, inside.GetSpline(0)->GetKnotPoint(0).y),
                40.0f - 39.0f + 2.0f, 1e-3);
}

// Defaults: 0.75 turns of 12 risers give two segments per tread, eleven treads of 12 vertices
// and 20 faces, and one carriage.
TEST_F(SpiralScene, MeshOfTheDefaultsAndTreadSweepLimits) {
    Spiral1 st;
    st.Build();
    ASSERT_EQ(st.s->partTable.size(), 2u);
    EXPECT_EQ(st.s->partTable[0].counts.verts, 11 * 12);
    EXPECT_EQ(st.s->partTable[0].counts.faces, 11 * 20);
    EXPECT_EQ(st.s->railCache.segments, 2);
    EXPECT_EQ(st.s->partTable[1].counts.faces, (8 * 2 + 4) * 11 + 4);  // one carriage crossing the floor

    // A depth longer than half a turn at the middle of the tread sweeps exactly pi (16
    // segments); a depth of 0 sweeps 0.01 (one segment).
    st.Set(SP_STEPDEPTH_X, 1);
    st.Set(SP_STEPDEPTH, 1000.0f);
    st.Build();
    EXPECT_EQ(st.s->railCache.segments, 16);
    st.Set(SP_STEPDEPTH, 0.0f);
    st.Build();
    EXPECT_EQ(st.s->railCache.segments, 1);
}

// Blocks saved by versions 0 to 4 load as version-5 blocks that keep exactly the parameters
// whose ids the old version had.
TEST_F(SpiralScene, OlderBlockVersionsConvertOnLoad) {
    const struct {
        int version;
        std::vector<int> kept;  // current indices
    } rows[] = {
        {0, {0, 1}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}},
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
    };
    const SpiralBlockVersions versions = SpiralStairBlockVersions();
    ASSERT_EQ(versions.count, 5);
    for (const auto& row : rows) {
        standin::ResetScene(ip);
        INode* node = AddSpiral();
        node->SetNodeName("Old");
        const ParamVersionDesc& v = versions.old[row.version];
        ASSERT_EQ(v.version, static_cast<uint32_t>(row.version));
        IParamBlock* old = CreateParameterBlock(v.desc, v.count, v.version);
        // Each old parameter holds a value told by its id: 3 + id (ints) or 0.5 + id (floats).
        for (int i = 0; i < v.count; ++i) {
            if (v.desc[i].type == TYPE_INT)
                old->SetValue(i, 0, 3 + static_cast<int>(v.desc[i].id));
            else
                old->SetValue(i, 0, 0.5f + v.desc[i].id);
        }
        Of(node)->ReplaceReference(0, old);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
        IParamBlock* pb = Of(ip->GetINodeByName("Old"))->pblock;
        ASSERT_EQ(pb->NumParams(), SPIRAL_STAIR_PARAMS);
        EXPECT_EQ(pb->GetVersion(), 5u);
        for (int i : row.kept) {
            const uint32_t id = pb->GetDesc(i)->id;
            if (pb->GetParameterType(i) == TYPE_INT)
                EXPECT_EQ(pb->GetInt(i, 0), 3 + static_cast<int>(id)) << "version " << row.version << " index " << i;
            else
                EXPECT_FLOAT_EQ(pb->GetFloat(i, 0), 0.5f + id) << "version " << row.version << " index " << i;
        }
        // A parameter the old version did not have is not taken from any other old one.
        for (int i = 0; i < SPIRAL_STAIR_PARAMS; ++i) {
            if (std::find(row.kept.begin(), row.kept.end(), i) != row.kept.end()) continue;
            const uint32_t id = pb->GetDesc(i)->id;
            if (pb->GetParameterType(i) == TYPE_INT) {
                EXPECT_NE(pb->GetInt(i, 0), 3 + static_cast<int>(id)) << row.version << " " << i;
            }
        }
    }
}

// Three clicks: centre, radius, height. The riser-height pin rounds the dragged height to whole
// risers; a downward drag moves the base down; a radius click too close aborts.
TEST_F(SpiralScene, CreationByThreeClicks) {
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {360, 240}, {360, 140}}, &error);
    ASSERT_NE(node, nullptr) << error;
    SpiralStair* st = Of(node);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_RADIUS, 0), 40.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_TOTALHEIGHT, 0), 100.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_STEPHEIGHT, 0), 100.0f / 12);
    EXPECT_EQ(st->pblock->GetInt(SP_STEPCOUNT, 0), 12);
    EXPECT_EQ(st->creation, 0);

    const struct {
        int dragged;
        int risers;
        float height;
    } pinned[] = {{14, 3, 18.0f}, {100, 17, 102.0f}, {2, 3, 18.0f}};
    for (const auto& row : pinned) {
        // Each creation leaves its values as the next one's defaults.
        spiralStairDesc.ResetClassDefaults(FALSE);
        SpiralStair::state.defaults.SetInt(SP_STEPHEIGHTTYPE, 1);
        node = CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {360, 240}, {360, 240 - row.dragged}}, &error);
        ASSERT_NE(node, nullptr) << error;
        EXPECT_EQ(Of(node)->pblock->GetInt(SP_STEPCOUNT, 0), row.risers) << row.dragged;
        EXPECT_FLOAT_EQ(Of(node)->pblock->GetFloat(SP_TOTALHEIGHT, 0), row.height) << row.dragged;
    }
    spiralStairDesc.ResetClassDefaults(FALSE);
    node = CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {360, 240}, {360, 290}}, &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_FLOAT_EQ(Of(node)->pblock->GetFloat(SP_TOTALHEIGHT, 0), 50.0f);
    EXPECT_NEAR(node->GetNodeTransform(0).GetTrans().z, -50.0f, 1e-3);

    EXPECT_EQ(CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {321, 241}, {321, 200}}, &error), nullptr);
    EXPECT_EQ(SpiralStair::state.creationPhase, 0);
}

// The rail-path defaults make both path nodes after the final click; an aborted creation leaves
// no phase behind, so other spirals keep their carriages.
TEST_F(SpiralScene, RailPathNodesAfterCreationAndAbort) {
    SpiralStair::state.defaults.SetInt(SP_GENINSIDEPATH, 1);
    SpiralStair::state.defaults.SetInt(SP_GENOUTSIDEPATH, 1);
    ViewExp view;
    std::string error;
    INode* node = CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {360, 240}, {360, 140}}, &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(ChildrenNamed(node, ".LeftRail").size(), 1u);
    EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 1u);
    EXPECT_EQ(Of(node)->railPathsPending, 0);

    EXPECT_EQ(CreateByClicks(ip, &spiralStairDesc, &view, {{320, 240}, {360, 240}}, &error), nullptr);
    EXPECT_EQ(SpiralStair::state.creationPhase, 0);
    SpiralStair* other = Of(AddSpiral());
    other->UpdateMesh(0);
    EXPECT_EQ(other->partTable.size(), 2u);  // treads and carriage
}

// The rollups' limits follow the radius: the width is limited to the radius less the stringer
// width while stringers are on, to the full radius when they are off.
TEST_F(SpiralScene, WidthLimitFollowsRadiusAndStringers) {
    SpiralStair* st = Of(AddSpiral());
    st->pblock->SetValue(SP_GENSTRINGERS, 0, 1);
    st->pblock->SetValue(SP_STRINGERWIDTH, 0, 4.0f);
    EditStair(st);
    SimulateSpinnerChange(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_WIDTH_SPIN), 100.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_STEPWIDTH, 0), 36.0f);
    SendMessage(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_GEN_STRINGERS), BM_CLICK, 0, 0);
    EXPECT_EQ(st->pblock->GetInt(SP_GENSTRINGERS, 0), 0);
    SimulateSpinnerChange(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_WIDTH_SPIN), 100.0f);
    EXPECT_FLOAT_EQ(st->pblock->GetFloat(SP_STEPWIDTH, 0), 40.0f);
    // Closed and box disable the depth check box and edit whatever StepDepth_X holds.
    st->pblock->SetValue(SP_STEPDEPTH_X, 0, 1);
    SendMessage(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_TYPE_BOX), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_DEPTH_CHECK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(PageOf(SpiralStair::ParamsRollup), IDC_DEPTH_EDIT)));
}

// One user action is one undo step: opening the rollups records none and keeps redo; a check box
// and what its handler derives (the carriages respaced, a rail-path node made) are one step.
TEST_F(SpiralScene, OneUserActionIsOneUndoStep) {
    INode* node = AddSpiral();
    SpiralStair* st = Of(node);
    theHold.Begin();
    st->pblock->SetValue(SP_RADIUS, 0, 50.0f);
    theHold.Accept("Parameter Change");
    ip->Undo();
    const int steps = theHold.UndoCount();
    ASSERT_EQ(theHold.RedoCount(), 1);
    EditStair(st);
    EXPECT_EQ(theHold.UndoCount(), steps) << theHold.UndoLabel();
    EXPECT_EQ(theHold.RedoCount(), 1);

    ip->SelectNode(node);
    auto values = [&] {
        std::vector<float> v;
        for (int i = 0; i < st->pblock->NumParams(); ++i) v.push_back(st->pblock->GetFloat(i, 0));
        return v;
    };
    const std::vector<float> before = values();
    const struct {
        int check, param;
        size_t paths;
    } rows[] = {{IDC_GEN_STRINGERS, SP_GENSTRINGERS, 0}, {IDC_GEN_RIGHT_PATH, SP_GENOUTSIDEPATH, 1}};
    for (const auto& row : rows) {
        SendMessage(GetDlgItem(PageOf(SpiralStair::ParamsRollup), row.check), BM_CLICK, 0, 0);
        EXPECT_EQ(st->pblock->GetInt(row.param, 0), 1) << row.check;
        EXPECT_EQ(theHold.UndoCount(), steps + 1) << row.check;
        EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), row.paths) << row.check;
        ip->Undo();
        EXPECT_EQ(values(), before) << row.check;
        EXPECT_EQ(ChildrenNamed(node, ".RightRail").size(), 0u) << row.check;
    }
}

// A scene that holds a stair too large to build loads, and the stair builds nothing.
TEST_F(SpiralScene, AStairTooLargeToBuildLoadsFromItsScene) {
    INode* node = AddSpiral();
    node->SetNodeName("Huge");
    IParamBlock* pb = Of(node)->pblock;
    pb->SetValue(SP_STEPCOUNT, 0, MaxSpiralRisers);
    pb->SetValue(SP_STEPSEGMENTS_X, 0, 1);
    pb->SetValue(SP_STEPSEGMENTS, 0, MaxSpiralSegments);
    pb->SetValue(SP_CARRIAGECOUNT, 0, MaxSpiralCarriages);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    SpiralStair* loaded = Of(ip->GetINodeByName("Huge"));
    loaded->UpdateMesh(0);
    EXPECT_EQ(loaded->railCache.segments, MaxSpiralSegments);  // it was built
    EXPECT_EQ(loaded->mesh.getNumFaces(), 0);
    EXPECT_TRUE(loaded->partTable.empty());
}

// Saved, loaded and edited with undo: the values survive the file and undo restores them.
TEST_F(SpiralScene, SaveLoadUndoAndClone) {
    INode* node = AddSpiral();
    node->SetNodeName("Spiral");
    SpiralStair* st = Of(node);
    st->pblock->SetValue(SP_DIRECTION, 0, 1);
    st->pblock->SetValue(SP_REVOLUTIONS, 0, 1.25f);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    SpiralStair* loaded = Of(ip->GetINodeByName("Spiral"));
    EXPECT_EQ(loaded->pblock->GetInt(SP_DIRECTION, 0), 1);
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(SP_REVOLUTIONS, 0), 1.25f);

    theHold.Begin();
    loaded->pblock->SetValue(SP_RADIUS, 0, 55.0f);
    theHold.Accept("Parameter Change");
    theHold.Undo();
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(SP_RADIUS, 0), 40.0f);
    theHold.Redo();
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(SP_RADIUS, 0), 55.0f);

    RemapDir remap;
    auto* clone = static_cast<SpiralStair*>(loaded->Clone(remap));
    EXPECT_FLOAT_EQ(clone->pblock->GetFloat(SP_RADIUS, 0), 55.0f);
    EXPECT_FALSE(clone->ivalid.InInterval(0));
    clone->DeleteMe();
}
}  // namespace
