// The status bar ("msctls_statusbar32"): parts with their right edges and texts, and the bar's
// place along its parent's client area.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commctrl.h"
#include "user/controls.h"
#include "user/window.h"

namespace headless {
namespace {

// Each bar's StatusState holds a list of parts, and statusProcedure reads or changes it as
// messages arrive. Part 0 doubles as the window's own text: creation and WM_SETTEXT write it. The
// list starts with one part and SB_SETPARTS refuses zero, so parts[0] can be used without a check.
// Placement is separate from the parts: align works from the parent's client area on creation and
// on WM_SIZE. registerStatusBarClass has to run before CreateStatusWindow can make a bar.
constexpr int barHeight = 20;
constexpr size_t maximumParts = 256;

struct StatusPart {
    // A negative edge means that the part runs to the right end of the bar.
    int right = -1;
    std::string text;
    UINT type = 0;
};

struct StatusState : ControlState {
    std::vector<StatusPart> parts{StatusPart{}};
};

// Keeps the bar along its parent's bottom or top edge, unless its style says otherwise.
void align(HWND bar)
{
    const LONG style = static_cast<LONG>(GetWindowLongPtr(bar, GWL_STYLE));
    RECT parent{};
    if ((style & CCS_NOPARENTALIGN) || (style & CCS_NORESIZE) ||
        !GetClientRect(GetParent(bar), &parent))
        return;
    // CCS_BOTTOM serves as a mask that covers the CCS_TOP bit too, so the masked value tells the
    // two apart. A style with neither bit goes to the bottom: a parent 200 high puts the bar at
    // 180. The max keeps the bar at 0 when the parent is lower than the bar.
    const bool top = (style & CCS_BOTTOM) == CCS_TOP;
    MoveWindow(bar, 0, top ? 0 : std::max<LONG>(0, parent.bottom - barHeight), parent.right,
               barHeight, TRUE);
}

// The length goes in the low word and the drawing type in the high word, so a part of type 0
// answers its plain length.
LRESULT textAnswer(const StatusPart& part)
{
    return MAKELRESULT(part.text.size(), part.type);
}

LRESULT CALLBACK statusProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be a resource number in place of a pointer, which must not be read as a
        // string.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            controlState<StatusState>(bar)->parts[0].text = create->lpszName;
        align(bar);
        return 0;
    }
    case WM_SIZE:
        align(bar);
        return 0;
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<const char*>(lParam);
        controlState<StatusState>(bar)->parts[0].text = text ? text : "";
        return DefWindowProc(bar, message, wParam, lParam);
    }
    case SB_SETTEXT: {
        auto state = controlState<StatusState>(bar);
        // The low byte of wParam is the part and the next byte its type. SB_SIMPLEID is mapped to
        // part 0.
        const size_t index = LOBYTE(wParam) == SB_SIMPLEID ? 0 : LOBYTE(wParam);
        if (index >= state->parts.size())
            return FALSE;
        auto* text = reinterpret_cast<const char*>(lParam);
        state->parts[index].text = text ? text : "";
        state->parts[index].type = static_cast<UINT>(wParam & 0xFF00);
        return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
        auto state = controlState<StatusState>(bar);
        if (wParam >= state->parts.size())
            return 0;
        const StatusPart& part = state->parts[wParam];
        if (message == SB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), part.text.c_str(), part.text.size() + 1);
        return textAnswer(part);
    }
    case SB_SETPARTS: {
        auto* edges = reinterpret_cast<const int*>(lParam);
        if (!edges || wParam == 0 || wParam > maximumParts)
            return FALSE;
        auto state = controlState<StatusState>(bar);
        // Parts that remain keep their text and type; those past the new count are dropped, and
        // added ones start empty.
        state->parts.resize(wParam);
        for (size_t i = 0; i < wParam; ++i)
            state->parts[i].right = edges[i];
        return TRUE;
    }
    case SB_GETPARTS: {
        auto state = controlState<StatusState>(bar);
        if (auto* edges = reinterpret_cast<int*>(lParam))
            for (size_t i = 0; i < std::min<size_t>(wParam, state->parts.size()); ++i)
                edges[i] = state->parts[i].right;
        return static_cast<LRESULT>(state->parts.size());
    }
    case SB_GETRECT: {
        auto state = controlState<StatusState>(bar);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        RECT client{};
        if (!rect || wParam >= state->parts.size() || !GetClientRect(bar, &client))
            return FALSE;
        // A part begins where the one before it ends: with edges 100 and -1 in a bar 300 wide,
        // part 1 spans 100 to 300.
        const int left = wParam == 0 ? 0 : state->parts[wParam - 1].right;
        const int right =
            state->parts[wParam].right < 0 ? client.right : state->parts[wParam].right;
        *rect = {left, 0, right, client.bottom};
        return TRUE;
    }
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

}  // namespace

void registerStatusBarClass()
{
    registerSystemClass(STATUSCLASSNAME, statusProcedure, 0, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace headless

HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id)
{
    // The size can be zero because the bar's WM_CREATE handler places it. For a child window the
    // menu argument carries the control id.
    return CreateWindowEx(0, STATUSCLASSNAME, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
