// The "LISTBOX" class: items with data, sorted under LBS_SORT, one selection or (LBS_MULTIPLESEL,
// LBS_EXTENDEDSEL) many. Selections made by messages do not notify the parent, as on the real
// platform; a user's click (headless.h) does.
#include <cstring>

#include "controls.h"
#include "headless.h"
#include "item_list.h"
#include "window.h"

namespace headless {
namespace {

struct ListBoxState : ControlState {
    ItemList items;
    int top = 0;
};

DWORD styleOf(HWND list)
{
    return static_cast<DWORD>(GetWindowLongPtr(list, GWL_STYLE));
}

bool multiple(HWND list)
{
    return styleOf(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

// Owner-drawn lists without LBS_HASSTRINGS keep the lParam as the item's data, not as text.
bool hasStrings(HWND list)
{
    DWORD style = styleOf(list);
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

std::shared_ptr<ListBoxState> state(HWND list)
{
    auto s = controlState<ListBoxState>(list);
    // The style is read again on each access, so a changed LBS_SORT counts from the next add;
    // items already in the list keep their order.
    s->items.setSorted(styleOf(list) & LBS_SORT);
    return s;
}

// Serves both adding messages: index matters only when sortedAdd is false, and -1 then means the
// end. The result is the new item's index, or LB_ERR for an index past the end.
LRESULT addItem(HWND list, int index, LPARAM lParam, bool sortedAdd)
{
    auto s = state(list);
    // The lParam is followed as a pointer only when the list keeps strings; otherwise it may be
    // any number.
    std::string text = hasStrings(list) && lParam ? reinterpret_cast<const char*>(lParam) : "";
    int at = sortedAdd ? s->items.add(text) : s->items.insert(index, text);
    // Needs the index from the insert, so it comes second; a failed insert gives a negative index
    // and stores nothing.
    if (at >= 0 && !hasStrings(list))
        s->items.setData(at, lParam);
    return at;
}

LRESULT CALLBACK listBoxProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
        return addItem(list, -1, lParam, true);
    case LB_INSERTSTRING:
        return addItem(list, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING:
        return state(list)->items.remove(wParam);
    case LB_RESETCONTENT:
        state(list)->items.clear();
        return 0;
    case LB_GETCOUNT:
        return state(list)->items.count();
    case LB_GETTEXT: {
        auto s = state(list);
        if (!s->items.valid(wParam) || !lParam)
            return LB_ERR;
        // Without strings the caller's buffer receives the item's data, so it must have room for
        // an LRESULT.
        if (!hasStrings(list)) {
            LRESULT data = s->items.data(wParam);
            std::memcpy(reinterpret_cast<void*>(lParam), &data, sizeof(data));
            return sizeof(data);
        }
        const std::string& text = s->items.text(wParam);
        // The extra byte is the closing null, which the result leaves out: "abc" writes 4 bytes
        // and answers 3. The caller's buffer must be that large, as no size is passed.
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN: {
        auto s = state(list);
        if (!s->items.valid(wParam))
            return LB_ERR;
        return hasStrings(list) ? static_cast<LRESULT>(s->items.text(wParam).size())
                                : sizeof(LRESULT);
    }
    case LB_GETITEMDATA:
        return state(list)->items.data(wParam);
    case LB_SETITEMDATA:
        return state(list)->items.setData(wParam, lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return state(list)->items.find(static_cast<int>(wParam),
                                       reinterpret_cast<const char*>(lParam),
                                       message == LB_FINDSTRINGEXACT);
    case LB_SETCURSEL:
        // A multiple-selection list keeps its selection in the item flags, so the single selection
        // is refused there.
        return multiple(list) ? LB_ERR : state(list)->items.select(wParam);
    case LB_GETCURSEL: {
        int selection = state(list)->items.selection();
        return selection < 0 ? LB_ERR : selection;
    }
    case LB_SELECTSTRING: {
        auto s = state(list);
        int found =
            s->items.find(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), false);
        if (found < 0)
            return LB_ERR;
        // A multiple-selection list flags the found item and keeps its other flags; a
        // single-selection one moves its selection. Both answer the found index.
        if (multiple(list))
            return s->items.setSelected(found, true) == LB_ERR ? LB_ERR : found;
        return s->items.select(found);
    }
    case LB_SETSEL:
        // Here wParam is the new state and lParam the index, and an index of -1 sets every item.
        return multiple(list)
                   ? state(list)->items.setSelected(static_cast<int>(lParam), wParam != 0)
                   : LB_ERR;
    case LB_GETSEL: {
        auto s = state(list);
        if (!s->items.valid(wParam))
            return LB_ERR;
        return multiple(list) ? s->items.selected(static_cast<int>(wParam))
                              : s->items.selection() == static_cast<int>(wParam);
    }
    case LB_GETSELCOUNT:
        return multiple(list) ? static_cast<LRESULT>(state(list)->items.selectedItems().size())
                              : LB_ERR;
    case LB_GETSELITEMS: {
        if (!multiple(list))
            return LB_ERR;
        auto selected = state(list)->items.selectedItems();
        // The wParam is the room in the caller's array: with 5 items selected and room for 3, the
        // first 3 indexes are written and the answer is 3.
        size_t count = std::min<size_t>(selected.size(), wParam);
        auto* out = reinterpret_cast<int*>(lParam);
        for (size_t i = 0; i < count && out; ++i)
            out[i] = selected[i];
        return static_cast<LRESULT>(count);
    }
    case LB_GETTOPINDEX:
        return state(list)->top;
    case LB_SETTOPINDEX: {
        auto s = state(list);
        // An empty list has no valid index, yet 0 is accepted as its top.
        if (!s->items.valid(wParam) && !(wParam == 0 && s->items.count() == 0))
            return LB_ERR;
        s->top = static_cast<int>(wParam);
        return LB_OKAY;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(list, message, wParam, lParam);
    }
}

}  // namespace

// Works through messages instead of touching the state, so the list's own procedure makes the
// change in the thread that owns the window. False means that the line does not exist or the list
// allows multiple selection.
bool ClickListBoxLine(HWND list, int line)
{
    if (line < 0 || line >= static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)) ||
        multiple(list))
        return false;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    // LB_SETCURSEL tells the parent nothing, so the notice is sent here. It follows the change, so
    // a parent that asks for LB_GETCURSEL while handling it gets the new line.
    if (styleOf(list) & LBS_NOTIFY)
        SendMessage(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
    return true;
}

void registerListBoxClass()
{
    registerSystemClass("LISTBOX", listBoxProcedure, 0, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace headless
