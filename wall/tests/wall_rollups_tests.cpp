#include <gtest/gtest.h>

#include <windows.h>

#include <headless.h>

#include <string>
#include <vector>

#include "controldrivers.h"
#include "custcont.h"
#include "gridhelper.h"
#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "iparamm.h"
#include "modulescene.h"
#include "wall_editing.h"
#include "wall_level_rollups.h"
#include "wall_object.h"
#include "wall_param_change_restore.h"
#include "wall_rollup_controls.h"

namespace {

HINSTANCE noHandle = nullptr;

constexpr int WidthSpinner = 1008;
constexpr int HeightSpinner = 1011;
constexpr int OffsetSpinner = 1012;

class WallRollups : public ModuleScene {
protected:
    WallRollups() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        ClearForwardedPanelMouseMessages();
        segmentRollupState = SegmentRollupState();
        profileRollupState = ProfileRollupState();
        wallCreationDefaults = WallCreationDefaults();
        wall = new WallObject;
        for (const Point3& p : {Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 100, 0)}) wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        wall->paramBlock->SetValue(WallParamHeight, 0, 100.0f);
        wall->BuildSectionsFromPoints(false);
        wall->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        node = ip->CreateObjectNode(wall);
        node->SetNodeName("wall");
        ip->SelectNode(node);
        theHold.Reset();
    }
    void TearDown() override {
        if (wallEditing.wall) wallEditing.wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        theHold.Reset();
        ModuleScene::TearDown();
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i) titles.push_back(panel->GetPanelTitle(i));
        return titles;
    }
    HWND Page(const std::string& title) {
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i)
            if (panel->GetPanelTitle(i) == title) return panel->GetPanelDlg(i);
        return nullptr;
    }
    // The modify panel at a level, with its page.
    HWND EditAt(int level) {
        wall->BeginEditParams(ip, 0, nullptr);
        wall->level = level;
        wall->ShowLevelRollup(ip);
        return wallEditing.levelRollup;
    }
    void SelectSections(std::vector<int> which) {
        wall->segmentSel.SetSize(static_cast<int>(wall->sections.size()));
        wall->segmentSel.ClearAll();
        for (int i : which) wall->segmentSel.Set(i);
    }
    std::vector<float> Widths() {
        std::vector<float> widths;
        for (const auto& s : wall->sections) widths.push_back(s->width);
        return widths;
    }
    float Shown(HWND page, int id) {
        ISpinnerControl* spin = GetISpinner(GetDlgItem(page, id));
        const float v = spin ? spin->GetFVal() : -1.0f;
        if (spin) ReleaseISpinner(spin);
        return v;
    }
    // A drag of a spinner's arrow: pressed, dragged through the values, released (or cancelled).
    void Drag(HWND page, int id, const std::vector<float>& values, bool cancel) {
        SendMessage(page, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(id, 0), 0);
        for (float v : values) {
            ISpinnerControl* spin = GetISpinner(GetDlgItem(page, id));
            spin->SetValue(v, 0);
            ReleaseISpinner(spin);
            SendMessage(page, CC_SPINNER_CHANGE, MAKEWPARAM(id, 1), 0);
        }
        SendMessage(page, CC_SPINNER_BUTTONUP, MAKEWPARAM(id, cancel ? 0 : 1), 0);
    }

    WallObject* wall = nullptr;
    INode* node = nullptr;
};

}  // namespace

// Creating: the Keyboard Entry and Parameters rollups; a width spun there is the default and every
// section's; the end of creation takes both maps away.
TEST_F(WallRollups, TheCreatePanelShowsTheParametersAndTheirChangesReachEverySection) {
    const int maps = ParamMapsOutstanding();
    wall->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Keyboard Entry", "Parameters"}));
    EXPECT_EQ(ParamMapsOutstanding(), maps + 2);
    SimulateSpinnerChange(GetDlgItem(Page("Parameters"), WidthSpinner), 24.0f);
    EXPECT_EQ(wallCreationDefaults.width, 24.0f);
    EXPECT_EQ(Widths(), (std::vector<float>{24.0f, 24.0f}));
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_EQ(ParamMapsOutstanding(), maps);
    EXPECT_TRUE(Titles().empty());
}

// A second wall edited while the create panel's rollups are open gets them, bound to it.
TEST_F(WallRollups, OpenCreateRollupsAreBoundToTheNextWall) {
    wall->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    wall->EndEditParams(ip, 0, nullptr);
    auto* next = new WallObject;
    ip->CreateObjectNode(next);
    next->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(wallEditing.parametersMap->GetParamBlock(), next->paramBlock);
    EXPECT_EQ(wallEditing.keyboardMap->GetParamBlock(), static_cast<IParamArray*>(next));
    next->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
}

