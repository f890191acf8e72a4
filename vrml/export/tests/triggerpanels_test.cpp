// The trigger's rollup pages and the Animate page's picking, driven as a user drives them: the
// pages open and follow the action, the boxes enable their spinners, the values reach the object
// and the class defaults, and the picked nodes come and go with the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "appdirs.h"
#include "appfolders.h"
#include "bookmarklist.h"
#include "classids.h"
#include "controldrivers.h"
#include "custcont.h"
#include "exportfixture.h"
#include "headless.h"
#include "interfacecontrols.h"
#include "kit/moduleinstance.h"
#include "panelcontrols.h"
#include "resource.h"
#include "triggerobject.h"
#include "triggerpanels.h"

namespace {

// A geometric object hit only at one point of the screen.
class Spot : public Object {
public:
    // The screen point is the whole of this object's geometry, so a test places a node under the
    // cursor by choosing pixels and needs no camera or projection.
    explicit Spot(IPoint2 at) : at(at) {}
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x7E57AA02, 1); }
    // Accepts a square of one pixel either way and ignores the hit type, crossing and flags. A
    // spot at (100, 100) is hit at (101, 99) and missed at (102, 100). The tests set spots 20
    // pixels apart, so a click can never land on two of them.
    int HitTest(TimeValue, INode*, int, int, int, IPoint2* p, ViewExp*) override {
        return std::abs(p->x - at.x) <= 1 && std::abs(p->y - at.y) <= 1;
    }
    IPoint2 at;
};

// Another trigger helper, as the pick mode tells one apart.
class OtherTrigger : public Spot {
public:
    using Spot::Spot;
    // The two IDs are the whole disguise: the object reports itself as a trigger helper but is no
    // TriggerObject, so it must be told apart by its IDs and never cast. The hit test stays
    // Spot's, which means a click does reach it and the refusal has to come from the pick mode.
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    Class_ID ClassID() override { return TriggerClassID; }
};

// Fixture around one edit session at a time. Edit opens the pages and Leave closes or unbinds
// them, while `edited` remembers which trigger TearDown still has to leave. The helpers look
// controls up again on each call, because the pages are created and destroyed as the action
// changes.
class TriggerPanelsTest : public ExportTest {
public:
    void SetUp() override {
        ExportTest::SetUp();
        // The class defaults are one object shared by the whole process, and the pages write to
        // it. They are reset here and again in TearDown so that neither an earlier test nor this
        // one leaks values into the next trigger created.
        TriggerDefaults::Current() = TriggerDefaults();
        ClearForwardedPanelMouseMessages();
        vpt = ip->GetActiveViewport();
    }
    void TearDown() override {
        // Leaving comes first, because it reads the pages back and so needs the trigger, the
        // windows and the interface in working order. The defaults are reset only afterwards, so
        // nothing the pages do on their way out can outlive the reset.
        if (edited) edited->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        ip->ReleaseViewport(vpt);
        ip->ExitToStandardMode();
        TriggerDefaults::Current() = TriggerDefaults();
        headless::SetDialogDriver(nullptr);
        standin::SetAppFolder(APP_PLUGCFG_DIR, "");
        // Only the bookmarks test sets a folder; for the others the path is empty and must not
        // reach remove_all. The application folder is pointed away from the directory before the
        // directory is deleted.
        if (!folder.empty()) std::filesystem::remove_all(folder);
        ExportTest::TearDown();
    }

    // The action is set before the node is added and before any edit, so the pages first open on
    // the chosen action. The returned pointer is for use only while the node stays in the scene;
    // the caller doesn't delete it.
    TriggerObject* NewTrigger(TriggerAction action = TriggerAction::HyperlinkJump) {
        auto* trigger = NewHelper<TriggerObject>(TriggerClassID);
        trigger->SetAction(action);
        Add(trigger, "VRML");
        return trigger;
    }
    // Doesn't leave an edit already open: one test calls it during another edit to see how the
    // pages cope. `edited` then names the newer trigger, and that is the one TearDown leaves.
    void Edit(TriggerObject* trigger) {
        edited = trigger;
        trigger->BeginEditParams(ip, 0, nullptr);
    }
    // Needs an open edit, since `edited` is used unchecked. With flags 0 the pages stay up unbound
    // and `edited` is kept, so a later Leave or TearDown can still remove them; with
    // END_EDIT_REMOVEUI nothing is left to close and it becomes null.
    void Leave(ULONG flags) {
        edited->EndEditParams(ip, flags, nullptr);
        if (flags & END_EDIT_REMOVEUI) edited = nullptr;
    }
    INode* AddSpot(const char* name, IPoint2 at) { return Add(new Spot(at), name); }

