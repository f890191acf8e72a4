// The track bar ("msctls_trackbar32"): range, position, tick frequency, line and page sizes, the
// position kept inside the range. A user's drag is headless::DragTrackBar: the position moves and
// the parent hears WM_HSCROLL (WM_VSCROLL for TBS_VERT) with TB_THUMBPOSITION and the position.
#include <algorithm>
#include <cstring>
#include <utility>

#include "commctrl.h"
#include "headless.h"
#include "user/controls.h"
#include "user/window.h"

namespace headless {
namespace {

// trackBarProcedure keeps a TrackBarState for each bar, and whatever sets the position or an end
// of the range finishes with clampPosition, so readers get a position that is already limited.
// DragTrackBar works from outside through the same messages: it sets the position, reads back what
// was kept and then tells the parent. registerTrackBarClass has to run before such a bar can be
// created.
struct TrackBarState : ControlState {
    int low = 0;
    int high = 100;
    int position = 0;
    int ticFrequency = 1;
    int lineSize = 1;
    int pageSize = 20;
};

void clampPosition(TrackBarState& state)
{
    // std::clamp needs its lower bound not to exceed the upper one. The ends can be set one at a
    // time and may cross, so the upper bound is at least low: with low 20 and high 10 the position
    // becomes 20.
    state.position = std::clamp(state.position, state.low, std::max(state.low, state.high));
}

LRESULT setRange(TrackBarState& state, int low, int high)
{
    state.low = low;
    state.high = high;
    clampPosition(state);
    return 0;
}

LRESULT CALLBACK trackBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TBM_GETPOS:
        return controlState<TrackBarState>(bar)->position;
    case TBM_GETRANGEMIN:
        return controlState<TrackBarState>(bar)->low;
    case TBM_GETRANGEMAX:
        return controlState<TrackBarState>(bar)->high;
    case TBM_SETPOS: {
        auto state = controlState<TrackBarState>(bar);
        state->position = static_cast<int>(lParam);
        clampPosition(*state);
        return 0;
    }
    case TBM_SETRANGE: {
        auto state = controlState<TrackBarState>(bar);
        // The casts to short keep the sign of each packed half, so a word of 0xFFFB is read as -5
        // and not as 65531.
        return setRange(*state, static_cast<short>(LOWORD(lParam)),
                        static_cast<short>(HIWORD(lParam)));
    }
    case TBM_SETRANGEMIN: {
        auto state = controlState<TrackBarState>(bar);
        return setRange(*state, static_cast<int>(lParam), state->high);
    }
    case TBM_SETRANGEMAX: {
        auto state = controlState<TrackBarState>(bar);
        return setRange(*state, state->low, static_cast<int>(lParam));
    }
    case TBM_SETTICFREQ:
        // At least 1, because TBM_GETNUMTICS divides by it.
        controlState<TrackBarState>(bar)->ticFrequency = std::max(1, static_cast<int>(wParam));
        return 0;
    case TBM_GETNUMTICS: {
        // Both ends count, and a tick every frequency steps between them.
        auto state = controlState<TrackBarState>(bar);
        int span = std::max(0, state->high - state->low);
        // Rounds the number of steps up, so a last shorter step still counts. For 0 to 100 with a
        // frequency of 30, (100 + 29) / 30 is 4, plus 1 gives five ticks: 0, 30, 60, 90 and 100.
        return (span + state->ticFrequency - 1) / state->ticFrequency + 1;
    }
    case TBM_SETLINESIZE: {
        auto state = controlState<TrackBarState>(bar);
        // Stores the new size and answers the old one.
        return std::exchange(state->lineSize, static_cast<int>(lParam));
    }
    case TBM_GETLINESIZE:
        return controlState<TrackBarState>(bar)->lineSize;
    case TBM_SETPAGESIZE: {
        auto state = controlState<TrackBarState>(bar);
        return std::exchange(state->pageSize, static_cast<int>(lParam));
    }
    case TBM_GETPAGESIZE:
        return controlState<TrackBarState>(bar)->pageSize;
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

}  // namespace

void registerTrackBarClass()
{
    registerSystemClass(TRACKBAR_CLASS, trackBarProcedure, 0, CS_HREDRAW | CS_VREDRAW);
}

// Returns false for a window of another class, before any message is sent to it. A bar without a
// parent is still moved and gives true.
bool DragTrackBar(HWND bar, int position)
{
    char className[64] = {};
    if (!GetClassName(bar, className, sizeof(className)) ||
        std::strcmp(className, TRACKBAR_CLASS) != 0)
        return false;
    SendMessage(bar, TBM_SETPOS, TRUE, position);
    // Read back because the bar may have clamped the value: asked for 150 with a high end of 100,
    // the parent hears 100. The message carries it in a 16-bit half of wParam.
    int now = static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0));
    UINT scroll = (GetWindowLongPtr(bar, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    if (HWND parent = GetParent(bar))
        SendMessage(parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, now),
                    reinterpret_cast<LPARAM>(bar));
    return true;
}

}  // namespace headless