// The modify panel shows the page of the level, one at a time, and takes it away at the end.
TEST_F(WallRollups, TheModifyPanelShowsThePageOfTheLevel) {
    wall->BeginEditParams(ip, 0, nullptr);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Edit Object"});
    const char* titles[] = {"Edit Object", "Edit Vertex", "Edit Segment", "Edit Profile"};
    for (int level = 0; level < 4; ++level) {
        wall->level = level;
        wall->ShowLevelRollup(ip);
        EXPECT_EQ(Titles(), std::vector<std::string>{titles[level]});
        EXPECT_EQ(GetWindowLongPtr(wallEditing.levelRollup, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(wall));
    }
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(wallEditing.levelRollup, nullptr);
    EXPECT_EQ(CustomControlsOutstanding(), 0);
}

// Every level page passes the mouse's move, press and release on to the host, and nothing else.
TEST_F(WallRollups, LevelPagesForwardMouseMessages) {
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        ClearForwardedPanelMouseMessages();
        HWND page = EditAt(level);
        for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN})
            SendMessage(page, msg, 1, MAKELPARAM(3, 4));
        const auto& sent = ForwardedPanelMouseMessages();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0].page, page);
        EXPECT_EQ(sent[2].msg, static_cast<UINT>(WM_LBUTTONUP));
        EXPECT_EQ(sent[1].lParam, MAKELPARAM(3, 4));
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    }
}

// Edit Segment shows the creation defaults for several sections, the section's own sizes for one,
// and again after a selection change that leaves one.
TEST_F(WallRollups, EditSegmentShowsTheSizesOfTheOnlySelectedSection) {
    wall->sections[1]->width = 7.0f;
    wall->sections[1]->profile.bottomOffset = 3.0f;
    SelectSections({0, 1});
    HWND page = EditAt(2);
    EXPECT_EQ(Shown(page, WidthSpinner), wallCreationDefaults.width);
    EXPECT_EQ(Shown(page, HeightSpinner), wallCreationDefaults.height);
    EXPECT_EQ(Shown(page, OffsetSpinner), 0.0f);
    SelectSections({1});
    SendMessage(page, WallSegmentSelectionMessage, 0, 0);
    EXPECT_EQ(Shown(page, WidthSpinner), 7.0f);
    EXPECT_EQ(Shown(page, OffsetSpinner), 3.0f);
    std::string out;
    ASSERT_EQ(wall->RunOperation({"select", "segment", "0"}, out), "");
    EXPECT_EQ(Shown(page, WidthSpinner), 10.0f);
    EXPECT_EQ(Shown(page, OffsetSpinner), 0.0f);
}

// A typed width is one "Parameter Change"; undo puts back the widths and the spinner's value,
// redo the typed ones.
TEST_F(WallRollups, ATypedWidthIsOneUndoStepThatShowsItsValues) {
    SelectSections({1});
    HWND page = EditAt(2);
    SimulateSpinnerChange(GetDlgItem(page, WidthSpinner), 30.0f);
    EXPECT_EQ(Widths(), (std::vector<float>{10.0f, 30.0f}));
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Parameter Change");
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(Widths(), (std::vector<float>{10.0f, 10.0f}));
    EXPECT_EQ(Shown(page, WidthSpinner), 10.0f);
    ASSERT_TRUE(ip->Redo());
    EXPECT_EQ(Widths(), (std::vector<float>{10.0f, 30.0f}));
    EXPECT_EQ(Shown(page, WidthSpinner), 30.0f);
}

// A drag is one step from the press to the release; a cancelled drag leaves none and the
// sizes as they were before it. Rows: the spinner, what each section has after the drag.
TEST_F(WallRollups, ADragIsOneStepAndACancelledDragNone) {
    struct Row {
        int spinner;
        bool cancel;
        float after;
        float WallSection::*size;
    };
    const Row rows[] = {
        {WidthSpinner, false, 14.0f, &WallSection::width},
        {HeightSpinner, false, 120.0f, &WallSection::height},
        {WidthSpinner, true, 10.0f, &WallSection::width},
        {HeightSpinner, true, 100.0f, &WallSection::height},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.spinner * 10 + r.cancel);
        theHold.Reset();
        SelectSections({0, 1});
        HWND page = EditAt(2);
        const float start = Shown(page, r.spinner);
        Drag(page, r.spinner, {start + 1.0f, r.cancel ? start + 9.0f : r.after}, r.cancel);
        EXPECT_FALSE(theHold.Holding());
        for (const auto& s : wall->sections) EXPECT_EQ((*s).*r.size, r.after);
        EXPECT_EQ(theHold.UndoCount(), r.cancel ? 0 : 1);
        if (!r.cancel) {
            ASSERT_TRUE(ip->Undo());
            for (const auto& s : wall->sections) EXPECT_EQ((*s).*r.size, start);
            EXPECT_EQ(Shown(page, r.spinner), start);
        }
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    }
}

