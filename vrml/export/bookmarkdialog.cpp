/*
 * Runs a modal picker over a bookmark list and hands the confirmed URL, camera and description
 * back to the caller. PickBookmark loads the list, gathers what the dialog needs in one
 * BookmarkChoice and passes its address through DialogBoxParam; the procedure keeps that pointer
 * in the window's user data and gives the commands to helpers, which change the list and the list
 * view together. After OK the edit boxes' texts come back through the same object, and the list is
 * saved.
 */
#include "bookmarkdialog.h"

#include <algorithm>
#include <vector>

#include "appdirs.h"
#include "bookmarklist.h"
#include "bookmarkurl.h"
#include "centerwindow.h"
#include "commctrl.h"
#include "commdlg.h"
#include "kit/moduleinstance.h"
#include "linkimport.h"
#include "resource.h"

namespace {

constexpr int kColumnWidth = 260;

// Lives on PickBookmark's stack, which works because DialogBoxParam returns only once the dialog
// has closed.
struct BookmarkChoice {
    BookmarkList list;
    std::string path;
    std::string url;
    std::string description;
};

// A message box of the picker, its text the string with %s replaced by the name.
void Tell(HWND owner, int textId, const std::string& name) {
    // A std::string must not be built from a null pointer, so a string that is not found becomes
    // empty text. The name is put in by replacing, not by formatting, so a percent sign in a path
    // is shown as it is.
    std::string text = LoadResText(textId) ? LoadResText(textId) : "";
    const size_t mark = text.find("%s");
    if (mark != std::string::npos) text.replace(mark, 2, name);
    const std::string caption = LoadResText(IDS_BOOKMARKS) ? LoadResText(IDS_BOOKMARKS) : "";
    MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

HWND List(HWND dialog) {
    return GetDlgItem(dialog, IDC_BOOKMARK_LIST);
}

int RowCount(HWND dialog) {
    return static_cast<int>(SendMessage(List(dialog), LVM_GETITEMCOUNT, 0, 0));
}

bool AnySelected(HWND dialog) {
    return SendMessage(List(dialog), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
}

void InsertColumn(HWND list, int index, int textId) {
    std::string text = LoadResText(textId) ? LoadResText(textId) : "";
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kColumnWidth;
    column.pszText = text.data();
    column.iSubItem = index;
    SendMessage(list, LVM_INSERTCOLUMN, index, reinterpret_cast<LPARAM>(&column));
}

void InsertRow(HWND dialog, int index, BookmarkEntry entry) {
    LVITEM row{};
    row.mask = LVIF_TEXT | LVIF_STATE;
    row.iItem = index;
    row.pszText = entry.url.data();
    SendMessage(List(dialog), LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&row));
    LVITEM second{};
    second.iSubItem = 1;
    second.pszText = entry.description.data();
    // Inserting a row sets only its first column, so the description can follow as sub-item 1 only
    // once the row exists.
    SendMessage(List(dialog), LVM_SETITEMTEXT, index, reinterpret_cast<LPARAM>(&second));
}

void Append(HWND dialog, BookmarkList& list, const BookmarkEntry& entry) {
    list.Append(entry);
    // Counted after the entry has been added, so the new row gets the entry's own position.
    const int index = static_cast<int>(list.Count()) - 1;
    InsertRow(dialog, index, entry);
    SendMessage(List(dialog), LVM_ENSUREVISIBLE, index, FALSE);
}

void EnableDelete(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_BOOKMARK_DELETE), AnySelected(dialog));
}

void Init(HWND dialog, BookmarkChoice& choice) {
    // Stored before the controls are filled, so a notification they send already finds the state.
    SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&choice));
    InsertColumn(List(dialog), 0, IDS_URL_COLUMN);
    InsertColumn(List(dialog), 1, IDS_DESCRIPTION_COLUMN);
    for (size_t i = 0; i < choice.list.Count(); ++i) InsertRow(dialog, static_cast<int>(i), choice.list.Entries()[i]);
    SetDlgItemText(dialog, IDC_BOOKMARK_URL, choice.url.c_str());
    SetDlgItemText(dialog, IDC_BOOKMARK_DESCRIPTION, choice.description.c_str());
    EnableWindow(GetDlgItem(dialog, IDC_BOOKMARK_URL), TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_BOOKMARK_DESCRIPTION), TRUE);
    EnableDelete(dialog);
    CenterWindow(dialog, GetParent(dialog));
}

// The focused row's texts go to the edit boxes.
void ShowFocusedRow(HWND dialog, const BookmarkList& list) {
    EnableDelete(dialog);
    // Bounded by both counts, so a row without an entry is never looked up in the list.
    for (int row = 0; row < RowCount(dialog) && row < static_cast<int>(list.Count()); ++row) {
        if (SendMessage(List(dialog), LVM_GETITEMSTATE, row, LVIS_FOCUSED) & LVIS_FOCUSED) {
            SetDlgItemText(dialog, IDC_BOOKMARK_URL, list.Entries()[row].url.c_str());
            SetDlgItemText(dialog, IDC_BOOKMARK_DESCRIPTION, list.Entries()[row].description.c_str());
        }
    }
}