    // Titles come in panel order, so comparing the whole vector checks order, count and the
    // absence of leftover pages in one go.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i) titles.push_back(panel->GetPanelTitle(i));
        return titles;
    }
    static HWND Page(TriggerPanels::Page page) { return TriggerPanels::Current().PageWindow(page); }
    // Searches the open pages in panel order and returns the first control with the id. A control
    // on a page that isn't open, such as the Animate list while the action is Hyperlink Jump,
    // gives null. Handles must not be kept across a change of action, which replaces the page.
    HWND Control(int id) {
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i)
            if (HWND control = GetDlgItem(panel->GetPanelDlg(i), id)) return control;
        return nullptr;
    }
    // A user's click: refused on a control that is missing or disabled.
    bool Press(int id) {
        // The lookup's error text is dropped and only success is reported. Callers that depend on
        // the click assert the result, since a refused press would otherwise look like a control
        // that had no effect.
        std::string error;
        HWND control = FindPanelControl(ip, std::to_string(id), error);
        if (control) PressPanelControl(control);
        return control != nullptr;
    }
    bool Enabled(int id) { return IsWindowEnabled(Control(id)) != 0; }
    // IsDlgButtonChecked wants the dialog that owns the button, and the owning page differs from
    // id to id, so the page is taken as the control's parent.
    bool Checked(int id) { return IsDlgButtonChecked(GetParent(Control(id)), id) == BST_CHECKED; }
    // Returns -1 when there is no spinner, a value none of the tests expects, so a missing control
    // fails the comparison. The custom control interface must be released after each use, which is
    // why the value is copied out first.
    float SpinnerValue(int id) {
        ISpinnerControl* spin = GetISpinner(Control(id));
        const float v = spin ? spin->GetFVal() : -1.0f;
        if (spin) ReleaseISpinner(spin);
        return v;
    }
    // Reads the lines in the order shown, which is sorted by name and can differ from the order of
    // the trigger's entries. Use EntryNodes for the latter.
    std::vector<std::string> ListLines() {
        std::vector<std::string> lines;
        HWND list = Control(IDC_ANIMATED_LIST);
        for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[256] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    // Selects the list line whose item data is the entry index, and presses Delete.
    void DeleteLineOf(int entry) {
        // The line is found by item data because neither its position nor its text identifies an
        // entry: the list is sorted and names may repeat. LB_SETCURSEL sends no notification, so
        // the page has to read the selection when Delete is pressed. If no line matches, the
        // selection stays as it was and Delete is still pressed.
        HWND list = Control(IDC_ANIMATED_LIST);
        for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
            if (SendMessage(list, LB_GETITEMDATA, i, 0) == entry) SendMessage(list, LB_SETCURSEL, i, 0);
        Press(IDC_DELETE_ANIMATED);
    }
    std::vector<INode*> EntryNodes(TriggerObject* trigger) {
        std::vector<INode*> nodes;
        for (const auto& e : trigger->Entries()) nodes.push_back(e.node);
        return nodes;
    }

    // The trigger whose edit TearDown must still end, not owned here. It has to be null once the
    // pages are removed or the trigger is deleted, or TearDown would call into an edit or object
    // that is gone.
    TriggerObject* edited = nullptr;
    std::filesystem::path folder;
    ViewExp* vpt = nullptr;
};

TEST_F(TriggerPanelsTest, TheActionChoosesThePageBesideActionsAndTriggers) {
    const struct {
        TriggerAction action;
        const char* page;
        int checked;
    } cases[] = {
        {TriggerAction::HyperlinkJump, "Hyperlink Jump", IDC_ACTION_HYPERLINK},
        {TriggerAction::SetCamera, "Set Camera", IDC_ACTION_CAMERA},
        {TriggerAction::Animate, "Animate", IDC_ACTION_ANIMATE},
    };
    for (const auto& c : cases) {
        TriggerObject* trigger = NewTrigger(c.action);
        Edit(trigger);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"Actions", "Triggers", c.page})) << c.page;
        // Checks the three radio buttons one by one, so a page that checks the right button but
        // leaves another checked fails too.
        for (int id : {IDC_ACTION_HYPERLINK, IDC_ACTION_CAMERA, IDC_ACTION_ANIMATE})
            EXPECT_EQ(Checked(id), id == c.checked) << c.page << " " << id;
        std::vector<HWND> pages;
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; i < panel->GetNumPanels(); ++i) pages.push_back(panel->GetPanelDlg(i));
        // Two views of the same pages have to agree, window for window and in order: the ones
        // registered with the interface and the ones held by the rollup.
        EXPECT_EQ(standin::PanelWindows(ip), pages) << c.page;
        for (HWND page : pages) {
            EXPECT_EQ(PageTrigger(page), trigger) << c.page;
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(page, WM_GETFONT, 0, 0)), ip->AppFont()) << c.page;
        }
        // Removes the pages before the next case, so each action is tested from an empty command
        // panel and a leftover page shows up in the two checks below.
        Leave(END_EDIT_REMOVEUI);
        EXPECT_TRUE(Titles().empty()) << c.page;
        EXPECT_TRUE(standin::PanelWindows(ip).empty()) << c.page;
    }
}

TEST_F(TriggerPanelsTest, ChoosingAnActionReplacesItsPageAtOnce) {
    TriggerObject* trigger = NewTrigger();
    Edit(trigger);
    const struct {
        int button;
        TriggerAction action;
        const char* page;
    } steps[] = {
        {IDC_ACTION_CAMERA, TriggerAction::SetCamera, "Set Camera"},
        {IDC_ACTION_ANIMATE, TriggerAction::Animate, "Animate"},
        {IDC_ACTION_HYPERLINK, TriggerAction::HyperlinkJump, "Hyperlink Jump"},
    };
    // The steps run on one open edit that starts at Hyperlink Jump, so each press is a real
    // change, and the last returns to the first page to show that it can be built again.
    for (const auto& s : steps) {
        ASSERT_TRUE(Press(s.button)) << s.page;
        EXPECT_EQ(trigger->Fields().action, s.action) << s.page;
        EXPECT_EQ(TriggerDefaults::Current().action, s.action) << s.page;
        EXPECT_EQ(Titles(), (std::vector<std::string>{"Actions", "Triggers", s.page}));
        // Counting windows as well as titles catches an old action page that lost its title but
        // stayed registered: two fixed pages and one for the action make three.
        EXPECT_EQ(standin::PanelWindows(ip).size(), 3u) << s.page;
        EXPECT_EQ(standin::LastRedrawFlags(ip), 8u) << s.page;
    }
}

