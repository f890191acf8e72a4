/*
 * Opens real dialogs built from templates in memory and lets DialogAnswers work them through the
 * headless dialog driver, with no user present. The dialog procedures copy the state of their
 * controls into a struct of the test when OK or Cancel arrives, and the test compares that copy,
 * the dialog's result and the error text of the answers. A template is built once per test and
 * opened again for each case, while the answers and the struct are new each time.
 */
#include "dialoganswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "commdlg.h"
#include "headless.h"

namespace {

// The answers in the cases name these ids as plain numbers: press=10 is the browse button,
// row=12:2 a row of the list, 13=typed the name field.
enum { BrowseButton = 10, ListId = 12, NameEdit = 13, FileEdit = 14 };

// A dialog template in memory: caption, then items of the given classes and ids.
class TemplateWords {
public:
    // The count goes into the header before any item exists, so it must equal the number of Item
    // calls that follow. The two zeros before the caption stand for no menu and the default window
    // class.
    explicit TemplateWords(WORD count) {
        Long(WS_POPUP | WS_CAPTION);
        Long(0);
        words.push_back(count);
        for (short v : {0, 0, 200, 100}) words.push_back(static_cast<WORD>(v));
        words.push_back(0);
        words.push_back(0);
        Text("Answers");
    }
    void Item(const char* className, WORD id, DWORD style) {
        // Windows expects each item to start on a DWORD boundary, which is an even index in this
        // list of WORDs. The header with the caption "Answers" takes 11 + 8 = 19 words, so one
        // zero is added and the first item starts at word 20.
        if (words.size() % 2) words.push_back(0);
        Long(WS_CHILD | WS_VISIBLE | style);
        Long(0);
        for (short v : {0, 0, 40, 12}) words.push_back(static_cast<WORD>(v));
        words.push_back(id);
        Text(className);
        Text("");
        words.push_back(0);
    }
    // The pointer leads into the vector, so a later Item call can make it invalid. Call this once
    // all items are in.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(words.data()); }

private:
    void Long(DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    }
    // Template strings are UTF-16 with a closing zero. Widening char by char gives that for plain
    // ASCII only.
    void Text(const char* text) {
        for (; *text; ++text) words.push_back(static_cast<WORD>(*text));
        words.push_back(0);
    }
    std::vector<WORD> words;
};

// What the dialog held when it closed. A focusedRow of -1 means that no row had the focus.
struct Seen {
    std::string file, name;
    int focusedRow = -1;
};

std::string Item(HWND dialog, int id) {
    char text[260] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Only WM_INITDIALOG brings the pointer to the Seen struct, so it is kept in the window
        // for the later WM_COMMAND.
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        for (int i = 0; i < 3; ++i) {
            std::string text = "row" + std::to_string(i);
            LVITEM row{};
            row.mask = LVIF_TEXT;
            row.iItem = i;
            row.pszText = text.data();
            SendDlgItemMessage(dialog, ListId, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&row));
        }
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == BrowseButton) {
        // The buffer starts empty because GetOpenFileName takes its content as the initial file
        // name. The call runs a second modal dialog inside this handler, so the answers for the
        // file dialog are used up before it returns. On a cancel FileEdit stays as it was.
        char file[MAX_PATH] = "";
        OPENFILENAME request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = dialog;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        if (GetOpenFileName(&request)) SetDlgItemText(dialog, FileEdit, file);
        return TRUE;
    }
    // Cancel records the fields as well, so the cases that fail can check that nothing was
    // entered. The dialog's result is 1 for OK and 0 for Cancel.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        auto* seen = reinterpret_cast<Seen*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
        seen->file = Item(dialog, FileEdit);
        seen->name = Item(dialog, NameEdit);
        for (int row = 0; row < 3; ++row)
            if (SendDlgItemMessage(dialog, ListId, LVM_GETITEMSTATE, row, LVIS_FOCUSED)) seen->focusedRow = row;
        EndDialog(dialog, LOWORD(wParam) == IDOK);
        return TRUE;
    }
    return FALSE;
}

