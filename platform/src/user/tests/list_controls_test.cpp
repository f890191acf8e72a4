/*
 * Drives list boxes and combo boxes with SendMessage and checks the replies and the state they
 * leave behind. The fixture makes one hidden parent per test, and its helper hangs the controls
 * under that parent, so destroying the parent ends them too. One test runs a single script over
 * both control kinds by taking the message numbers from a table; others cover the combo's text,
 * multiple selection and clicks. The click test uses a parent of its own, whose procedure stores
 * WM_COMMAND words in a file-level vector that is emptied before each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "windows.h"

namespace {

class ListControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(parent_); }
    // For a WS_CHILD window the HMENU argument carries the control id, so each control made here
    // has id 1.
    HWND make(const char* className, DWORD style)
    {
        return CreateWindowEx(0, className, "", WS_CHILD | style, 0, 0, 50, 50, parent_,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
    }
    static LPARAM text(const char* value) { return reinterpret_cast<LPARAM>(value); }
    HWND parent_ = nullptr;
};

// The same item behaviour through both controls' messages.
struct Messages {
    const char* className;
    DWORD sortStyle;
    // The rows below fill these by position, so a new message needs the same place here and in
    // both rows.
    UINT add, insert, remove, count, getText, getTextLength, getData, setData, find, findExact,
        setSelection, getSelection, selectString;
};

const Messages kinds[] = {
    {"LISTBOX", LBS_SORT, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_GETCOUNT, LB_GETTEXT,
     LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SETCURSEL,
     LB_GETCURSEL, LB_SELECTSTRING},
    {"COMBOBOX", CBS_SORT | CBS_DROPDOWNLIST, CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,
     CB_GETCOUNT, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRING,
     CB_FINDSTRINGEXACT, CB_SETCURSEL, CB_GETCURSEL, CB_SELECTSTRING},
};

TEST_F(ListControls, ItemsDataSearchAndSelection)
{
    for (const auto& m : kinds) {
        SCOPED_TRACE(m.className);
        HWND sorted = make(m.className, m.sortStyle);
        for (const char* item : {"pear", "Apple", "banana", "apricot"})
            SendMessage(sorted, m.add, 0, text(item));
        std::vector<std::string> order;
        char buffer[32];
        for (int i = 0; i < SendMessage(sorted, m.count, 0, 0); ++i) {
            // Both messages give the length without the terminator, so copying "pear" and asking
            // for its length must each return 4.
            EXPECT_EQ(SendMessage(sorted, m.getText, i, text(buffer)),
                      SendMessage(sorted, m.getTextLength, i, 0));
            order.push_back(buffer);
        }
        // The items went in as pear, Apple, banana, apricot; reading them back by index shows that
        // the sort style places each one on insertion.
        EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apricot", "banana", "pear"}));

        HWND list = make(m.className, 0);
        for (const char* item : {"Top", "Side", "Spiral", "stairs"})
            SendMessage(list, m.add, 0, text(item));
        // Gives Top, Inserted, Side, Spiral, stairs at 0 to 4; the indexes in the rest of this
        // test rest on that order.
        EXPECT_EQ(SendMessage(list, m.insert, 1, text("Inserted")), 1);
        // An index past the end is refused and adds nothing. LB_ERR serves for the combo box as
        // well, since CB_ERR is also -1.
        EXPECT_EQ(SendMessage(list, m.insert, 9, text("Past")), LB_ERR);

        // A search begins at the item after start, ignores case and wraps round. From 2, "s" finds
        // Spiral at 3; from 4, the last item, it goes on at 0 and stops at Side, 2. A start of -1
        // begins at the top. The exact search needs the whole text, so "stair" does not find
        // stairs.
        struct Find {
            int start;
            const char* text;
            bool exact;
            LRESULT found;
        } finds[] = {
            {-1, "s", false, 2},         {2, "s", false, 3},      {4, "s", false, 2},
            {-1, "SPI", false, 3},       {-1, "stairs", true, 4}, {-1, "stair", true, LB_ERR},
            {-1, "none", false, LB_ERR},
        };
        for (const auto& f : finds)
            EXPECT_EQ(SendMessage(list, f.exact ? m.findExact : m.find,
                                  static_cast<WPARAM>(f.start), text(f.text)),
                      f.found)
                << f.text << " from " << f.start;

        // Tags Spiral with a value, so that it can be recognised after its index changes.
        EXPECT_EQ(SendMessage(list, m.setData, 3, 0xBEEF), 0);
        EXPECT_EQ(SendMessage(list, m.getData, 3, 0), 0xBEEF);
        EXPECT_EQ(SendMessage(list, m.getData, 7, 0), LB_ERR);

        EXPECT_EQ(SendMessage(list, m.getSelection, 0, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, m.setSelection, 3, 0), 3);
        // Deleting returns the number of items left, 5 - 1 = 4. Spiral, which is selected, moves
        // from 3 to 2 and must take both its selection and its data along.
        EXPECT_EQ(SendMessage(list, m.remove, 1, 0), 4);
        EXPECT_EQ(SendMessage(list, m.getSelection, 0, 0), 2) << "the selection follows its item";
        EXPECT_EQ(SendMessage(list, m.getData, 2, 0), 0xBEEF);
        // This deletes the selected item itself, which leaves no selection rather than passing it
        // to a neighbour.
        EXPECT_EQ(SendMessage(list, m.remove, 2, 0), 3);
        EXPECT_EQ(SendMessage(list, m.getSelection, 0, 0), LB_ERR);
        // Top, Side and stairs remain, so the prefix "st" selects index 2.
        EXPECT_EQ(SendMessage(list, m.selectString, static_cast<WPARAM>(-1), text("st")), 2);
        // An index out of range returns an error and also clears the selection that the line
        // before had made.
        EXPECT_EQ(SendMessage(list, m.setSelection, 9, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, m.getSelection, 0, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, m.remove, 9, 0), LB_ERR);
    }
}

TEST_F(ListControls, ComboTextFollowsTheSelection)
{
    HWND combo = make("COMBOBOX", CBS_DROPDOWNLIST);
    SendMessage(combo, CB_ADDSTRING, 0, text("Straight"));
    SendMessage(combo, CB_ADDSTRING, 0, text("Spiral"));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    char buffer[16];
    GetWindowText(combo, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Spiral");
    // An index of -1 removes the selection, and the window text must become empty with it.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(GetWindowTextLength(combo), 0);
    EXPECT_TRUE(SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0));
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ListControls, MultipleSelectionLists)
{
    HWND list = make("LISTBOX", LBS_MULTIPLESEL);
    HWND single = make("LISTBOX", 0);
    for (const char* item : {"a", "b", "c", "d"}) {
        SendMessage(list, LB_ADDSTRING, 0, text(item));
        SendMessage(single, LB_ADDSTRING, 0, text(item));
    }
    // LB_SETSEL takes the new state in wParam and the index in lParam, the reverse of what the
    // other item messages suggest.
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    int selected[4] = {};
    // The 4 is the room in the array; the reply is the number of indexes written, in ascending
    // order.
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    EXPECT_GT(SendMessage(list, LB_GETSEL, 3, 0), 0);
    // Index -1 applies the state to the whole list, so both selected lines are cleared at once.
    EXPECT_EQ(SendMessage(list, LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    // The two selection models exclude each other: LB_SETCURSEL fails on a multiple-selection
    // list, while LB_SETSEL and LB_GETSELCOUNT fail on a single-selection one.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
}

// The notifications a list's parent hears.
std::vector<WPARAM> heard;

// Keeps only wParam, which packs the control id in the low word and the notification code in the
// high word.
LRESULT CALLBACK Listener(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        heard.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(ListControls, AClickSelectsALineAndANotifyingListTellsItsParent)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = Listener;
    wc.lpszClassName = "ListListener";
    RegisterClass(&wc);
    HWND listener = CreateWindowEx(0, "ListListener", "", WS_POPUP, 0, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
    heard.clear();
    // With three items the valid lines are 0 to 2, so 3 and -1 must miss. Without LBS_NOTIFY the
    // click still selects but the parent hears nothing, and a multiple-selection list does not
    // take the click.
    const struct {
        DWORD style;
        int line;
        bool clicked;
        int selection;
        size_t notices;
    } rows[] = {
        {LBS_NOTIFY, 1, true, 1, 1},  {0, 1, true, 1, 0},
        {LBS_NOTIFY, 3, false, -1, 0}, {LBS_NOTIFY, -1, false, -1, 0},
        {LBS_NOTIFY | LBS_MULTIPLESEL, 0, false, -1, 0},
    };
    for (const auto& row : rows) {
        heard.clear();
        HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | row.style, 0, 0, 50, 50, listener,
                                   reinterpret_cast<HMENU>(7), nullptr, nullptr);
        for (const char* item : {"a", "b", "c"})
            SendMessage(list, LB_ADDSTRING, 0, text(item));
        EXPECT_EQ(headless::ClickListBoxLine(list, row.line), row.clicked) << row.line;
        const LRESULT selection = SendMessage(list, LB_GETCURSEL, 0, 0);
        EXPECT_EQ(selection == LB_ERR ? -1 : selection, row.selection) << row.line;
        // Must stop the test on a mismatch, because heard[0] is read next and needs at least one
        // entry.
        ASSERT_EQ(heard.size(), row.notices) << row.line;
        if (row.notices)
            EXPECT_EQ(heard[0], MAKEWPARAM(7, LBN_SELCHANGE));
        DestroyWindow(list);
    }
    DestroyWindow(listener);
}

}  // namespace
