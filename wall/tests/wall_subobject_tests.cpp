/*
 * Drives a wall's sub-object editing the way the host does: choosing a level, selecting, dragging,
 * deleting and undoing. The fixture puts an open chain of sections under edit; a test then sets
 * the level through the host, fills the selection bits or sends hits and mouse input, and checks
 * the points, the bits and the number of undo steps. Level 1 works on vertices, 2 on segments and
 * 3 on profiles. The undo history, the key states and the record of the wall being edited are
 * global, so set-up and tear-down put them in order around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "derivedobject.h"
#include "find_node_of_object.h"
#include "headless.h"
#include "hitlist.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "modboxes.h"
#include "modulescene.h"
#include "mousedriver.h"
#include "subobjaxis.h"
#include "wall_editing.h"
#include "wall_object.h"
#include "wall_storage.h"
#include "wall_transform_modes.h"

namespace {

HINSTANCE noHandle = nullptr;

// Lists the set indices in ascending order, so expected lists must be written ascending too,
// whatever order the bits were set in.
std::vector<int> SetBits(const BitArray& bits) {
    std::vector<int> out;
    for (int i = 0; i < bits.GetSize(); ++i)
        if (bits[i]) out.push_back(i);
    return out;
}

// Writes the bits directly and so bypasses the wall's own selection methods: no undo step arises,
// and tests can use it to prepare a state without disturbing their step counts. Each index in the
// list must be below the size.
void Select(BitArray& bits, int size, const std::vector<int>& on) {
    bits.SetSize(size);
    bits.ClearAll();
    for (int i : on) bits.Set(i);
}

// Keeps what the wall reports in the order of the calls, so that entry i of the centres can be
// held against entry i of the matrices.
class Collector : public SubObjAxisCallback {
public:
    void Center(Point3 c, int id) override { centres.push_back({c, id}); }
    void TM(Matrix3 tm, int id) override { matrices.push_back({tm, id}); }
    std::vector<std::pair<Point3, int>> centres;
    std::vector<std::pair<Matrix3, int>> matrices;
};

// Compares by distance, since points that went through matrices or a drag need not match to the
// last bit.
bool Near(const Point3& a, const Point3& b) {
    return Length(a - b) < 1e-3f;
}

// A chain of three sections over four points, modified in the command panel.
class WallSubObjects : public ModuleScene {
protected:
    WallSubObjects() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0), Point3(0, 100, 0)})
            wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        // With false the chain stays open: four points give sections 0-1, 1-2 and 2-3, and none
        // leads from point 3 back to point 0.
        wall->BuildSectionsFromPoints(false);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        ip->SelectNode(node);
        standin::SetEditedObject(ip, wall);
        wall->BeginEditParams(ip, 0, nullptr);
        // Comes last so that nothing done during set-up can be undone by a test.
        theHold.Reset();
    }
    void TearDown() override {
        // A test that stops at a failed assertion while Shift is down would otherwise pass the
        // pressed key on to the next one.
        headless::ResetKeyStates();
        ip->ExitToStandardMode(1);
        ip->SetSubObjectLevel(0);
        // The wall may have left editing already, as it does in the Delete test, so the record is
        // asked first. This runs before the base tear-down, while the scene and its wall still
        // exist.
        if (wallEditing.wall) wallEditing.wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
        theHold.Reset();
        ModuleScene::TearDown();
    }
    // A hit list of the indices, each at distance 1.
    void Hits(SubObjHitList& list, const std::vector<DWORD>& indices) {
        // Equal distances leave the order of the list to decide which hit counts as the first.
        for (DWORD i : indices) list.AddHit(1, i, node);
    }
    // Returns the box behind the current level's move mode, or null if that mode's processor is of
    // another kind. Set a level from 1 to 3 first: at level 0 there is no move mode, and the call
    // would go through a null pointer.
    TransformModBox* MoveBox() {
        int points = 0;
        auto* proc = dynamic_cast<GenModSelectionProcessor*>(ip->GetTransformModes().move->MouseProc(&points));
        return proc ? proc->Box() : nullptr;
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
};

}  // namespace

// Each level offers its modes: move and select everywhere, the three scales at segment level,
// rotate nowhere; the modes' classes, ids and buttons are the wall's.
TEST_F(WallSubObjects, EachLevelOffersItsTransformModes) {
    struct Row {
        int level;
        bool move, scales, select;
    };
    const Row rows[] = {
        {0, false, false, false}, {1, true, false, true}, {2, true, true, true}, {3, true, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        ip->SetSubObjectLevel(r.level);
        EXPECT_EQ(wall->level, r.level);
        EXPECT_EQ(wall->savedLevel, r.level);
        const XFormModes modes = ip->GetTransformModes();
        EXPECT_EQ(modes.move != nullptr, r.move);
        EXPECT_EQ(modes.rotate, nullptr);
        EXPECT_EQ(modes.scale != nullptr, r.scales);
        EXPECT_EQ(modes.uscale != nullptr, r.scales);
        EXPECT_EQ(modes.squash != nullptr, r.scales);
        EXPECT_EQ(modes.select != nullptr, r.select);
        // What follows needs the scale modes, so it runs for level 2 only.
        if (!r.scales) continue;
        // The inner pairs are class first, then id.
        const std::pair<CommandMode*, std::pair<int, int>> expected[] = {{modes.move, {2, 7}},
                                                                         {modes.scale, {5, 10}},
                                                                         {modes.uscale, {4, 9}},
                                                                         {modes.squash, {6, 11}},
                                                                         {modes.select, {7, 12}}};
        for (const auto& [mode, classAndId] : expected) {
            EXPECT_EQ(mode->Class(), classAndId.first);
            EXPECT_EQ(mode->ID(), classAndId.second);
            EXPECT_EQ(mode->SuperClass(), 0);
            // Starts at 0 so that the 2 checked below must have been written by MouseProc.
            int points = 0;
            EXPECT_NE(mode->MouseProc(&points), nullptr);
            EXPECT_EQ(points, 2);
            EXPECT_EQ(mode->ChangeFGProc(), mode->ChangeFGProc());
            EXPECT_FALSE(mode->ChangeFG(mode)) << "the same wall's mode keeps the foreground";
        }
        // The host keeps a running list of button changes. Remembering its length lets the check
        // look at just the entries added by the two mode changes below.
        const size_t before = standin::TransformButtonStates(ip).size();
        ip->SetCommandMode(modes.uscale);
        ip->SetCommandMode(modes.select);
        const std::vector<std::pair<int, int>> pressed(standin::TransformButtonStates(ip).begin() + before,
                                                       standin::TransformButtonStates(ip).end());
        // Entering the uscale mode presses button 3; entering the select mode releases it and then
        // presses button 6.
        EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{3, 1}, {3, 0}, {6, 1}}));
        int points = 0;
        auto* select = dynamic_cast<GenModSelectionProcessor*>(modes.select->MouseProc(&points));
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->Box(), nullptr) << "the select mode's processor drags nothing";
        // Leaves the wall's mode before the next row changes the level.
        ip->ExitToStandardMode(1);
    }
}

// Hits taken into the vertex and segment selections, each change one undo step; at segment level
// every hit of 10000 or more names a section's arc handle.
TEST_F(WallSubObjects, HitsSelectAtTheLevelWithUndo) {
    // One selection call: the bits before it, the hits and flags passed in, and what must be set
    // afterwards. The two handle fields are compared at segment level only.
    struct Row {
        const char* what;
        int level;
        std::vector<int> before;
        std::vector<DWORD> hits;
        BOOL select, all, invert;
        std::vector<int> after;
        int handleHit;
        std::vector<int> handles;  // sections with handleSelected
    };
    // In the deselect row the hits are 2 then 1, so the first listed and not the lowest goes,
    // leaving 1. In the invert row 2 drops out, 3 comes in and 1, which was not hit, stays. Hit
    // 10002 stands for section 2, which is selected along with its handle. The rows share one
    // wall, so the last also checks that plain hits set handleHit back to 0 after the handle rows.
    const Row rows[] = {
        {"the first hit only", 1, {}, {2, 3}, TRUE, FALSE, FALSE, {2}, 0, {}},
        {"every hit with all", 1, {0}, {2, 3}, TRUE, TRUE, FALSE, {0, 2, 3}, 0, {}},
        {"deselect the first", 1, {1, 2}, {2, 1}, FALSE, FALSE, FALSE, {1}, 0, {}},
        {"invert every hit", 1, {1, 2}, {2, 3}, TRUE, TRUE, TRUE, {1, 3}, 0, {}},
        {"a section", 2, {}, {1}, TRUE, FALSE, FALSE, {1}, 0, {}},
        {"an arc handle", 2, {}, {10002}, TRUE, FALSE, FALSE, {2}, 1, {2}},
        {"every arc handle of a region", 2, {}, {10001, 10002}, TRUE, TRUE, FALSE, {1, 2}, 1, {1, 2}},
        {"a plain region after a handle", 2, {0}, {1, 2}, TRUE, TRUE, FALSE, {0, 1, 2}, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ip->SetSubObjectLevel(r.level);
        BitArray& bits = r.level == 1 ? wall->vertexSel : wall->segmentSel;
        const int size = r.level == 1 ? 4 : 3;
        Select(bits, size, r.before);
        SubObjHitList hits;
        Hits(hits, r.hits);
        const int steps = theHold.UndoCount();
        // No hold is opened here: the call makes its undo step by itself, as the count below
        // shows.
        wall->SelectSubObjects(hits, r.select, r.all, r.invert);
        EXPECT_EQ(SetBits(bits), r.after);
        EXPECT_EQ(theHold.UndoCount(), steps + 1);
        if (r.level == 2) {
            EXPECT_EQ(wall->handleHit, r.handleHit);
            std::vector<int> handles;
            for (int s = 0; s < 3; ++s)
                if (wall->sections[s]->handleSelected) handles.push_back(s);
            EXPECT_EQ(handles, r.handles);
        }
        // The undo also matters to the loop, since it takes the row's step back before the next
        // row starts.
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(SetBits(bits), r.before);
    }
}

// The three changes share a signature, so a member pointer lets one loop try them. From {1},
// inverting gives {0, 2, 3} among the four vertices and {0, 2} among the three segments.
TEST_F(WallSubObjects, ClearAllAndInvertAreUndoneAtEachLevel) {
    struct Row {
        int level;
        void (WallObject::*change)(int);
        std::vector<int> after;
    };
    const Row rows[] = {
        {1, &WallObject::ClearSubObjectSelection, {}},         {1, &WallObject::SelectAllSubObjects, {0, 1, 2, 3}},
        {1, &WallObject::InvertSubObjectSelection, {0, 2, 3}}, {2, &WallObject::ClearSubObjectSelection, {}},
        {2, &WallObject::SelectAllSubObjects, {0, 1, 2}},      {2, &WallObject::InvertSubObjectSelection, {0, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        ip->SetSubObjectLevel(r.level);
        BitArray& bits = r.level == 1 ? wall->vertexSel : wall->segmentSel;
        Select(bits, r.level == 1 ? 4 : 3, {1});
        // Here the caller opens and accepts the hold around the change, unlike with
        // SelectSubObjects, which does so itself.
        theHold.Begin();
        (wall->*r.change)(r.level);
        theHold.Accept("Select");
        EXPECT_EQ(SetBits(bits), r.after);
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(SetBits(bits), std::vector<int>{1});
    }
}

// Selecting a section at profile level puts the construction grid in its profile's plane; a
// deselect hides the grid again, as does leaving the level.
TEST_F(WallSubObjects, TheProfileSelectionTakesTheGridAlong) {
    // The level is entered before the grid node is fetched. With no profile selected yet, the grid
    // exists but is hidden.
    ip->SetSubObjectLevel(3);
    INode* grid = wallEditing.gridNode;
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsNodeHidden());
    SubObjHitList hits;
    Hits(hits, {1});
    wall->SelectSubObjects(hits, TRUE, FALSE, FALSE);
    EXPECT_EQ(SetBits(wall->profileSel), std::vector<int>{1});
    EXPECT_FALSE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), grid);
    // The plane belongs to the wall's own space. It can be compared with the grid's world position
    // directly because the node has not been moved.
    const Matrix3 plane = wall->sections[1]->profile.planeMatrix;
    EXPECT_TRUE(Near(grid->GetNodeTM(0).GetTrans(), plane.GetTrans()));
    // Leaving the level hides the grid and gives up its active place, but the profile selection
    // stays. That is why coming back to level 3 shows the grid again without a new hit.
    ip->SetSubObjectLevel(1);
    EXPECT_TRUE(grid->IsNodeHidden());
    EXPECT_EQ(ip->GetActiveGrid(), nullptr);
    ip->SetSubObjectLevel(3);
    EXPECT_FALSE(grid->IsNodeHidden()) << "the level comes back with its selected profile";
    SubObjHitList off;
    Hits(off, {1});
    wall->SelectSubObjects(off, FALSE, FALSE, FALSE);
    EXPECT_TRUE(wall->profileSel.NumberSet() == 0);
    EXPECT_TRUE(grid->IsNodeHidden());
}

// Centres and axis matrices: points at vertex level, section midpoints at segment level, placed
// by the node's transform, the matrices upright whatever the node's turn about z.
TEST_F(WallSubObjects, CentresAndAxesAreReportedInTheWorld) {
    // Offsets the node so that a result left in the wall's own space would not match. Point 1 at
    // (100, 0, 0) must come out as (110, 20, 30), and section 2, whose middle is (50, 100, 0), as
    // (60, 120, 30).
    node->SetNodeTransform(0, TransMatrix(Point3(10, 20, 30)));
    Select(wall->vertexSel, 4, {1, 3});
    Select(wall->segmentSel, 3, {2});
    struct Row {
        int level;
        std::vector<std::pair<Point3, int>> centres;
    };
    const Row rows[] = {
        {1, {{Point3(110, 20, 30), 1}, {Point3(10, 120, 30), 3}}},
        {2, {{Point3(60, 120, 30), 2}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        ip->SetSubObjectLevel(r.level);
        Collector c;
        // Both queries go to the same collector, which keeps them in separate lists; the loop
        // below relies on their reporting the same items in the same order.
        wall->GetSubObjectCenters(&c, 0, node, nullptr);
        wall->GetSubObjectTMs(&c, 0, node, nullptr);
        ASSERT_EQ(c.centres.size(), r.centres.size());
        ASSERT_EQ(c.matrices.size(), r.centres.size());
        for (size_t i = 0; i < r.centres.size(); ++i) {
            EXPECT_TRUE(Near(c.centres[i].first, r.centres[i].first));
            EXPECT_EQ(c.centres[i].second, r.centres[i].second);
            EXPECT_TRUE(Near(c.matrices[i].first.GetTrans(), r.centres[i].first));
            EXPECT_TRUE(Near(c.matrices[i].first.GetRow(2), Point3(0, 0, 1)));
            EXPECT_TRUE(Near(c.matrices[i].first.GetRow(0), Point3(1, 0, 0)));
        }
    }
    // At profile level a profile reports its selected knots, one without any its midpoint.
    Select(wall->profileSel, 3, {2});
    ip->SetSubObjectLevel(3);
    Collector midpoint;
    wall->GetSubObjectCenters(&midpoint, 0, node, nullptr);
    ASSERT_EQ(midpoint.centres.size(), 1u);
    EXPECT_TRUE(Near(midpoint.centres[0].first, Point3(60, 120, 30)));
    // Without selected knots the id reported is the section's index.
    EXPECT_EQ(midpoint.centres[0].second, 2);
    WallProfile& profile = wall->sections[2]->profile;
    // The bits must be sized to the outline before one is set. With a knot selected, the id
    // reported changes from the section's index 2 to the knot's index 1.
    profile.knotSel.SetSize(profile.KnotCount());
    profile.knotSel.Set(1);
    Collector knots;
    wall->GetSubObjectCenters(&knots, 0, node, nullptr);
    wall->GetSubObjectTMs(&knots, 0, node, nullptr);
    ASSERT_EQ(knots.centres.size(), 1u);
    ASSERT_EQ(knots.matrices.size(), 1u);
    EXPECT_EQ(knots.centres[0].second, 1);
    // A knot is stored in the profile's plane. The plane's matrix takes it into the wall and the
    // node's transform from there into the world, so the two must be applied in this order.
    EXPECT_TRUE(Near(knots.centres[0].first, profile.Knot(1) * profile.planeMatrix * node->GetObjectTransform(0)));
    EXPECT_TRUE(Near(knots.matrices[0].first.GetTrans(), knots.centres[0].first));
}

// The host's move box drags two selected vertices as one undo step; undo puts them back.
TEST_F(WallSubObjects, AHostDragOfTwoVerticesIsOneStep) {
    ip->SetSubObjectLevel(1);
    Select(wall->vertexSel, 4, {1, 2});
    TransformModBox* box = MoveBox();
    ASSERT_NE(box, nullptr);
    // Counted after the selection is prepared, so that the difference is due to the drags alone.
    const int steps = theHold.UndoCount();
    ViewExp* vp = ip->GetViewport(0);
    ASSERT_TRUE(box->DragBy(vp, Point3(20, 0, 0)));
    EXPECT_TRUE(Near(wall->points[1], Point3(120, 0, 0)));
    EXPECT_TRUE(Near(wall->points[2], Point3(120, 100, 0)));
    EXPECT_TRUE(Near(wall->points[0], Point3(0, 0, 0)));
    EXPECT_EQ(theHold.UndoCount(), steps + 1);
    EXPECT_FALSE(wall->TestAFlag(WallHeldMark)) << "the next drag records afresh";
    // If the mark were still set after the first drag, this one could go unrecorded and the two
    // undos below would not bring the points home.
    ASSERT_TRUE(box->DragBy(vp, Point3(0, 5, 0)));
    EXPECT_EQ(theHold.UndoCount(), steps + 2);
    // One undo for each drag; the first takes back the 5 in y, the second the 20 in x.
    ASSERT_TRUE(ip->Undo());
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(Near(wall->points[1], Point3(100, 0, 0)));
    EXPECT_TRUE(Near(wall->points[2], Point3(100, 100, 0)));
    ip->ReleaseViewport(vp);
}

// With Shift held a drag of selected segments first copies them within the wall and drags the
// copies; at vertex level Shift copies nothing. Undo takes the copy and the move back together.
TEST_F(WallSubObjects, AShiftDragCopiesSegmentsOnly) {
    // Both selections are filled in both passes, so it is the level alone that decides whether
    // vertices or segments are dragged.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        ip->SetSubObjectLevel(level);
        Select(wall->vertexSel, 4, {0, 1});
        Select(wall->segmentSel, 3, {0});
        // With 0 the drag moves the section's end points; with 1 it would bend sections by their
        // arc handles.
        wall->handleHit = 0;
        const int steps = theHold.UndoCount();
        headless::SetKeyState(VK_SHIFT, true);
        ViewExp* vp = ip->GetViewport(0);
        ASSERT_TRUE(MoveBox()->DragBy(vp, Point3(0, -50, 0)));
        ip->ReleaseViewport(vp);
        headless::SetKeyState(VK_SHIFT, false);
        // Counted over copy and drag together: at segment level both must fall into one step.
        EXPECT_EQ(theHold.UndoCount(), steps + 1);
        // At vertex level the original point itself has moved. The undo restores the chain for the
        // segment pass, which expects point 0 at the origin.
        if (level == 1) {
            EXPECT_EQ(wall->sections.size(), 3u);
            EXPECT_TRUE(Near(wall->points[0], Point3(0, -50, 0)));
            ASSERT_TRUE(ip->Undo());
            continue;
        }
        ASSERT_EQ(wall->sections.size(), 4u);
        EXPECT_TRUE(Near(wall->points[0], Point3(0, 0, 0))) << "the original stays";
        EXPECT_TRUE(Near(wall->points[1], Point3(100, 0, 0)));
        // The copy is appended behind the three old sections and has end points of its own, so
        // moving it by -50 in y leaves points 0 and 1 where they were.
        const WallSection& copy = *wall->sections[3];
        EXPECT_TRUE(Near(wall->points[copy.startPoint], Point3(0, -50, 0)));
        EXPECT_TRUE(Near(wall->points[copy.endPoint], Point3(100, -50, 0)));
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(wall->sections.size(), 3u);
        EXPECT_EQ(wall->points.size(), 4u);
    }
}

// A vertex dragged onto another within the width, answered Yes, welds as a step of its own.
TEST_F(WallSubObjects, AVertexDraggedOntoAnotherWelds) {
    // Point 3 goes from (0, 100) to (2, 2), which is about 2.8 from point 0 and so well within the
    // width of 10 set by the fixture.
    ip->SetSubObjectLevel(1);
    Select(wall->vertexSel, 4, {3});
    // The weld asks before it acts, and without a driver nobody would answer. The driver is global
    // and is taken away again right after the drag.
    headless::SetMessageBoxDriver([](const headless::MessageBoxRecord&) { return IDYES; });
    ViewExp* vp = ip->GetViewport(0);
    ASSERT_TRUE(MoveBox()->DragBy(vp, Point3(2, -98, 0)));
    ip->ReleaseViewport(vp);
    headless::SetMessageBoxDriver(nullptr);
    EXPECT_EQ(wall->points.size(), 3u);
    EXPECT_EQ(theHold.UndoLabel(), "Vertex Weld");
    // Undoes the weld alone: the fourth point is back, and the move is now the latest step.
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(wall->points.size(), 4u);
    EXPECT_EQ(theHold.UndoLabel(), "Move");
}

// Delete at a level deletes its selection; the object level has no user of its own, and a wall
// no longer edited, or gone with its scene, hears Delete no more.
TEST_F(WallSubObjects, DeleteReachesTheLevelsUserWhileEdited) {
    // PressKey tells whether anyone handled the key, so the test can follow the wall's Delete user
    // through leaving the level, ending the edit and resetting the scene.
    ip->SetSubObjectLevel(2);
    Select(wall->segmentSel, 3, {2});
    EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Delete));
    EXPECT_EQ(wall->sections.size(), 2u);
    ip->SetSubObjectLevel(0);
    // The node has to be deselected as well, so that nothing but a leftover user of the wall could
    // answer the key.
    ip->ClearNodeSelection();
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Delete)) << "nothing selected, no wall user";

    ip->SelectNode(node);
    ip->SetSubObjectLevel(1);
    // The level is still 1 here, so it is the end of the edit, not a change of level, that must
    // remove the user.
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    standin::SetEditedObject(ip, nullptr);
    ip->ClearNodeSelection();
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Delete)) << "the ended edit took its user along";

    standin::SetEditedObject(ip, wall);
    ip->SelectNode(node);
    wall->BeginEditParams(ip, 0, nullptr);
    ip->SetSubObjectLevel(1);
    standin::SetEditedObject(ip, nullptr);
    // The edit is not ended first: the wall goes away with its scene while its user is still
    // registered, which is the case being tried.
    standin::ResetScene(ip);
    EXPECT_FALSE(standin::PressKey(ip, standin::HostKey::Delete)) << "the reset took the user along";
}

// The answer is null both for an object that no node shows and for a null object.
TEST_F(WallSubObjects, FindNodeOfObjectTakesTheNodeShowingIt) {
    EXPECT_EQ(FindNodeOfObject(wall), node);
    WallObject* alone = new WallObject;
    EXPECT_EQ(FindNodeOfObject(alone), nullptr);
    INode* other = ip->CreateObjectNode(alone);
    EXPECT_EQ(FindNodeOfObject(alone), other);
    // An instance: two nodes show one wall; the first made answers.
    INode* second = ip->CreateObjectNode(wall);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FindNodeOfObject(wall), node);
    EXPECT_EQ(FindNodeOfObject(nullptr), nullptr);
}

// Under a modifier stack the node's object is the stack, not the wall: a fresh clone's first
// redraw and a load without a node link still find the node showing the wall.
TEST_F(WallSubObjects, TheRedrawAndLoadCallbacksFindTheNodeBelowAStack) {
    node->SetObjectRef(CreateDerivedObject(wall));
    ASSERT_NE(node->GetObjectRef(), static_cast<Object*>(wall));
    // Removes the link made earlier, so that a node found afterwards must come from the callback's
    // own search.
    wall->insertManager->BindNode(nullptr, false);
    // Puts the level out of range, so the 0 below must have been set by the callback.
    wall->level = -1;
    wall->proc(ip);
    EXPECT_EQ(wall->insertManager->WallNode(), node) << "the redraw callback";
    EXPECT_EQ(wall->level, 0);
    wall->insertManager->BindNode(nullptr, false);
    // The callback is run by hand and gets no loader, so it has only the wall it was made with to
    // go by.
    WallPostLoadCallback(wall).proc(nullptr);
    EXPECT_EQ(wall->insertManager->WallNode(), node) << "the post-load callback";
}

// The user's mouse in the top view (world (x, y) at screen (320 + x, 240 - y)): a press on an
// unselected vertex in the move mode selects it and the drag moves it, two steps; Ctrl adds.
TEST_F(WallSubObjects, TheMouseSelectsAndDragsThroughTheLevelsModes) {
    // The level comes first, as the move mode fetched on the next line is the one offered at that
    // level.
    ip->SetSubObjectLevel(1);
    ip->SetCommandMode(ip->GetTransformModes().move);
    ViewExp* vp = ip->GetViewport(0);
    auto send = [&](standin::MouseAction action, IPoint2 m, int flags = 0) {
        standin::SendMouse(ip, vp, standin::MouseInput{action, m, flags});
    };
    const int steps = theHold.UndoCount();
    // Screen (420, 240) is world (100, 0), where vertex 1 lies. The drag ends at (440, 250), which
    // is (120, -10).
    send(standin::MouseAction::Click, IPoint2(420, 240));
    send(standin::MouseAction::Drag, IPoint2(430, 240));
    send(standin::MouseAction::Drag, IPoint2(440, 250));
    send(standin::MouseAction::Click, IPoint2(440, 250));
    EXPECT_EQ(SetBits(wall->vertexSel), std::vector<int>{1});
    EXPECT_TRUE(Near(wall->points[1], Point3(120, -10, 0)));
    EXPECT_EQ(theHold.UndoCount(), steps + 2);
    EXPECT_EQ(theHold.UndoLabel(), "Move");
    // Screen (320, 140) is world (0, 100), vertex 3. Press and release fall on the same spot, so
    // nothing is moved.
    send(standin::MouseAction::Click, IPoint2(320, 140), MOUSE_CTRL);
    send(standin::MouseAction::Click, IPoint2(320, 140), MOUSE_CTRL);
    EXPECT_EQ(SetBits(wall->vertexSel), (std::vector<int>{1, 3}));
    // The steps come back in reverse: the added vertex 3, then the move, and with the third undo
    // the first selection.
    ASSERT_TRUE(ip->Undo());
    ASSERT_TRUE(ip->Undo());
    EXPECT_TRUE(Near(wall->points[1], Point3(100, 0, 0)));
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(SetBits(wall->vertexSel), std::vector<int>{});
    ip->ReleaseViewport(vp);
}

// A region at segment level takes the sections wholly inside it, or with crossing every section
// it touches: the first lies inside, the second only starts there.
TEST_F(WallSubObjects, ARegionSelectsSegmentsWhollyInsideOrCrossing) {
    ip->SetSubObjectLevel(2);
    ip->SetCommandMode(ip->GetTransformModes().select);
    ViewExp* vp = ip->GetViewport(0);
    // The corners are world (-20, 25) and (120, -20). Section 0 along y = 0 fits inside, while
    // section 1 runs from (100, 0) up to y = 100 and leaves the region at 25.
    for (int crossing : {0, 1}) {
        SCOPED_TRACE(crossing);
        standin::SetSelectionCrossing(ip, crossing);
        for (auto [action, m] : {std::pair{standin::MouseAction::Click, IPoint2(300, 215)},
                                 std::pair{standin::MouseAction::Drag, IPoint2(440, 260)},
                                 std::pair{standin::MouseAction::Click, IPoint2(440, 260)}})
            standin::SendMouse(ip, vp, standin::MouseInput{action, m, 0});
        EXPECT_EQ(SetBits(wall->segmentSel), (crossing ? std::vector<int>{0, 1} : std::vector<int>{0}));
    }
    standin::SetSelectionCrossing(ip, 1);
    ip->ReleaseViewport(vp);
}

// Drags of segments through the host's boxes: shared points move once, an arc handle bends only
// the sections picked by their handles, and a scale acts on the end points even after a handle.
TEST_F(WallSubObjects, SegmentDragsMoveSharedPointsOnceAndHandlesBendOnlyTheirs) {
    ip->SetSubObjectLevel(2);
    ViewExp* vp = ip->GetViewport(0);
    // Sections 0 and 1 meet at point 1. Moved once for each section it would land at y = 20
    // instead of 10. Point 3 belongs to section 2 only and must stay.
    Select(wall->segmentSel, 3, {0, 1});
    wall->handleHit = 0;
    ASSERT_TRUE(MoveBox()->DragBy(vp, Point3(0, 10, 0)));
    EXPECT_TRUE(Near(wall->points[1], Point3(100, 10, 0))) << "the point both sections share moved once";
    EXPECT_TRUE(Near(wall->points[3], Point3(0, 100, 0)));
    ASSERT_TRUE(ip->Undo());

    Select(wall->segmentSel, 3, {0, 1});
    // Both sections are selected but only section 0 by its handle, so it alone becomes curved. The
    // end points keep their places, because a handle drag changes the arc and not the points.
    wall->handleHit = 1;
    wall->sections[0]->handleSelected = 1;
    wall->sections[1]->handleSelected = 0;
    ASSERT_TRUE(MoveBox()->DragBy(vp, Point3(0, -20, 0)));
    EXPECT_TRUE(wall->sections[0]->curved);
    EXPECT_FALSE(wall->sections[1]->curved);
    EXPECT_TRUE(Near(wall->points[0], Point3(0, 0, 0)));
    EXPECT_TRUE(Near(wall->points[1], Point3(100, 0, 0)));
    ASSERT_TRUE(ip->Undo());

    Select(wall->segmentSel, 3, {0});
    // Set as if a handle had been picked last, to show that scaling clears it and turns to the end
    // points.
    wall->handleHit = 1;
    wall->sections[0]->handleSelected = 1;
    int points = 0;
    auto* proc = dynamic_cast<GenModSelectionProcessor*>(ip->GetTransformModes().uscale->MouseProc(&points));
    ASSERT_NE(proc, nullptr);
    // For this box the three numbers are factors. Doubling section 0 about its middle (50, 0)
    // takes x = 0 to -50 and x = 100 to 150.
    ASSERT_TRUE(proc->Box()->DragBy(vp, Point3(2, 2, 2)));
    EXPECT_EQ(wall->handleHit, 0);
    EXPECT_TRUE(Near(wall->points[0], Point3(-50, 0, 0)));
    EXPECT_TRUE(Near(wall->points[1], Point3(150, 0, 0)));
    EXPECT_EQ(theHold.UndoLabel(), "Scale");
    ip->ReleaseViewport(vp);
}

// A right click or Escape during a drag puts the vertices back and leaves no step; the next drag
// records afresh.
TEST_F(WallSubObjects, ACancelledDragLeavesTheWallAsItWas) {
    ip->SetSubObjectLevel(1);
    ip->SetCommandMode(ip->GetTransformModes().move);
    // Vertex 1 is selected beforehand, so the press on it adds no selection step and the count can
    // be expected to stay the same.
    Select(wall->vertexSel, 4, {1});
    ViewExp* vp = ip->GetViewport(0);
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "right click");
        const int steps = theHold.UndoCount();
        standin::SendMouse(ip, vp, {standin::MouseAction::Click, IPoint2(420, 240), 0});
        // Screen (450, 200) is world (130, 40). Checking the point in mid-drag proves that there
        // is something for the cancel to put back.
        standin::SendMouse(ip, vp, {standin::MouseAction::Drag, IPoint2(450, 200), 0});
        EXPECT_TRUE(Near(wall->points[1], Point3(130, 40, 0)));
        if (escape)
            EXPECT_TRUE(standin::PressKey(ip, standin::HostKey::Escape));
        else
            standin::SendMouse(ip, vp, {standin::MouseAction::RightClick, IPoint2(450, 200), 0});
        EXPECT_TRUE(Near(wall->points[1], Point3(100, 0, 0)));
        EXPECT_EQ(theHold.UndoCount(), steps);
        // A mark left behind by the cancelled drag would keep the next one from recording the
        // points; the second pass of the loop is such a next drag.
        EXPECT_FALSE(wall->TestAFlag(WallHeldMark));
        // Restoring the points is not enough: the sections must be built again too, or they would
        // be left unbuilt after the cancel.
        for (const auto& s : wall->sections) EXPECT_TRUE(s->built);
    }
    ip->ReleaseViewport(vp);
}
