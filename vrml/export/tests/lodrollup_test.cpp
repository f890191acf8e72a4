// The level-of-detail helper's page and pick mode, driven as a user drives them: the members
// picked in the top viewport, listed by label, their distances set through the page.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "classids.h"
#include "commandtable.h"
#include "controldrivers.h"
#include "expectassert.h"
#include "exportfixture.h"
#include "inlineobject.h"
#include "interfacecontrols.h"
#include "lodobject.h"
#include "lodpickmode.h"
#include "mousecallback.h"
#include "resource.h"
#include "shellsession.h"
#include "triggerobject.h"

namespace {

// Puts one helper named LOD01 in the scene and binds the page to it before each test. The tests
// then act through the page's windows and compare three views that must agree: the list lines, the
// members held by the object, and the values in the controls.
class LodRollup : public ExportTest {
protected:
    // The control count is taken before Edit, so that the controls the page creates show up as a
    // difference if they are not given back.
    void SetUp() override {
        ExportTest::SetUp();
        controlsBefore = CustomControlsOutstanding();
        lod = NewHelper<LODObject>(LodClassID);
        helper = Add(lod, "LOD01");
        Edit(lod);
    }
    // A test may have ended its edit already, in which case EndEdit returns at once, or ended it
    // with flags 0, which keeps the page. A page that is still there is therefore deleted here,
    // before the control count is compared with the one from SetUp.
    void TearDown() override {
        EndEdit(END_EDIT_REMOVEUI);
        if (HWND page = Page()) ip->DeleteRollupPage(page);
        EXPECT_EQ(CustomControlsOutstanding(), controlsBefore);
        ExportTest::TearDown();
    }

    // The host is told of the edited object before BeginEditParams runs. EndEdit goes the other
    // way round, with EndEditParams first, so the host still has the object while the page is
    // being unbound.
    void Edit(LODObject* obj) {
        standin::SetEditedObject(ip, obj);
        obj->BeginEditParams(ip, 0, nullptr);
        edited = obj;
    }
    // Flags 0 unbinds the page but keeps its window for the next Edit, while END_EDIT_REMOVEUI
    // removes the window too. Calling it with nothing bound does nothing.
    void EndEdit(ULONG flags) {
        if (!edited) return;
        edited->EndEditParams(ip, flags, nullptr);
        standin::SetEditedObject(ip, nullptr);
        edited = nullptr;
    }
    // The page in the command panel, null when there is none.
    HWND Page() {
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i)
            if (panel->GetPanelTitle(i) == "Level Of Detail") return panel->GetPanelDlg(i);
        return nullptr;
    }
    HWND Control(int id) { return GetDlgItem(Page(), id); }
    HWND List() { return Control(IDC_LOD_MEMBERS); }

