// The user's mouse and keys in the viewports, as the host hands them on: mouse input goes to the
// current command mode's mouse procedure in the viewport's window, Backspace to the backspace
// router and Delete to the Delete-key users.
//
// The host's mouse cycle: a click outside a cycle starts one. Each click is one point (MOUSE_POINT
// with the clicks of the cycle so far), always after a move to it; the cycle ends when the
// procedure answers 0 or has had its points per cycle. A move is MOUSE_MOVE with the clicks so far
// within a cycle, MOUSE_FREEMOVE outside one; a drag is a move with the left button held
// (MOUSE_LBUTTON). A right click aborts a cycle (MOUSE_ABORT) and is MOUSE_PROPCLICK outside one.
// A double click is a click followed by MOUSE_DBLCLICK. Input in a viewport makes it the active
// one first; a change of the current mode ends the cycle.
#pragma once

#include <utility>
#include <vector>

#include "hostapi.h"
#include "interface.h"
#include "ipoint2.h"

namespace standin {

enum class MouseAction { Move, Drag, Click, DoubleClick, RightClick };

struct HOST_API MouseInput {
    MouseAction action = MouseAction::Click;
    IPoint2 m;
    int flags = 0;  // MOUSE_SHIFT, MOUSE_CTRL, MOUSE_ALT
};

// The procedure's last answer (which may itself be -1); NoMouseProcedure when no current mode has
// a mouse procedure or there is no viewport.
constexpr int NoMouseProcedure = -0x7FFFFFFF - 1;
HOST_API int SendMouse(IObjParam* ip, ViewExp* vpt, const MouseInput& input);

// The keys that mouse flags name are down for the life of the object, as the user holds them
// during an input (keys already down stay down after it).
class HOST_API HeldKeys {
public:
    explicit HeldKeys(int flags);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<int> pressed;
};
HOST_API bool InMouseCycle(IObjParam* ip);

enum class HostKey { Backspace, Delete, Escape };
// Whether a registered user took the key; Delete without one deletes the selected nodes (false
// when none is selected); Escape whether it aborted a cycle.
HOST_API bool PressKey(IObjParam* ip, HostKey key);

// The selection region's crossing setting (SelectionCrossing), every transform button press and
// release (button, state) in order, and every SetTransformActive value in order.
HOST_API void SetSelectionCrossing(Interface* ip, int crossing);
HOST_API const std::vector<std::pair<int, int>>& TransformButtonStates(Interface* ip);
HOST_API const std::vector<int>& TransformActiveCalls(Interface* ip);

}  // namespace standin
