// The progress bar ("msctls_progress32"): range, position and step, the position kept inside
// the range. Messages that move it answer the previous position.
#include <algorithm>

#include "commctrl.h"
#include "user/controls.h"
#include "user/window.h"

namespace headless {
namespace {

// Messages sent to the bar arrive in progressProcedure, which fetches the window's ProgressState
// and changes or reads it. New positions go through moveTo, which clamps them to the range and
// hands back the old position as the message's answer. A range change runs the same path with the
// current position, so a bar at 80 whose range becomes 0 to 50 ends at 50.
// registerProgressBarClass must run before a window of this class can be created.
struct ProgressState : ControlState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
};

// Takes a long long so that callers can pass a sum that would overflow an int; the clamp brings it
// back to int range before the cast.
LRESULT moveTo(ProgressState& state, long long position)
{
    int previous = state.position;
    state.position = static_cast<int>(std::clamp<long long>(position, state.low, state.high));
    return previous;
}

LRESULT CALLBACK progressProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        auto state = controlState<ProgressState>(bar);
        // Packed before the fields change, because the answer is the old range. Each bound keeps
        // just its low 16 bits here.
        LRESULT previous = MAKELRESULT(state->low, state->high);
        if (message == PBM_SETRANGE) {
            state->low = LOWORD(lParam);
            state->high = HIWORD(lParam);
        } else {
            state->low = static_cast<int>(wParam);
            state->high = static_cast<int>(lParam);
        }
        moveTo(*state, state->position);
        return previous;
    }
    case PBM_GETRANGE: {
        auto state = controlState<ProgressState>(bar);
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = state->low;
            range->iHigh = state->high;
        }
        return wParam ? state->low : state->high;
    }
    case PBM_SETPOS:
        return moveTo(*controlState<ProgressState>(bar), static_cast<int>(wParam));
    case PBM_DELTAPOS: {
        auto state = controlState<ProgressState>(bar);
        return moveTo(*state, static_cast<long long>(state->position) + static_cast<int>(wParam));
    }
    case PBM_SETSTEP: {
        auto state = controlState<ProgressState>(bar);
        int previous = state->step;
        state->step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the bottom, as the real bar does.
        auto state = controlState<ProgressState>(bar);
        long long next = static_cast<long long>(state->position) + state->step;
        int previous = state->position;
        // With range 0 to 50, position 45 and step 15, next is 60 and 60 % 50 gives 10. Below the
        // low end the remainder is zero or negative, so moveTo stops at low. The max with 1 avoids
        // dividing by zero when both ends are equal.
        if (next > state->high || next < state->low)
            next = state->low + (next - state->low) % std::max(1, state->high - state->low);
        moveTo(*state, next);
        return previous;
    }
    case PBM_GETPOS:
        return controlState<ProgressState>(bar)->position;
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

}  // namespace

void registerProgressBarClass()
{
    registerSystemClass(PROGRESS_CLASS, progressProcedure, 0, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace headless
