/*
 * Sends text commands to a wall's editing operations and checks the points, sections, joints,
 * selections and volume they leave. The fixture puts a new wall on a selected node; Build or one
 * of its two shapes fills it, and Op then runs commands on it. WallState takes a snapshot, so the
 * state before an operation can be compared with the state after undo and redo. Undo steps collect
 * in the global theHold, so tests that reuse the wall reset it before building again.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <headless.h>
#include <functional>

#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "mesh_checks.h"
#include "mesh_edges.h"
#include "modulescene.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

// Gives the set indices in rising order, so a selection compares directly with a list such as {0,
// 2}. The array's length is not part of the result.
std::vector<int> BitsOf(const BitArray& bits) {
    std::vector<int> set;
    for (int i = 0; i < bits.GetSize(); ++i)
        if (bits[i]) set.push_back(i);
    return set;
}

// What undo and redo must give back exactly.
struct WallState {
    std::vector<Point3> points;
    std::vector<std::vector<float>> sections;
    std::vector<std::vector<int>> joints;
    std::vector<int> vertexSel, segmentSel, profileSel;
    std::vector<std::vector<Point3>> profiles;
    double volume = 0.0;

    // Copies the lists first and asks for the mesh last, so taking a snapshot also runs UpdateMesh
    // at time 0 on the wall as it stands.
    explicit WallState(WallObject& wall) : points(wall.points) {
        for (const auto& s : wall.sections) {
            sections.push_back({float(s->startPoint), float(s->endPoint), s->width, s->height, float(s->justification),
                                float(s->curved)});
            std::vector<Point3> knots;
            for (int k = 0; k < s->profile.KnotCount(); ++k) knots.push_back(s->profile.Knot(k));
            profiles.push_back(knots);
        }
        for (const WallJoint& j : wall.joints) {
            std::vector<int> row{j.point};
            row.insert(row.end(), j.sectionIds.begin(), j.sectionIds.end());
            joints.push_back(row);
        }
        vertexSel = BitsOf(wall.vertexSel);
        segmentSel = BitsOf(wall.segmentSel);
        profileSel = BitsOf(wall.profileSel);
        volume = VolumeOf(wall.UpdateMesh(0));
    }
    void ExpectEqual(const WallState& o) const {
        EXPECT_EQ(points, o.points);
        EXPECT_EQ(sections, o.sections);
        EXPECT_EQ(joints, o.joints);
        EXPECT_EQ(vertexSel, o.vertexSel);
        EXPECT_EQ(segmentSel, o.segmentSel);
        EXPECT_EQ(profileSel, o.profileSel);
        EXPECT_EQ(profiles, o.profiles);
        // The volume is computed from the mesh, so it gets a relative tolerance where the lists
        // get none: 200000 may differ by 0.2. The floor of 1.0 keeps the tolerance at 1e-6 for a
        // volume of zero.
        EXPECT_NEAR(volume, o.volume, 1e-6 * std::max(1.0, std::fabs(volume)));
    }
};

class WallOperations : public ModuleScene {
protected:
    WallOperations() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        headless::ClearMessageBoxes();
        wall = new WallObject;
        node = ip->CreateObjectNode(wall);
        node->SetNodeName("wall");
        ip->SelectNode(node);
        wall->insertManager->BindNode(node, false);
    }
    void TearDown() override {
        // A driver set by a test would go on answering boxes in later tests, and theHold outlives
        // the fixture, so both are cleared here.
        headless::SetMessageBoxDriver(nullptr);
        theHold.Reset();
        ModuleScene::TearDown();
    }
    // Appends to the points already there, so a caller that builds twice empties the lists first.
    // The parameters are set before the sections are built, so that the sections start from them.
    // Building must record no undo step: RefusedOperationsLeaveNoStep expects a count of zero
    // after it.
    void Build(const std::vector<Point3>& pts, bool closed, float width = 10.0f) {
        for (const Point3& p : pts) wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, width);
        wall->paramBlock->SetValue(WallParamHeight, 0, 100.0f);
        wall->paramBlock->SetValue(WallParamJustification, 0, 1);
        wall->BuildSectionsFromPoints(closed);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    }
    // Three points, two sections meeting at a right angle at point 1.
    void Chain() { Build({Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0)}, false); }
    void Rectangle() { Build({Point3(0, 0, 0), Point3(200, 0, 0), Point3(200, 100, 0), Point3(0, 100, 0)}, true); }
    // Returns the operation's error text: empty when it was done, not empty when it was refused.
    std::string Op(const std::vector<std::string>& words) {
        std::string out;
        return wall->RunOperation(words, out);
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
};

struct OperationRow {
    const char* name;
    bool rectangle;
    std::vector<std::vector<std::string>> steps;  // selections first, the operation last
    const char* label;
    // Runs between the operation and the undo. A failed ASSERT in it leaves the lambda but not the
    // test, so the undo checks still run.
    std::function<void(WallObject&)> check;
};

}  // namespace

// Each operation of the three levels on a three-point chain or a rectangle: what it leaves, one
// undo step with its label, and undo and redo giving back the lists, the selections and the
// volume exactly.
TEST_F(WallOperations, EachOperationIsOneStepThatUndoesAndRedoesExactly) {
    const OperationRow rows[] = {
        {"break the middle point",
         false,
         {{"select", "vertex", "1"}, {"break-vertices"}},
         "Vertex Break",
         [](WallObject& w) {
             // The copy of point 1 is appended as point 3 and section 1 starts there, while
             // section 0 still ends at point 1. With no point shared, no joint remains.
             ASSERT_EQ(w.points.size(), 4u);
             EXPECT_EQ(w.points[3], w.points[1]);
             EXPECT_EQ(w.sections[1]->startPoint, 3);
             EXPECT_TRUE(w.joints.empty());
             EXPECT_EQ(BitsOf(w.vertexSel), std::vector<int>{1});
         }},
        {"delete the middle point",
         false,
         {{"select", "vertex", "1"}, {"delete-vertices"}},
         "Vertex Break",
         [](WallObject& w) {
             // Sections 0-1 and 1-2 become one. The old point 2 moves down to index 1, so the
             // section's end index has to be renumbered with it.
             ASSERT_EQ(w.points.size(), 2u);
             ASSERT_EQ(w.sections.size(), 1u);
             EXPECT_EQ(w.sections[0]->startPoint, 0);
             EXPECT_EQ(w.sections[0]->endPoint, 1);
             EXPECT_EQ(w.sections[0]->width, 10.0f);
         }},
        {"delete the end point",
         false,
         {{"select", "vertex", "2"}, {"delete-vertices"}},
         "Vertex Break",
         [](WallObject& w) {
             // An end point has no second section to merge with, so its section goes too and the
             // one left has nothing to join.
             EXPECT_EQ(w.points.size(), 2u);
             EXPECT_EQ(w.sections.size(), 1u);
             EXPECT_TRUE(w.joints.empty());
         }},
        {"connect the ends",
         false,
         {{"connect", "2", "0"}},
         "Vertex Connect",
         [](WallObject& w) {
             ASSERT_EQ(w.sections.size(), 3u);
             EXPECT_EQ(w.joints.size(), 3u);
         }},
        {"refine at the middle",
         true,
         {{"refine", "0", "100,0,0"}},
         "Section Refine",
         [](WallObject& w) {
             // The new point and the second half are appended, so existing indices stay good:
             // section 0 becomes 0 to 4, and section 4 runs from 4 to 1.
             ASSERT_EQ(w.sections.size(), 5u);
             EXPECT_EQ(w.points[4], Point3(100, 0, 0));
             EXPECT_EQ(w.sections[0]->endPoint, 4);
             EXPECT_EQ(w.sections[4]->startPoint, 4);
             EXPECT_EQ(w.sections[4]->endPoint, 1);
             EXPECT_EQ(w.sections[4]->justification, 1);
         }},
        {"divide in four",
         true,
         {{"select", "segment", "0"}, {"divide", "3"}},
         "Section Divide",
         [](WallObject& w) {
             // The number counts new points, not parts: 3 points cut the 200 long section into 4
             // parts of 50. The added sections join section 0 in the selection.
             ASSERT_EQ(w.sections.size(), 7u);
             EXPECT_EQ(BitsOf(w.segmentSel), (std::vector<int>{0, 4, 5, 6}));
             EXPECT_EQ(w.points[4], Point3(50, 0, 0));
             EXPECT_EQ(w.points[5], Point3(100, 0, 0));
             EXPECT_EQ(w.points[6], Point3(150, 0, 0));
         }},
        {"break at the middle",
         true,
         {{"break-segment", "0", "100,0,0"}},
         "Section Break",
         [](WallObject& w) {
             // Unlike refine, a break adds two points at the same place, one for each half. The
             // halves share no point, so joints stay at corners 0 to 3.
             ASSERT_EQ(w.sections.size(), 5u);
             ASSERT_EQ(w.points.size(), 6u);
             EXPECT_EQ(w.points[4], w.points[5]);
             for (const WallJoint& j : w.joints) EXPECT_LT(j.point, 4);
             EXPECT_EQ(w.sections[4]->width, 10.0f);
         }},
        {"delete a segment",
         false,
         {{"select", "segment", "1"}, {"delete-segments"}},
         "Section Delete",
         [](WallObject& w) {
             EXPECT_EQ(w.sections.size(), 1u);
             EXPECT_EQ(w.points.size(), 2u);
         }},
        {"detach a copy into the same wall",
         false,
         {{"select", "segment", "0"}, {"detach", "same-shape", "copy", "select-copies"}},
         "Section Detach",
         [](WallObject& w) {
             // The copy gets two points of its own, 3 and 4, after the chain's three, so it lies
             // on section 0 without sharing a point with it.
             ASSERT_EQ(w.sections.size(), 3u);
             ASSERT_EQ(w.points.size(), 5u);
             EXPECT_EQ(w.sections[2]->startPoint, 3);
             EXPECT_EQ(w.sections[2]->endPoint, 4);
             EXPECT_EQ(BitsOf(w.segmentSel), std::vector<int>{2});
         }},
        {"detach every section within the wall",
         true,
         {{"select", "segment", "all"}, {"detach", "same-shape"}},
         "Section Detach",
         [](WallObject& w) {
             // Sections detached together keep the corners they share; with two points of its own
             // for each section there would be 8 points.
             EXPECT_EQ(w.sections.size(), 4u);
             EXPECT_EQ(w.points.size(), 4u);
             EXPECT_EQ(w.joints.size(), 4u);
         }},
        {"justify right",
         true,
         {{"justify", "right"}},
         "Section Justification",
         [](WallObject& w) {
             // No segment is selected here, and the change reaches all sections as well as the
             // parameter block, which Build had set to 1.
             for (const auto& s : w.sections) EXPECT_EQ(s->justification, 2);
             EXPECT_EQ(w.paramBlock->GetInt(WallParamJustification, 0), 2);
         }},
        {"width of the selected",
         true,
         {{"select", "segment", "0,2"}, {"width", "20"}},
         "Parameter Change",
         [](WallObject& w) {
             EXPECT_EQ(w.sections[0]->width, 20.0f);
             EXPECT_EQ(w.sections[1]->width, 10.0f);
             EXPECT_EQ(w.sections[2]->width, 20.0f);
         }},
        {"gable two profiles",
         true,
         {{"select", "profile", "0,2"}, {"gable", "40"}},
         "Create Gable",
         [](WallObject& w) {
             EXPECT_GT(w.sections[0]->profile.KnotCount(), 4);
             EXPECT_EQ(w.sections[1]->profile.KnotCount(), 4);
             EXPECT_GT(w.sections[2]->profile.KnotCount(), 4);
         }},
        {"step a profile",
         true,
         {{"select", "profile", "1"}, {"step", "30"}},
         "Section Refine",
         [](WallObject& w) { EXPECT_GT(w.sections[1]->profile.KnotCount(), 4); }},
    };
    for (const OperationRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one wall, so the steps and lists of the row before must go before the
        // next build.
        theHold.Reset();
        wall->RemoveAllSections();
        wall->RemoveAllPoints();
        wall->joints.clear();
        r.rectangle ? Rectangle() : Chain();
        // All but the last step set up the selection. Selections are undo steps themselves, so the
        // snapshot and the count come after them. A row with one step skips this loop.
        for (std::size_t i = 0; i + 1 < r.steps.size(); ++i) ASSERT_EQ(Op(r.steps[i]), "");
        const WallState before(*wall);
        const int steps = theHold.UndoCount();
        ASSERT_EQ(Op(r.steps.back()), "");
        EXPECT_EQ(theHold.UndoCount(), steps + 1);
        EXPECT_EQ(theHold.UndoLabel(), r.label);
        r.check(*wall);
        EXPECT_TRUE(IsClosedSurface(wall->UpdateMesh(0)));
        const WallState after(*wall);
        ASSERT_TRUE(ip->Undo());
        before.ExpectEqual(WallState(*wall));
        ASSERT_TRUE(ip->Redo());
        after.ExpectEqual(WallState(*wall));
        // A second undo shows that redo leaves the step ready to be undone again with the same
        // result.
        ASSERT_TRUE(ip->Undo());
        before.ExpectEqual(WallState(*wall));
    }
}

// A selection, of sub-objects or of a profile's knots, is a step of its own whose undo and redo
// build nothing.
TEST_F(WallOperations, ASelectionUndoesWithoutBuilding) {
    Rectangle();
    struct Row {
        std::vector<std::string> words;
        std::function<std::vector<int>(WallObject&)> selection;
        std::vector<int> selected;
    };
    const Row rows[] = {
        {{"select", "segment", "1,3"}, [](WallObject& w) { return BitsOf(w.segmentSel); }, {1, 3}},
        {{"select", "vertex", "all"}, [](WallObject& w) { return BitsOf(w.vertexSel); }, {0, 1, 2, 3}},
        {{"select-knots", "2", "0,2"}, [](WallObject& w) { return BitsOf(w.sections[2]->profile.knotSel); }, {0, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.words[0] + " " + r.words[1]);
        const std::vector<int> before = r.selection(*wall);
        ASSERT_EQ(Op(r.words), "");
        EXPECT_EQ(theHold.UndoLabel(), "Select");
        EXPECT_EQ(r.selection(*wall), r.selected);
        // Builds whatever is unbuilt, so the flags are all true before the undo, and a false one
        // afterwards can come from the undo or redo alone.
        wall->UpdateMesh(0);
        for (const auto& s : wall->sections) ASSERT_TRUE(s->built);
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(r.selection(*wall), before);
        for (const auto& s : wall->sections) EXPECT_TRUE(s->built);
        EXPECT_FALSE(wall->meshValid.Empty());
        ASSERT_TRUE(ip->Redo());
        EXPECT_EQ(r.selection(*wall), r.selected);
        for (const auto& s : wall->sections) EXPECT_TRUE(s->built);
    }
}

// A point moved near another asks "Weld Point?": No keeps both, Yes merges them where the other
// point is, one step "Vertex Weld".
TEST_F(WallOperations, AMovedPointWeldsOnlyWhenTheAnswerIsYes) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        theHold.Reset();
        wall->RemoveAllSections();
        wall->RemoveAllPoints();
        wall->joints.clear();
        // Point 3 is built about 3.6 from point 0 (3 across, 2 up), and the weld command takes it
        // from the selection.
        Build({Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0), Point3(3, 2, 0)}, false);
        headless::ClearMessageBoxes();
        headless::SetMessageBoxDriver([answer](const headless::MessageBoxRecord&) { return answer; });
        ASSERT_EQ(Op({"select", "vertex", "3"}), "");
        const int steps = theHold.UndoCount();
        ASSERT_EQ(Op({"weld"}), "");
        const auto boxes = headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Weld Point?");
        EXPECT_EQ(boxes[0].caption, "Wall");
        EXPECT_EQ(boxes[0].type, UINT(MB_YESNO));
        if (answer == IDNO) {
            EXPECT_EQ(wall->points.size(), 4u);
            EXPECT_EQ(theHold.UndoCount(), steps);
            continue;
        }
        ASSERT_EQ(wall->points.size(), 3u);
        EXPECT_EQ(theHold.UndoLabel(), "Vertex Weld");
        ASSERT_EQ(wall->sections.size(), 3u);
        // Section 2 ended at point 3; the merge turns its end into point 0, so three sections now
        // close a loop on three points.
        EXPECT_EQ(wall->sections[2]->endPoint, 0);
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(wall->points.size(), 4u);
    }
}

// Refused operations change nothing and record nothing.
TEST_F(WallOperations, RefusedOperationsLeaveNoStep) {
    Chain();
    struct Row {
        std::vector<std::string> words;
    };
    // The first four rows need a selection and Chain leaves none. Others name what does not exist,
    // such as section 7 or vertex 9, or connect points 0 and 1, which section 0 already joins. The
    // refine at 0.005 is nearer the end than a hundredth.
    const Row rows[] = {
        {{"break-vertices"}},           {{"delete-segments"}},      {{"gable", "20"}},       {{"step", "20"}},
        {{"refine", "0", "0.005,0,0"}}, {{"refine", "7", "1,0,0"}}, {{"connect", "0", "1"}}, {{"justify", "up"}},
        {{"select", "vertex", "9"}},    {{"divide", "0"}},          {{"frobnicate"}},        {{"width", "x"}},
    };
    const WallState before(*wall);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.words[0]);
        EXPECT_NE(Op(r.words), "");
    }
    EXPECT_EQ(theHold.UndoCount(), 0);
    before.ExpectEqual(WallState(*wall));
}

// A loose refine near an end moves the point a hundredth inside; a strict one there fails.
TEST_F(WallOperations, ALooseRefineNearAnEndStepsInside) {
    Chain();
    // The strict call comes first because its refusal leaves section 0 whole. The loose call then
    // takes the same 0.005 and puts the point at 0.01.
    EXPECT_FALSE(wall->RefineSection(0, Point3(0.005f, 0, 0), true));
    ASSERT_TRUE(wall->RefineSection(0, Point3(0.005f, 0, 0), false));
    EXPECT_NEAR(wall->points.back().x, 0.01f, 1e-5);
}

// Detaching to a new wall object: the sections go to a wall of their own in a new node, which
// keeps the edited node's place unless reoriented; undo takes the node away and the sections
// back.
TEST_F(WallOperations, DetachToANewWallMakesItsNode) {
    for (const bool reorient : {false, true}) {
        SCOPED_TRACE(reorient ? "reoriented" : "in place");
        theHold.Reset();
        wall->RemoveAllSections();
        wall->RemoveAllPoints();
        wall->joints.clear();
        Rectangle();
        // Moves the node off the origin, so that a new node in the same place can be told from a
        // reoriented one.
        node->SetNodeTransform(0, TransMatrix(Point3(500, 0, 0)));
        ASSERT_EQ(Op({"select", "segment", "all"}), "");
        std::vector<std::string> words{"detach", "name=annex"};
        if (reorient) words.push_back("reorient");
        ASSERT_EQ(Op(words), "");
        EXPECT_TRUE(wall->sections.empty());
        EXPECT_TRUE(wall->points.empty());
        INode* annex = ip->GetINodeByName("annex");
        ASSERT_NE(annex, nullptr);
        auto* detached = dynamic_cast<WallObject*>(annex->GetObjectRef());
        ASSERT_NE(detached, nullptr);
        EXPECT_EQ(detached->sections.size(), 4u);
        EXPECT_EQ(annex->GetNodeTransform(0).GetTrans(), reorient ? Point3() : Point3(500, 0, 0));
        // Calling back() on an empty list is undefined, so an empty one must stop the test here.
        ASSERT_FALSE(standin::ForegroundFlags(ip).empty());
        EXPECT_EQ(standin::ForegroundFlags(ip).back(), std::make_pair(TimeValue(0), 1));
        EXPECT_EQ(theHold.UndoLabel(), "Section Detach");
        ASSERT_TRUE(ip->Undo());
        EXPECT_EQ(wall->sections.size(), 4u);
        EXPECT_EQ(ip->GetINodeByName("annex"), nullptr);
        // The fixture's own node already has the name wall, so this detach is refused. The undo
        // above has freed annex for the second pass.
        EXPECT_NE(Op({"detach", "name=wall"}), "");
    }
}
