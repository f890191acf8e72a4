// The "COMBOBOX" class: a list of items with data (sorted under CBS_SORT) and one selection,
// whose text is the combo box's text. Selecting by message does not notify the parent, as on the
// real platform; a driver acting as the user sends CBN_SELCHANGE itself.
#include <cstring>

#include "controls.h"
#include "item_list.h"
#include "window.h"

namespace headless {
namespace {

struct ComboBoxState : ControlState {
    ItemList items;
    // Just a flag: CB_SHOWDROPDOWN sets it and CB_GETDROPPEDSTATE returns it, with no list window
    // opened here.
    bool dropped = false;
    DWORD limit = 0;
};

// Message handlers reach the list through this function, which passes on the current CBS_SORT
// style each time. Going to controlState() directly could work with an outdated sort setting.
std::shared_ptr<ComboBoxState> state(HWND combo)
{
    auto s = controlState<ComboBoxState>(combo);
    s->items.setSorted(GetWindowLongPtr(combo, GWL_STYLE) & CBS_SORT);
    return s;
}

// Keeps the selection and the window text in step for both CB_SETCURSEL and CB_SELECTSTRING. The
// item's text is read only when the list accepted the index; a negative result empties the window
// text.
LRESULT select(HWND combo, WPARAM index)
{
    auto s = state(combo);
    LRESULT result = s->items.select(index);
    const char* text = result >= 0 ? s->items.text(index).c_str() : "";
    // Handed straight to DefWindowProc, which stores the text without another pass through the
    // window's procedure.
    DefWindowProc(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return result;
}

LRESULT CALLBACK comboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_ADDSTRING:
        // A null pointer is added as an empty item. The list's own result goes back to the caller.
        return state(combo)->items.add(lParam ? reinterpret_cast<const char*>(lParam) : "");
    case CB_INSERTSTRING:
        return state(combo)->items.insert(static_cast<int>(wParam),
                                          lParam ? reinterpret_cast<const char*>(lParam) : "");
    case CB_DELETESTRING:
        return state(combo)->items.remove(wParam);
    case CB_RESETCONTENT:
        state(combo)->items.clear();
        // With the items gone no selection is left, so the text that came from it is emptied too.
        DefWindowProc(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        return CB_OKAY;
    case CB_GETCOUNT:
        return state(combo)->items.count();
    case CB_GETLBTEXT: {
        auto s = state(combo);
        // The index is tested before text() is called with it, and a null buffer is refused.
        if (!s->items.valid(wParam) || !lParam)
            return CB_ERR;
        const std::string& text = s->items.text(wParam);
        // The message carries no buffer size, so the caller must provide the length from
        // CB_GETLBTEXTLEN plus one. "Red" writes 4 bytes with its null and returns 3.
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN: {
        auto s = state(combo);
        return s->items.valid(wParam) ? static_cast<LRESULT>(s->items.text(wParam).size()) : CB_ERR;
    }
    case CB_GETITEMDATA:
        return state(combo)->items.data(wParam);
    case CB_SETITEMDATA:
        return state(combo)->items.setData(wParam, lParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        // The two messages differ only in the last argument, which asks for an exact match. The
        // cast turns a start index of -1, sent as a huge unsigned WPARAM, back into -1.
        return state(combo)->items.find(static_cast<int>(wParam),
                                        reinterpret_cast<const char*>(lParam),
                                        message == CB_FINDSTRINGEXACT);
    case CB_SETCURSEL:
        return select(combo, wParam);
    case CB_GETCURSEL: {
        int selection = state(combo)->items.selection();
        // Any negative value from the list means no selection and is reported as CB_ERR.
        return selection < 0 ? CB_ERR : selection;
    }
    case CB_SELECTSTRING: {
        // Searches as CB_FINDSTRING does, then goes through select() so that the text follows.
        // Without a match, the old selection and its text stay.
        int found = state(combo)->items.find(static_cast<int>(wParam),
                                             reinterpret_cast<const char*>(lParam), false);
        return found < 0 ? CB_ERR : select(combo, found);
    }
    case CB_SHOWDROPDOWN:
        state(combo)->dropped = wParam != 0;
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state(combo)->dropped;
    case CB_LIMITTEXT:
        state(combo)->limit = static_cast<DWORD>(wParam);
        return TRUE;
    case WM_GETDLGCODE:
        // Asks the dialog's keyboard handling to leave arrow keys and characters to the combo box.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(combo, message, wParam, lParam);
    }
}

}  // namespace

void registerComboBoxClass()
{
    // Must have run before a window of class "COMBOBOX" can be created.
    registerSystemClass("COMBOBOX", comboBoxProcedure, 0, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace headless