TEST_F(TriggerPanelsTest, TheTriggerBoxesEnableTheirControls) {
    TriggerObject* trigger = NewTrigger();
    Edit(trigger);
    // Each row is the full state expected after its press, building on the rows before it, so the
    // order matters. IDC_SEE and IDC_SEE_AND_SEEN can be pressed only while line of sight is on.
    // The second IDC_LINE_OF_SIGHT turns sight off but leaves sightMode at 1, so the choice is
    // kept while its buttons are disabled.
    const struct {
        int press;
        int proximity, box, sight, sightMode;
    } steps[] = {
        {0, 0, 0, 0, 0},
        {IDC_PROXIMITY, 1, 0, 0, 0},
        {IDC_BOUNDING_BOX, 1, 1, 0, 0},
        {IDC_LINE_OF_SIGHT, 1, 1, 1, 0},
        {IDC_SEE_AND_SEEN, 1, 1, 1, 1},
        {IDC_SEE, 1, 1, 1, 0},
        {IDC_SEE_AND_SEEN, 1, 1, 1, 1},
        {IDC_LINE_OF_SIGHT, 1, 1, 0, 1},
        {IDC_PROXIMITY, 0, 1, 0, 1},
        {IDC_BOUNDING_BOX, 0, 0, 0, 1},
    };
    for (const auto& s : steps) {
        // The first row has press 0: it checks the state of a fresh trigger without clicking, and
        // also skips the redraw check because nothing has been redrawn by a box yet.
        if (s.press) {
            ASSERT_TRUE(Press(s.press)) << s.press;
        }
        const TriggerDefaults& f = trigger->Fields();
        EXPECT_EQ(f.onProximity, s.proximity) << s.press;
        EXPECT_EQ(f.onBoundingBox, s.box) << s.press;
        EXPECT_EQ(f.onLineOfSight, s.sight) << s.press;
        EXPECT_EQ(f.sightMode, s.sightMode) << s.press;
        EXPECT_EQ(TriggerDefaults::Current().onProximity, s.proximity) << s.press;
        for (int id : {IDC_DISTANCE_EDIT, IDC_DISTANCE_SPIN}) EXPECT_EQ(Enabled(id), s.proximity == 1) << s.press;
        for (int id : {IDC_BOX_X_SPIN, IDC_BOX_Y_EDIT, IDC_BOX_Z_SPIN}) EXPECT_EQ(Enabled(id), s.box == 1) << s.press;
        for (int id : {IDC_SEE, IDC_SEE_AND_SEEN, IDC_VIEWPOINT_SPIN}) EXPECT_EQ(Enabled(id), s.sight == 1) << s.press;
        // The object angle needs two conditions. With sight 1 and mode 1 it is enabled; with sight
        // 1 and mode 0, or with sight 0 and mode 1 left over from before, it is disabled.
        for (int id : {IDC_OBJECT_EDIT, IDC_OBJECT_SPIN})
            EXPECT_EQ(Enabled(id), s.sight == 1 && s.sightMode == 1) << s.press;
        // The four trigger boxes must stay enabled in every state, otherwise a trigger that was
        // switched off could not be switched on again from the page.
        for (int id : {IDC_MOUSE_CLICK, IDC_PROXIMITY, IDC_BOUNDING_BOX, IDC_LINE_OF_SIGHT}) EXPECT_TRUE(Enabled(id));
        if (s.press) {
            EXPECT_EQ(standin::LastRedrawFlags(ip), 8u) << s.press;
        }
    }
}

TEST_F(TriggerPanelsTest, MouseClickSwitchesTheHyperlinkDescription) {
    TriggerObject* trigger = NewTrigger();
    Edit(trigger);
    EXPECT_FALSE(Enabled(IDC_URL_DESCRIPTION));
    EXPECT_TRUE(Enabled(IDC_URL));
    EXPECT_TRUE(Enabled(IDC_URL_CAMERA));
    // The third press shows that the box toggles both ways and that the description, on a
    // different page from the box, is enabled again after having been disabled. The URL and camera
    // edits don't depend on the mouse click.
    for (int on : {1, 0, 1}) {
        ASSERT_TRUE(Press(IDC_MOUSE_CLICK));
        EXPECT_EQ(trigger->Fields().onMouseClick, on);
        EXPECT_EQ(Enabled(IDC_URL_DESCRIPTION), on == 1);
    }
}

TEST_F(TriggerPanelsTest, SpinnersSetTheObjectAndTheDefaultsWithinTheirLimits) {
    TriggerObject* trigger = NewTrigger();
    Edit(trigger);
    // The order counts: IDC_SEE_AND_SEEN is disabled until line of sight is on, so its press would
    // be refused if it came earlier.
    for (int id : {IDC_PROXIMITY, IDC_BOUNDING_BOX, IDC_LINE_OF_SIGHT, IDC_SEE_AND_SEEN}) ASSERT_TRUE(Press(id));
    using Get = float (*)(const TriggerDefaults&);
    // `value` is what the user enters and `kept` what the limits leave of it. A distance of 0
    // becomes 0.0001, a box side of 200000 becomes 99999, a viewpoint angle of 120 becomes 90 and
    // an object angle of 190 becomes 180. Rows with equal numbers show that values inside the
    // range pass unchanged.
    const struct {
        int spin;
        float value, kept;
        Get get;
    } cases[] = {
        {IDC_DISTANCE_SPIN, 12.5f, 12.5f, [](const TriggerDefaults& f) { return f.proximityDistance; }},
        {IDC_DISTANCE_SPIN, 0.0f, 0.0001f, [](const TriggerDefaults& f) { return f.proximityDistance; }},
        {IDC_BOX_X_SPIN, 3.0f, 3.0f, [](const TriggerDefaults& f) { return f.boxSize.x; }},
        {IDC_BOX_Y_SPIN, 4.0f, 4.0f, [](const TriggerDefaults& f) { return f.boxSize.y; }},
        {IDC_BOX_Z_SPIN, 200000.0f, 99999.0f, [](const TriggerDefaults& f) { return f.boxSize.z; }},
        {IDC_VIEWPOINT_SPIN, 45.0f, 45.0f, [](const TriggerDefaults& f) { return f.viewpointAngle; }},
        {IDC_VIEWPOINT_SPIN, 120.0f, 90.0f, [](const TriggerDefaults& f) { return f.viewpointAngle; }},
        {IDC_OBJECT_SPIN, 170.0f, 170.0f, [](const TriggerDefaults& f) { return f.objectAngle; }},
        {IDC_OBJECT_SPIN, 190.0f, 180.0f, [](const TriggerDefaults& f) { return f.objectAngle; }},
    };
    for (const auto& c : cases) {
        // One getter reads both the trigger and the class defaults, so the limited value has to
        // arrive in both places and not just in the spinner.
        SimulateSpinnerChange(Control(c.spin), c.value);
        EXPECT_FLOAT_EQ(c.get(trigger->Fields()), c.kept) << c.spin << " " << c.value;
        EXPECT_FLOAT_EQ(c.get(TriggerDefaults::Current()), c.kept) << c.spin << " " << c.value;
        EXPECT_EQ(standin::LastRedrawFlags(ip), 2u) << c.spin;
    }
    // The box's other sides stay while one changes.
    EXPECT_FLOAT_EQ(trigger->Fields().boxSize.x, 3.0f);
    EXPECT_FLOAT_EQ(trigger->Fields().boxSize.y, 4.0f);
    // Releasing the spinner button asks for a different redraw from the one made while the value
    // is changing: the last flags go from 2 to 4. The id travels in wParam, as the custom spinner
    // sends it.
    SendMessage(Page(TriggerPanels::Triggers), CC_SPINNER_BUTTONUP, IDC_OBJECT_SPIN, 0);
    EXPECT_EQ(standin::LastRedrawFlags(ip), 4u);
}

