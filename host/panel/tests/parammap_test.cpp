/*
 * Exercises parameter maps from both ends: block values that must appear in the controls, and
 * simulated user input that must reach the block, the handler and the undo list. The fixture
 * builds a page from a dialog template over a block of four values, with a spinner for each of the
 * first two, a check box and a radio pair. Other tests run maps over plain IParamArray objects and
 * inside a render dialog, and drive the custom controls directly. Each fixture test ends by
 * checking that no control wrapper is still out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controldrivers.h"
#include "customcontrols.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "iparamm.h"
#include "testobjects.h"

namespace {

// These numbers have to match the dialog template in the test module's resources, since the map
// finds its controls by them.
constexpr int IDD_BOX = 200;
constexpr int IDC_WIDTH_EDIT = 1001, IDC_WIDTH_SPIN = 1002, IDC_SEGS_EDIT = 1003, IDC_SEGS_SPIN = 1004;
constexpr int IDC_FLAG = 1005, IDC_RADIO_A = 1006, IDC_RADIO_B = 1007, IDC_PIN = 1008;

// The position in this table is the index that the descriptors and the block's getters use: 0 is
// the width, 1 the segments, 2 the flag and 3 the radio choice.
ParamBlockDescID descs[] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_INT, nullptr, 1, 1},
    {TYPE_INT, nullptr, 1, 2},
    {TYPE_INT, nullptr, 1, 3},
};
const int radioIds[] = {IDC_RADIO_A, IDC_RADIO_B};

// Records what reaches the handler, with the block's value at that moment.
class Handler : public ParamMapUserDlgProc {
public:
    Handler(IParamBlock* b, int* deleted) : block(b), deleted(deleted) {}
    BOOL DlgProc(TimeValue t, IParamMap*, HWND, UINT msg, WPARAM wParam, LPARAM) override {
        messages.push_back(msg);
        // Reads the block while the message is being handled, which shows whether the value was
        // stored before the handler ran. The redraw count is taken at the same moment.
        if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_WIDTH_SPIN) {
            widthSeen = block->GetFloat(0, t);
            redrawsSeen = standin::RedrawCount(GetCOREInterface());
        }
        return msg == CC_SPINNER_CHANGE;
    }
    void DeleteThis() override {
        // The count lives outside the handler, so it can still be read after the handler has
        // deleted itself.
        ++*deleted;
        delete this;
    }
    void Update(TimeValue) override { ++updates; }
    IParamBlock* block;
    int* deleted;
    std::vector<UINT> messages;
    // Starts at a value the width spinner cannot produce, so a handler that was never called
    // stands out.
    float widthSeen = -1;
    int redrawsSeen = -1;
    int updates = 0;
};

class ParamMapTest : public testing::Test {
protected:
    void SetUp() override {
        testobjects::FreshScene();
        ip = GetCOREInterface();
        // The template uses the custom classes, so they must be registered before the page is
        // made.
        InitCustomControls(GetModuleHandle(nullptr));
        owner = new testobjects::TestBox();
        block = CreateParameterBlock(descs, 4, 0);
        // The owner holds the block by reference, which keeps it alive for as long as the owner
        // is.
        owner->ReplaceReference(0, block);
        // Set before the map is made, so the page must show these values without a further
        // refresh.
        block->SetValue(0, 0, 12.5f);
        block->SetValue(1, 0, 4);
        // The scale of -1 selects the automatic step. The limits of 0 to 100 matter to the test
        // that goes beyond them.
        ui.emplace_back(0, EDITTYPE_UNIVERSE, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN, 0.0f, 100.0f, -1.0f, stdWorldDim);
        ui.emplace_back(1, EDITTYPE_INT, IDC_SEGS_EDIT, IDC_SEGS_SPIN, 1.0f, 10.0f, 1.0f);
        ui.emplace_back(2, TYPE_SINGLECHEKBOX, IDC_FLAG);
        // Without a value list the buttons stand for 0 and 1 in the order of radioIds.
        ui.emplace_back(3, TYPE_RADIO, radioIds, 2);
        map = CreateCPParamMap(ui.data(), static_cast<int>(ui.size()), block, ip, GetModuleHandle(nullptr),
                               MAKEINTRESOURCE(IDD_BOX), "Box", APPENDROLL_CLOSED);
        ASSERT_NE(map, nullptr);
        page = map->GetHWnd();
    }
    void TearDown() override {
        // The map goes before the owner of its block. A test that destroys the map itself sets the
        // pointer to null first.
        if (map) DestroyCPParamMap(map);
        owner->DeleteMe();
        standin::ResetScene(ip);
        // Catches a wrapper that the map or a test took and did not release.
        EXPECT_EQ(CustomControlsOutstanding(), 0);
    }
    // Reads through a short-lived wrapper and gives -1 if the control is not a spinner; releasing
    // null is harmless, as it ends in a delete of null.
    float SpinnerValue(int id) {
        ISpinnerControl* s = GetISpinner(GetDlgItem(page, id));
        float v = s ? s->GetFVal() : -1;
        ReleaseISpinner(s);
        return v;
    }
    IObjParam* ip;
    testobjects::TestBox* owner;
    IParamBlock* block;
    std::vector<ParamUIDesc> ui;
    IParamMap* map = nullptr;
    HWND page = nullptr;
    int handlersDeleted = 0;  // outlives the handler, which the map deletes at TearDown
};

TEST_F(ParamMapTest, PageIsBuiltFromTheTemplateAndShowsTheBlock) {
    IRollupWindow* panel = ip->GetCommandPanelRollup();
    ASSERT_EQ(panel->GetNumPanels(), 1);
    EXPECT_EQ(panel->GetPanelTitle(0), "Box");
    EXPECT_FALSE(panel->IsPanelOpen(0));
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_WIDTH_SPIN), 12.5f);
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_SEGS_SPIN), 4.0f);
    char text[32] = {};
    GetWindowText(GetDlgItem(page, IDC_SEGS_EDIT), text, sizeof text);
    // An integer spinner writes no decimals; as a float the text would be "4.000".
    EXPECT_STREQ(text, "4");
    // Index 3 was not set and reads as 0, which is the first button's value.
    EXPECT_EQ(IsDlgButtonChecked(page, IDC_RADIO_A), BST_CHECKED);
}

TEST_F(ParamMapTest, ChangesAreStoredBeforeTheHandlerSeesThemAndUndo) {
    // Local to the test, which works because the test destroys the map, and the handler with it,
    // before returning.
    int deleted = 0;
    auto* handler = new Handler(block, &deleted);
    map->SetDialogHandler(handler);
    // The page already exists, so the handler gets its WM_INITDIALOG as soon as it is set.
    EXPECT_EQ(handler->messages.front(), static_cast<UINT>(WM_INITDIALOG));
    const int redraws = standin::RedrawCount(ip);
    SimulateSpinnerChange(GetDlgItem(page, IDC_WIDTH_SPIN), 42.0f);
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 42.0f);
    // The handler read 42 from the block during the message, so storing came first.
    EXPECT_FLOAT_EQ(handler->widthSeen, 42.0f);
    // The viewports are redrawn once the handler has seen the change, not before.
    EXPECT_EQ(handler->redrawsSeen, redraws);
    EXPECT_EQ(standin::RedrawCount(ip), redraws + 1);
    // The spinner limits 500 to 100 before it notifies, so 100 is what gets stored.
    SimulateSpinnerChange(GetDlgItem(page, IDC_WIDTH_SPIN), 500.0f);  // beyond the limit
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 100.0f);
    // An integer spinner rounds, so 6.6 is stored as 7.
    SimulateSpinnerChange(GetDlgItem(page, IDC_SEGS_SPIN), 6.6f);
    EXPECT_EQ(block->GetInt(1, 0), 7);
    // BM_CLICK makes the button toggle itself and send BN_CLICKED to the page, as a mouse click
    // would.
    SendMessage(GetDlgItem(page, IDC_FLAG), BM_CLICK, 0, 0);
    EXPECT_EQ(block->GetInt(2, 0), 1);
    SendMessage(GetDlgItem(page, IDC_RADIO_B), BM_CLICK, 0, 0);
    EXPECT_EQ(block->GetInt(3, 0), 1);

    EXPECT_EQ(theHold.UndoLabel(), "Parameter Change");
    // Five changes were made, each an undo step: width 42, width 100, segments 7, the flag and the
    // radio choice. This takes back the last.
    ip->Undo();
    EXPECT_EQ(block->GetInt(3, 0), 0);
    // The next three steps take back the flag, the segments and the width of 100, which leaves 42.
    ip->Undo();
    ip->Undo();
    ip->Undo();
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 42.0f);
    // The fifth undo reaches the value that the fixture set.
    ip->Undo();
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 12.5f);
    // The object's change reaches the page through the block.
    map->RefreshControls();
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_WIDTH_SPIN), 12.5f);
    EXPECT_GT(handler->updates, 0);

    // Setting another handler deletes the previous one, so the count goes to 1; destroying the map
    // deletes the second.
    map->SetDialogHandler(new Handler(block, &deleted));
    EXPECT_EQ(deleted, 1);
    DestroyCPParamMap(map);
    map = nullptr;
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(ip->GetCommandPanelRollup()->GetNumPanels(), 0);
}

// A handler that derives another value from a click or a spinner change, as a module does.
class Deriving : public ParamMapUserDlgProc {
public:
    explicit Deriving(IParamBlock* b) : block(b) {}
    BOOL DlgProc(TimeValue t, IParamMap*, HWND, UINT msg, WPARAM wParam, LPARAM) override {
        const int id = LOWORD(wParam);
        // Adds one to the segments after each of the three inputs, so a test can tell the derived
        // change from the direct one.
        if ((msg == WM_COMMAND && (id == IDC_FLAG || id == IDC_RADIO_B)) ||
            (msg == CC_SPINNER_CHANGE && id == IDC_WIDTH_SPIN))
            block->SetValue(1, t, block->GetInt(1, t) + 1);
        return FALSE;
    }
    void DeleteThis() override { delete this; }
    IParamBlock* block;
};

// Each row makes a direct change and a derived one. A single undo must take back both, or the
// derived value would be left behind.
TEST_F(ParamMapTest, AChangeAndWhatTheHandlerDerivesAreOneUndoStep) {
    map->SetDialogHandler(new Deriving(block));
    const struct {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"check box", [&] { SendMessage(GetDlgItem(page, IDC_FLAG), BM_CLICK, 0, 0); }},
        {"radio button", [&] { SendMessage(GetDlgItem(page, IDC_RADIO_B), BM_CLICK, 0, 0); }},
        {"spinner", [&] { SimulateSpinnerChange(GetDlgItem(page, IDC_WIDTH_SPIN), 30.0f); }},
    };
    for (const auto& row : rows) {
        const int steps = theHold.UndoCount();
        // Copies of the three integers, compared as a whole after the undo.
        const std::vector<int> before = {block->GetInt(1, 0), block->GetInt(2, 0), block->GetInt(3, 0)};
        const float width = block->GetFloat(0, 0);
        row.act();
        EXPECT_EQ(block->GetInt(1, 0), before[0] + 1) << row.what;
        // One more step and not two: the handler's SetValue joined the hold that Handle had
        // opened.
        EXPECT_EQ(theHold.UndoCount(), steps + 1) << row.what;
        ip->Undo();
        EXPECT_EQ((std::vector<int>{block->GetInt(1, 0), block->GetInt(2, 0), block->GetInt(3, 0)}), before)
            << row.what;
        EXPECT_FLOAT_EQ(block->GetFloat(0, 0), width) << row.what;
        // Puts the change back, so the rows build on one another: the segments start at 4, 5 and 6
        // in turn.
        ip->Redo();
    }
}

TEST_F(ParamMapTest, PageMessagesReachTheHandler) {
    // The map deletes this handler in TearDown, after the test's locals are gone, so it counts
    // into a member of the fixture.
    auto* handler = new Handler(block, &handlersDeleted);
    map->SetDialogHandler(handler);
    // No descriptor names this button, so its click is not stored in the block but must still get
    // to the handler.
    ICustButton* pin = GetICustButton(GetDlgItem(page, IDC_PIN));
    pin->SetButtonKind(CBT_CHECK);
    SimulateButtonClick(pin->GetHwnd());
    ReleaseICustButton(pin);
    EXPECT_EQ(handler->messages.back(), static_cast<UINT>(WM_COMMAND));
}

// Shows that a map needs only the IParamArray interface and not a parameter block, and that it
// works with no descriptors at all.
TEST(ParamMapOverAnArray, AModulesOwnFieldsCanBeMapped) {
    // A page without controls over an object's own IParamArray, as the wall's keyboard entry.
    struct Fields : IParamArray {
        float width = 0;
        int SetFloatValue(int i, TimeValue, float v) override {
            // Returning 0 marks an index as not held here; a refresh then leaves the matching
            // control alone.
            if (i != 0) return 0;
            width = v;
            return 1;
        }
        int GetFloatValue(int i, TimeValue, float& v, Interval&) override {
            if (i != 0) return 0;
            v = width;
            return 1;
        }
    } fields;
    testobjects::FreshScene();
    IObjParam* ip = GetCOREInterface();
    InitCustomControls(GetModuleHandle(nullptr));
    // A null descriptor array with a count of 0 gives a page that has nothing to store.
    IParamMap* none = CreateCPParamMap(nullptr, 0, &fields, ip, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_BOX),
                                       "Keyboard Entry", APPENDROLL_CLOSED);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetParamBlock(), &fields);
    DestroyCPParamMap(none);
    // No dimension is given, so the default one applies, and the 7 typed below is expected back as
    // 7.
    ParamUIDesc width(0, EDITTYPE_FLOAT, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN, 0.0f, 50.0f, 1.0f);
    IParamMap* one =
        CreateCPParamMap(&width, 1, &fields, ip, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_BOX), "Fields", 0);
    SimulateSpinnerChange(GetDlgItem(one->GetHWnd(), IDC_WIDTH_SPIN), 7.0f);
    EXPECT_FLOAT_EQ(fields.width, 7.0f);
    DestroyCPParamMap(one);
    // A template the module does not have gives no page.
    EXPECT_EQ(CreateCPParamMap(&width, 1, &fields, ip, GetModuleHandle(nullptr), MAKEINTRESOURCE(999), "None", 0),
              nullptr);
    standin::ResetScene(ip);
}

// A render dialog's parameter interface that keeps its pages as plain dialogs.
class RenderDialog : public IRendParams {
public:
    TimeValue GetTime() override { return time; }
    INode* GetINodeByName(const TCHAR*) override { return nullptr; }
    ViewExp* GetViewport(int) override { return nullptr; }
    int SetPickMode(HostPickModeCallback*, HWND, int, DWORD) override { return 0; }
    HWND AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char*, LPARAM param,
                       DWORD) override {
        HWND page = CreateDialogParam(module, dialogTemplate, parent, proc, param);
        // A dialog that could not be made is not listed, and the null goes back to the map's
        // creator.
        if (page) pages.push_back(page);
        return page;
    }
    void DeleteRollupPage(HWND page) override {
        // Noted before the window is destroyed, so the list shows that the map asked this dialog
        // to remove its page.
        deleted.push_back(page);
        DestroyWindow(page);
    }
    void RollupMouseMessage(HWND, UINT, WPARAM, LPARAM) override {}
    void EndPickMode() override {}
    void ParamsChanged() override {}
    void EnablePages(BOOL) override {}
    void ShowPrompt(const TCHAR*) override {}
    int Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }

    TimeValue time = 0;
    HWND parent = nullptr;
    std::vector<HWND> pages;
    std::vector<HWND> deleted;
};

TEST(RenderParamMap, LivesInTheRenderDialogAtItsTime) {
    // Values by time, so that the map's time shows.
    struct Timed : IParamArray {
        int SetIntValue(int i, TimeValue t, int v) override {
            if (i != 0) return 0;
            stored = v;
            storedAt = t;
            return 1;
        }
        int GetIntValue(int i, TimeValue t, int& v, Interval&) override {
            if (i != 0) return 0;
            // The value depends on the time alone, so a map that reads at another time shows
            // another number: time 800 gives 800 / 160 = 5.
            v = t / 160;
            return 1;
        }
        int stored = 0;
        // Starts at -1, so a store at time 0 could be told from none at all.
        TimeValue storedAt = -1;
    } timed;
    testobjects::FreshScene();
    InitCustomControls(GetModuleHandle(nullptr));
    RenderDialog dialog;
    dialog.time = 800;
    // Uses the rollup class, so InitCustomControls has to run first.
    dialog.parent = CreateWindowEx(0, "RollupWindow", "", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
    ParamUIDesc segments(0, EDITTYPE_INT, IDC_SEGS_EDIT, IDC_SEGS_SPIN, 0.0f, 100.0f, 1.0f);
    // A baseline, so that the later checks measure only the maps made in this test.
    const int outstanding = ParamMapsOutstanding();
    IParamMap* map = CreateRParamMap(&segments, 1, &timed, &dialog, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_BOX),
                                     "Render", 0);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(dialog.pages, std::vector<HWND>{map->GetHWnd()});
    map->RefreshControls();
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(map->GetHWnd(), IDC_SEGS_SPIN));
    EXPECT_EQ(spinner->GetIVal(), 5) << "the value at the dialog's time";
    ReleaseISpinner(spinner);
    // The value must be stored at the dialog's time of 800 and not at the interface's current
    // time.
    SimulateSpinnerChange(GetDlgItem(map->GetHWnd(), IDC_SEGS_SPIN), 9.0f);
    EXPECT_EQ(timed.stored, 9);
    EXPECT_EQ(timed.storedAt, 800);
    DestroyRParamMap(map);
    // The page that was added is the one removed, and it was removed through the dialog.
    EXPECT_EQ(dialog.deleted, dialog.pages);
    EXPECT_EQ(ParamMapsOutstanding(), outstanding);
    // Without a render dialog no page can be made. The half-built map must then be deleted, which
    // the count below confirms.
    EXPECT_EQ(CreateRParamMap(&segments, 1, &timed, nullptr, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_BOX),
                              "None", 0),
              nullptr);
    EXPECT_EQ(ParamMapsOutstanding(), outstanding);
    DestroyWindow(dialog.parent);
    standin::ResetScene(GetCOREInterface());
}

TEST_F(ParamMapTest, BindingAnotherBlockShowsItsValues) {
    IParamBlock* other = CreateParameterBlock(descs, 4, 0);
    other->SetValue(0, 0, 3.0f);
    // Binding must refresh the page by itself, as the test makes no call to RefreshControls.
    map->BindBlock(other);
    EXPECT_FLOAT_EQ(SpinnerValue(IDC_WIDTH_SPIN), 3.0f);
    SimulateSpinnerChange(GetDlgItem(page, IDC_WIDTH_SPIN), 8.0f);
    EXPECT_FLOAT_EQ(other->GetFloat(0, 0), 8.0f);
    // The change went to the newly bound block only; the first keeps its 12.5.
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 12.5f);
    // Bound back before the other block is deleted, so the map is not left with a pointer to it.
    // No owner refers to that block, so the test deletes it.
    map->BindBlock(block);
    other->DeleteThis();
}

TEST_F(ParamMapTest, CustomControlsFromTheDialog) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(page, IDC_WIDTH_SPIN));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(GetISpinner(GetDlgItem(page, IDC_FLAG)), nullptr);  // not a spinner
    // The last argument pulls the current 12.5 down to the new maximum of 5 without sending a
    // change, so the block keeps its value.
    spin->SetLimits(0.0f, 5.0f, 1);
    EXPECT_FLOAT_EQ(spin->GetFVal(), 5.0f);
    EXPECT_FLOAT_EQ(block->GetFloat(0, 0), 12.5f);  // limited without notifying
    spin->Disable();
    // The linked edit is disabled along with its spinner.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_WIDTH_EDIT)));
    ReleaseISpinner(spin);

    ICustButton* pin = GetICustButton(GetDlgItem(page, IDC_PIN));
    ASSERT_NE(pin, nullptr);
    // The spinner's wrapper has been released and the failed request made none, so only the pin's
    // is out.
    EXPECT_EQ(CustomControlsOutstanding(), 1);
    // Only a check button keeps its pressed state after a click; a push button would read as not
    // pressed below.
    pin->SetButtonKind(CBT_CHECK);
    pin->SetImage(nullptr, 0, 1, 2, 3, 12, 11);
    pin->SetTooltip(1, "Pin Overall Height");
    SimulateButtonClick(pin->GetHwnd());
    EXPECT_TRUE(pin->IsPressed());
    // The images are numbered like their slots, so the result is the slot itself: 0 + 1 for
    // pressed and enabled, 2 + 0 for released and disabled.
    EXPECT_EQ(pin->GetImageIndex(1, 1), 1);
    EXPECT_EQ(pin->GetImageIndex(0, 0), 2);
    EXPECT_STREQ(pin->GetTooltip(), "Pin Overall Height");
    ReleaseICustButton(pin);

    ICustEdit* edit = GetICustEdit(GetDlgItem(page, IDC_WIDTH_EDIT));
    ASSERT_NE(edit, nullptr);
    // Written with two decimals as "2.50", which must read back as 2.5 and count as a valid
    // number.
    edit->SetText(2.5f, 2);
    int valid = 0;
    EXPECT_FLOAT_EQ(edit->GetFloat(&valid), 2.5f);
    EXPECT_TRUE(valid);
    ReleaseICustEdit(edit);
}

}  // namespace
