// The level-of-detail and inline helpers' icons, their bounds and the creation procedures of the
// three helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "classids.h"
#include "creation.h"
#include "drawcalls.h"
#include "exportfixture.h"
#include "inlineobject.h"
#include "lodicon.h"
#include "lodobject.h"
#include "mousecallback.h"
#include "triggerobject.h"
#include "viewport.h"

namespace {

// The LOD icon's mesh starts with the frame's 13 faces and 10 vertices; the letters take the rest,
// 144 faces and 74 vertices.
constexpr int kFrameFaces = 13;
constexpr int kFirstLetterVertex = 10;

bool Near(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
    return (a - b).Length() < tolerance;
}

// Adds up the signed volumes of the tetrahedra between the origin and each face from first up to,
// but not including, last. For a closed solid the parts outside it cancel, so the sum is its
// volume, positive when the faces run counterclockwise seen from outside. It means nothing for an
// open mesh.
float SignedVolume(const Mesh& mesh, int first, int last) {
    double volume = 0.0;
    for (int f = first; f < last; ++f) {
        const Face& face = mesh.faces[f];
        volume += DotProd(mesh.verts[face.v[0]], CrossProd(mesh.verts[face.v[1]], mesh.verts[face.v[2]])) / 6.0;
    }
    return static_cast<float>(volume);
}

// The faces' directed edges, each with its face and edge index; false when one repeats.
bool DirectedEdges(const Mesh& mesh, int first, int last,
                   std::map<std::pair<uint32_t, uint32_t>, std::pair<int, int>>& edges) {
    for (int f = first; f < last; ++f)
        for (int k = 0; k < 3; ++k) {
            const auto edge = std::make_pair(mesh.faces[f].v[k], mesh.faces[f].v[(k + 1) % 3]);
            // A directed edge used twice means that two faces share it with the same winding, or
            // that a face is doubled.
            if (!edges.emplace(edge, std::make_pair(f, k)).second) return false;
        }
    return true;
}

TEST(LodIcon, HasTheFrameAndLettersAtTheIconSize) {
    Mesh mesh;
    BuildLODIcon(mesh, 2.0f);
    ASSERT_EQ(mesh.getNumVerts(), 84);
    ASSERT_EQ(mesh.getNumFaces(), 157);
    EXPECT_EQ(mesh.CountBadIndices(), 0);
    // Positions at size 1; the mesh is built at size 2, so each is doubled before the comparison.
    const Point3 frame[] = {
        {-0.707107f, 0.707107f, 0}, {0, 0.707107f, 0},          {0.707107f, 0.707107f, 0}, {-0.707107f, -0.707107f, 0},
        {0, -0.707107f, 0},         {0.707107f, -0.707107f, 0}, {0.707107f, 0, 0},         {0, 0, -0.669281f},
        {-0.707107f, 0, 0},         {0, 0, 0.669281f}};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Near(mesh.getVert(i), frame[i] * 2.0f)) << i;
    // The four outer corners are in the vertex list but no face uses them; the remaining six
    // points form an octahedron.
    for (const Face& f : mesh.faces)
        for (uint32_t v : f.v) EXPECT_TRUE(v != 0 && v != 2 && v != 3 && v != 5);

    Box3 letters;
    // Counts the letter vertices at each height y. They lie at two heights, 37 at each, so the
    // letters are flat shapes given a thickness along y. Exact float keys work because doubling a
    // float is exact.
    std::map<float, int> heights;
    for (int i = kFirstLetterVertex; i < mesh.getNumVerts(); ++i) {
        letters += mesh.getVert(i);
        ++heights[mesh.getVert(i).y];
    }
    EXPECT_NEAR(letters.pmin.x, -0.355971f * 2, 1e-5f);
    EXPECT_NEAR(letters.pmax.x, 0.351315f * 2, 1e-5f);
    EXPECT_NEAR(letters.pmin.z, -0.115955f * 2, 1e-5f);
    EXPECT_NEAR(letters.pmax.z, 0.122003f * 2, 1e-5f);
    EXPECT_EQ(heights, (std::map<float, int>{{-0.139386f * 2, 37}, {0.138565f * 2, 37}}));

    Mesh empty;
    BuildLODIcon(empty, 0.0f);
    EXPECT_EQ(empty.getBoundingBox().Width(), Point3(0, 0, 0));
}