TEST_F(TriggerPanelsTest, EditingAnotherTriggerShowsItsValuesAndLeavingKeepsThem) {
    TriggerObject* first = NewTrigger();
    // The arguments are mouse click, proximity, bounding box and line of sight, in that order. The
    // two triggers are given opposite settings nearly throughout, so any value carried over from
    // the first to the second shows.
    first->SetTriggers(0, 1, 0, 0);
    first->SetProximityDistance(5.0f);
    TriggerObject* second = NewTrigger(TriggerAction::Animate);
    second->SetTriggers(1, 0, 0, 1);
    second->SetSightMode(1);
    second->SetProximityDistance(40.0f);
    second->SetObjectAngle(100.0f);
    second->SetAnimStartStop(1);

    Edit(first);
    const HWND actions = Page(TriggerPanels::Actions);
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_DISTANCE_SPIN), 5.0f);
    Leave(0);
    // Unbound pages stay and ignore the user.
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_EQ(PageTrigger(actions), nullptr);
    // Sent straight to the page windows, which are still there after Leave(0). With no trigger
    // bound, the command must not change the one just left, and the mouse must not be passed on to
    // the command panel.
    SendMessage(Page(TriggerPanels::Triggers), WM_COMMAND, IDC_PROXIMITY, 0);
    SendMessage(actions, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(first->Fields().onProximity, 1);
    EXPECT_TRUE(ForwardedPanelMouseMessages().empty());

    Edit(second);
    // The same window handle means the pages were bound to the new trigger and not built afresh.
    // That makes stale controls possible, hence the checks of every group of settings that follow.
    EXPECT_EQ(Page(TriggerPanels::Actions), actions);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Actions", "Triggers", "Animate"}));
    EXPECT_TRUE(Checked(IDC_ACTION_ANIMATE));
    EXPECT_FALSE(Checked(IDC_ACTION_HYPERLINK));
    EXPECT_TRUE(Checked(IDC_MOUSE_CLICK));
    EXPECT_FALSE(Checked(IDC_PROXIMITY));
    EXPECT_TRUE(Checked(IDC_LINE_OF_SIGHT));
    EXPECT_TRUE(Checked(IDC_SEE_AND_SEEN));
    EXPECT_FALSE(Checked(IDC_SEE));
    EXPECT_TRUE(Checked(IDC_ANIM_STOP));
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_DISTANCE_SPIN), 40.0f);
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_OBJECT_SPIN), 100.0f);
    EXPECT_TRUE(Enabled(IDC_OBJECT_SPIN));
    // The distance is shown as 40 although proximity is off: a disabled spinner must still carry
    // its trigger's value, because leaving reads the pages back.
    EXPECT_FALSE(Enabled(IDC_DISTANCE_SPIN));
    Leave(0);
    const TriggerDefaults& f = second->Fields();
    EXPECT_EQ(f.action, TriggerAction::Animate);
    // Packs the four boxes into one number so that a failure shows them together: mouse click 1,
    // proximity 2, bounding box 4, line of sight 8. Mouse click and line of sight give 1 + 8 = 9.
    EXPECT_EQ(f.onMouseClick + f.onProximity * 2 + f.onBoundingBox * 4 + f.onLineOfSight * 8, 9);
    EXPECT_EQ(f.sightMode, 1);
    EXPECT_FLOAT_EQ(f.proximityDistance, 40.0f);
    EXPECT_FLOAT_EQ(f.objectAngle, 100.0f);
    EXPECT_EQ(f.animStartStop, 1);
    EXPECT_FLOAT_EQ(first->Fields().proximityDistance, 5.0f);
}