void DeleteSelected(HWND dialog, BookmarkList& list) {
    if (!AnySelected(dialog)) return;
    // Goes from the last row up, as a deletion moves the later rows down by one: with rows 1 and 3
    // selected, removing 3 first leaves row 1 at its index in both the view and the list.
    for (int row = RowCount(dialog) - 1; row >= 0; --row) {
        if (SendMessage(List(dialog), LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) {
            SendMessage(List(dialog), LVM_DELETEITEM, row, 0);
            list.Remove(static_cast<size_t>(row));
        }
    }
    EnableWindow(GetDlgItem(dialog, IDC_BOOKMARK_DELETE), FALSE);
}

void Import(HWND dialog, BookmarkList& list) {
    char file[MAX_PATH] = "";
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    // Pairs of name and pattern, each string ended by a null; the literal's own terminator
    // supplies the second null that ends the whole filter.
    request.lpstrFilter = "Bookmarks\0*.htm;*.html\0";
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrDefExt = "htm";
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
    if (!GetOpenFileName(&request)) return;
    std::vector<BookmarkEntry> links;
    if (!ImportLinks(file, links)) {
        Tell(dialog, IDS_LINKS_NOT_READ, file);
        return;
    }
    for (const BookmarkEntry& link : links) Append(dialog, list, link);
}

}  // namespace

std::string DialogItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::string text(static_cast<size_t>(GetWindowTextLength(item)) + 1, '\0');
    // GetWindowTextLength may report more than the text needs, so the string is cut to the number
    // of characters GetWindowText copied; a missing item gives an empty string.
    text.resize(static_cast<size_t>(std::max(0, GetWindowText(item, text.data(), static_cast<int>(text.size())))));
    return text;
}

INT_PTR CALLBACK BookmarksDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Init(dialog, *reinterpret_cast<BookmarkChoice*>(lParam));
        return TRUE;
    }
    auto* choice = reinterpret_cast<BookmarkChoice*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    // Messages that arrive before WM_INITDIALOG find no state yet and are left to the default
    // handling.
    if (!choice) return FALSE;
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom != IDC_BOOKMARK_LIST || (header->code != NM_CLICK && header->code != NM_SETFOCUS))
            return FALSE;
        ShowFocusedRow(dialog, choice->list);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_BOOKMARK_ADD:
        Append(dialog, choice->list,
               {DialogItemText(dialog, IDC_BOOKMARK_URL), DialogItemText(dialog, IDC_BOOKMARK_DESCRIPTION)});
        return TRUE;
    case IDC_BOOKMARK_DELETE:
        DeleteSelected(dialog, choice->list);
        return TRUE;
    case IDC_BOOKMARK_IMPORT:
        Import(dialog, choice->list);
        return TRUE;
    case IDOK:
        // OK returns what the edit boxes hold, whichever row is selected. They are read here
        // because the controls are gone once DialogBoxParam returns.
        choice->url = DialogItemText(dialog, IDC_BOOKMARK_URL);
        choice->description = DialogItemText(dialog, IDC_BOOKMARK_DESCRIPTION);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

int PickBookmark(Interface* ip, std::string& url, std::string* camera, std::string* description) {
    BookmarkChoice choice;
    const char* folder = ip ? ip->GetAppDirectory(APP_PLUGCFG_DIR) : "";
    choice.path = BookmarkIniPath(folder ? folder : "");
    // With no usable path, or a file that could not be read, the user is told and the picker still
    // opens, so a URL can be typed and picked.
    if (choice.path.empty()) {
        Tell(GetActiveWindow(), IDS_BOOKMARKS_NO_PATH, folder ? folder : "");
    } else if (!choice.list.Load(choice.path)) {
        Tell(GetActiveWindow(), IDS_BOOKMARKS_NOT_READ, choice.path);
    }
    choice.url = JoinBookmarkUrl(url, camera);
    choice.description = description ? *description : std::string();
    const INT_PTR result = DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_BOOKMARKS), GetActiveWindow(),
                                          BookmarksDialogProc, reinterpret_cast<LPARAM>(&choice));
    // Cancel gives 0, and a dialog that could not be created gives 0 or -1; either way the
    // caller's strings stay untouched.
    if (result != 1) return 0;
    SplitBookmarkUrl(choice.url, url, camera);
    if (description) *description = choice.description;
    // Complete() is asked first so that a list that could not be read, already told above, brings
    // no second message about saving. The pick counts even when saving fails: the result is still
    // 1.
    if (!choice.path.empty() && choice.list.Complete() && !choice.list.Save(choice.path)) {
        Tell(GetActiveWindow(), IDS_BOOKMARKS_NOT_SAVED, choice.path);
    }
    return 1;
}