// A bottom offset changes the selected sections' profiles only; the divisions spinner makes no
// undo step and is what Divide uses.
TEST_F(WallRollups, OffsetAndDivisionsOfEditSegment) {
    SelectSections({0});
    HWND page = EditAt(2);
    SimulateSpinnerChange(GetDlgItem(page, OffsetSpinner), 5.0f);
    EXPECT_EQ(wall->sections[0]->profile.bottomOffset, 5.0f);
    EXPECT_EQ(wall->sections[1]->profile.bottomOffset, 0.0f);
    theHold.Reset();
    SimulateSpinnerChange(GetDlgItem(page, 1181), 2.0f);
    EXPECT_EQ(theHold.UndoCount(), 0);
    SimulateButtonClick(GetDlgItem(page, 1027));
    EXPECT_EQ(wall->sections.size(), 4u);
    EXPECT_EQ(theHold.UndoLabel(), "Section Divide");
}

// Same Shape disables Reorient; the options hold from one opening of the page to the next.
TEST_F(WallRollups, DetachOptionsHoldWhileTheModuleIsLoaded) {
    HWND page = EditAt(2);
    SendMessage(GetDlgItem(page, 1062), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1061)));
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    page = EditAt(2);
    EXPECT_TRUE(IsDlgButtonChecked(page, 1062));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1061)));
}

// Edit Object: a justification button justifies every section; the mapping box switches mapping.
TEST_F(WallRollups, EditObjectJustifiesAndSwitchesMapping) {
    HWND page = EditAt(0);
    EXPECT_EQ(IsDlgButtonChecked(page, 1028), wall->HasMappingCoords() ? 1u : 0u);
    SendMessage(GetDlgItem(page, 1006), BM_CLICK, 0, 0);
    for (const auto& s : wall->sections) EXPECT_EQ(s->justification, 2);
    EXPECT_EQ(theHold.UndoLabel(), "Section Justification");
    const int mapping = wall->HasMappingCoords();
    SendMessage(GetDlgItem(page, 1028), BM_CLICK, 0, 0);
    EXPECT_EQ(wall->HasMappingCoords(), !mapping);
}

// Mapping switched by the wall itself shows on the Edit Object page; at another level there is
// no such box to set.
TEST_F(WallRollups, TheMappingSwitchShowsOnEditObject) {
    HWND page = EditAt(0);
    for (int flag : {0, 1, 0}) {
        wall->SetGenerateMapping(flag);
        EXPECT_EQ(IsDlgButtonChecked(page, 1028), static_cast<UINT>(flag));
    }
    page = EditAt(2);
    wall->SetGenerateMapping(1);
    EXPECT_EQ(wall->HasMappingCoords(), 1);
    EXPECT_EQ(IsDlgButtonChecked(page, 1028), 0u);
}

// Edit Profile shows the grid's sizes and writes a changed one into the grid; Insert without a
// selected profile springs back; the height is the one Create Gable uses.
TEST_F(WallRollups, EditProfileDrivesTheGridAndTheGable) {
    HWND page = EditAt(3);
    EXPECT_EQ(Shown(page, 1019), 1000.0f);
    EXPECT_EQ(Shown(page, 1016), 10.0f);
    SimulateSpinnerChange(GetDlgItem(page, 1016), 25.0f);
    EXPECT_EQ(ConstructionGridBlock()->GetFloat(2, 0), 25.0f);
    EXPECT_EQ(theHold.UndoCount(), 0);

    SimulateButtonClick(GetDlgItem(page, 1010));
    ICustButton* insert = GetICustButton(GetDlgItem(page, 1010));
    EXPECT_EQ(insert->IsPressed(), 0);
    ReleaseICustButton(insert);

    wall->profileSel.SetSize(2);
    wall->profileSel.Set(0);
    SimulateSpinnerChange(GetDlgItem(page, 1020), 40.0f);
    SimulateButtonClick(GetDlgItem(page, 1013));
    EXPECT_EQ(theHold.UndoLabel(), "Create Gable");
    EXPECT_GT(wall->sections[0]->profile.KnotCount(), 4);
}

// The record of a panel closed since restores the wall and writes no spinner.
TEST_F(WallRollups, AParameterRecordOfAClosedPanelRestoresTheWallOnly) {
    SelectSections({0});
    HWND page = EditAt(2);
    theHold.Begin();
    theHold.Put(new WallParamChangeRestore(wall, page, {10.0f, 100.0f, 0.0f}));
    wall->SetSelectedWidth(50.0f);
    theHold.Accept("Parameter Change");
    wall->level = 1;
    wall->ShowLevelRollup(ip);
    ASSERT_FALSE(IsWindow(page));
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(Widths(), (std::vector<float>{10.0f, 10.0f}));
    ASSERT_TRUE(ip->Redo());
    EXPECT_EQ(Widths(), (std::vector<float>{50.0f, 10.0f}));
}

