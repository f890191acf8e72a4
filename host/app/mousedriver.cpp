/*
 * Turns one mouse input or key press into the messages that the current command mode's mouse
 * procedure expects. SendMouse activates the viewport, fetches the procedure through CurrentProc,
 * holds the modifier keys down and lets a Sender deliver the messages. The click count of a
 * running cycle lives in the InterfaceState, so it carries over from one call to the next: -1
 * means that no cycle runs, 0 or more is the point the cycle waits for. Escape is sent as a right
 * click, and the delete path removes the selection under one hold.
 */
#include "mousedriver.h"

#include <algorithm>

#include "headless.h"
#include "hold.h"
#include "interfacestate.h"
#include "mousecallback.h"

namespace {

MouseCallBack* CurrentProc(IObjParam* ip) {
    InterfaceState& st = StateOf(ip);
    CommandMode* mode = ip->GetCommandMode();
    if (!mode) return nullptr;
    // The procedure is asked for once per mode and then cached; a change of mode drops whatever
    // cycle was running.
    if (st.mouseMode != mode) {
        int points = 0;
        st.mouseProc = mode->MouseProc(&points);
        st.mouseMode = mode;
        // At least one point, so a mode that reports 0 still ends its cycle on the first click.
        st.cyclePoints = points > 0 ? points : 1;
        st.cycleClicks = -1;
    }
    return st.mouseProc;
}

// Sends the messages of one input; after each, current() tells whether the procedure is still the
// current mode's (a procedure may leave its mode).
class Sender {
public:
    Sender(IObjParam* ip, HWND window, MouseCallBack* proc, IPoint2 m)
        : st(StateOf(ip)), window(window), proc(proc), m(m) {}

    int send(int msg, int point, int flags) { return proc->proc(window, msg, point, flags, m); }
    bool current() const { return st.mouseProc == proc; }
    void endCycle() {
        if (current()) st.cycleClicks = -1;
    }
    // Outside a cycle this is a free move with point 0; inside one it carries the index of the
    // awaited point, and a result of 0 ends the cycle.
    int move(int flags) {
        if (st.cycleClicks < 0) return send(MOUSE_FREEMOVE, 0, flags);
        const int result = send(MOUSE_MOVE, st.cycleClicks, flags);
        if (result == 0) endCycle();
        return result;
    }
    int click(int flags) {
        // The move to the spot comes before the press, and it may itself end the cycle or leave
        // the mode.
        int result = move(flags);
        if (!current()) return result;
        if (st.cycleClicks < 0) st.cycleClicks = 0;
        result = send(MOUSE_POINT, st.cycleClicks, flags);
        if (!current()) return result;
        // With cyclePoints 2, the first click sends point 0 and leaves the count at 1; the second
        // sends point 1, raises the count to 2 and so resets it to -1.
        if (result == 0 || ++st.cycleClicks >= st.cyclePoints) st.cycleClicks = -1;
        return result;
    }

    InterfaceState& st;

private:
    HWND window;
    MouseCallBack* proc;
    IPoint2 m;
};

}  // namespace

standin::HeldKeys::HeldKeys(int flags) {
    const std::pair<int, int> keys[] = {{MOUSE_SHIFT, VK_SHIFT}, {MOUSE_CTRL, VK_CONTROL}, {MOUSE_ALT, VK_MENU}};
    for (const auto& [flag, key] : keys) {
        // A key that is down already stays out of pressed, so the destructor does not release it.
        if (!(flags & flag) || (GetKeyState(key) & 0x8000)) continue;
        headless::SetKeyState(key, true);
        pressed.push_back(key);
    }
}

standin::HeldKeys::~HeldKeys() {
    for (int key : pressed) headless::SetKeyState(key, false);
}