// Values set elsewhere (a script) while the pages are open show at once, so that leaving the
// edit, which reads the pages back, keeps them.
TEST_F(TriggerPanelsTest, ValuesSetElsewhereShowAndSurviveLeaving) {
    TriggerObject* trigger = NewTrigger();
    TriggerObject* other = NewTrigger();
    Edit(trigger);
    trigger->SetTriggers(1, 1, 0, 1);
    trigger->SetSightMode(1);
    trigger->SetProximityDistance(3.0f);
    // The action is changed before the start/stop choice is set, so that choice has to reach an
    // Animate page that has only just replaced the Hyperlink one.
    trigger->SetAction(TriggerAction::Animate);
    trigger->SetAnimStartStop(1);
    // A change to a trigger that isn't being edited must not touch the pages. If it did, the
    // bounding box would be checked and its spinners enabled, which the checks below rule out.
    other->SetTriggers(0, 0, 1, 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Actions", "Triggers", "Animate"}));
    EXPECT_TRUE(Checked(IDC_ACTION_ANIMATE));
    EXPECT_FALSE(Checked(IDC_ACTION_HYPERLINK));
    EXPECT_TRUE(Checked(IDC_PROXIMITY));
    EXPECT_FALSE(Checked(IDC_BOUNDING_BOX));
    EXPECT_TRUE(Checked(IDC_SEE_AND_SEEN));
    EXPECT_TRUE(Enabled(IDC_OBJECT_SPIN));
    EXPECT_FALSE(Enabled(IDC_BOX_X_SPIN));
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_DISTANCE_SPIN), 3.0f);
    EXPECT_TRUE(Checked(IDC_ANIM_STOP));
    Leave(0);
    const TriggerDefaults& f = trigger->Fields();
    EXPECT_EQ(f.action, TriggerAction::Animate);
    // Mouse click, proximity and line of sight: 1 + 2 + 8 = 11. Had the pages not followed the
    // setters, reading them back would have overwritten these with the old, empty settings.
    EXPECT_EQ(f.onMouseClick + f.onProximity * 2 + f.onBoundingBox * 4 + f.onLineOfSight * 8, 11);
    EXPECT_EQ(f.sightMode, 1);
    EXPECT_FLOAT_EQ(f.proximityDistance, 3.0f);
    EXPECT_EQ(f.animStartStop, 1);
}

// Radio groups with nothing checked leave their values when the pages are read back.
TEST_F(TriggerPanelsTest, LeavingWithNoChoiceCheckedKeepsTheChoices) {
    TriggerObject* trigger = NewTrigger(TriggerAction::Animate);
    trigger->SetSightMode(1);
    trigger->SetAnimStartStop(1);
    Edit(trigger);
    // CheckDlgButton sends no click, so the trigger learns nothing until it is left. The Animate
    // action is needed here because the start and stop buttons exist only on that page. The values
    // kept differ from a fresh trigger's Hyperlink action and sight mode 0, so a fallback to those
    // would show.
    for (int id : {IDC_ACTION_HYPERLINK, IDC_ACTION_CAMERA, IDC_ACTION_ANIMATE, IDC_SEE, IDC_SEE_AND_SEEN,
                   IDC_ANIM_START, IDC_ANIM_STOP})
        CheckDlgButton(GetParent(Control(id)), id, BST_UNCHECKED);
    Leave(0);
    EXPECT_EQ(trigger->Fields().action, TriggerAction::Animate);
    EXPECT_EQ(trigger->Fields().sightMode, 1);
    EXPECT_EQ(trigger->Fields().animStartStop, 1);
}

// The page drifting from its object (its controls set behind its back) comes back with the
// object's validity, and only with its own object's.
TEST_F(TriggerPanelsTest, TheValidityRefreshesTheTriggersPageOfItsOwnObjectOnly) {
    TriggerObject* trigger = NewTrigger();
    TriggerObject* other = NewTrigger();
    trigger->SetTriggers(0, 1, 0, 0);
    trigger->SetProximityDistance(7.0f);
    Edit(trigger);
    ISpinnerControl* spin = GetISpinner(Control(IDC_DISTANCE_SPIN));
    // The second argument, 0, sets the value without notifying the page, so the spinner shows 99
    // while the trigger still holds 7.
    spin->SetValue(99.0f, 0);
    spin->Disable();
    CheckDlgButton(Page(TriggerPanels::Triggers), IDC_PROXIMITY, BST_UNCHECKED);
    // Asking for an object's validity refreshes the page as a side effect. The other trigger's
    // call must leave the spinner at 99, and only the edited trigger's call brings back 7. Both
    // answers are still ForeverInterval.
    EXPECT_EQ(other->ObjectValidity(0), ForeverInterval);
    EXPECT_FLOAT_EQ(spin->GetFVal(), 99.0f);
    EXPECT_EQ(trigger->ObjectValidity(0), ForeverInterval);
    EXPECT_FLOAT_EQ(spin->GetFVal(), 7.0f);
    // The spinner is enabled again although the proximity box is unchecked, so the refresh goes by
    // the trigger's own setting and not by the box.
    EXPECT_TRUE(spin->IsEnabled());
    EXPECT_FALSE(Checked(IDC_PROXIMITY));  // the boxes are the user's
    ReleaseISpinner(spin);
    // Puts the box back in step with the trigger, whose proximity is still on, before TearDown
    // leaves the edit and the pages are read.
    CheckDlgButton(Page(TriggerPanels::Triggers), IDC_PROXIMITY, BST_CHECKED);
}

