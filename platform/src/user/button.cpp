// The "BUTTON" class: push buttons, check boxes (two- and three-state), radio buttons and group
// boxes. BM_CLICK is the user's click: the automatic kinds change their check first, then the
// parent gets BN_CLICKED. A disabled button ignores clicks.
#include <algorithm>

#include "controls.h"
#include "window.h"

namespace headless {
namespace {

struct ButtonState : ControlState {
    // Meaningful only for the kinds that checkable() accepts; the others report 0 whatever is
    // stored here.
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    // Held for the caller and handed back by BM_GETIMAGE and BM_SETIMAGE; this code does not free
    // it.
    HANDLE image = nullptr;
};

// Read from the window's style at each use, so a kind changed through BM_SETSTYLE takes effect
// with the next message.
DWORD kind(HWND button)
{
    return static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK;
}

bool checkable(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
           type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool threeState(DWORD type)
{
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// The siblings in the button's group: from the last WS_GROUP control at or before it up to the
// next WS_GROUP control.
std::vector<HWND> group(HWND button)
{
    HWND parent = GetParent(button);
    std::vector<HWND> siblings;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        siblings.push_back(child);
    auto at = std::find(siblings.begin(), siblings.end(), button);
    if (at == siblings.end())
        return {};
    // The walk back stops on a WS_GROUP control and includes it. With siblings A (WS_GROUP), B, C
    // and D (WS_GROUP), the group of C is A, B and C.
    auto start = at;
    while (start != siblings.begin() && !(GetWindowLongPtr(*start, GWL_STYLE) & WS_GROUP))
        --start;
    // Starts behind the button, so that a WS_GROUP style of its own does not end the group at
    // once.
    auto end = at + 1;
    while (end != siblings.end() && !(GetWindowLongPtr(*end, GWL_STYLE) & WS_GROUP))
        ++end;
    return {start, end};
}

void click(HWND button)
{
    if (!IsWindowEnabled(button))
        return;
    DWORD type = kind(button);
    if (type == BS_GROUPBOX)
        return;
    // Only the automatic kinds change here. A plain BS_CHECKBOX, BS_3STATE or BS_RADIOBUTTON keeps
    // its check and leaves the change to the parent that gets the notification.
    auto state = controlState<ButtonState>(button);
    if (type == BS_AUTOCHECKBOX)
        state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTO3STATE)
        state->check = (state->check + 1) % 3;
    else if (type == BS_AUTORADIOBUTTON) {
        // Clears just the other automatic radio buttons of the group. BM_SETCHECK sends the parent
        // nothing, so one click gives one BN_CLICKED.
        for (HWND other : group(button))
            if (other != button && kind(other) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        state->check = BST_CHECKED;
    }
    // Comes last so that a parent asking for the check in its handler gets the new value, and
    // nothing touches the button afterwards should the handler destroy it.
    notifyParent(button, BN_CLICKED);
}

LRESULT CALLBACK buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return checkable(kind(button)) ? controlState<ButtonState>(button)->check : 0;
    case BM_SETCHECK: {
        DWORD type = kind(button);
        // Two-state kinds take any nonzero value as checked, so 2 means checked for them but
        // indeterminate for three-state kinds. Push buttons and group boxes ignore the message.
        if (checkable(type))
            controlState<ButtonState>(button)->check = threeState(type)
                                                           ? static_cast<UINT>(wParam) % 3
                                                           : (wParam ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    }
    case BM_GETSTATE: {
        auto state = controlState<ButtonState>(button);
        // Puts the check value, the pushed bit and the focus bit into one result; the focus is
        // asked for at that moment and not stored.
        return (checkable(kind(button)) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0) |
               (GetFocus() == button ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        controlState<ButtonState>(button)->pushed = wParam != 0;
        return 0;
    case BM_SETSTYLE: {
        LONG_PTR style = GetWindowLongPtr(button, GWL_STYLE);
        // Replaces only the low 16 bits, which hold the button's own styles; the window styles
        // above them, such as WS_GROUP, stay.
        SetWindowLongPtr(button, GWL_STYLE, (style & ~0xFFFF) | LOWORD(wParam));
        return 0;
    }
    case BM_CLICK:
        click(button);
        return 0;
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(controlState<ButtonState>(button)->image);
    case BM_SETIMAGE: {
        auto state = controlState<ButtonState>(button);
        // Fetched before it is overwritten, because the caller gets the old image back and may
        // need to free it.
        HANDLE previous = state->image;
        state->image = reinterpret_cast<HANDLE>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETDLGCODE: {
        DWORD type = kind(button);
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_PUSHBOX)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        // A group box answers as static text, so that dialog keyboard handling does not treat it
        // as a button.
        return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    }
    default:
        return DefWindowProc(button, message, wParam, lParam);
    }
}

}  // namespace

void registerButtonClass()
{
    // Must have run before a window of class "BUTTON" can be created.
    registerSystemClass("BUTTON", buttonProcedure, 0, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace headless
