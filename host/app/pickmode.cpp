/*
 * Runs pick modes and tells which node or viewport lies under the mouse. A pick callback is
 * wrapped in a PickCommandMode on the command mode stack, so PickClick and PickMove reach it only
 * while it is the current mode. StartPickMode allocates the wrapper, and EndPickMode or
 * ExitToStandardMode deletes it after the pop; the callback itself is not deleted here.
 */
#include "creation.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "interfacestate.h"

namespace {
// The command mode that carries a pick mode on the stack.
class PickCommandMode : public CommandMode {
public:
    PickCommandMode(IObjParam* ip, HostPickModeCallback* pick) : ip(ip), pick(pick) {}
    int Class() override { return PICK_COMMAND; }
    void EnterMode() override { pick->EnterMode(ip); }
    void ExitMode() override { pick->ExitMode(ip); }
    HostPickModeCallback* Pick() { return pick; }

private:
    IObjParam* ip;
    HostPickModeCallback* pick;
};

// Null when the top mode is of another kind, even if a pick mode lies further down the stack.
PickCommandMode* CurrentPick(Interface* ip) {
    return dynamic_cast<PickCommandMode*>(ip->GetCommandMode());
}
}  // namespace

void Interface::ExitToStandardMode(int) {
    while (!state->modes.empty()) {
        CommandMode* mode = state->modes.back();
        // Popped before the delete, as leaving the mode may still call into it.
        PopCommandMode();
        if (auto* pick = dynamic_cast<PickCommandMode*>(mode)) delete pick;
    }
}

void Interface::StartPickMode(HostPickModeCallback* pick) {
    if (!pick) return;
    EndPickMode();
    PushCommandMode(new PickCommandMode(static_cast<IObjParam*>(this), pick));
}

void Interface::EndPickMode() {
    if (PickCommandMode* mode = CurrentPick(this)) {
        PopCommandMode();
        delete mode;
    }
}

HostPickModeCallback* standin::GetPickMode(Interface* ip) {
    PickCommandMode* mode = CurrentPick(ip);
    return mode ? mode->Pick() : nullptr;
}

int standin::PickClick(Interface* ip, ViewExp* vpt, IPoint2 m) {
    // An object that finished itself before the pick is made before the pick makes another.
    SettleCreation(ip);
    HostPickModeCallback* pick = GetPickMode(ip);
    // -1 means that nothing was picked, 0 that the pick was made and the mode goes on, 1 that the
    // callback finished the mode.
    if (!pick || !vpt) return -1;
    auto* self = static_cast<IObjParam*>(ip);
    if (!pick->HitTest(self, vpt->GetHWnd(), vpt, m, 0)) return -1;
    if (!pick->Pick(self, vpt)) return 0;
    ip->EndPickMode();
    return 1;
}

HCURSOR standin::PickMove(Interface* ip, ViewExp* vpt, IPoint2 m) {
    HostPickModeCallback* pick = GetPickMode(ip);
    if (!pick || !vpt) return nullptr;
    auto* self = static_cast<IObjParam*>(ip);
    HCURSOR cursor = ip->SystemCursor(SYSCUR_DEFARROW);
    if (pick->HitTest(self, vpt->GetHWnd(), vpt, m, 0)) {
        HCURSOR own = pick->PickModeCursor(self);
        // A callback without a cursor of its own gets the select cursor over a hit.
        cursor = own ? own : ip->SystemCursor(SYSCUR_SELECT);
    }
    SetCursor(cursor);
    return cursor;
}

INode* Interface::PickNodeAt(HWND window, IPoint2 m, PickNodeCallback* filter) {
    ViewExp* vpt = ViewportOfWindow(window);
    if (!vpt) return nullptr;
    INode* found = nullptr;
    // The first hit in AllNodes order wins; depth is not compared.
    for (INode* node : AllNodes()) {
        Object* obj = node->GetNodeObject();
        if (!obj || node->IsNodeHidden() || node->IsFrozen() || (filter && !filter->Filter(node))) continue;
        if (obj->HitTest(state->now, node, HITTYPE_POINT, 0, 0, &m, vpt)) {
            found = node;
            break;
        }
    }
    // Recorded even when null, so an earlier hit does not linger.
    vpt->SetClosestHitNode(found);
    ReleaseViewport(vpt);
    return found;
}

ViewExp* Interface::ViewportOfWindow(HWND window) {
    state->MakeViewportWindows(MainWindow());
    for (int i = 0; i < NumViewports; ++i)
        if (window && state->viewports[i]->GetHWnd() == window) return GetViewport(i);
    // A test's own viewport, while its mouse input is handed on.
    if (window && state->mouseView && state->mouseView->GetHWnd() == window) {
        // Counted as handed out, since the caller gives it back through ReleaseViewport.
        ++state->viewportsOut;
        return state->mouseView;
    }
    return nullptr;
}

// Returns 1 just when the active viewport changes; a window that is active already, or unknown,
// gives 0.
int Interface::ActivateViewport(HWND window) {
    state->MakeViewportWindows(MainWindow());
    for (int i = 0; i < NumViewports; ++i)
        if (window && state->viewports[i]->GetHWnd() == window && state->active != i) {
            state->active = i;
            return 1;
        }
    return 0;
}