// Each solid of the icon is closed and faces out; an edge shows exactly where its two faces meet
// at an angle, so that the wire frame draws the letters' corners and no diagonal.
TEST(LodIcon, ItsSolidsAreClosedAndShowOnlyTheirCorners) {
    Mesh mesh;
    BuildLODIcon(mesh, 3.0f);
    const struct {
        const char* what;
        int first, last;
    } solids[] = {{"frame", 0, 8}, {"letters", kFrameFaces, 157}};
    for (const auto& solid : solids) {
        std::map<std::pair<uint32_t, uint32_t>, std::pair<int, int>> edges;
        ASSERT_TRUE(DirectedEdges(mesh, solid.first, solid.last, edges)) << solid.what;
        for (const auto& [edge, at] : edges) {
            // In a closed solid the neighbour across an edge runs along it the other way.
            const auto back = edges.find(std::make_pair(edge.second, edge.first));
            ASSERT_NE(back, edges.end()) << solid.what << " edge " << edge.first << "-" << edge.second;
            const bool shown = mesh.faces[at.first].getEdgeVis(at.second);
            EXPECT_EQ(shown, mesh.faces[back->second.first].getEdgeVis(back->second.second)) << solid.what;
            // Two faces in one plane have normals with a cosine of 1, so their common edge is a
            // diagonal and stays hidden.
            const float cosine = DotProd(mesh.getFaceNormal(at.first), mesh.getFaceNormal(back->second.first));
            EXPECT_EQ(shown, cosine < 0.9999f) << solid.what << " edge " << edge.first << "-" << edge.second;
        }
        EXPECT_GT(SignedVolume(mesh, solid.first, solid.last), 0.0f) << solid.what;
    }

    // The frame's other faces repeat five of its eight.
    for (int f = 8; f < kFrameFaces; ++f) {
        // Sorted copies compare equal whatever corner a face starts at and whichever way it winds.
        std::vector<uint32_t> corners(mesh.faces[f].v, mesh.faces[f].v + 3);
        std::sort(corners.begin(), corners.end());
        bool repeated = false;
        for (int g = 0; g < 8; ++g) {
            std::vector<uint32_t> other(mesh.faces[g].v, mesh.faces[g].v + 3);
            std::sort(other.begin(), other.end());
            repeated = repeated || other == corners;
        }
        EXPECT_TRUE(repeated) << f;
    }

    // The 144 letter faces split into 70 with mask 0x0A and 74 with 1, 2 or 4. A missing mask
    // counts 0, which would make the product 0, so each of the three must occur.
    std::map<uint32_t, int> masks;
    for (int f = kFrameFaces; f < mesh.getNumFaces(); ++f) ++masks[mesh.faces[f].getSmGroup()];
    EXPECT_EQ(masks[0x0A], 70);
    EXPECT_EQ(masks[1] + masks[2] + masks[4], 74);
    EXPECT_GT(masks[1] * masks[2] * masks[4], 0);
}

TEST(LodIcon, RangeCirclesLieInTheThreePlanesAroundTheOrigin) {
    // Three runs of 32 points, one circle for each of the planes x = 0, y = 0 and z = 0. A step is
    // 11.25 degrees, so 8 steps make a quarter turn, 16 a half and 24 three quarters, which the
    // four points checked last show.
    const RangeCircles points = MakeRangeCircles(20.0f);
    for (int i = 0; i < 96; ++i) EXPECT_NEAR(points[i].Length(), 20.0f, 1e-4f) << i;
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(points[k].x, 0.0f) << k;
        EXPECT_EQ(points[32 + k].y, 0.0f) << k;
        EXPECT_EQ(points[64 + k].z, 0.0f) << k;
    }
    EXPECT_TRUE(Near(points[0], Point3(0, 20, 0)));
    EXPECT_TRUE(Near(points[8], Point3(0, 0, 20)));
    EXPECT_TRUE(Near(points[32 + 16], Point3(-20, 0, 0)));
    EXPECT_TRUE(Near(points[64 + 24], Point3(0, -20, 0)));
}

// Create makes a helper through the module's class table. The cast behind it is unchecked, so T
// has to be the class the id makes or a base of it, as IconHelper is for both the LOD and the
// inline.
class HelperIcons : public ExportTest {
protected:
    template <class T>
    T* Create(Class_ID id) {
        return NewHelper<T>(id);
    }
};