    // A box of the host's on the ground at x, clear of the others.
    INode* Box(const char* name, float x) {
        Matrix3 at;
        at.SetTrans(Point3(x, 40.0f, 0.0f));
        return Add(static_cast<Object*>(ip->CreateInstance(GeomObjectSuperClass, BoxClassID)), name, nullptr, at);
    }
    // A click on the node's pivot in the top viewport: 0 taken by the pick mode (which goes on),
    // -1 refused by its hit test.
    int Pick(INode* node) {
        // The pivot's world position is projected to the pixel to click, so the result depends on
        // what lies at that pixel. The viewport is released again before returning.
        ViewExp* vpt = ip->GetViewport(0);
        IPoint2 at;
        EXPECT_TRUE(vpt->ProjectToScreen(node->GetNodeTM(0).GetTrans(), at));
        const int result = standin::PickClick(ip, vpt, at);
        ip->ReleaseViewport(vpt);
        return result;
    }
    // Whether the host's own pick finds the node at its pivot: a refusal is then the mode's.
    bool HostFinds(INode* node) {
        ViewExp* vpt = ip->GetViewport(0);
        IPoint2 at;
        // The pick runs only if the projection succeeded, because otherwise the screen point has
        // not been set.
        const bool found =
            vpt->ProjectToScreen(node->GetNodeTM(0).GetTrans(), at) && ip->PickNodeAt(vpt->GetHWnd(), at) == node;
        ip->ReleaseViewport(vpt);
        return found;
    }
    // The pick button is a custom control and is driven through its simulator, whereas Delete
    // answers the plain BM_CLICK message.
    void PressPick() { SimulateButtonClick(Control(IDC_LOD_PICK)); }
    void PressDelete() { SendMessage(Control(IDC_LOD_DELETE), BM_CLICK, 0, 0); }
    // A user's click on a line (-1: off every line).
    void Select(int line) {
        // LB_SETCURSEL moves the selection without notifying the parent, so the LBN_SELCHANGE that
        // a real click would cause is sent by hand. Without it the page would not learn of the new
        // line.
        SendMessage(List(), LB_SETCURSEL, line, 0);
        SendMessage(Page(), WM_COMMAND, MAKEWPARAM(IDC_LOD_MEMBERS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(List()));
    }
    void SetDistance(float value) { SimulateSpinnerChange(Control(IDC_LOD_DISTANCE_SPIN), value); }
    float ShownDistance() {
        // Each custom control interface fetched from a window has to be released after use, here
        // and in PickPressed.
        ISpinnerControl* spinner = GetISpinner(Control(IDC_LOD_DISTANCE_SPIN));
        const float value = spinner->GetFVal();
        ReleaseISpinner(spinner);
        return value;
    }
    // True only when the spinner and its edit box are both enabled. A test that expects false is
    // therefore satisfied by one disabled control.
    bool DistanceEnabled() {
        return IsWindowEnabled(Control(IDC_LOD_DISTANCE_SPIN)) && IsWindowEnabled(Control(IDC_LOD_DISTANCE_EDIT));
    }
    bool PickPressed() {
        ICustButton* button = GetICustButton(Control(IDC_LOD_PICK));
        const bool pressed = button->IsPressed();
        ReleaseICustButton(button);
        return pressed;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const int count = static_cast<int>(SendMessage(List(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer size, so a label has to fit in 127 characters and the
            // terminator.
            char text[128] = {};
            SendMessage(List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    int SelectedLine() { return static_cast<int>(SendMessage(List(), LB_GETCURSEL, 0, 0)); }
    // The node of the member that the line stands for.
    INode* NodeOnLine(int line) {
        const LRESULT member = SendMessage(List(), LB_GETITEMDATA, line, 0);
        EXPECT_GE(member, 0);
        EXPECT_LT(member, static_cast<LRESULT>(lod->Members().size()));
        return member >= 0 && member < static_cast<LRESULT>(lod->Members().size()) ? lod->Members()[member].node
                                                                                   : nullptr;
    }
    // Members are matched by node pointer, so two nodes of one name stay distinct. The -2 returned
    // on failure differs from the distances set here and from the -1 that CurrentDistance gives
    // with no selection.
    float DistanceOf(INode* node) {
        for (const LODObject::Member& m : lod->Members())
            if (m.node == node) return m.distance;
        ADD_FAILURE() << "no member for " << node->GetNodeName();
        return -2.0f;
    }
    std::vector<INode*> MemberNodes() {
        std::vector<INode*> nodes;
        for (const LODObject::Member& m : lod->Members()) nodes.push_back(m.node);
        return nodes;
    }

    LODObject* lod = nullptr;
    INode* helper = nullptr;
    // The object the page is bound to, or null. A test that ends the edit by another route must
    // clear this itself, or TearDown would end the edit a second time.
    LODObject* edited = nullptr;
    // The number of custom controls outstanding before the page was made; TearDown expects the
    // same number.
    int controlsBefore = 0;
};

TEST_F(LodRollup, DistancesStayWithTheirNodesWhenLinesMove) {
    INode* beta = Box("Beta", 20);
    INode* alpha = Box("Alpha", -20);
    PressPick();
    ASSERT_EQ(Pick(beta), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta   0"}));
    // Picking adds a line without selecting it, so there is no member yet for the distance
    // controls to act on.
    EXPECT_FALSE(DistanceEnabled());
    Select(0);
    ASSERT_TRUE(DistanceEnabled());
    SetDistance(12.5f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta   12.5"}));

    // Alpha's line comes first: the line that was Beta's is Alpha's now.
    ASSERT_EQ(Pick(alpha), 0);
    Select(0);
    EXPECT_EQ(NodeOnLine(0), alpha);
    EXPECT_EQ(DistanceOf(alpha), 0.0f);
    EXPECT_EQ(DistanceOf(beta), 12.5f);
    // The spinner has to be reloaded on selection; the 12.5 set for Beta must not linger when
    // Alpha is shown.
    EXPECT_EQ(ShownDistance(), 0.0f);
    EXPECT_EQ(lod->CurrentDistance(), 0.0f);
    SetDistance(3.0f);
    Select(1);
    EXPECT_EQ(ShownDistance(), 12.5f);
    EXPECT_EQ(lod->CurrentDistance(), 12.5f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha   3", "Beta   12.5"}));
    EXPECT_EQ(DistanceOf(alpha), 3.0f);
    // The list is sorted; the members keep the order of picking.
    EXPECT_EQ(MemberNodes(), (std::vector<INode*>{beta, alpha}));
}

TEST_F(LodRollup, TwoMembersOfOneNameAreToldApart) {
    INode* first = Box("Twin", -20);
    INode* second = Box("Twin", 20);
    PressPick();
    ASSERT_EQ(Pick(first), 0);
    ASSERT_EQ(Pick(second), 0);
    Select(0);
    INode* chosen = NodeOnLine(0);
    INode* other = chosen == first ? second : first;
    // The new label files the chosen line last; the selection goes with it.
    SetDistance(9.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Twin   0", "Twin   9"}));
    EXPECT_EQ(SelectedLine(), 1);
    SetDistance(10.0f);
    EXPECT_EQ(DistanceOf(chosen), 10.0f);
    EXPECT_EQ(DistanceOf(other), 0.0f);
    Select(0);
    EXPECT_EQ(NodeOnLine(0), other);
    EXPECT_EQ(ShownDistance(), 0.0f);
    EXPECT_EQ(DistanceOf(chosen), 10.0f);

    Select(1);
    PressDelete();
    EXPECT_EQ(MemberNodes(), (std::vector<INode*>{other}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Twin   0"}));
}

TEST_F(LodRollup, DeletingAPickedNodeLeavesNoLineForIt) {
    INode* keep = Box("Keep", -20);
    INode* gone = Box("Gone", 20);
    PressPick();
    ASSERT_EQ(Pick(gone), 0);
    ASSERT_EQ(Pick(keep), 0);
    Select(0);
    ASSERT_EQ(NodeOnLine(0), gone);
    SetDistance(5.0f);
    ip->DeleteNode(gone);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Keep   0"}));
    EXPECT_EQ(NodeOnLine(0), keep);
    // The selection is dropped and does not pass to the line that moved up, so the next distance
    // cannot land on Keep by accident.
    EXPECT_EQ(SelectedLine(), LB_ERR);
    EXPECT_FALSE(DistanceEnabled());
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
    Select(0);
    SetDistance(7.0f);
    EXPECT_EQ(DistanceOf(keep), 7.0f);
    EXPECT_EQ(lod->Members().size(), 1u);
}

TEST_F(LodRollup, TheHitTestRefusesTheHelpersThatGroupAndTheHelpersOwnLine) {
    auto* trigger = NewHelper<TriggerObject>(TriggerClassID);
    // Shown and hit once a creation has placed it, even one given up.
    Matrix3 placing;
    trigger->GetCreateMouseCallBack()->proc(nullptr, MOUSE_ABORT, 0, 0, IPoint2(0, 0), placing);
    auto* other = NewHelper<LODObject>(LodClassID);
    other->SetIconSize(5.0f);
    auto* inlined = NewHelper<InlineObject>(InlineClassID);
    inlined->SetIconSize(5.0f);
    lod->SetIconSize(5.0f);
    INode* parent = Box("Parent", -60);
    // The helper is moved away from its parent's pivot so that each can be clicked alone. The move
    // comes before the attachment, and the 1 passed to AttachChild keeps the world position.
    helper->SetNodeTransform(0, TransMatrix(Point3(-60, -60, 0)));
    parent->AttachChild(helper, 1);
    INode* box = Box("Plain", 60);
    // The members column is a running total, so the order of the rows matters. The first box makes
    // it 1, the same box again is accepted but not added twice, and the inline helper makes it 2,
    // where it stays through the last two refusals.
    const struct {
        const char* what;
        INode* node;
        int result;
        size_t members;
    } rows[] = {
        {"a box", box, 0, 1},
        {"the same box again", box, 0, 1},
        {"a trigger", Add(trigger, "Trigger", nullptr, TransMatrix(Point3(0, -60, 0))), -1, 1},
        {"another level of detail", Add(other, "Other", nullptr, TransMatrix(Point3(60, -60, 0))), -1, 1},
        {"an inline helper", Add(inlined, "Inline", nullptr, TransMatrix(Point3(0, 60, 0))), 0, 2},
        {"the helper's own node", helper, -1, 2},
        {"the helper's parent", parent, -1, 2},
    };
    // One press serves the whole table, because neither an accepted nor a refused click ends the
    // mode.
    PressPick();
    for (const auto& row : rows) {
        // If the host did not find the node, a result of -1 would say nothing about the mode's own
        // hit test.
        EXPECT_TRUE(HostFinds(row.node)) << row.what;
        EXPECT_EQ(Pick(row.node), row.result) << row.what;
        EXPECT_EQ(lod->Members().size(), row.members) << row.what;
        EXPECT_EQ(Lines().size(), row.members) << row.what;
    }
}

TEST_F(LodRollup, PickingLastsFromOneClickToTheNextAndNeverOutlivesTheEdit) {
    INode* box = Box("Box", 20);
    const std::string prompt = "Pick an object to add to the LOD list";
    PressPick();
    EXPECT_EQ(standin::GetPickMode(ip), &LODPickMode::Instance());
    EXPECT_TRUE(PickPressed());
    EXPECT_EQ(standin::GetPrompt(ip), prompt);
    // The button is a toggle: a second press ends the mode, restores the button and takes the
    // prompt away.
    PressPick();
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_FALSE(PickPressed());
    EXPECT_NE(standin::GetPrompt(ip), prompt);
    // With no mode running, the click is not taken and no member is added.
    EXPECT_EQ(Pick(box), -1);

    // Unbinding the page ends it; so does another pick mode.
    PressPick();
    EndEdit(0);
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_EQ(LODPickMode::Instance().Target(), nullptr);
    Edit(lod);
    PressPick();
    // A minimal foreign mode, there only to displace the page's own. Starting it must clear the
    // target and release the button without another press.
    struct Other : HostPickModeCallback {
        int HitTest(IObjParam*, HWND, ViewExp*, IPoint2, int) override { return 0; }
        int Pick(IObjParam*, ViewExp*) override { return 1; }
    } otherMode;
    ip->StartPickMode(&otherMode);
    EXPECT_EQ(LODPickMode::Instance().Target(), nullptr);
    EXPECT_FALSE(PickPressed());
    // The foreign mode is a local object, so the host must let go of it before the test returns.
    ip->EndPickMode();
    EXPECT_TRUE(lod->Members().empty());
}

TEST_F(LodRollup, PickingEndsWithTheHelper) {
    // Picking is started, cut off by the unbinding and started again, so the mode has to take up
    // the same helper a second time through a page that was kept.
    PressPick();
    EndEdit(0);
    Edit(lod);
    PressPick();
    ASSERT_EQ(LODPickMode::Instance().Target(), lod);
    // The page stays; the helper it showed goes with its node.
    standin::SetEditedObject(ip, nullptr);
    edited = nullptr;
    ip->DeleteNode(helper);
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_EQ(LODPickMode::Instance().Target(), nullptr);
    ASSERT_TRUE(Page());
    // The page keeps its helper in the window's user data. Zero there means the stale pointer is
    // gone, and the button press below must then start nothing.
    EXPECT_EQ(GetWindowLongPtr(Page(), GWLP_USERDATA), 0);
    EXPECT_TRUE(Lines().empty());
    SimulateButtonClick(Control(IDC_LOD_PICK));
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
}

TEST_F(LodRollup, DeleteTakesTheSelectedMemberAndOnlyWhileThereAreMembers) {
    INode* a = Box("A", -20);
    INode* b = Box("B", 20);
    // The Delete button follows whether there are members at all, not whether a line is selected.
    // That is why it can be pressed with no selection, and such a press must remove nothing.
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_LOD_DELETE)));
    PressPick();
    ASSERT_EQ(Pick(a), 0);
    ASSERT_EQ(Pick(b), 0);
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_LOD_DELETE)));
    PressDelete();  // no line selected
    EXPECT_EQ(lod->Members().size(), 2u);

    Select(0);
    SetDistance(4.0f);
    PressDelete();
    EXPECT_EQ(MemberNodes(), (std::vector<INode*>{b}));
    // The references shrink with the members: after A is removed, B moves down to reference 0.
    EXPECT_EQ(lod->NumRefs(), 1);
    EXPECT_EQ(lod->GetReference(0), b);
    EXPECT_FALSE(DistanceEnabled());
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_LOD_DELETE)));
    Select(0);
    PressDelete();
    EXPECT_TRUE(lod->Members().empty());
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_LOD_DELETE)));
}

