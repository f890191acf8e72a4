/*
 * Runs the one rollup page that edits level-of-detail helpers. The page state is shared by all
 * functions here, and the helper being edited is kept in the window's user data, so each entry
 * point first compares its helper with the bound one. BeginEdit opens the page or binds an open
 * one again; dialog messages then change the helper, and the helper and the pick mode call back to
 * keep the list, the size and the button current. List lines carry member indices, so a removal
 * calls for a full refill.
 */
#include "lodrollup.h"

#include "assert1.h"
#include "custcont.h"
#include "dialogfont.h"
#include "lodobject.h"
#include "lodpickmode.h"
#include "panelpage.h"
#include "resource.h"

namespace {

// The redraws the page asks for: a spinner pressed, turning, released; a change made at once.
constexpr DWORD kRedrawSpinDown = 1;
constexpr DWORD kRedrawSpinning = 2;
constexpr DWORD kRedrawSpinUp = 4;
constexpr DWORD kRedrawChange = 8;
constexpr int kMaxSpinnerValue = 999999;

// The controls are valid from Init to Destroyed. The window can stay open between edits with no
// helper bound and ip null.
struct PageState {
    HWND window = nullptr;
    IObjParam* ip = nullptr;
    ISpinnerControl* iconSize = nullptr;
    ISpinnerControl* distance = nullptr;
    ICustButton* pick = nullptr;
    // The member (its place in the helper's list) whose line was selected last, -1 for none.
    int lastMember = -1;
};

PageState page;

// Messages and calls can arrive after EndEdit has cleared ip, so the host's global interface
// stands in.
IObjParam* Host() {
    return page.ip ? page.ip : GetCOREInterface();
}

// Null both when there is no page and when the page is open without a helper.
LODObject* Bound() {
    return page.window ? reinterpret_cast<LODObject*>(GetWindowLongPtr(page.window, GWLP_USERDATA)) : nullptr;
}

void Bind(LODObject* lod) {
    SetWindowLongPtr(page.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(lod));
}

void Redraw(DWORD flags) {
    IObjParam* ip = Host();
    ip->RedrawViewports(ip->GetTime(), flags);
}

HWND List() {
    return GetDlgItem(page.window, IDC_LOD_MEMBERS);
}

int SelectedLine() {
    const LRESULT line = SendMessage(List(), LB_GETCURSEL, 0, 0);
    return line == LB_ERR ? -1 : static_cast<int>(line);
}

// Lines are matched by their item data, because a line's place in the list box need not be the
// member's index.
int LineOf(int member) {
    const int count = static_cast<int>(SendMessage(List(), LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line)
        if (SendMessage(List(), LB_GETITEMDATA, line, 0) == member) return line;
    return -1;
}

// The member on the line; -1 (after the host's assertion) for a line that names none.
int MemberOnLine(LODObject* lod, int line) {
    const LRESULT member = SendMessage(List(), LB_GETITEMDATA, line, 0);
    // A failed query returns LB_ERR, which is -1 and so is caught by the first test.
    if (member < 0 || member >= static_cast<LRESULT>(lod->Members().size())) {
        assert1(311, "lod");
        return -1;
    }
    return static_cast<int>(member);
}

// The member of the selected line, -1 for no selection; false for a line that names none.
bool SelectedMember(LODObject* lod, int& member) {
    const int line = SelectedLine();
    member = line < 0 ? -1 : MemberOnLine(lod, line);
    return line < 0 || member >= 0;
}

void AddLine(LODObject* lod, int member) {
    const LRESULT line =
        SendMessage(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lod->Members()[member].label.c_str()));
    SendMessage(List(), LB_SETITEMDATA, line, member);
}

// A new label files its line anew; the member selected stays selected.
void Relabel(LODObject* lod, int member) {
    int selected = -1;
    SelectedMember(lod, selected);
    if (const int line = LineOf(member); line >= 0) SendMessage(List(), LB_DELETESTRING, line, 0);
    AddLine(lod, member);
    // The line is looked up again because deleting and adding can move it. Setting the selection
    // by message sends no LBN_SELCHANGE, so SelectionChanged does not run again from here.
    SendMessage(List(), LB_SETCURSEL, selected < 0 ? -1 : LineOf(selected), 0);
}

void EnableDistance(bool on) {
    page.distance->Enable(on);
    EnableWindow(GetDlgItem(page.window, IDC_LOD_DISTANCE_EDIT), on);
}

void EnableDelete(LODObject* lod) {
    EnableWindow(GetDlgItem(page.window, IDC_LOD_DELETE), !lod->Members().empty());
}

void ShowPicking() {
    // The test of Bound() matters: with no helper and no picking both sides would be null and
    // compare equal.
    page.pick->SetPressed(Bound() && LODPickMode::Instance().Target() == Bound());
}

// The limits are set before the value, and the FALSE in SetValue keeps the spinner from reporting
// a change the user did not make.
void SetUpSpinner(ISpinnerControl* spinner, int edit, float value) {
    spinner->SetLimits(0, kMaxSpinnerValue, FALSE);
    spinner->SetScale(1.0f);
    spinner->LinkToEdit(GetDlgItem(page.window, edit), EDITTYPE_FLOAT);
    spinner->SetValue(value, FALSE);
}

// What the page shows of a helper it is bound to.
void Show(LODObject* lod) {
    page.iconSize->SetValue(lod->IconSize(), FALSE);
    page.distance->SetValue(0.0f, FALSE);
    lodrollup::RefillMemberList(lod);
    ShowPicking();
}

// The window and the binding come first because the functions called below find the controls and
// the helper through them.
void Init(HWND window, LODObject* lod) {
    page.window = window;
    Bind(lod);
    SetDlgFont(window, Host()->AppFont());
    page.iconSize = GetISpinner(GetDlgItem(window, IDC_LOD_ICON_SIZE_SPIN));
    page.distance = GetISpinner(GetDlgItem(window, IDC_LOD_DISTANCE_SPIN));
    page.pick = GetICustButton(GetDlgItem(window, IDC_LOD_PICK));
    SetUpSpinner(page.iconSize, IDC_LOD_ICON_SIZE_EDIT, lod->IconSize());
    SetUpSpinner(page.distance, IDC_LOD_DISTANCE_EDIT, 0.0f);
    page.pick->SetButtonKind(CBT_CHECK);
    page.pick->EnableButtonNotify(BN_CLICKED, TRUE);
    page.pick->SetHighlightColour(RGB(0xC0, 0xFF, 0xC0));
    Show(lod);
}

void Destroyed() {
    // Picking ends before the controls are released, since ExitMode leads to PickingEnded, which
    // still uses the pick button.
    if (LODPickMode::Instance().Target()) LODPickMode::Instance().End(Host());
    Host()->UnregisterPanelWindow(page.window);
    ReleaseISpinner(page.iconSize);
    ReleaseISpinner(page.distance);
    ReleaseICustButton(page.pick);
    IObjParam* ip = page.ip;
    // Clears the window and control pointers so that later calls see no page; ip is kept because
    // BeginEdit and EndEdit govern it.
    page = PageState{};
    page.ip = ip;
}

void TogglePicking(LODObject* lod) {
    LODPickMode& mode = LODPickMode::Instance();
    if (mode.Target() == lod)
        mode.End(Host());
    else
        mode.Start(Host(), lod);
    ShowPicking();
}

// Stores a distance still standing in the field before showing the new member's. With member 2 at
// 50 and the field at 80, choosing member 0 first sets member 2 to 80 and relabels it, then loads
// member 0's distance.
void SelectionChanged(LODObject* lod) {
    int member = -1;
    if (!SelectedMember(lod, member)) return;
    // The distance shown belongs to the member selected before, wherever its line is now.
    const int last = page.lastMember;
    if (last >= 0 && last < static_cast<int>(lod->Members().size()) &&
        lod->Members()[last].distance != page.distance->GetFVal()) {
        lod->SetMemberDistance(last, page.distance->GetFVal());
        Relabel(lod, last);
    }
    // Moved on only after the old value is stored; from here the field belongs to the new member.
    page.lastMember = member;
    if (member >= 0) {
        const float distance = lod->Members()[member].distance;
        page.distance->SetValue(distance, FALSE);
        lod->SetCurrentDistance(distance);
    } else {
        lod->SetCurrentDistance(-1.0f);
    }
    EnableDistance(member >= 0);
    Redraw(kRedrawChange);
}

void DeleteSelected(LODObject* lod) {
    int member = -1;
    if (!SelectedMember(lod, member) || member < 0) return;
    lod->DeleteMember(member);
    // Deleting member 1 of three turns member 2 into member 1, so the indices stored in the lines
    // are out of date until this refill.
    lodrollup::RefillMemberList(lod);
    Redraw(kRedrawChange);
}

void Command(LODObject* lod, int id, int code) {
    if (id == IDC_LOD_PICK && code == BN_CLICKED) TogglePicking(lod);
    if (id == IDC_LOD_MEMBERS && code == LBN_SELCHANGE) SelectionChanged(lod);
    if (id == IDC_LOD_MEMBERS && code == LBN_SELCANCEL) EnableDistance(false);
    if (id == IDC_LOD_DELETE) DeleteSelected(lod);
}

void SpinnerChanged(LODObject* lod, int id) {
    if (id == IDC_LOD_ICON_SIZE_SPIN) {
        lod->SetIconSize(page.iconSize->GetFVal());
        Redraw(kRedrawSpinning);
    } else if (id == IDC_LOD_DISTANCE_SPIN) {
        int member = -1;
        if (!SelectedMember(lod, member) || member < 0) return;
        lod->SetMemberDistance(member, page.distance->GetFVal());
        // Read back from the helper, because SetMemberDistance may have adjusted the spinner's
        // value; the circles then match what is stored.
        lod->SetCurrentDistance(lod->Members()[member].distance);
        Relabel(lod, member);
        Redraw(kRedrawSpinning);
    }
}

INT_PTR CALLBACK LODRollupProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // The helper arrives as the creation parameter that BeginEdit passed; without one the page
        // stays unbound.
        if (lParam) Init(window, reinterpret_cast<LODObject*>(lParam));
        return TRUE;
    }
    // The controls go back to the host even from a page that no helper is bound to.
    if (msg == WM_DESTROY) {
        if (window == page.window) Destroyed();
        return FALSE;
    }
    // Messages from a window other than the current page, or while no helper is bound, are left
    // unhandled.
    LODObject* lod = window == page.window ? Bound() : nullptr;
    if (!lod || PanelMouseMessage(window, msg, wParam, lParam)) return FALSE;
    switch (msg) {
    case WM_COMMAND:
        Command(lod, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case CC_SPINNER_CHANGE:
        SpinnerChanged(lod, LOWORD(wParam));
        return TRUE;
    case CC_SPINNER_BUTTONDOWN:
        Redraw(kRedrawSpinDown);
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        Redraw(kRedrawSpinUp);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

namespace lodrollup {

// ip is set first because Show and Init reach the host through it. A new page is filled by Init
// when its WM_INITDIALOG arrives, an open one directly by Show.
void BeginEdit(LODObject* lod, IObjParam* ip) {
    page.ip = ip;
    if (page.window) {
        Bind(lod);
        Show(lod);
    } else {
        AddPanelPage(ip, IDD_LOD, LODRollupProc, IDS_LOD_TITLE, reinterpret_cast<LPARAM>(lod));
    }
}

// With END_EDIT_REMOVEUI the page is deleted; otherwise it stays open, unbound, for the next
// BeginEdit. ip is cleared last, as the steps before it call Host().
void EndEdit(LODObject* lod, ULONG flags) {
    if (LODPickMode::Instance().Target() == lod) LODPickMode::Instance().End(Host());
    if (page.window && (flags & END_EDIT_REMOVEUI))
        Host()->DeleteRollupPage(page.window);
    else if (page.window)
        Bind(nullptr);
    page.ip = nullptr;
}

void RefillMemberList(LODObject* lod) {
    // Helpers that are not on the page also call this when a member node is deleted, and must not
    // disturb the list.
    if (!lod || Bound() != lod) return;
    SendMessage(List(), LB_RESETCONTENT, 0, 0);
    for (int member = 0; member < static_cast<int>(lod->Members().size()); ++member) AddLine(lod, member);
    // The old index may now name another member, so it is dropped before SelectionChanged could
    // store a distance under it.
    page.lastMember = -1;
    EnableDistance(false);
    EnableDelete(lod);
    // The selection is gone, so its circles go too; the test avoids notifying dependents when none
    // were shown.
    if (lod->CurrentDistance() >= 0.0f) lod->SetCurrentDistance(-1.0f);
}

// The new member is the last, so existing indices still hold, and one added line is enough; the
// selection and the distance field are left alone.
void MemberAdded(LODObject* lod) {
    if (Bound() != lod || lod->Members().empty()) return;
    AddLine(lod, static_cast<int>(lod->Members().size()) - 1);
    EnableDelete(lod);
}

void ShowIconSize(LODObject* lod) {
    if (Bound() == lod) page.iconSize->SetValue(lod->IconSize(), FALSE);
}

void PickingEnded() {
    // The mode can end while no page is open, when there is no button to release.
    if (page.pick) page.pick->SetPressed(FALSE);
}

// Runs from the helper's destructor, so it compares and clears the pointer without calling the
// helper. RefillMemberList would not do here, as it reads the members.
void Forget(LODObject* lod) {
    if (LODPickMode::Instance().Target() == lod) LODPickMode::Instance().End(Host());
    if (Bound() != lod) return;
    Bind(nullptr);
    SendMessage(List(), LB_RESETCONTENT, 0, 0);
    page.lastMember = -1;
}

HWND Page() {
    return page.window;
}

}  // namespace lodrollup
