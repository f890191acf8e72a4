// The trigger's rollup pages while one is edited: "Actions", "Triggers" and the page of the chosen
// action ("Hyperlink Jump", "Set Camera" or "Animate"). One set per module, since one trigger is
// edited at a time; each page keeps the trigger it shows as its user data (0 while unbound), and
// every page ignores all but WM_INITDIALOG while unbound.
#pragma once

#include "interface.h"
#include "triggerpick.h"

class TriggerObject;
struct TriggerDefaults;

class TriggerPanels {
public:
    enum Page { Actions, Triggers, Hyperlink, Camera, Animate, PageCount };

    static TriggerPanels& Current();

    // Opens the pages for the trigger, or binds the open ones to it; the trigger's values become
    // the class defaults the pages show.
    void Begin(IObjParam* ip, TriggerObject* trigger);
    // Reads the pages back into the trigger, then closes them (END_EDIT_REMOVEUI) or unbinds them.
    // Picking for the trigger ends either way.
    void End(TriggerObject* trigger, ULONG flags);
    // The page of the trigger's action in place of the one open.
    void ReplaceActionPage(TriggerObject* trigger);
    // The trigger's values changed, from a page or elsewhere: the pages that show it follow, the
    // edits' texts aside.
    void Changed(TriggerObject* trigger);
    // The Triggers page's spinners and enabling from the trigger, when the page shows it.
    void RefreshTriggers(TriggerObject* trigger);
    // The Animate page's list from the trigger's entries, when the page shows it.
    void RefreshEntries(TriggerObject* trigger);
    // The trigger goes: nothing may pick for it any more.
    void Forget(TriggerObject* trigger);

    IObjParam* EditInterface() const { return editInterface; }
    HWND PageWindow(Page page) const { return pages[page]; }
    // The page's window is gone (its WM_DESTROY).
    void PageDestroyed(HWND window);
    AnimPickMode& Picking() { return picking; }
    // Redraws the viewports at the current time with the flags.
    void Redraw(DWORD flags);

private:
    HWND AddPage(Page page, TriggerObject* trigger);
    // The pages bound to the trigger into its values (triggerpages.cpp).
    void ReadBack(TriggerObject* trigger);
    void RemovePage(Page page);

    IObjParam* editInterface = nullptr;
    HWND pages[PageCount] = {};
    // While pages open, what their set-up changes is not shown again.
    int opening = 0;
    AnimPickMode picking;
};

// The trigger a page shows, null while the page is unbound.
TriggerObject* PageTrigger(HWND page);

// The pages' dialog procedures (triggerpages.cpp, triggeractionpages.cpp).
INT_PTR CALLBACK ActionsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TriggersPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HyperlinkPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CameraPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AnimatePageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

// What every page does first: WM_INITDIALOG binds the trigger, sets the host's font and runs the
// page's own set-up; the mouse goes to the command panel. True when the message is dealt with,
// the answer in `result`.
bool CommonPageMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam, void (*init)(HWND page), INT_PTR& result);
// The Actions and Triggers pages' controls from the values (triggerpages.cpp).
void ShowActions(HWND page, const TriggerDefaults& values);
void ShowTriggers(HWND page, const TriggerDefaults& values);
// The Triggers page's spinners and enabling from the trigger; its boxes stay.
void ShowTriggerValues(HWND page, const TriggerObject& trigger);
// The Animate page's list from the trigger's entries (triggeractionpages.cpp): each line's item
// data is its entry's index.
void ShowEntries(HWND page, const TriggerObject& trigger);
// The Animate page's Start and Stop buttons, and the Hyperlink Jump page's Description edit.
void ShowStartStop(HWND page, int stop);
void FollowMouseClick(HWND page, int onMouseClick);