TEST_F(LodRollup, SelectingShowsTheMembersRangeAndSelectingNothingHidesIt) {
    // The member and its distance are set on the object and not through the page, so binding again
    // has to build the line from the object's own data.
    ASSERT_TRUE(lod->AddMember(Box("Far", 20)));
    lod->SetMemberDistance(0, 30.0f);
    EndEdit(0);
    Edit(lod);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Far   30"}));
    Select(0);
    EXPECT_EQ(lod->CurrentDistance(), 30.0f);
    EXPECT_EQ(ShownDistance(), 30.0f);
    Select(-1);
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
    EXPECT_FALSE(DistanceEnabled());
    Select(0);
    SendMessage(Page(), WM_COMMAND, MAKEWPARAM(IDC_LOD_MEMBERS, LBN_SELCANCEL), reinterpret_cast<LPARAM>(List()));
    EXPECT_FALSE(DistanceEnabled());
    EndEdit(0);
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
}

TEST_F(LodRollup, ThePageShowsEachHelperItIsBoundTo) {
    SimulateSpinnerChange(Control(IDC_LOD_ICON_SIZE_SPIN), 7.0f);
    EXPECT_EQ(lod->IconSize(), 7.0f);
    auto* next = NewHelper<LODObject>(LodClassID);
    Add(next, "LOD02");
    next->SetIconSize(3.0f);
    ASSERT_TRUE(next->AddMember(Box("Member", 20)));
    // The handle is kept to show that binding to the next helper reuses the same window and does
    // not build a second page.
    HWND page = Page();
    EndEdit(0);
    // Unbound, the page changes nothing.
    SimulateSpinnerChange(Control(IDC_LOD_ICON_SIZE_SPIN), 9.0f);
    EXPECT_EQ(lod->IconSize(), 7.0f);
    Edit(next);
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Member   0"}));
    ISpinnerControl* spinner = GetISpinner(Control(IDC_LOD_ICON_SIZE_SPIN));
    // The 3 comes from LOD02 itself; neither the 7 of LOD01 nor the 9 entered while the page was
    // unbound may remain.
    EXPECT_EQ(spinner->GetFVal(), 3.0f);
    ReleaseISpinner(spinner);
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_LOD_DELETE)));
    // A helper that goes while another is shown leaves the page alone.
    ip->DeleteNode(helper);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Member   0"}));
    EndEdit(END_EDIT_REMOVEUI);
    EXPECT_EQ(Page(), nullptr);
}