// The local box must hold the icon and the range, if one is shown. At size 2 the icon reaches
// 0.707107 * 2 = 1.414214, so a distance of 20 decides the box; at size 40 it reaches 28.28428 and
// a distance of 5 lies inside. The world box is the local one moved to the node.
TEST_F(HelperIcons, LodBoundsHoldTheIconAndTheShownRangeWithoutADisplayFirst) {
    const struct {
        const char* what;
        float iconSize;
        // -1 stands for no range shown.
        float distance;
        Point3 at;
        Point3 localMin, localMax;
    } cases[] = {
        {"icon", 2.0f, -1.0f, {0, 0, 0}, {-1.414214f, -1.414214f, -1.338562f}, {1.414214f, 1.414214f, 1.338562f}},
        {"range", 2.0f, 20.0f, {10, 0, 5}, {-20, -20, -20}, {20, 20, 20}},
        {"range inside",
         40.0f,
         5.0f,
         {0, -3, 0},
         {-28.28428f, -28.28428f, -26.77124f},
         {28.28428f, 28.28428f, 26.77124f}},
        {"no size", 0.0f, -1.0f, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* lod = Create<LODObject>(LodClassID);
        INode* node = Add(lod, "Lod", nullptr, TransMatrix(c.at));
        lod->SetIconSize(c.iconSize);
        lod->SetCurrentDistance(c.distance);
        Box3 box;
        // No viewport is passed and nothing has been drawn, so the bounds can't come from an
        // earlier display.
        lod->GetLocalBoundBox(0, node, nullptr, box);
        EXPECT_TRUE(Near(box.pmin, c.localMin) && Near(box.pmax, c.localMax)) << c.what;
        lod->GetWorldBoundBox(0, node, nullptr, box);
        EXPECT_TRUE(Near(box.pmin, c.localMin + c.at) && Near(box.pmax, c.localMax + c.at)) << c.what;
        ip->DeleteNode(node);
    }
}

// Both entering and leaving the edit state must set the distance to -1. At size 1 the icon is
// about 1.41 wide; a range of 30 still counted would make the box 60 wide.
TEST_F(HelperIcons, EditingAnLodStartsAndEndsWithNoRangeShown) {
    auto* lod = Create<LODObject>(LodClassID);
    lod->SetIconSize(1.0f);
    Box3 box;
    for (bool begin : {true, false}) {
        lod->SetCurrentDistance(30.0f);
        if (begin)
            lod->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
        else
            lod->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        EXPECT_EQ(lod->CurrentDistance(), -1.0f) << begin;
        lod->GetLocalBoundBox(0, nullptr, nullptr, box);
        EXPECT_LT(box.Width().x, 2.0f) << begin;
    }
    lod->DeleteThis();
}

// An inline of size 3 fills a box from -3 to 3, so it is 6 across. A clone has to report the same
// bounds before it is ever drawn, and a negative size gives a box without width.
TEST_F(HelperIcons, TheBoundsFollowEverySizeChangeWithoutADisplay) {
    auto* in = Create<InlineObject>(InlineClassID);
    Box3 box;
    in->SetIconSize(3.0f);
    in->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_TRUE(Near(box.Width(), Point3(6, 6, 6)));
    RemapDir remap;
    auto* copy = static_cast<InlineObject*>(in->Clone(remap));
    copy->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_TRUE(Near(box.Width(), Point3(6, 6, 6)));
    in->SetIconSize(-1.0f);
    in->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(box.Width(), Point3(0, 0, 0));
    in->DeleteThis();
    copy->DeleteThis();
}

// One mouse message for a creation callback and the answer expected from it: 1 goes on, 0
// completes the object and -1 abandons it.
struct Event {
    int msg;
    int point;
    int flags;
    IPoint2 m;
    int result;
};

// Half a world unit a pixel, the screen's centre at the origin, y up.
struct TestView {
    TestView() { vpt.SetOrthographic(0.5f); }
    ViewExp vpt{640, 480};
};

// Records the drawing calls and counts them. The icon is white when selected, otherwise cyan for
// an LOD and green for an inline; the three blue range circles need a selected LOD with both a
// size and a distance. Everything drawn must lie within the reported world box.
TEST_F(HelperIcons, TheIconIsDrawnInTheClassColourAndTheRangeOnlyWhileSelected) {
    const struct {
        const char* what;
        Class_ID id;
        float iconSize;
        bool selected;
        float distance;
        int triangles;
        Point3 colour;
        int circles;
    } cases[] = {
        {"an LOD", LodClassID, 10.0f, false, 20.0f, 157, {0, 1, 1}, 0},
        {"a selected LOD showing a range", LodClassID, 10.0f, true, 20.0f, 157, {1, 1, 1}, 3},
        {"a selected LOD without a range", LodClassID, 10.0f, true, -1.0f, 157, {1, 1, 1}, 0},
        {"an LOD without a size", LodClassID, 0.0f, true, 20.0f, 0, {}, 0},
        {"an inline", InlineClassID, 4.0f, false, -1.0f, 52, {0, 1, 0}, 0},
        {"a selected inline", InlineClassID, 4.0f, true, -1.0f, 52, {1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        auto* helper = Create<IconHelper>(c.id);
        INode* node = Add(helper, "Helper", nullptr, TransMatrix(Point3(30, -10, 5)));
        helper->SetIconSize(c.iconSize);
        if (c.id == LodClassID) static_cast<LODObject*>(helper)->SetCurrentDistance(c.distance);
        if (c.selected) ip->SelectNode(node);
        TestView view;
        GraphicsWindow* gw = view.vpt.getGW();
        // Display has to leave these limits as it found them, which is checked right after the
        // call.
        gw->setRndLimits(GW_Z_BUFFER);
        standin::StartRecording(gw);
        EXPECT_EQ(helper->Display(0, node, &view.vpt, 0), 0) << c.what;
        EXPECT_EQ(gw->getRndLimits(), GW_Z_BUFFER) << c.what;

        Box3 bounds;
        helper->GetWorldBoundBox(0, node, &view.vpt, bounds);
        // Leaves room for rounding, since the outermost points drawn lie on the box itself.
        bounds.EnlargeBy(1e-3f);
        int triangles = 0, circles = 0;
        for (const DrawCall& call : standin::DrawCalls(gw)) {
            for (const Point3& p : call.points) EXPECT_TRUE(bounds.Contains(p)) << c.what;
            if (call.kind == DrawCall::Triangle) {
                ++triangles;
                EXPECT_EQ(call.color, c.colour) << c.what;
            } else if (call.kind == DrawCall::Polyline) {
                ++circles;
                EXPECT_EQ(call.color, Point3(0, 0, 1)) << c.what;
                EXPECT_EQ(call.closed, 1) << c.what;
                ASSERT_EQ(call.points.size(), 32u) << c.what;
                for (const Point3& p : call.points) EXPECT_NEAR((p - Point3(30, -10, 5)).Length(), c.distance, 1e-3f);
            }
        }
        EXPECT_EQ(triangles, c.triangles) << c.what;
        EXPECT_EQ(circles, c.circles) << c.what;
        ip->DeleteNode(node);
    }
}

// At half a unit a pixel an LOD of size 10 reaches about 14 pixels from its centre: 333 is 13
// pixels away and hits, 345 is 25 away and misses. Moved by 50 units it is found 100 pixels to the
// right, at 420. The inline of size 9 reaches 18 pixels, which 302 just touches. The region cases
// give two corners, in either order.
TEST_F(HelperIcons, AClickOrARegionHitsTheIconWhereItIsDrawn) {
    const struct {
        const char* what;
        Class_ID id;
        float iconSize;
        Point3 at;
        int type, crossing;
        std::vector<IPoint2> points;
        int hit;
    } cases[] = {
        {"the LOD's middle", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{320, 240}}, 1},
        {"the LOD's tip", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{333, 240}}, 1},
        {"beside the LOD", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{345, 240}}, 0},
        {"the moved LOD", LodClassID, 10.0f, {50, 0, 0}, HITTYPE_POINT, 0, {{420, 240}}, 1},
        {"where the LOD was", LodClassID, 10.0f, {50, 0, 0}, HITTYPE_POINT, 0, {{320, 240}}, 0},
        {"an LOD without a size", LodClassID, 0.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{320, 240}}, 0},
        {"a window round the LOD", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_WINDOW, 0, {{300, 220}, {340, 260}}, 1},
        {"a crossing over half the LOD",
         LodClassID,
         10.0f,
         {0, 0, 0},
         HITTYPE_CROSSING,
         0,
         {{320, 220}, {360, 260}},
         1},
        {"a box crossing half the LOD", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_BOX, 1, {{360, 260}, {320, 220}}, 1},
        {"a box beside the LOD", LodClassID, 10.0f, {0, 0, 0}, HITTYPE_BOX, 1, {{340, 260}, {360, 280}}, 0},
        {"the inline's arm", InlineClassID, 9.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{302, 240}}, 1},
        {"beside the inline", InlineClassID, 9.0f, {0, 0, 0}, HITTYPE_POINT, 0, {{320, 270}}, 0},
    };
    for (const auto& c : cases) {
        auto* helper = Create<IconHelper>(c.id);
        INode* node = Add(helper, "Helper", nullptr, TransMatrix(c.at));
        helper->SetIconSize(c.iconSize);
        TestView view;
        GraphicsWindow* gw = view.vpt.getGW();
        gw->setRndLimits(GW_WIREFRAME | GW_ILLUM);
        for (int flags : {0, HIT_ABORTONHIT}) {
            // HitTest gets a changeable copy, because the table of cases is constant.
            std::vector<IPoint2> points = c.points;
            EXPECT_EQ(helper->HitTest(0, node, c.type, c.crossing, flags, points.data(), &view.vpt), c.hit) << c.what;
        }
        EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_ILLUM) << c.what;
        ip->DeleteNode(node);
    }
}

