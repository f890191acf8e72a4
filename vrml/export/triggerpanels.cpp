/*
 * Opens, binds, refreshes and closes the rollup pages of the trigger being edited, and handles the
 * messages the pages have in common. BeginEditParams and EndEditParams lead to Begin and End; in
 * between, Changed and the Refresh methods bring values and entries to the pages. The one
 * TriggerPanels object holds the windows, while each window's user data holds its trigger, and a
 * refresh compares that pointer first. The class defaults must match the trigger before the first
 * pages open, because their set-up reads them.
 */
#include "triggerpanels.h"

#include "dialogfont.h"
#include "object.h"
#include "panelpage.h"
#include "resource.h"
#include "triggerobject.h"

namespace {

// Indexed by TriggerPanels::Page, so the rows must keep the order of that enum.
const struct {
    int dialog;
    int title;
    DLGPROC proc;
} kPages[TriggerPanels::PageCount] = {
    {IDD_ACTIONS, IDS_ACTIONS, ActionsPageProc},
    {IDD_TRIGGERS, IDS_TRIGGERS, TriggersPageProc},
    {IDD_HYPERLINK_JUMP, IDS_HYPERLINK_JUMP, HyperlinkPageProc},
    {IDD_SET_CAMERA, IDS_SET_CAMERA, CameraPageProc},
    {IDD_ANIMATE, IDS_ANIMATE, AnimatePageProc},
};

TriggerPanels::Page ActionPage(TriggerAction action) {
    return action == TriggerAction::SetCamera ? TriggerPanels::Camera
           : action == TriggerAction::Animate ? TriggerPanels::Animate
                                              : TriggerPanels::Hyperlink;
}

void Bind(HWND page, TriggerObject* trigger) {
    SetWindowLongPtr(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(trigger));
}

}  // namespace

TriggerPanels& TriggerPanels::Current() {
    static TriggerPanels panels;
    return panels;
}

TriggerObject* PageTrigger(HWND page) {
    return page ? reinterpret_cast<TriggerObject*>(GetWindowLongPtr(page, GWLP_USERDATA)) : nullptr;
}

HWND TriggerPanels::AddPage(Page page, TriggerObject* trigger) {
    pages[page] = AddPanelPage(editInterface, kPages[page].dialog, kPages[page].proc, kPages[page].title,
                               reinterpret_cast<LPARAM>(trigger));
    return pages[page];
}

void TriggerPanels::RemovePage(Page page) {
    HWND window = pages[page];
    if (!window) return;
    // Forgotten first: what its WM_DESTROY sets off must not find it.
    pages[page] = nullptr;
    RemovePanelPage(editInterface ? editInterface : GetCOREInterface(), window);
}

void TriggerPanels::PageDestroyed(HWND window) {
    for (HWND& page : pages)
        if (page == window) {
            // RemovePage clears its slot before the window goes, so only a window destroyed some
            // other way is still listed and gets unregistered here.
            page = nullptr;
            GetCOREInterface()->UnregisterPanelWindow(window);
        }
}

void TriggerPanels::Begin(IObjParam* ip, TriggerObject* trigger) {
    editInterface = ip;
    TriggerDefaults::Current() = trigger->Fields();
    // While this is above zero Changed returns at once, so what the controls set off as they are
    // filled can't rework pages that are still being built.
    ++opening;
    // Pages left open by an End without END_EDIT_REMOVEUI are bound anew instead of being added
    // twice; picking that ran for another trigger stops first.
    if (pages[Actions]) {
        if (picking.Trigger() != trigger) picking.Stop();
        for (HWND page : pages)
            if (page) Bind(page, trigger);
        ShowActions(pages[Actions], trigger->Fields());
        if (pages[Triggers]) ShowTriggers(pages[Triggers], trigger->Fields());
    } else {
        AddPage(Actions, trigger);
        AddPage(Triggers, trigger);
    }
    --opening;
    // The action page is opened afresh even when the action is the same, so its set-up runs for
    // the new trigger.
    ReplaceActionPage(trigger);
}

