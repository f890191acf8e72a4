/*
 * Runs the viewport picking that adds nodes to a trigger's entries. Start records the trigger and
 * hands the mode to the host, which calls EnterMode, HitTest, Pick and ExitMode in turn. The host
 * pointer is set only between EnterMode and ExitMode, so it also tells whether the mode runs and
 * whether Stop has anything to end.
 */
#include "triggerpick.h"

#include <algorithm>

#include "classids.h"
#include "custcont.h"
#include "kit/moduleinstance.h"
#include "resource.h"
#include "superclass.h"
#include "triggerobject.h"
#include "triggerpanels.h"

namespace {

bool HoldsTrigger(INode* node) {
    Object* obj = node->EvalWorldState(0).obj;
    return obj && obj->SuperClassID() == HelperSuperClass && obj->ClassID() == TriggerClassID;
}

// The Animate page's button shows whether picking runs.
void ShowPressed(int on) {
    HWND page = TriggerPanels::Current().PageWindow(TriggerPanels::Animate);
    if (ICustButton* button = GetICustButton(GetDlgItem(page, IDC_PICK_OBJECTS))) {
        button->SetPressed(on);
        ReleaseICustButton(button);
    }
}

}  // namespace

void AnimPickMode::Start(IObjParam* host, TriggerObject* target) {
    // Stored first, so that Pick has its trigger as soon as the host starts the mode.
    trigger = target;
    host->StartPickMode(this);
}

void AnimPickMode::Stop() {
    if (ip) ip->EndPickMode();
    trigger = nullptr;
}

int AnimPickMode::HitTest(IObjParam* host, HWND hwnd, ViewExp*, IPoint2 m, int) {
    INode* node = host->PickNodeAt(hwnd, m);
    return node && !HoldsTrigger(node) ? 1 : 0;
}

int AnimPickMode::Pick(IObjParam*, ViewExp* vpt) {
    INode* node = vpt->ViewportHitCount() ? vpt->ViewportClosestHit() : nullptr;
    if (!node || !trigger) return 0;
    const auto& entries = trigger->Entries();
    if (std::any_of(entries.begin(), entries.end(), [&](const TriggerObject::AnimEntry& e) { return e.node == node; }))
        return 0;
    trigger->AddEntry(node);
    // 0 here too, as for a refused node: the mode goes on to the next pick.
    return 0;
}

void AnimPickMode::EnterMode(IObjParam* host) {
    ip = host;
    host->PushPrompt(LoadResText(IDS_PICK_ANIMATED));
    ShowPressed(1);
}

void AnimPickMode::ExitMode(IObjParam* host) {
    host->PopPrompt();
    ip = nullptr;
    ShowPressed(0);
}

HCURSOR AnimPickMode::PickModeCursor(IObjParam*) {
    // Loaded once, on the first call, and kept.
    static const HCURSOR cursor = LoadCursor(hInstance, MAKEINTRESOURCE(IDCUR_PICK));
    return cursor;
}
