// The interface's sub-object editing, Delete-key users, transform buttons and cursors.
#include "interface.h"
#include "interfacestate.h"
#include "object.h"

void Interface::RegisterDeleteUser(EventUser* user) {
    state->deleteRouter.Register(user);
}

void Interface::UnregisterDeleteUser(EventUser* user) {
    state->deleteRouter.UnRegister(user);
}

int Interface::SubObjectHitTest(TimeValue t, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    if (!vpt) return 0;
    // Cleared before the other checks, so that a test that cannot run leaves no hits from an
    // earlier one.
    vpt->ClearSubObjectHits();
    if (!state->edited || !p) return 0;
    return state->edited->HitTest(t, GetSelectedNode(0), type, crossing, flags, p, vpt, nullptr);
}

int Interface::SelectionCrossing() {
    return state->selectionCrossing;
}

void Interface::SetSubObjectLevel(int level) {
    state->subObjectLevel = level;
    // Reset first, so that modes of the previous level do not linger when nothing is being edited.
    state->transformModes = XFormModes();
    if (state->edited) state->edited->ActivateSubobjSel(level, state->transformModes);
}

int Interface::GetSubObjectLevel() {
    return state->subObjectLevel;
}

XFormModes Interface::GetTransformModes() {
    return state->transformModes;
}

void Interface::SetTransformButtonState(int button, int pressed) {
    // Each call is appended, so the list keeps the whole sequence of button changes rather than
    // the latest state.
    state->transformButtons.emplace_back(button, pressed);
}

void Interface::SetTransformActive(int active) {
    state->transformActive.push_back(active);
}

// A null instance selects the predefined system cursors, which are shared and must not be
// destroyed. An id without a case of its own gets the arrow.
HCURSOR Interface::SystemCursor(int which) {
    switch (which) {
    case SYSCUR_MOVE:
        return LoadCursor(nullptr, IDC_SIZEALL);
    case SYSCUR_ROTATE:
        return LoadCursor(nullptr, IDC_CROSS);
    case SYSCUR_USCALE:
        return LoadCursor(nullptr, IDC_SIZENWSE);
    case SYSCUR_NUSCALE:
        return LoadCursor(nullptr, IDC_SIZENESW);
    case SYSCUR_SQUASH:
        return LoadCursor(nullptr, IDC_SIZENS);
    case SYSCUR_SELECT:
        return LoadCursor(nullptr, IDC_HAND);
    default:
        return LoadCursor(nullptr, IDC_ARROW);
    }
}