void TriggerPanels::ReplaceActionPage(TriggerObject* trigger) {
    for (Page page : {Hyperlink, Camera, Animate}) RemovePage(page);
    if (!editInterface) return;
    ++opening;
    AddPage(ActionPage(trigger->Fields().action), trigger);
    --opening;
}

void TriggerPanels::Changed(TriggerObject* trigger) {
    if (opening || !pages[Actions] || PageTrigger(pages[Actions]) != trigger) return;
    const TriggerDefaults& values = trigger->Fields();
    ShowActions(pages[Actions], values);
    if (pages[Triggers]) ShowTriggers(pages[Triggers], values);
    // Swapped only when the action's page isn't open: going from Hyperlink Jump to Set Camera
    // finds no Camera page and opens one, while a new distance leaves the page in place.
    if (!pages[ActionPage(values.action)]) ReplaceActionPage(trigger);
    if (pages[Hyperlink]) FollowMouseClick(pages[Hyperlink], values.onMouseClick);
    if (pages[Animate]) ShowStartStop(pages[Animate], values.animStartStop);
}

void TriggerPanels::End(TriggerObject* trigger, ULONG flags) {
    ReadBack(trigger);
    if (picking.Trigger() == trigger) picking.Stop();
    for (int page = 0; page < PageCount; ++page)
        if (flags & END_EDIT_REMOVEUI)
            RemovePage(static_cast<Page>(page));
        else if (pages[page])
            Bind(pages[page], nullptr);
    // Cleared last, because RemovePage hands the pages back through it.
    editInterface = nullptr;
}

void TriggerPanels::RefreshTriggers(TriggerObject* trigger) {
    if (pages[Triggers] && PageTrigger(pages[Triggers]) == trigger) ShowTriggerValues(pages[Triggers], *trigger);
}

void TriggerPanels::RefreshEntries(TriggerObject* trigger) {
    if (pages[Animate] && PageTrigger(pages[Animate]) == trigger) ShowEntries(pages[Animate], *trigger);
}

void TriggerPanels::Forget(TriggerObject* trigger) {
    if (picking.Trigger() == trigger) picking.Stop();
    // The pages stay open but unbound, so none keeps a pointer to an object that is going away.
    for (HWND page : pages)
        if (PageTrigger(page) == trigger) Bind(page, nullptr);
}

void TriggerPanels::Redraw(DWORD flags) {
    IObjParam* ip = editInterface ? editInterface : GetCOREInterface();
    ip->RedrawViewports(ip->CurrentTime(), flags, nullptr);
}

bool CommonPageMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam, void (*init)(HWND page), INT_PTR& result) {
    result = 0;
    if (msg == WM_INITDIALOG) {
        Bind(page, reinterpret_cast<TriggerObject*>(lParam));
        IObjParam* ip = TriggerPanels::Current().EditInterface();
        SetDlgFont(page, (ip ? ip : GetCOREInterface())->AppFont());
        init(page);
        result = 1;
        return true;
    }
    if (msg == WM_DESTROY) {
        TriggerPanels::Current().PageDestroyed(page);
        return false;
    }
    // An unbound page's message counts as dealt with, which keeps a null trigger away from the
    // page's own input handling.
    return !PageTrigger(page) || PanelMouseMessage(page, msg, wParam, lParam);
}

void TriggerObject::BeginEditParams(IObjParam* ip, ULONG, Animatable*) {
    TriggerPanels::Current().Begin(ip, this);
}

void TriggerObject::EndEditParams(IObjParam*, ULONG flags, Animatable*) {
    TriggerPanels::Current().End(this, flags);
}

Interval TriggerObject::ObjectValidity(TimeValue) {
    // The host's query serves as the cue to bring the Triggers page up to date; the answer itself
    // doesn't depend on the time.
    TriggerPanels::Current().RefreshTriggers(this);
    return ForeverInterval;
}