TEST_F(TriggerPanelsTest, TheHyperlinkTextsFollowTheirEditsAndTheEditsHoldTheKeys) {
    TriggerObject* trigger = NewTrigger();
    // The texts are the URL, its camera, the URL description and the camera description, in that
    // order. The last one belongs to the Set Camera page.
    trigger->SetTexts("http://a.example/", "Front", "", "");
    Edit(trigger);
    char text[64] = {};
    GetWindowText(Control(IDC_URL), text, sizeof text);
    EXPECT_STREQ(text, "http://a.example/");
    const struct {
        int edit;
        const char* text;
    } cases[] = {{IDC_URL, "http://b.example/world.wrl"}, {IDC_URL_CAMERA, "Back"}, {IDC_URL_DESCRIPTION, "Go"}};
    // Changing an edit's text notifies the page, so the trigger must have the new text at once,
    // without the edit being left. The description is included although it is disabled while the
    // mouse click is off: that stops the user, not the text.
    for (const auto& c : cases) SetWindowText(Control(c.edit), c.text);
    EXPECT_EQ(trigger->Url(), "http://b.example/world.wrl");
    EXPECT_EQ(trigger->UrlCamera(), "Back");
    EXPECT_EQ(trigger->UrlDescription(), "Go");
    HWND page = Page(TriggerPanels::Hyperlink);
    // Typed letters would otherwise run the host's keyboard shortcuts, so the accelerators go off
    // while an edit has the focus. They must come back when it loses the focus, or the shortcuts
    // would stay dead.
    SendMessage(page, WM_COMMAND, MAKEWPARAM(IDC_URL, EN_SETFOCUS), 0);
    EXPECT_FALSE(ip->AcceleratorsEnabled());
    SendMessage(page, WM_COMMAND, MAKEWPARAM(IDC_URL, EN_KILLFOCUS), 0);
    EXPECT_TRUE(ip->AcceleratorsEnabled());
}