// A wall typed in through Keyboard Entry and still open when creation ends is finished: centred
// on its node, bound to it (not to whatever node is selected), its super hold accepted as "Create".
TEST_F(WallRollups, EndingCreationFinishesATypedWall) {
    const std::vector<Point3> start = wall->points;
    theHold.SuperBegin();
    theHold.Begin();
    theHold.Put(new WallRestore(wall));
    theHold.Accept("Add Point");
    standin::SetCreationNode(ip, node);
    wall->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    wall->SetAFlag(A_OBJ_CREATING);
    wallEditing.keyboardEntryInProgress = 1;
    ip->ClearNodeSelection();
    wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    standin::SetCreationNode(ip, nullptr);
    const Point3 centre = (start[0] + start[1] + start[2]) / 3.0f;
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_LT(Length(wall->points[i] - (start[i] - centre)), 1e-4f);
    EXPECT_LT(Length(node->GetNodeTM(0).GetTrans() - centre), 1e-4f);
    EXPECT_EQ(wall->insertManager->WallNode(), node);
    EXPECT_EQ(wallEditing.keyboardEntryInProgress, 0);
    EXPECT_FALSE(wall->TestAFlag(A_OBJ_CREATING));
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Create");
}

// Detach from Edit Segment names the new wall in the "Detach" dialog, which offers a unique
// name. Rows: what the user types (null: nothing), whether OK is pressed, the node made.
TEST_F(WallRollups, DetachAsksTheNameOfTheNewWall) {
    struct Row {
        const char* typed;
        bool ok;
        const char* made;
    };
    const Row rows[] = {
        {"Annex", true, "Annex"}, {"", true, "Wall01"}, {nullptr, true, "Wall01"}, {"Annex", false, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed ? r.typed : "untouched");
        theHold.Reset();
        std::string offered;
        int dialog = 0;
        headless::SetDialogDriver([&](HWND d) {
            dialog = headless::GetDialogTemplateId(d);
            char text[256] = {};
            GetDlgItemText(d, 1055, text, sizeof text);
            offered = text;
            if (r.typed) SetDlgItemText(d, 1055, r.typed);
            SendMessage(d, WM_COMMAND, r.ok ? IDOK : IDCANCEL, 0);
        });
        SelectSections({1});
        HWND page = EditAt(2);
        SimulateButtonClick(GetDlgItem(page, 1026));
        headless::SetDialogDriver(nullptr);
        EXPECT_EQ(dialog, 1050);
        EXPECT_EQ(offered, "Wall01");
        if (r.made) {
            INode* made = ip->GetINodeByName(r.made);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(theHold.UndoLabel(), "Section Detach");
            EXPECT_EQ(wall->sections.size(), 1u);
            ASSERT_TRUE(ip->Undo());
            if (INode* left = ip->GetINodeByName(r.made)) ip->DeleteSceneNode(left);
        } else {
            EXPECT_EQ(theHold.UndoCount(), 0);
        }
        EXPECT_EQ(wall->sections.size(), 2u);
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    }
}

// A page closed in the middle of a drag keeps what the drag changed as one step; the hold does
// not stay open with a record of a page that is gone.
TEST_F(WallRollups, APageClosedDuringADragEndsTheStep) {
    SelectSections({0});
    HWND page = EditAt(2);
    SendMessage(page, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(WidthSpinner, 0), 0);
    ShowSpinnerValue(page, WidthSpinner, 22.0f);
    SendMessage(page, CC_SPINNER_CHANGE, MAKEWPARAM(WidthSpinner, 1), 0);
    wall->level = 1;
    wall->ShowLevelRollup(ip);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "Parameter Change");
    ASSERT_TRUE(ip->Undo());
    EXPECT_EQ(Widths(), (std::vector<float>{10.0f, 10.0f}));
}

// The page ends only a hold that holds its own record: a drag whose step another accepted
// leaves the hold begun after it open, whether the page closes or the arrow is released.
TEST_F(WallRollups, ThePageEndsOnlyItsOwnHold) {
    for (bool closePage : {true, false}) {
        SCOPED_TRACE(closePage ? "closed" : "released");
        theHold.Reset();
        SelectSections({0});
        HWND page = EditAt(2);
        SendMessage(page, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(WidthSpinner, 0), 0);
        theHold.Accept("Elsewhere");
        theHold.Begin();
        if (closePage) {
            wall->level = 1;
            wall->ShowLevelRollup(ip);
        } else {
            SendMessage(page, CC_SPINNER_BUTTONUP, MAKEWPARAM(WidthSpinner, 0), 0);
        }
        EXPECT_TRUE(theHold.Holding());
        theHold.Accept("Another");
        EXPECT_FALSE(theHold.Holding());
        wall->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    }
}
