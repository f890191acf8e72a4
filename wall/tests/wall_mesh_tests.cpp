#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "interfacecontrols.h"
#include "mesh_checks.h"
#include "mesh_edges.h"
#include "viewport.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

struct P2 {
    double x, y;
};

P2 operator+(P2 a, P2 b) {
    return {a.x + b.x, a.y + b.y};
}
P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
P2 operator*(double k, P2 a) {
    return {k * a.x, k * a.y};
}
double Cross(P2 a, P2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where the line through a along u meets the line through b along v.
P2 Meet(P2 a, P2 u, P2 b, P2 v) {
    return a + (Cross(b - a, v) / Cross(u, v)) * u;
}

double Area(const std::vector<P2>& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return std::fabs(twice) / 2.0;
}

double DistanceToSegment(P2 p, P2 a, P2 b) {
    const P2 d = b - a;
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
    const P2 q = a + t * d - p;
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// Inside the polygon, or -1 within 0.05 of its outline, where rounding decides.
int InsidePolygon(P2 p, const std::vector<P2>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const P2 a = polygon[i], b = polygon[j];
        if (DistanceToSegment(p, a, b) < 0.05) return -1;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// Whether a point lies inside a closed mesh: the parity of a ray's crossings.
bool InsideMesh(const Point3& p, const Mesh& m) {
    const Point3 dir = Normalize(Point3(0.5773f, 0.3133f, 0.7541f));
    int crossings = 0;
    for (const Face& f : m.faces) {
        const Point3 a = m.verts[f.v[0]], b = m.verts[f.v[1]], c = m.verts[f.v[2]];
        const Point3 e1 = b - a, e2 = c - a, h = CrossProd(dir, e2);
        const float det = DotProd(e1, h);
        if (std::fabs(det) < 1e-9f) continue;
        const Point3 s = p - a;
        const float u = DotProd(s, h) / det;
        const Point3 q = CrossProd(s, e1);
        const float v = DotProd(dir, q) / det;
        if (u < 0 || v < 0 || u + v > 1) continue;
        if (DotProd(e2, q) / det > 0) ++crossings;
    }
    return crossings % 2 == 1;
}

// Two sections from (-L, 0) to the origin and on to L along the turned direction, both of the
// same justification. The plan is the two strips, each between its offset lines, met at the
// mitres where the offset lines cross.
struct Turn {
    double degrees;
    float width0, width1;
    int justification;
    bool secondFirst;  // the later section is added first: its joint meets the other case

    static constexpr double length = 1000.0;
    static constexpr float height = 100.0f;

    P2 direction() const {
        const double a = degrees * M_PI / 180.0;
        return {std::cos(a), std::sin(a)};
    }
    // The two offsets of a section's faces from its reference line, along its left normal.
    void offsets(float width, double& lo, double& hi) const {
        lo = justification == 0 ? -width : justification == 1 ? -width / 2.0 : 0.0;
        hi = lo + width;
    }
    std::vector<P2> plan() const {
        const P2 u0{1, 0}, u1 = direction(), n0{0, 1}, n1{-u1.y, u1.x};
        const P2 start{-length, 0}, end = length * u1;
        double lo0, hi0, lo1, hi1;
        offsets(width0, lo0, hi0);
        offsets(width1, lo1, hi1);
        return {start + lo0 * n0, Meet(start + lo0 * n0, u0, end + lo1 * n1, u1), end + lo1 * n1,
                end + hi1 * n1,   Meet(start + hi0 * n0, u0, end + hi1 * n1, u1), start + hi0 * n0};
    }
    void build(WallObject& wall) const {
        const P2 end = length * direction();
        wall.AddPoint(Point3(float(-length), 0, 0));
        wall.AddPoint(Point3(0, 0, 0));
        wall.AddPoint(Point3(float(end.x), float(end.y), 0));
        wall.paramBlock->SetValue(WallParamHeight, 0, height);
        wall.paramBlock->SetValue(WallParamJustification, 0, justification);
        auto add = [&](int from, float width) {
            wall.paramBlock->SetValue(WallParamWidth, 0, width);
            ASSERT_TRUE(wall.AddSection(from, from + 1));
            wall.JoinSection(-1);
        };
        if (secondFirst) {
            add(1, width1);
            add(0, width0);
        } else {
            add(0, width0);
            add(1, width1);
        }
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    }
};

class WallMesh : public testing::Test {
protected:
    void SetUp() override { WallClassDesc.ResetClassDefaults(FALSE); }
    void TearDown() override { WallClassDesc.ResetClassDefaults(FALSE); }
};

}  // namespace

// Every turn fills its plan once: the parts are closed, their volumes add up to the plan's area
// times the height, and every sample point near the corner lies in exactly as many parts as the
// plan says (one inside, none outside).
TEST_F(WallMesh, EveryTurnFillsItsPlanOnce) {
    const float widths[][2] = {{10, 10}, {10, 30}, {30, 10}};
    int failures = 0;
    for (double degrees = 30; degrees <= 170; degrees += 20) {
        for (double sign : {1.0, -1.0}) {
            for (const auto& w : widths) {
                for (int justification = 0; justification < 3; ++justification) {
                    for (bool secondFirst : {false, true}) {
                        const Turn turn{sign * degrees, w[0], w[1], justification, secondFirst};
                        SCOPED_TRACE(testing::Message() << "turn " << turn.degrees << ", widths " << w[0] << " " << w[1]
                                                        << ", justification " << justification
                                                        << (secondFirst ? ", second section first" : ""));
                        WallObject wall;
                        ASSERT_NO_THROW(turn.build(wall));
                        ASSERT_EQ(wall.joints.size(), 1u);
                        const Mesh& whole = wall.UpdateMesh(0);
                        std::vector<const Mesh*> parts = {&wall.joints[0].mesh};
                        for (auto& s : wall.sections) parts.push_back(&s->mesh);
                        double sum = 0.0;
                        for (const Mesh* part : parts) {
                            if (part->getNumFaces() == 0) continue;
                            EXPECT_TRUE(IsClosedVolume(*part));
                            sum += VolumeOf(*part);
                        }
                        const std::vector<P2> plan = turn.plan();
                        const double expected = Area(plan) * Turn::height;
                        EXPECT_NEAR(sum, expected, expected * 1e-5);
                        EXPECT_NEAR(VolumeOf(whole), expected, expected * 1e-5);
                        EXPECT_TRUE(IsClosedSurface(whole));
                        int wrong = 0;
                        for (int i = 0; i < 24; ++i) {
                            for (int k = 0; k < 24; ++k) {
                                const P2 p{-200.0 + 400.0 * (i + 0.37) / 24, -200.0 + 400.0 * (k + 0.61) / 24};
                                const int inside = InsidePolygon(p, plan);
                                if (inside < 0) continue;
                                int count = 0;
                                for (const Mesh* part : parts)
                                    count += InsideMesh(Point3(float(p.x), float(p.y), Turn::height / 2), *part);
                                wrong += count != inside;
                            }
                        }
                        EXPECT_EQ(wrong, 0);
                        failures += testing::Test::HasFailure();
                        if (failures > 5) return;
                    }
                }
            }
        }
    }
}

namespace {

// The room of four centred walls 10 thick and 250 high.
void Room(WallObject& wall, Point3 offset = Point3(0, 0, 0)) {
    for (const Point3& p : {Point3(0, 0, 0), Point3(400, 0, 0), Point3(400, 300, 0), Point3(0, 300, 0)})
        wall.AddPoint(p + offset);
    wall.paramBlock->SetValue(WallParamWidth, 0, 10.0f);
    wall.paramBlock->SetValue(WallParamHeight, 0, 250.0f);
    wall.paramBlock->SetValue(WallParamJustification, 0, 1);
    wall.BuildSectionsFromPoints(true);
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

}  // namespace

// Box mapping over the wall's extent: every face gets texture corners, and a side's coordinates
// run over a span of 1 across the wall's extent; switching mapping off rebuilds without them.
TEST_F(WallMesh, MappingFollowsTheSwitchAndSpansTheWall) {
    WallObject wall;
    Room(wall);
    ASSERT_EQ(wall.HasMappingCoords(), 1);
    const Mesh& mapped = wall.UpdateMesh(0);
    ASSERT_EQ(mapped.getNumTVFaces(), mapped.getNumFaces());
    EXPECT_EQ(mapped.CountBadIndices(), 0);
    // On the upright faces v is the height, scaled from the wall's 250 to 1.
    float lo = 1e9f, hi = -1e9f;
    for (int f = 0; f < mapped.getNumFaces(); ++f) {
        if (std::fabs(mapped.getFaceNormal(f).z) > 0.01f) continue;
        for (uint32_t t : mapped.tvFace[f].t) {
            lo = std::min(lo, mapped.tVerts[t].y);
            hi = std::max(hi, mapped.tVerts[t].y);
        }
    }
    EXPECT_NEAR(hi - lo, 1.0f, 1e-4f);
    for (WallJoint& j : wall.joints) EXPECT_EQ(j.mesh.getNumTVFaces(), 0) << "the parts' meshes stay unmapped";
    const double volume = VolumeOf(mapped);

    wall.SetGenerateMapping(0);
    EXPECT_EQ(wall.paramBlock->GetInt(WallParamMapping, 0), 0);
    EXPECT_EQ(wall.UpdateMesh(0).getNumTVFaces(), 0);
    EXPECT_NEAR(VolumeOf(wall.mesh), volume, 1e-3);
    wall.SetGenerateMapping(1);
    EXPECT_EQ(wall.UpdateMesh(0).getNumTVFaces(), wall.mesh.getNumFaces());
}

// Freeing the caches, or a reset, builds the same mesh again; the reset also forgets the typed
// point.
TEST_F(WallMesh, FreeingTheCachesRebuildsTheSameMesh) {
    WallObject wall;
    Room(wall);
    const double volume = VolumeOf(wall.UpdateMesh(0));
    const int faces = wall.mesh.getNumFaces();
    for (void (WallObject::*rebuild)() : {&WallObject::FreeCaches, &WallObject::ResetAndRebuild}) {
        wallKeyboardPoint = Point3(1, 2, 3);
        for (WallJoint& j : wall.joints) j.mesh.FreeAll();
        (wall.*rebuild)();
        EXPECT_EQ(wall.mesh.getNumFaces(), faces);
        EXPECT_NEAR(VolumeOf(wall.mesh), volume, 1e-3);
        EXPECT_TRUE(IsClosedSurface(wall.mesh));
        EXPECT_EQ(wallKeyboardPoint == Point3(0, 0, 0), rebuild == &WallObject::ResetAndRebuild);
    }
    wallKeyboardPoint = Point3(0, 0, 0);
}

// Merged lists take their indices past the receiving wall's; an attached wall is carried from
// its node's space into the receiving node's.
TEST_F(WallMesh, AttachingAWallMergesItsListsInTheReceiversSpace) {
    Interface* ip = GetCOREInterface();
    standin::ResetScene(ip);
    auto* own = new WallObject;
    auto* other = new WallObject;
    Room(*own);
    Room(*other);
    INode* ownNode = ip->CreateObjectNode(own);
    INode* otherNode = ip->CreateObjectNode(other);
    ownNode->SetNodeTransform(0, TransMatrix(Point3(100, 0, 0)));
    otherNode->SetNodeTransform(0, TransMatrix(Point3(100, 1000, 0)));
    ip->SelectNode(ownNode);
    own->AttachWall(*other, otherNode);
    ASSERT_EQ(own->points.size(), 8u);
    ASSERT_EQ(own->sections.size(), 8u);
    ASSERT_EQ(own->joints.size(), 8u);
    EXPECT_EQ(own->points[5], Point3(400, 1000, 0));
    EXPECT_EQ(own->sections[7]->startPoint, 7);
    EXPECT_EQ(own->sections[7]->endPoint, 4);
    EXPECT_EQ(own->joints[4].point, other->joints[0].point + 4);
    EXPECT_EQ(own->joints[4].sectionIds[0], other->joints[0].sectionIds[0] + 4);
    EXPECT_EQ(own->segmentSel.GetSize(), 8);
    EXPECT_EQ(own->vertexSel.GetSize(), 8);
    own->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    EXPECT_NEAR(VolumeOf(own->UpdateMesh(0)), 2 * 3500000.0, 5.0);
    standin::ResetScene(ip);
}

// The pick radius is the default width in pixels, but never more than a few.
TEST_F(WallMesh, ScreenPointsArePickedWithinAFewPixels) {
    Interface* ip = GetCOREInterface();
    ViewExp* top = ip->GetViewport(0);
    WallObject wall;
    wall.AddPoint(Point3(0, 0, 0));
    IPoint2 at;
    ASSERT_TRUE(top->ProjectToScreen(Point3(0, 0, 0), at));
    // A world step that moves the point along the screen, as pixels per unit.
    Point3 step(1, 0, 0);
    IPoint2 moved;
    ASSERT_TRUE(top->ProjectToScreen(step, moved));
    if (moved.x == at.x && moved.y == at.y) step = Point3(0, 1, 0);
    ASSERT_TRUE(top->ProjectToScreen(step * 100.0f, moved));
    const float perPixel = 100.0f / std::hypot(float(moved.x - at.x), float(moved.y - at.y));
    struct Row {
        float width, pixels;
        int found;
    };
    for (const Row r : {Row{5, 3, 0}, Row{5, 6, -1}, Row{250, 6, 0}, Row{250, 12, -1}}) {
        SCOPED_TRACE(testing::Message() << "width " << r.width << ", " << r.pixels << " pixels away");
        wallCreationDefaults.width = r.width;
        EXPECT_EQ(wall.FindScreenPoint(top, step * (r.pixels * perPixel)), r.found);
    }
    EXPECT_EQ(WallObject().FindScreenPoint(top, Point3(0, 0, 0)), -1);
    ip->ReleaseViewport(top);
}

// Where one section stands higher, or starts lower, than the other, what the corner's cuts took
// from it outside the corner's band comes back: the whole keeps both plain sections' volumes
// beyond the band.
TEST_F(WallMesh, UnequalHeightsKeepTheTallerSectionWhole) {
    struct Row {
        double degrees;
        float height0, height1;
        int justification;
    };
    for (const Row r : {Row{90, 100, 150, 1}, Row{-60, 150, 100, 0}, Row{120, 100, 150, 2}, Row{45, 180, 100, 1}}) {
        SCOPED_TRACE(testing::Message() << r.degrees << " degrees, heights " << r.height0 << " " << r.height1);
        const Turn turn{r.degrees, 10, 10, r.justification, false};
        WallObject wall;
        turn.build(wall);
        for (int i = 0; i < 2; ++i) {
            wall.sections[i]->height = i ? r.height1 : r.height0;
            wall.sections[i]->built = 0;
        }
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        const Mesh& whole = wall.UpdateMesh(0);
        const double low = std::min(r.height0, r.height1), extra = std::fabs(r.height0 - r.height1);
        const double expected = Area(turn.plan()) * low + Turn::length * 10.0 * extra;
        EXPECT_NEAR(VolumeOf(whole), expected, expected * 1e-5);
        EXPECT_TRUE(IsClosedSurface(whole));
        ASSERT_EQ(wall.joints[0].pieces.size(), 1u);
    }
}

// A window across a corner cuts the first section and the joint; the second section, which the
// window's own box does not reach, stays whole. Removing it gives the whole wall back.
TEST_F(WallMesh, AnOpeningAcrossACornerCutsTheJointToo) {
    WallObject wall;
    Room(wall);
    const double full = VolumeOf(wall.UpdateMesh(0));
    std::string out;
    ASSERT_EQ(wall.RunScriptCommand({"opening", "0", "370", "405", "50", "150"}, out), "");
    WallJoint& corner = wall.joints[0];
    ASSERT_EQ(corner.point, 1);
    EXPECT_EQ(corner.openings.size(), 1u);
    EXPECT_EQ(wall.sections[0]->openings.size(), 1u);
    EXPECT_EQ(wall.sections[1]->openings.size(), 0u);
    // In plan the window takes x 370 to 405 of the first section and the corner, 10 thick and
    // 100 high.
    EXPECT_NEAR(VolumeOf(wall.UpdateMesh(0)), full - 35.0 * 10.0 * 100.0, 1.0);
    EXPECT_TRUE(IsClosedSurface(wall.mesh));
    wall.WallCommand(WallCmdRemoveOpening, corner.openings[0].id, nullptr, Matrix3());
    EXPECT_TRUE(corner.openings.empty());
    EXPECT_NEAR(VolumeOf(wall.UpdateMesh(0)), full, 1e-3);
}

// Whatever the sign of the removed id, the greater ids move down.
TEST_F(WallMesh, RemovingAJointOpeningLowersTheGreaterIds) {
    struct Row {
        int removed;
        std::vector<int> left;
    };
    for (const Row& r : {Row{1, {-1, 0, 1}}, Row{-1, {-1, 0, 1}}, Row{5, {-1, 0, 1, 2}}}) {
        WallJoint joint;
        for (int id : {-1, 0, 1, 2}) joint.openings.emplace_back(id);
        joint.built = 1;
        joint.RemoveJointOpening(r.removed);
        std::vector<int> ids;
        for (const WallOpening& o : joint.openings) ids.push_back(o.id);
        EXPECT_EQ(ids, r.left) << r.removed;
        // A removed opening leaves the body and marks the mesh to be cut again.
        EXPECT_EQ(joint.built, 1);
        EXPECT_EQ(joint.cutStale, r.removed == 5 ? 0 : 1);
    }
}