TEST_F(LodRollup, TheCreationDragShowsTheIconSizeOnThePage) {
    ViewExp* vpt = ip->GetViewport(0);
    Matrix3 placing;
    CreateMouseCallBack* create = lod->GetCreateMouseCallBack();
    // The press and a move of 30 pixels to the right give the icon its size. The expected size is
    // read from the object, because the pixel distance alone does not tell it.
    create->proc(vpt, MOUSE_POINT, 0, 0, IPoint2(320, 240), placing);
    create->proc(vpt, MOUSE_MOVE, 1, 0, IPoint2(350, 240), placing);
    ip->ReleaseViewport(vpt);
    ASSERT_GT(lod->IconSize(), 0.0f);
    ISpinnerControl* spinner = GetISpinner(Control(IDC_LOD_ICON_SIZE_SPIN));
    EXPECT_EQ(spinner->GetFVal(), lod->IconSize());
    ReleaseISpinner(spinner);
}

TEST_F(LodRollup, TheShellPicksMembersAndSetsTheirDistancesOnThePage) {
    INode* near = Box("Near", -20);
    INode* far = Box("Far", 20);
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    // The steps share one session and run in order. The spinner is refused while no line is
    // chosen, then takes 10 for Near and 50 for Far. A line is chosen by its node's name alone,
    // although its text also holds the distance. The failing steps must leave members and
    // distances as they were.
    const struct {
        Words words;
        std::string error;
    } steps[] = {
        {{"edit", "LOD01"}, ""},
        {{"press", "1096"}, ""},
        {{"pick", "Far"}, ""},
        {{"pick", "Near"}, ""},
        {{"press", "1096"}, ""},
        {{"spin", "1099", "5"}, "control 1099 is disabled"},
        {{"choose", "1101", "Near"}, ""},
        {{"spin", "1099", "10"}, ""},
        {{"choose", "1101", "Far"}, ""},
        {{"spin", "1099", "50"}, ""},
        {{"choose", "1101", "Nobody"}, "control 1101 has no line \"Nobody\""},
        {{"choose", "1095", "1"}, "control 1095 has no line \"1\""},
        {{"choose", "1101"}, "usage: choose ID TEXT"},
        {{"endedit"}, ""},
    };
    for (const auto& step : steps) EXPECT_EQ(RunCommand(session, step.words), step.error) << step.words[0];
    EXPECT_EQ(out.str(), "picked Far\npicked Near\n");
    EXPECT_EQ(MemberNodes(), (std::vector<INode*>{far, near}));
    EXPECT_EQ(DistanceOf(near), 10.0f);
    EXPECT_EQ(DistanceOf(far), 50.0f);
    EXPECT_EQ(Page(), nullptr);
    // The session has already ended the edit and removed the page, so TearDown must not end it
    // again.
    edited = nullptr;
}

