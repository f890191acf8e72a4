// The bookmark picker as a user drives it, on a real virivo.ini in the plug-in configuration
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "appdirs.h"
#include "appfolders.h"
#include "bookmarkdialog.h"
#include "bookmarklist.h"
#include "commctrl.h"
#include "headless.h"
#include "kit/moduleinstance.h"
#include "modulescene.h"
#include "resource.h"

namespace {

namespace fs = std::filesystem;

struct Row {
    std::string url, description;
    // Lets EXPECT_EQ compare whole lists of rows, order included.
    bool operator==(const Row& other) const { return url == other.url && description == other.description; }
};

std::string Text(HWND dialog, int id) {
    char text[2048] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Reads the list control itself through window messages, so tests see what the user would see and
// not what the file holds.
std::vector<Row> Rows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_BOOKMARK_LIST);
    std::vector<Row> rows;
    const int count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Row row;
        for (int column = 0; column < 2; ++column) {
            char text[2048] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            // The row travels in wParam and the column in iSubItem; the control copies the text
            // into the buffer that item points to.
            SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
            (column == 0 ? row.url : row.description) = text;
        }
        rows.push_back(row);
    }
    return rows;
}

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

void Press(HWND dialog, int id) {
    SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// With add set, the row joins the selection instead of replacing it. A failed assertion leaves
// only this helper, and the test goes on.
void ClickRow(HWND dialog, int row, bool add = false) {
    ASSERT_TRUE(headless::ClickListViewRow(GetDlgItem(dialog, IDC_BOOKMARK_LIST), row, add));
}

// Gives each test a fresh folder as the plug-in configuration folder, so the picker reads and
// writes an ini file of the test's own. A test usually fills it with WriteIni, drives the dialog
// through Pick, and compares the outcome with IniRows or IniText.
class BookmarkDialogTest : public ModuleScene {
protected:
    BookmarkDialogTest() : ModuleScene(hInstance) {}
    void SetUp() override {
        ModuleScene::SetUp();
        // The test's name and the process id keep tests that run side by side out of each other's
        // folder.
        folder = fs::temp_directory_path() /
                 ("bookmarkdialog_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        // A folder left by an earlier run with the same process id would bring in old bookmarks.
        fs::remove_all(folder);
        fs::create_directories(folder);
        standin::SetAppFolder(APP_PLUGCFG_DIR, folder.string().c_str());
        ini = (folder / "virivo.ini").string();
        headless::ClearFileDialogs();
        headless::ClearMessageBoxes();
    }
    void TearDown() override {
        headless::SetDialogDriver(nullptr);
        standin::SetAppFolder(APP_PLUGCFG_DIR, "");
        std::error_code ignored;
        // Gives back the write permission that one test takes away. The error is ignored because
        // some tests leave no ini file.
        fs::permissions(ini, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(folder);
        headless::ClearFileDialogs();
        headless::ClearMessageBoxes();
        ModuleScene::TearDown();
    }

    // Writes through BookmarkList, the class that IniRows loads with, so no test spells out the
    // file's syntax.
    void WriteIni(const std::vector<Row>& rows) const {
        BookmarkList list;
        for (const Row& row : rows) list.Append({row.url, row.description});
        ASSERT_TRUE(list.Save(ini));
    }
    std::vector<Row> IniRows() const {
        BookmarkList list;
        EXPECT_TRUE(list.Load(ini));
        std::vector<Row> rows;
        for (const auto& entry : list.Entries()) rows.push_back({entry.url, entry.description});
        return rows;
    }
    // The raw bytes, so that a test can show the file was left untouched and not merely that it
    // still loads to equal rows.
    std::string IniText() const {
        std::ifstream in(ini, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the picker with the user's steps on dialog 119; a file dialog it opens gets fileAnswer
    // (cancelled when empty).
    int Pick(const std::function<void(HWND)>& user, std::string& url, std::string* camera = nullptr,
             std::string* description = nullptr) {
        // The driver is called for each dialog that opens, and the template id tells which one it
        // is. An import opens the file dialog while user is still inside its Press call, so the
        // calls nest.
        headless::SetDialogDriver([&](HWND dialog) {
            if (headless::GetDialogTemplateId(dialog) == IDD_BOOKMARKS) {
                user(dialog);
            } else if (headless::GetDialogTemplateId(dialog) == headless::FileDialogTemplateId) {
                SetDlgItemText(dialog, headless::FileDialogNameEdit, fileAnswer.c_str());
                SendMessage(dialog, WM_COMMAND, fileAnswer.empty() ? IDCANCEL : IDOK, 0);
            }
        });
        const int result = PickBookmark(ip, url, camera, description);
        // The driver refers to this call's arguments and must not stay set once Pick has returned.
        headless::SetDialogDriver(nullptr);
        return result;
    }
    std::string WriteHtml(const std::string& name, const std::string& text) const {
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of the statement, so the page is complete before
        // its path is handed out. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
    std::string ini;
    std::string fileAnswer;
};

TEST_F(BookmarkDialogTest, PresetsAndChoicesSplitTheCameraOnlyWhenAsked) {
    WriteIni({{"http://a/w.wrl#Entry", "with camera"}, {"http://b/w.wrl", "plain"}, {"http://c/#x#View", "two"}});
    struct Case {
        const char* name;
        bool withCamera;
        int row;  // -1: confirm the preset
        std::string url, camera;
    };
    const Case cases[] = {
        {"preset", true, -1, "http://start/", "Door"},
        {"row with camera", true, 0, "http://a/w.wrl", "Entry"},
        {"row without", true, 1, "http://b/w.wrl", ""},
        {"last mark", true, 2, "http://c/#x", "View"},
        {"no camera asked", false, 0, "http://a/w.wrl#Entry", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a camera wanted, Pick gets a null pointer, so "unchanged" shows that the
        // variable was left alone.
        std::string url = "http://start/", camera = c.withCamera ? "Door" : "unchanged", description = "Hall";
        std::string shownUrl, shownDescription;
        const int result = Pick(
            [&](HWND d) {
                // Read before any row is clicked, since a click replaces the preset in the edits.
                shownUrl = Text(d, IDC_BOOKMARK_URL);
                shownDescription = Text(d, IDC_BOOKMARK_DESCRIPTION);
                if (c.row >= 0) ClickRow(d, c.row);
                Press(d, IDOK);
            },
            url, c.withCamera ? &camera : nullptr, &description);
        EXPECT_EQ(1, result);
        // The preset address and camera are shown joined by a mark, and come back apart on OK.
        EXPECT_EQ(c.withCamera ? "http://start/#Door" : "http://start/", shownUrl);
        EXPECT_EQ("Hall", shownDescription);
        EXPECT_EQ(c.url, url);
        EXPECT_EQ(c.camera, camera);
        EXPECT_EQ(c.row < 0 ? "Hall" : IniRows()[c.row].description, description);
    }
}

TEST_F(BookmarkDialogTest, TheDialogShowsTheFileInOrderAndTheFocusedRowFillsTheEdits) {
    WriteIni({{"http://a/", "A"}, {"http://b/", "B"}, {"http://c/", "C"}});
    std::vector<Row> rows;
    // Both flags start as the opposite of what is expected, so the test fails if the steps never
    // run.
    bool deleteAtStart = true, deleteAfterClick = false;
    std::string afterFocus;
    std::string url;
    Pick(
        [&](HWND d) {
            rows = Rows(d);
            deleteAtStart = Enabled(d, IDC_BOOKMARK_DELETE);
            ClickRow(d, 2);
            deleteAfterClick = Enabled(d, IDC_BOOKMARK_DELETE);
            HWND list = GetDlgItem(d, IDC_BOOKMARK_LIST);
            LVITEM focus{};
            // Only the focus moves to row 1, while row 2 was the one clicked. The edits must then
            // show B, which tells the focused row from the clicked one.
            focus.state = focus.stateMask = LVIS_FOCUSED;
            SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&focus));
            // The notification is sent by hand, as the list would send it to its dialog on gaining
            // the focus.
            NMHDR header{list, IDC_BOOKMARK_LIST, NM_SETFOCUS};
            SendMessage(d, WM_NOTIFY, IDC_BOOKMARK_LIST, reinterpret_cast<LPARAM>(&header));
            afterFocus = Text(d, IDC_BOOKMARK_URL) + "|" + Text(d, IDC_BOOKMARK_DESCRIPTION);
            Press(d, IDCANCEL);
        },
        url);
    EXPECT_EQ((std::vector<Row>{{"http://a/", "A"}, {"http://b/", "B"}, {"http://c/", "C"}}), rows);
    EXPECT_FALSE(deleteAtStart);
    EXPECT_TRUE(deleteAfterClick);
    EXPECT_EQ("http://b/|B", afterFocus);
}

TEST_F(BookmarkDialogTest, OkTakesTheEditsAndSavesTheListWhileCancelKeepsEverything) {
    WriteIni({{"http://a/", "A"}});
    const std::string before = IniText();
    struct Case {
        const char* name;
        bool confirm;
    };
    // Cancel runs first, while the file still holds its single row; the OK run then starts from
    // the same file.
    for (const Case& c : {Case{"cancel", false}, Case{"ok", true}}) {
        SCOPED_TRACE(c.name);
        std::string url = "http://old/", description = "old";
        const int result = Pick(
            [&](HWND d) {
                SetDlgItemText(d, IDC_BOOKMARK_URL, "http://typed/");
                SetDlgItemText(d, IDC_BOOKMARK_DESCRIPTION, "Typed");
                Press(d, IDC_BOOKMARK_ADD);
                SetDlgItemText(d, IDC_BOOKMARK_URL, "http://not-added/");
                Press(d, c.confirm ? IDOK : IDCANCEL);
            },
            url, nullptr, &description);
        EXPECT_EQ(c.confirm ? 1 : 0, result);
        EXPECT_EQ(c.confirm ? "http://not-added/" : "http://old/", url);
        EXPECT_EQ(c.confirm ? "Typed" : "old", description);
        if (!c.confirm) {
            EXPECT_EQ(before, IniText());
        }
    }
    // Only the confirmed run has added its row, and the address that was typed but not added is
    // absent.
    EXPECT_EQ((std::vector<Row>{{"http://a/", "A"}, {"http://typed/", "Typed"}}), IniRows());
}

TEST_F(BookmarkDialogTest, DeleteRemovesTheSelectedRowsAndTheirOwnEntries) {
    WriteIni({{"http://a/", "A"}, {"http://b/", "B"}, {"http://c/", "C"}, {"http://d/", "D"}});
    std::vector<Row> rows;
    bool deleteAfter = true;
    std::string url;
    Pick(
        [&](HWND d) {
            // A second entry with the address of row 0 goes to the end as row 4. Deleting it must
            // leave row 0 alone, so removal has to go by entry and not by address.
            SetDlgItemText(d, IDC_BOOKMARK_URL, "http://a/");
            SetDlgItemText(d, IDC_BOOKMARK_DESCRIPTION, "A again");
            Press(d, IDC_BOOKMARK_ADD);
            ClickRow(d, 1);
            // Rows 1, 3 and 4 are selected together, which leaves 0 and 2, the entries A and C.
            ClickRow(d, 3, true);
            ClickRow(d, 4, true);
            Press(d, IDC_BOOKMARK_DELETE);
            rows = Rows(d);
            deleteAfter = Enabled(d, IDC_BOOKMARK_DELETE);
            Press(d, IDOK);
        },
        url);
    EXPECT_EQ((std::vector<Row>{{"http://a/", "A"}, {"http://c/", "C"}}), rows);
    // The selection went with the deleted rows, so there is nothing left to delete.
    EXPECT_FALSE(deleteAfter);
    EXPECT_EQ(rows, IniRows());
}

TEST_F(BookmarkDialogTest, ImportAppendsTheLinksOfTheChosenPage) {
    WriteIni({{"http://a/", "A"}});
    // The page mixes a link with a camera, one in lower case, which the import passes over, and
    // one whose text runs across a line end.
    const std::string page = WriteHtml("links.htm",
                                       "<UL><LI><A HREF=\"http://x/w.wrl#Top\">X world</A>\n"
                                       "<LI><a href=\"http://skipped/\">lower</a>\n"
                                       "<LI><A HREF=\"http://y/\">Y\r\nline</A></UL>");
    struct Case {
        const char* name;
        std::string answer;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"cancelled", "", {{"http://a/", "A"}}},
        {"chosen", page, {{"http://a/", "A"}, {"http://x/w.wrl#Top", "X world"}, {"http://y/", "Y\r\nline"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of file dialogs is emptied for each case, so the count of one below is this
        // case's own.
        headless::ClearFileDialogs();
        fileAnswer = c.answer;
        std::vector<Row> rows;
        std::string url;
        Pick(
            [&](HWND d) {
                Press(d, IDC_BOOKMARK_IMPORT);
                rows = Rows(d);
                // Cancelled in both cases, so the imported rows are not saved and the next pick
                // starts from one row again.
                Press(d, IDCANCEL);
            },
            url);
        EXPECT_EQ(c.rows, rows);
        const auto dialogs = headless::FileDialogs();
        ASSERT_EQ(1u, dialogs.size());
        EXPECT_EQ("Bookmarks|*.htm;*.html", dialogs[0].filter);
        EXPECT_EQ("htm", dialogs[0].defaultExtension);
        EXPECT_EQ(0x201800u, dialogs[0].flags);
        EXPECT_EQ("", dialogs[0].initialName);
    }
    // A last pick confirms the import, to check what reaches the file.
    fileAnswer = page;
    std::string url;
    Pick(
        [&](HWND d) {
            Press(d, IDC_BOOKMARK_IMPORT);
            Press(d, IDOK);
        },
        url);
    // The list showed the line end as it was, but in the file the two characters CR and LF have
    // become two spaces, so the entry stays on one line.
    EXPECT_EQ((std::vector<Row>{{"http://a/", "A"}, {"http://x/w.wrl#Top", "X world"}, {"http://y/", "Y  line"}}),
              IniRows());
}

TEST_F(BookmarkDialogTest, AFortyKilobyteSectionSurvivesAPick) {
    std::vector<Row> rows;
    // Each entry has at least 24 characters of address and 40 of description, so 800 of them come
    // to more than 51200 bytes, well over the size asserted below.
    for (int i = 0; i < 800; ++i) rows.push_back({"http://example.org/page" + std::to_string(i), std::string(40, 'd')});
    WriteIni(rows);
    ASSERT_GT(IniText().size(), 40000u);
    size_t shown = 0;
    std::string url;
    EXPECT_EQ(1, Pick(
                     [&](HWND d) {
                         shown = Rows(d).size();
                         // The last row is picked, so a list cut short anywhere would fail here.
                         ClickRow(d, 799);
                         Press(d, IDOK);
                     },
                     url));
    EXPECT_EQ(800u, shown);
    EXPECT_EQ("http://example.org/page799", url);
    // OK saves the list again, so this covers the way back to the file as well as the reading.
    EXPECT_EQ(rows, IniRows());
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(BookmarkDialogTest, FailuresAreToldAndKeepTheStoredBookmarks) {
    WriteIni({{"http://a/", "A"}});
    const std::string before = IniText();
    fs::permissions(ini, fs::perms::owner_write, fs::perm_options::remove);
    // A page there that cannot be read, whoever runs the test: the process's memory, whose first
    // bytes are mapped nowhere.
    fileAnswer = (folder / "memory.htm").string();
    fs::create_symlink("/proc/self/mem", fileAnswer);
    std::string url;
    const int result = Pick(
        [&](HWND d) {
            // The failed import is told first and the failed save on OK second, which fixes the
            // order of the two boxes below.
            Press(d, IDC_BOOKMARK_IMPORT);
            Press(d, IDC_BOOKMARK_ADD);
            Press(d, IDOK);
        },
        url);
    // The pick itself succeeds although the list could not be saved.
    EXPECT_EQ(1, result);
    EXPECT_EQ(before, IniText());
    const auto boxes = headless::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Bookmarks", boxes[0].caption);
    EXPECT_NE(std::string::npos, boxes[0].text.find("memory.htm could not be read"));
    EXPECT_NE(std::string::npos, boxes[1].text.find("could not be saved to " + folder.string() + "\\virivo.ini"));
}

TEST_F(BookmarkDialogTest, AFolderTooLongForThePathIsToldAndNothingIsWritten) {
    // The name alone has 250 characters, and a separator with "virivo.ini" adds 11, so the path
    // passes 259 whatever the temporary folder is. The folder is never created.
    const std::string longFolder = (folder / std::string(250, 'f')).string();
    standin::SetAppFolder(APP_PLUGCFG_DIR, longFolder.c_str());
    std::string url = "http://old/";
    const int result = Pick(
        [&](HWND d) {
            SetDlgItemText(d, IDC_BOOKMARK_URL, "http://new/");
            Press(d, IDC_BOOKMARK_ADD);
            Press(d, IDOK);
        },
        url);
    EXPECT_EQ(1, result);
    // The typed address is still returned; only the saving is given up.
    EXPECT_EQ("http://new/", url);
    const auto boxes = headless::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].text.find("longer than 259"));
    // Neither the long folder nor an ini file under a shortened path may have appeared.
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
