// The list view ("SysListView32") in report style: a table of rows, each with one text per column,
// its item data and its focused and selected states.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl.h"
#include "headless.h"
#include "text_copy.h"
#include "user/controls.h"
#include "user/window.h"

namespace headless {
namespace {

struct Row {
    // Indexed by column, but may be shorter than the list's columns: it grows when a text is set,
    // and readers treat a missing entry as an empty text.
    std::vector<std::string> texts;
    UINT state = 0;
    LPARAM data = 0;
};

struct ListViewState : ControlState {
    std::vector<std::string> columns;
    std::vector<Row> rows;
    int top = 0;
};

// Going through int turns a row of -1 into a negative number whatever the width of WPARAM, so it
// is refused before the comparison with the size. An empty list has no valid row.
bool validRow(const ListViewState& state, WPARAM row)
{
    return static_cast<int>(row) >= 0 && static_cast<size_t>(row) < state.rows.size();
}

// Changes the state bits of one row that are in mask and keeps the rule that at most one row gets
// the focus this way. The row must already have been checked, as it is used as an index without a
// test.
void setState(HWND list, ListViewState& state, size_t row, UINT value, UINT mask)
{
    // Other rows are touched only when a bit is being set, that is, when it is in both value and
    // mask. Clearing the focus or selection of one row leaves the rest alone.
    const UINT selected = value & mask & LVIS_SELECTED;
    const UINT focused = value & mask & LVIS_FOCUSED;
    for (size_t i = 0; i < state.rows.size(); ++i) {
        if (i == row)
            continue;
        if (focused)
            state.rows[i].state &= ~LVIS_FOCUSED;
        // Selecting a row deselects the others only in a single selection list; otherwise
        // selections add up.
        if (selected && (GetWindowLong(list, GWL_STYLE) & LVS_SINGLESEL))
            state.rows[i].state &= ~LVIS_SELECTED;
    }
    // Bits outside mask survive. A row that is focused and selected (3), given value 0 and mask
    // LVIS_SELECTED (2), ends up as 1, still focused.
    state.rows[row].state = (state.rows[row].state & ~mask) | (value & mask);
}

void setText(Row& row, int column, const char* text)
{
    if (column < 0)
        return;
    // Setting column 3 on a row with one text grows it to four, with columns 1 and 2 empty. The
    // column is not compared with the list's own columns.
    if (row.texts.size() <= static_cast<size_t>(column))
        row.texts.resize(column + 1);
    row.texts[column] = text ? text : "";
}

LRESULT getItem(ListViewState& state, LVITEM* item)
{
    if (!item || !validRow(state, item->iItem))
        return FALSE;
    const Row& row = state.rows[item->iItem];
    if (item->mask & LVIF_TEXT) {
        // A negative iSubItem becomes a huge unsigned number here, so it fails the size test and
        // reads as an empty text instead of indexing the vector.
        const size_t column = static_cast<size_t>(item->iSubItem);
        copyTruncated(column < row.texts.size() ? row.texts[column] : "", item->pszText,
                      item->cchTextMax);
    }
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.data;
    return TRUE;
}

LRESULT CALLBACK listViewProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is only a cast, done ahead for the messages that carry an LVITEM. In others lParam
    // means something else, such as the state mask of LVM_GETITEMSTATE, so item must not be read
    // there.
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        auto state = controlState<ListViewState>(list);
        const auto* column = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!column)
            return -1;
        // A position past the end appends: with 3 columns, wParam 10 inserts at 3, and 3 is
        // returned.
        const size_t at = std::min(static_cast<size_t>(wParam), state->columns.size());
        const bool text = (column->mask & LVCF_TEXT) && column->pszText;
        state->columns.insert(state->columns.begin() + at, text ? column->pszText : "");
        return static_cast<LRESULT>(at);
    }
    case LVM_INSERTITEM: {
        auto state = controlState<ListViewState>(list);
        // An insert creates a whole row, so it accepts only sub-item 0; the other columns are
        // filled later with LVM_SETITEMTEXT.
        if (!item || item->iItem < 0 || item->iSubItem != 0)
            return -1;
        const size_t at = std::min(static_cast<size_t>(item->iItem), state->rows.size());
        Row row;
        // Without LVIF_TEXT the pszText field may be uninitialised, so it is not read.
        setText(row, 0, (item->mask & LVIF_TEXT) ? item->pszText : "");
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        state->rows.insert(state->rows.begin() + at, row);
        // The state is applied after the insert because setState indexes the row in the list and
        // clears the focus, and in single selection the selection, of the others.
        if (item->mask & LVIF_STATE)
            setState(list, *state, at, item->state, item->stateMask);
        return static_cast<LRESULT>(at);
    }
    case LVM_GETITEM:
        return getItem(*controlState<ListViewState>(list), item);
    case LVM_SETITEMTEXT: {
        auto state = controlState<ListViewState>(list);
        if (!item || !validRow(*state, wParam))
            return FALSE;
        setText(state->rows[wParam], item->iSubItem, item->pszText);
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto state = controlState<ListViewState>(list);
        if (!item || !validRow(*state, wParam))
            return 0;
        const Row& row = state->rows[wParam];
        const size_t column = static_cast<size_t>(item->iSubItem);
        return copyTruncated(column < row.texts.size() ? row.texts[column] : "", item->pszText,
                             item->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
        auto state = controlState<ListViewState>(list);
        if (!item)
            return FALSE;
        // Row -1 means every row. The bits are written directly, since setState would make each
        // row that gains the focus take it from the others.
        if (static_cast<int>(wParam) == -1) {
            for (size_t i = 0; i < state->rows.size(); ++i)
                state->rows[i].state =
                    (state->rows[i].state & ~item->stateMask) | (item->state & item->stateMask);
            return TRUE;
        }
        if (!validRow(*state, wParam))
            return FALSE;
        setState(list, *state, wParam, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        auto state = controlState<ListViewState>(list);
        return validRow(*state, wParam) ? state->rows[wParam].state & static_cast<UINT>(lParam) : 0;
    }
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(controlState<ListViewState>(list)->rows.size());
    case LVM_GETSELECTEDCOUNT: {
        auto state = controlState<ListViewState>(list);
        // Counted afresh each time, so inserts, deletes and state changes have no running total to
        // keep in step.
        return std::count_if(state->rows.begin(), state->rows.end(),
                             [](const Row& row) { return row.state & LVIS_SELECTED; });
    }
    case LVM_DELETEITEM: {
        auto state = controlState<ListViewState>(list);
        if (!validRow(*state, wParam))
            return FALSE;
        state->rows.erase(state->rows.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Keeps the top index on a row that still exists: a top of 4 with 4 rows left would become
        // 3, and an emptied list gives 0.
        state->top =
            std::min<int>(state->top, std::max<int>(0, static_cast<int>(state->rows.size()) - 1));
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        auto state = controlState<ListViewState>(list);
        state->rows.clear();
        state->top = 0;
        return TRUE;
    }
    case LVM_ENSUREVISIBLE: {
        auto state = controlState<ListViewState>(list);
        if (!validRow(*state, wParam))
            return FALSE;
        state->top = std::min<int>(state->top, static_cast<int>(wParam));
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return controlState<ListViewState>(list)->top;
    default:
        return DefWindowProc(list, message, wParam, lParam);
    }
}

}  // namespace

void registerListViewClass()
{
    registerSystemClass(WC_LISTVIEW, listViewProcedure, 0, CS_HREDRAW | CS_VREDRAW);
}

// Acts out a click through the same messages a program would send: selection first, then the
// notification, so that the parent's handler already sees the new state. A row out of range
// changes nothing and notifies nobody.
bool ClickListViewRow(HWND list, int row, bool addToSelection)
{
    if (row < 0 || row >= static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)))
        return false;
    if (!addToSelection) {
        // A zero state with LVIS_SELECTED in the mask deselects every row. Focus bits are left,
        // because setting the focus on the clicked row below clears the others.
        LVITEM none{};
        none.stateMask = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(&none));
    }
    LVITEM item{};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Goes through setState, so in a single selection list the other rows lose their selection
    // even when addToSelection is true.
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    NMHDR header{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), NM_CLICK};
    // The header lives on the stack, which works because SendMessage returns only after the parent
    // has handled the message.
    SendMessage(GetParent(list), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return true;
}

}  // namespace headless