TEST_F(LodRollup, ALineWithoutAMemberFailsTheAssertionAndChangesNothing) {
    ASSERT_TRUE(lod->AddMember(Box("Real", 20)));
    EndEdit(0);
    Edit(lod);
    // The list is sorted, so the position LB_ADDSTRING returns is used and not an assumed one. The
    // item data 5 names no member, since index 0 is the only valid one.
    const LRESULT line = SendMessage(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Stray"));
    SendMessage(List(), LB_SETITEMDATA, line, 5);
    {
        // The expectation lives in its own block, so it covers the selection alone and is settled
        // before the state is checked.
        ExpectAssert expect("lod", 311);
        Select(static_cast<int>(line));
    }
    EXPECT_FALSE(DistanceEnabled());
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
    EXPECT_EQ(lod->Members().size(), 1u);
}

TEST_F(LodRollup, ThePageForwardsTheMouseAndGivesItsControlsBack) {
    EXPECT_EQ(standin::PanelWindows(ip), std::vector<HWND>{Page()});
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(Page(), WM_GETFONT, 0, 0)), ip->AppFont());
    // Messages recorded earlier are dropped, so the counts below start from zero.
    ClearForwardedPanelMouseMessages();
    SendMessage(Page(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    ASSERT_EQ(ForwardedPanelMouseMessages().size(), 1u);
    EXPECT_EQ(ForwardedPanelMouseMessages()[0].page, Page());
    EXPECT_EQ(ForwardedPanelMouseMessages()[0].lParam, MAKELPARAM(5, 6));
    SendMessage(Page(), WM_MOUSEACTIVATE, 0, 0);
    ASSERT_EQ(ForwardedPanelMouseMessages().size(), 2u);
    EXPECT_EQ(ForwardedPanelMouseMessages()[1].msg, static_cast<UINT>(WM_MOUSEACTIVATE));
    // The page is removed while picking is still on. The mode has to end with it, and the controls
    // must already be back at this point, not only after TearDown.
    PressPick();
    EndEdit(END_EDIT_REMOVEUI);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_TRUE(standin::PanelWindows(ip).empty());
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_EQ(CustomControlsOutstanding(), controlsBefore);
}

}  // namespace