TEST_F(TriggerPanelsTest, TheBookmarksButtonReplacesTheHyperlinkTextsOnAChoiceOnly) {
    // The process id keeps test processes running at the same time out of each other's folder.
    // `folder` is set before the directory is created, so TearDown removes it even if a later step
    // fails.
    folder = std::filesystem::temp_directory_path() / ("triggerbookmarks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    standin::SetAppFolder(APP_PLUGCFG_DIR, folder.string().c_str());
    BookmarkList list;
    list.Append({"http://a.example/w.wrl#Entry", "The entrance"});
    ASSERT_TRUE(list.Save((folder / "virivo.ini").string()));
    TriggerObject* trigger = NewTrigger();
    trigger->SetTexts("old.wrl", "Front", "Go", "Kept");
    Edit(trigger);
    const struct {
        const char* name;
        int button;
        const char* url;
        const char* camera;
        const char* description;
    } cases[] = {
        {"cancel", IDCANCEL, "old.wrl", "Front", "Go"},
        {"ok", IDOK, "http://a.example/w.wrl", "Entry", "The entrance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string preset;
        // Pressing the button opens a dialog that returns only when it is closed, so the driver
        // has to be installed beforehand and closes the dialog itself. It captures `preset` by
        // reference and is removed right after the press, before that variable goes out of scope.
        headless::SetDialogDriver([&](HWND dialog) {
            char text[256] = {};
            GetDlgItemText(dialog, IDC_BOOKMARK_URL, text, sizeof text);
            preset = text;
            headless::ClickListViewRow(GetDlgItem(dialog, IDC_BOOKMARK_LIST), 0);
            SendMessage(GetDlgItem(dialog, c.button), BM_CLICK, 0, 0);
        });
        ASSERT_TRUE(Press(IDC_BOOKMARKS));
        headless::SetDialogDriver(nullptr);
        // The dialog opens with the trigger's URL and camera joined by "#", and on OK the chosen
        // bookmark is split at the same sign: what follows it, "Entry", becomes the camera. Cancel
        // selects the same row, so it is the button that decides and not the selection.
        EXPECT_EQ(preset, "old.wrl#Front");
        EXPECT_EQ(trigger->Url(), c.url);
        EXPECT_EQ(trigger->UrlCamera(), c.camera);
        EXPECT_EQ(trigger->UrlDescription(), c.description);
        EXPECT_EQ(trigger->CameraDescription(), "Kept");
        const struct {
            int edit;
            const char* text;
        } shown[] = {{IDC_URL, c.url}, {IDC_URL_CAMERA, c.camera}, {IDC_URL_DESCRIPTION, c.description}};
        for (const auto& s : shown) {
            char text[256] = {};
            GetWindowText(Control(s.edit), text, sizeof text);
            EXPECT_STREQ(text, s.text) << s.edit;
        }
        // Restores the starting texts, so each row begins from the same preset whichever row ran
        // before it.
        trigger->SetTexts("old.wrl", "Front", "Go", "Kept");
    }
}

TEST_F(TriggerPanelsTest, TheCameraPageListsTheScenesCamerasAndForgetsOnesThatWent) {
    INode* zeta = Add(new TestCamera(), "Zeta");
    Add(new TestDummy(), "Dummy");
    // Alpha hangs below Zeta, so it is listed only if the search goes down into child nodes. It is
    // also added after Zeta, which makes the list's alphabetical order differ from the scene's.
    INode* alpha = Add(new TestCamera(), "Alpha", zeta);
    TriggerObject* trigger = NewTrigger(TriggerAction::SetCamera);
    trigger->ReplaceReference(0, zeta);
    trigger->SetTexts("", "", "", "From the door");
    Edit(trigger);
    HWND list = Control(IDC_CAMERA_NODE);
    auto lineText = [&](LRESULT i) {
        char text[64] = {};
        SendMessage(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    ASSERT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(lineText(0), "Alpha");
    EXPECT_EQ(lineText(1), "Zeta");
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
    char description[64] = {};
    GetWindowText(Control(IDC_CAMERA_DESCRIPTION), description, sizeof description);
    EXPECT_STREQ(description, "From the door");

    // CB_SETCURSEL changes the selection without telling the parent, so the notification a user's
    // choice would cause is sent by hand. A line of -1 clears the selection, which stands for no
    // camera.
    auto choose = [&](LRESULT line) {
        SendMessage(list, CB_SETCURSEL, line, 0);
        SendMessage(Page(TriggerPanels::Camera), WM_COMMAND, MAKEWPARAM(IDC_CAMERA_NODE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
    };
    choose(0);
    EXPECT_EQ(trigger->CameraNode(), alpha);
    choose(-1);
    EXPECT_EQ(trigger->CameraNode(), nullptr);
    // A line whose camera left the scene meanwhile chooses none, and goes.
    ip->DeleteNode(alpha);
    choose(0);
    EXPECT_EQ(trigger->CameraNode(), nullptr);
    ASSERT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(lineText(0), "Zeta");
    SetWindowText(Control(IDC_CAMERA_DESCRIPTION), "From the hall");
    EXPECT_EQ(trigger->CameraDescription(), "From the hall");
    // Losing its camera refreshes the Triggers page.
    choose(0);
    ASSERT_EQ(trigger->CameraNode(), zeta);
    trigger->SetProximityDistance(3.0f);
    ip->DeleteNode(zeta);
    EXPECT_EQ(trigger->CameraNode(), nullptr);
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_DISTANCE_SPIN), 3.0f);
}

TEST_F(TriggerPanelsTest, PickingListsEachNodeOnceAndRefusesTriggers) {
    INode* ball = AddSpot("Ball", {100, 100});
    INode* cube = AddSpot("Cube", {120, 100});
    Add(new OtherTrigger({140, 100}), "Other");
    TriggerObject* trigger = NewTrigger(TriggerAction::Animate);
    Edit(trigger);
    EXPECT_FALSE(Enabled(IDC_DELETE_ANIMATED));
    ASSERT_TRUE(Press(IDC_PICK_OBJECTS));
    // The mode must be the pages' own object and not just some pick mode, since the pages later
    // recognise it in order to end it.
    ASSERT_EQ(standin::GetPickMode(ip), &TriggerPanels::Current().Picking());
    EXPECT_EQ(standin::GetPrompt(ip), "Pick an object to add to the animations list");
    ICustButton* button = GetICustButton(Control(IDC_PICK_OBJECTS));
    EXPECT_TRUE(button->IsPressed());
    // The clicks build on each other. 0 means the click hit a node that may be taken, -1 that it
    // hit nothing or was refused. Clicking Ball again still gives 0 but adds no second entry, and
    // the mode stays on through all five clicks, so Cube can be added last.
    const struct {
        IPoint2 at;
        int clicked;
        std::vector<INode*> entries;
    } clicks[] = {
        {{100, 100}, 0, {ball}},  {{100, 100}, 0, {ball}},       {{300, 300}, -1, {ball}},
        {{140, 100}, -1, {ball}}, {{120, 100}, 0, {ball, cube}},
    };
    for (const auto& c : clicks) {
        EXPECT_EQ(standin::PickClick(ip, vpt, c.at), c.clicked) << c.at.x << "," << c.at.y;
        EXPECT_EQ(EntryNodes(trigger), c.entries) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ball", "Cube"}));
    EXPECT_TRUE(Enabled(IDC_DELETE_ANIMATED));
    // The button is a toggle: a second press ends the picking, releases the button and takes the
    // prompt away. The new prompt's wording isn't fixed here, only that the old one is gone.
    ASSERT_TRUE(Press(IDC_PICK_OBJECTS));
    EXPECT_EQ(standin::GetPickMode(ip), nullptr);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_NE(standin::GetPrompt(ip), "Pick an object to add to the animations list");
    ReleaseICustButton(button);
}

TEST_F(TriggerPanelsTest, PickingShowsTheModulesCursorOverANodeItWouldTakeOnly) {
    AddSpot("Ball", {100, 100});
    Add(new OtherTrigger({140, 100}), "Other");
    Edit(NewTrigger(TriggerAction::Animate));
    ASSERT_TRUE(Press(IDC_PICK_OBJECTS));
    const HCURSOR own = LoadCursor(hInstance, MAKEINTRESOURCE(IDCUR_PICK));
    ASSERT_NE(own, nullptr);
    const HCURSOR arrow = ip->SystemCursor(SYSCUR_DEFARROW);
    // Makes sure the two cursors can be told apart; if they were the same handle, the table below
    // would pass whatever was shown.
    EXPECT_NE(own, arrow);
    const struct {
        const char* what;
        IPoint2 at;
        HCURSOR shown;
    } moves[] = {{"a node", {100, 100}, own}, {"nothing", {300, 300}, arrow}, {"another trigger", {140, 100}, arrow}};
    for (const auto& m : moves) EXPECT_EQ(standin::PickMove(ip, vpt, m.at), m.shown) << m.what;
    ASSERT_TRUE(Press(IDC_PICK_OBJECTS));
    // The same point that showed the pick cursor a moment ago gives none once the mode has ended.
    EXPECT_EQ(standin::PickMove(ip, vpt, {100, 100}), nullptr);
}

// Lines are sorted by name while entries keep the order picked; two may share a name.
TEST_F(TriggerPanelsTest, DeleteRemovesTheEntryOfTheSelectedLine) {
    INode* cube = AddSpot("Cube", {140, 100});
    INode* first = AddSpot("Ball", {100, 100});
    INode* second = AddSpot("Ball", {120, 100});
    TriggerObject* trigger = NewTrigger(TriggerAction::Animate);
    // Entries are numbered in this order: Cube 0, the first Ball 1, the second Ball 2. The list
    // shows both Balls first, so a line's position is never its entry's number here.
    for (INode* node : {cube, first, second}) ASSERT_TRUE(trigger->AddEntry(node));
    Edit(trigger);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ball", "Ball", "Cube"}));
    // No line selected: nothing goes.
    Press(IDC_DELETE_ANIMATED);
    EXPECT_EQ(trigger->Entries().size(), 3u);
    // Entry 2 is the second Ball. Deleting by name or by line position could take the first Ball
    // or Cube instead.
    DeleteLineOf(2);
    EXPECT_EQ(EntryNodes(trigger), (std::vector<INode*>{cube, first}));
    // One camera slot and two remaining entries make three references, and entry n is reference n
    // + 1, so the first Ball, now entry 1, is reference 2.
    EXPECT_EQ(trigger->NumRefs(), 3);
    EXPECT_EQ(trigger->GetReference(2), first);
    DeleteLineOf(0);
    EXPECT_EQ(EntryNodes(trigger), (std::vector<INode*>{first}));
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ball"}));
    // Removing Cube moved the first Ball from entry 1 to entry 0, so the list must have been
    // refilled with new item data, or this would find no line to delete.
    DeleteLineOf(0);
    EXPECT_TRUE(trigger->Entries().empty());
    EXPECT_FALSE(Enabled(IDC_DELETE_ANIMATED));
}

// The list follows the entries however they change: nodes added from elsewhere, deleted or renamed.
TEST_F(TriggerPanelsTest, TheListFollowsAddedDeletedAndRenamedNodes) {
    INode* ball = AddSpot("Ball", {100, 100});
    INode* cube = AddSpot("Cube", {120, 100});
    TriggerObject* trigger = NewTrigger(TriggerAction::Animate);
    Edit(trigger);
    // Entries are added through the trigger, not the page, so the list and the Delete button can
    // only be right if the page hears of the change.
    for (INode* node : {ball, cube}) ASSERT_TRUE(trigger->AddEntry(node));
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ball", "Cube"}));
    EXPECT_TRUE(Enabled(IDC_DELETE_ANIMATED));
    ip->DeleteNode(ball);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Cube"}));
    cube->SetNodeName("Crate");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Crate"}));
    // Cube was added as entry 1 and became entry 0 when Ball was deleted. Finding it here shows
    // that the item data is renumbered by deletions in the scene as well as by the Delete button.
    DeleteLineOf(0);
    EXPECT_TRUE(trigger->Entries().empty());
    EXPECT_TRUE(ListLines().empty());
}

// However the Animate page or its object goes, picking for it ends; another pick mode stays.
TEST_F(TriggerPanelsTest, PickingEndsWithTheEditThePageAndTheObject) {
    const struct {
        const char* what;
        void (*end)(TriggerPanelsTest& test, TriggerObject* trigger);
    } cases[] = {
        {"leaving the edit", [](TriggerPanelsTest& t, TriggerObject*) { t.Leave(0); }},
        {"closing the pages", [](TriggerPanelsTest& t, TriggerObject*) { t.Leave(END_EDIT_REMOVEUI); }},
        {"another action", [](TriggerPanelsTest& t, TriggerObject*) { t.Press(IDC_ACTION_CAMERA); }},
        {"editing another trigger", [](TriggerPanelsTest& t, TriggerObject*) { t.Edit(t.NewTrigger()); }},
        {"deleting the trigger",
         [](TriggerPanelsTest& t, TriggerObject* trigger) {
             IObjParam* ip = GetCOREInterface();
             ip->DeleteNode(standin::FindNodeOfObject(ip, trigger));
             // The trigger went with its node, so neither Leave nor TearDown may call it. The
             // pages it leaves behind are closed by the next edit.
             t.edited = nullptr;
         }},
    };
    INode* ball = AddSpot("Ball", {100, 100});
    for (const auto& c : cases) {
        TriggerObject* trigger = NewTrigger(TriggerAction::Animate);
        Edit(trigger);
        ASSERT_TRUE(Press(IDC_PICK_OBJECTS)) << c.what;
        ASSERT_NE(standin::GetPickMode(ip), nullptr) << c.what;
        c.end(*this, trigger);
        EXPECT_EQ(standin::GetPickMode(ip), nullptr) << c.what;
        // Asking for the pick mode could miss a callback that still answers, so a click is also
        // made where Ball stands; it must find nothing to pick.
        EXPECT_EQ(standin::PickClick(ip, vpt, {100, 100}), -1) << c.what;
        // Pages left unbound close with the next edit.
        if (!edited) Edit(NewTrigger());
        Leave(END_EDIT_REMOVEUI);
        EXPECT_TRUE(Titles().empty()) << c.what;
    }
    // A pick mode that does nothing but exist, to show that leaving the edit ends picking only
    // when the current mode is the page's own.
    struct Foreign : HostPickModeCallback {
        int HitTest(IObjParam*, HWND, ViewExp*, IPoint2, int) override { return 1; }
        int Pick(IObjParam*, ViewExp*) override { return 1; }
    } foreign;
    Edit(NewTrigger(TriggerAction::Animate));
    ip->StartPickMode(&foreign);
    Leave(END_EDIT_REMOVEUI);
    EXPECT_EQ(standin::GetPickMode(ip), &foreign);
    // `foreign` is a local, so its mode must end before the function returns; otherwise TearDown
    // would leave a pick mode whose callback no longer exists.
    ip->EndPickMode();
    EXPECT_NE(ball, nullptr);
}

TEST_F(TriggerPanelsTest, BoundPagesHandTheMouseToTheCommandPanel) {
    Edit(NewTrigger());
    HWND page = Page(TriggerPanels::Triggers);
    SendMessage(page, WM_MOUSEACTIVATE, 0, 0);
    SendMessage(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5));
    SendMessage(page, WM_MOUSEMOVE, 0, MAKELPARAM(6, 7));
    SendMessage(page, WM_RBUTTONDOWN, 0, 0);
    // Four messages went in and three come out: the right button press isn't handed over. The log
    // is shared by the whole process and was cleared in SetUp, so the count covers this test
    // alone. The size is asserted before indexing.
    const auto& sent = ForwardedPanelMouseMessages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].msg, static_cast<UINT>(WM_MOUSEACTIVATE));
    EXPECT_EQ(sent[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(sent[1].lParam, MAKELPARAM(4, 5));
    EXPECT_EQ(sent[2].page, page);
}

}  // namespace