// Sends the events to the object's creation callback in a test view, each expecting its result;
// gives the matrix the callback built.
Matrix3 Drive(BaseObject* object, const std::vector<Event>& events, const char* what) {
    TestView view;
    Matrix3 mat;
    CreateMouseCallBack* callback = object->GetCreateMouseCallBack();
    // EXPECT doesn't stop the function, and ASSERT can't be used because Drive returns a value, so
    // the loop tests the pointer again.
    EXPECT_TRUE(callback) << what;
    for (const Event& e : events)
        if (callback) {
            EXPECT_EQ(callback->proc(&view.vpt, e.msg, e.point, e.flags, e.m, mat), e.result) << what;
        }
    return mat;
}

// The first point places the helper and its distance to the second sets the size: 20 pixels give
// 10 units, 3 give 1.5. A drag of 2 pixels each way is 2.83 long, under the limit of 3, so the
// answer is -1, though the size has by then become 1.414. Screen y runs down, so with flag 2 a
// second point below turns the x axis to (0, -1, 0). A point numbered 2 changes nothing.
TEST_F(HelperIcons, TheIconHelpersAreDraggedOutToTheirSize) {
    const struct {
        const char* what;
        std::vector<Event> events;
        float iconSize;
        Point3 at;
        Point3 xAxis;
    } cases[] = {
        {"a drag of 20 pixels",
         {{MOUSE_FREEMOVE, 0, 0, {320, 240}, 1},
          {MOUSE_POINT, 0, 0, {320, 240}, 1},
          {MOUSE_MOVE, 1, 0, {340, 240}, 1},
          {MOUSE_POINT, 1, 0, {340, 240}, 0}},
         10.0f,
         {0, 0, 0},
         {1, 0, 0}},
        {"placed at the first click",
         {{MOUSE_POINT, 0, 0, {300, 220}, 1}, {MOUSE_POINT, 1, 0, {300, 200}, 0}},
         10.0f,
         {-10, 10, 0},
         {1, 0, 0}},
        {"3 pixels is a drag",
         {{MOUSE_POINT, 0, 0, {320, 240}, 1}, {MOUSE_POINT, 1, 0, {323, 240}, 0}},
         1.5f,
         {0, 0, 0},
         {1, 0, 0}},
        {"under 3 pixels abandons it",
         {{MOUSE_POINT, 0, 0, {320, 240}, 1}, {MOUSE_POINT, 1, 0, {322, 242}, -1}},
         1.4142135f,
         {0, 0, 0},
         {1, 0, 0}},
        {"the shift bit turns it towards the second point",
         {{MOUSE_POINT, 0, 0, {320, 240}, 1}, {MOUSE_MOVE, 1, 2, {320, 260}, 1}, {MOUSE_POINT, 1, 2, {320, 260}, 0}},
         10.0f,
         {0, 0, 0},
         {0, -1, 0}},
        {"an abort",
         {{MOUSE_POINT, 0, 0, {320, 240}, 1}, {MOUSE_ABORT, 1, 0, {330, 240}, -1}},
         0.0f,
         {0, 0, 0},
         {1, 0, 0}},
        {"other messages and points go on",
         {{MOUSE_DBLCLICK, 0, 0, {320, 240}, 1},
          {MOUSE_POINT, 0, 0, {320, 240}, 1},
          {MOUSE_POINT, 2, 0, {400, 240}, 1}},
         0.0f,
         {0, 0, 0},
         {1, 0, 0}},
    };
    for (Class_ID id : {LodClassID, InlineClassID}) {
        for (const auto& c : cases) {
            // A new helper for each case, so that no size carries over from the last.
            auto* helper = Create<IconHelper>(id);
            const Matrix3 mat = Drive(helper, c.events, c.what);
            EXPECT_NEAR(helper->IconSize(), c.iconSize, 1e-5f) << c.what;
            EXPECT_TRUE(Near(mat.GetTrans(), c.at)) << c.what;
            EXPECT_TRUE(Near(mat.VectorTransform(Point3(1, 0, 0)), c.xAxis)) << c.what;
            helper->DeleteThis();
        }
    }
}