int standin::SendMouse(IObjParam* ip, ViewExp* vpt, const MouseInput& input) {
    if (!ip || !vpt) return NoMouseProcedure;
    HWND window = vpt->GetHWnd();
    ip->ActivateViewport(window);
    MouseCallBack* proc = CurrentProc(ip);
    if (!proc) return NoMouseProcedure;
    const HeldKeys keys(input.flags);
    StateOf(ip).cycleView = vpt;
    StateOf(ip).cyclePoint = input.m;
    Sender sender(ip, window, proc, input.m);
    // ViewportOfWindow hands out mouseView, so it is set just while the messages run; the
    // destructor puts the earlier value back, which also lets calls nest.
    struct During {
        InterfaceState& st;
        ViewExp* kept;
        ~During() { st.mouseView = kept; }
    } during{sender.st, sender.st.mouseView};
    sender.st.mouseView = vpt;
    switch (input.action) {
    case MouseAction::Move:
        return sender.move(input.flags);
    case MouseAction::Drag:
        return sender.move(input.flags | MOUSE_LBUTTON);
    case MouseAction::Click:
        return sender.click(input.flags);
    case MouseAction::DoubleClick: {
        // Taken before click changes the count: on the second of two points click leaves -1, yet
        // the double click still goes out with 1.
        const int clicks = sender.st.cycleClicks < 0 ? 0 : sender.st.cycleClicks;
        const int result = sender.click(input.flags);
        return sender.current() ? sender.send(MOUSE_DBLCLICK, clicks, input.flags) : result;
    }
    case MouseAction::RightClick:
        if (sender.st.cycleClicks < 0) return sender.send(MOUSE_PROPCLICK, 0, input.flags);
        {
            const int result = sender.send(MOUSE_ABORT, sender.st.cycleClicks, input.flags);
            sender.endCycle();
            return result;
        }
    }
    return -1;
}

bool standin::InMouseCycle(IObjParam* ip) {
    return StateOf(ip).cycleClicks >= 0;
}

bool standin::PressKey(IObjParam* ip, HostKey key) {
    if (key == HostKey::Backspace) return backspaceRouter.Process();
    if (key == HostKey::Escape) {
        InterfaceState& st = StateOf(ip);
        // Escape is handled only while a cycle runs under the mode that started it.
        if (st.cycleClicks < 0 || !st.mouseProc || !st.cycleView || st.mouseMode != ip->GetCommandMode()) return false;
        MouseInput abort;
        abort.action = MouseAction::RightClick;
        abort.m = st.cyclePoint;
        SendMouse(ip, st.cycleView, abort);
        return true;
    }
    // The delete router comes first; scene nodes are touched only when it returns false.
    if (StateOf(ip).deleteRouter.Process()) return true;
    if (ip->SelectedNodeCount() == 0) return false;
    std::vector<INode*> selected, doomed;
    for (int i = 0; i < ip->SelectedNodeCount(); ++i) selected.push_back(ip->GetSelectedNode(i));
    // A node goes with its parent, so only the topmost selected ones are deleted.
    for (INode* node : selected) {
        bool underSelected = false;
        for (INode* up = node->GetParentNode(); up && !underSelected; up = up->GetParentNode())
            underSelected = std::find(selected.begin(), selected.end(), up) != selected.end();
        if (!underSelected) doomed.push_back(node);
    }
    // One hold around all the deletions, so they are undone together.
    theHold.Begin();
    for (INode* node : doomed) ip->DeleteSceneNode(node, 0);
    theHold.Accept("Delete");
    ip->RedrawViewports(ip->CurrentTime());
    return true;
}

void standin::SetSelectionCrossing(Interface* ip, int crossing) {
    StateOf(ip).selectionCrossing = crossing ? 1 : 0;
}

const std::vector<std::pair<int, int>>& standin::TransformButtonStates(Interface* ip) {
    return StateOf(ip).transformButtons;
}

const std::vector<int>& standin::TransformActiveCalls(Interface* ip) {
    return StateOf(ip).transformActive;
}