TEST(DialogAnswers, AnswersGoToTheDialogOpenAtTheTime) {
    InitCommonControls();
    TemplateWords words(6);
    words.Item("BUTTON", BrowseButton, BS_PUSHBUTTON);
    words.Item("SysListView32", ListId, LVS_REPORT);
    words.Item("EDIT", NameEdit, ES_AUTOHSCROLL);
    words.Item("EDIT", FileEdit, ES_AUTOHSCROLL);
    words.Item("BUTTON", IDOK, BS_DEFPUSHBUTTON);
    words.Item("BUTTON", IDCANCEL, BS_PUSHBUTTON);
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        INT_PTR result;
        std::string file, typed;
        int row;
        std::string error;
    };
    // In the first case press=10 opens the file dialog, file= answers that one, and the remaining
    // three go to the outer dialog again. When the answers run out, both dialogs end as cancelled
    // without an error. A failed answer also cancels: after row=12:7 the press=1 is not carried
    // out, or the result would be 1. An answer left after the dialog has closed is reported, yet
    // the result stays 1.
    const Case cases[] = {
        {"nested file dialog",
         {"press=10", "file=/tmp/links.htm", "row=12:2", "13=typed", "press=1"},
         1,
         "/tmp/links.htm",
         "typed",
         2,
         ""},
        {"answers run out in the file dialog", {"press=10"}, 0, "", "", -1, ""},
        {"no such row", {"row=12:7", "press=1"}, 0, "", "", -1, "answer \"row=12:7\": list 12 has no row 7"},
        {"no such control", {"press=99"}, 0, "", "", -1, "answer \"press=99\": the dialog has no control 99"},
        {"file for no file dialog", {"file=x"}, 0, "", "", -1, "answer \"file=x\": the dialog open is no file dialog"},
        {"left over", {"press=1", "press=2"}, 1, "", "", -1, "no dialog was open for the answer \"press=2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ("", DialogAnswers::Check(c.answers));
        DialogAnswers answers(c.answers);
        // The driver holds a reference to the answers of this round, so it is taken off again
        // before they go out of scope.
        headless::SetDialogDriver([&](HWND dialog) { answers.Answer(dialog); });
        Seen seen;
        const INT_PTR result =
            DialogBoxIndirectParam(nullptr, words.Get(), nullptr, Procedure, reinterpret_cast<LPARAM>(&seen));
        headless::SetDialogDriver(nullptr);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.file, seen.file);
        EXPECT_EQ(c.typed, seen.name);
        EXPECT_EQ(c.row, seen.focusedRow);
        EXPECT_EQ(c.error, answers.Result());
    }
}

// The lines selected in two list boxes, one of several selections and one of a single, at OK.
struct ListSeen {
    std::vector<int> several;
    int single = -1;
};
enum { SeveralList = 20, SingleList = 21 };

INT_PTR CALLBACK ListProcedure(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        for (int id : {SeveralList, SingleList})
            for (const char* line : {"a", "b", "c"})
                SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        return TRUE;
    }
    if (msg != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return FALSE;
    auto* seen = reinterpret_cast<ListSeen*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    // LB_GETSEL gives a negative value on an error, so only a result above 0 counts as selected.
    for (int line = 0; line < 3; ++line)
        if (SendDlgItemMessage(dialog, SeveralList, LB_GETSEL, line, 0) > 0) seen->several.push_back(line);
    // Without a selection LB_GETCURSEL gives LB_ERR, which is -1, the value the second case
    // expects.
    seen->single = static_cast<int>(SendDlgItemMessage(dialog, SingleList, LB_GETCURSEL, 0, 0));
    EndDialog(dialog, LOWORD(wParam) == IDOK);
    return TRUE;
}

// A row of a list box of several selections adds its line; of a single one, it is the selection.
TEST(DialogAnswers, RowsOfListBoxes) {
    TemplateWords words(3);
    words.Item("LISTBOX", SeveralList, LBS_EXTENDEDSEL);
    words.Item("LISTBOX", SingleList, 0);
    words.Item("BUTTON", IDOK, BS_DEFPUSHBUTTON);
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        std::vector<int> several;
        int single;
        std::string error;
    };
    const Case cases[] = {
        {"two lines and one", {"row=20:0", "row=20:2", "row=21:2", "row=21:1", "press=1"}, {0, 2}, 1, ""},
        {"no such line", {"row=20:3", "press=1"}, {}, -1, "answer \"row=20:3\": list 20 has no row 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswers answers(c.answers);
        headless::SetDialogDriver([&](HWND dialog) { answers.Answer(dialog); });
        ListSeen seen;
        DialogBoxIndirectParam(nullptr, words.Get(), nullptr, ListProcedure, reinterpret_cast<LPARAM>(&seen));
        headless::SetDialogDriver(nullptr);
        EXPECT_EQ(c.several, seen.several);
        EXPECT_EQ(c.single, seen.single);
        EXPECT_EQ(c.error, answers.Result());
    }
}

TEST(DialogAnswers, WordsThatAreNoAnswersAreRefused) {
    // In turn: an id that is no number, a row without its line, a list that is no number, an empty
    // file name, a word without an equals sign, the id 0 and a missing id.
    const std::vector<std::string> refused = {"press=x", "row=12", "row=a:1", "file=", "bogus", "0=1", "=1"};
    for (const std::string& word : refused) EXPECT_NE("", DialogAnswers::Check({word})) << word;
    // A file name may hold spaces, and the text for a field may hold further equals signs after
    // the first.
    EXPECT_EQ("", DialogAnswers::Check({"press=1", "row=1120:0", "file=a b.htm", "1068=http://x/?a=b"}));
}

}  // namespace