// The matrix follows the clicked and moved points, so the last one, (330, 220), gives (5, 10, 0).
// An abort keeps the place of the first click. A free move sets Placed but leaves the matrix at
// the origin, and a double click doesn't move it either.
TEST_F(HelperIcons, TheTriggerFollowsTheMouseAndIsPlacedByItsCreation) {
    const struct {
        const char* what;
        std::vector<Event> events;
        Point3 at;
    } cases[] = {
        {"a click and a second point",
         {{MOUSE_FREEMOVE, 0, 0, {320, 240}, 1},
          {MOUSE_POINT, 0, 0, {300, 240}, 1},
          {MOUSE_MOVE, 1, 0, {320, 220}, 1},
          {MOUSE_POINT, 1, 0, {330, 220}, 0}},
         {5, 10, 0}},
        {"an abort", {{MOUSE_POINT, 0, 0, {300, 240}, 1}, {MOUSE_ABORT, 1, 0, {320, 240}, -1}}, {-10, 0, 0}},
        {"a later point goes on", {{MOUSE_POINT, 2, 0, {320, 200}, 1}, {MOUSE_DBLCLICK, 1, 0, {0, 0}, 1}}, {0, 20, 0}},
        {"a free move places it", {{MOUSE_FREEMOVE, 0, 0, {300, 240}, 1}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* trigger = Create<TriggerObject>(TriggerClassID);
        ASSERT_EQ(trigger->Placed(), 0);
        const Matrix3 mat = Drive(trigger, c.events, c.what);
        EXPECT_EQ(trigger->Placed(), 1) << c.what;
        EXPECT_TRUE(Near(mat.GetTrans(), c.at)) << c.what;
        trigger->DeleteThis();
    }
}

// Goes through CreateByClicks instead of calling the callback by hand. Clicks 40 pixels apart give
// size 20 at the first click's place; 1 pixel is under the limit of 3, so creation is abandoned
// and no node may remain in the scene.
TEST_F(HelperIcons, TheHostCreatesEachHelperByClicks) {
    const struct {
        const char* what;
        Class_ID id;
        std::vector<IPoint2> clicks;
        bool made;
        Point3 at;
    } cases[] = {
        {"an LOD", LodClassID, {{300, 240}, {340, 240}}, true, {-10, 0, 0}},
        {"an LOD click without a drag", LodClassID, {{300, 240}, {301, 240}}, false, {}},
        {"an inline", InlineClassID, {{320, 200}, {320, 240}}, true, {0, 20, 0}},
    };
    for (const auto& c : cases) {
        TestView view;
        std::string error;
        INode* node = CreateByClicks(ip, FindModuleClass(HelperSuperClass, c.id), &view.vpt, c.clicks, &error);
        EXPECT_EQ(node != nullptr, c.made) << c.what << ": " << error;
        EXPECT_EQ(ip->AllNodes().size(), c.made ? 1u : 0u) << c.what;
        if (!node) continue;
        EXPECT_TRUE(Near(node->GetNodeTransform(0).GetTrans(), c.at)) << c.what;
        EXPECT_NEAR(static_cast<IconHelper*>(node->GetObjectRef())->IconSize(), 20.0f, 1e-4f) << c.what;
        // The node count above expects each case to start with an empty scene.
        ip->DeleteNode(node);
    }
}

}  // namespace
