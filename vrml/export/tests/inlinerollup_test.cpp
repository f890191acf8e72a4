// The inline helper's page in the command panel, driven as a user drives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "appdirs.h"
#include "appfolders.h"
#include "bookmarklist.h"
#include "classids.h"
#include "controldrivers.h"
#include "custcont.h"
#include "exportfixture.h"
#include "headless.h"
#include "inlineobject.h"
#include "interfacecontrols.h"
#include "mousecallback.h"
#include "resource.h"
#include "rollup.h"
#include "viewport.h"

namespace {

namespace fs = std::filesystem;

// Opens the inline helper's page with BeginEditParams, drives its controls by window messages and
// checks that object, page and host agree. The page is looked up by title at each use, so the
// helpers work on whichever one is open. EndEditParams with END_EDIT_REMOVEUI destroys the page;
// without that flag the page stays, bound to no object, until the next BeginEditParams takes it
// over. Tests keep their objects in `first` and `second` so that TearDown can end the editing even
// after a failed assertion.
class InlineRollup : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // A baseline rather than zero, so the leak check counts only what this test takes.
        outstanding = CustomControlsOutstanding();
        // The record is shared between tests, and the tests expect exact counts from it.
        ClearForwardedPanelMouseMessages();
    }
    void TearDown() override {
        for (InlineObject* object : {first, second})
            if (object) object->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetAppFolder(APP_PLUGCFG_DIR, "");
        // Only the bookmark test makes a folder; in the others the path is empty and nothing is
        // removed.
        if (!folder.empty()) fs::remove_all(folder);
        ExportTest::TearDown();
    }
    InlineObject* Make(const char* name, const std::string& url, float size) {
        auto* object = NewHelper<InlineObject>(InlineClassID);
        Add(object, name);
        object->SetUrl(url);
        object->SetIconSize(size);
        return object;
    }
    // The inline page of the command panel, null when none is open.
    HWND Page() {
        IRollupWindow* panel = ip->GetCommandPanelRollup();
        for (int i = 0; panel && i < panel->GetNumPanels(); ++i)
            if (panel->GetPanelTitle(i) == "VRML Inline") return panel->GetPanelDlg(i);
        return nullptr;
    }
    std::string UrlShown() {
        char text[512] = {};
        GetDlgItemText(Page(), IDC_INLINE_URL, text, sizeof text);
        return text;
    }
    float SizeShown() {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(Page(), IDC_INLINE_SIZE_SPIN));
        // -1 stands for a missing spinner; it can't be mistaken for a size, as the spinner's
        // minimum is 0.
        const float value = spinner ? spinner->GetFVal() : -1.0f;
        ReleaseISpinner(spinner);
        return value;
    }
    void Type(const std::string& keys) {
        HWND edit = GetDlgItem(Page(), IDC_INLINE_URL);
        const LRESULT end = GetWindowTextLength(edit);
        // An empty selection at the end puts the caret there, so the keys append to the text
        // instead of replacing or preceding it.
        SendMessage(edit, EM_SETSEL, end, end);
        for (char key : keys) SendMessage(edit, WM_CHAR, key, 0);
    }

    int outstanding = 0;
    fs::path folder;
    InlineObject* first = nullptr;
    InlineObject* second = nullptr;
};

TEST_F(InlineRollup, ThePageShowsTheObjectAndClosesWithItsSpinnerGivenBack) {
    first = Make("Inline", "world.wrl", 3.0f);
    first->BeginEditParams(ip, 0, nullptr);
    ASSERT_TRUE(Page());
    EXPECT_EQ("world.wrl", UrlShown());
    EXPECT_FLOAT_EQ(3.0f, SizeShown());
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(Page(), IDC_INLINE_SIZE_SPIN));
    EXPECT_FLOAT_EQ(0.0f, spinner->GetMin());
    EXPECT_FLOAT_EQ(999999.0f, spinner->GetMax());
    EXPECT_FLOAT_EQ(1.0f, spinner->GetScale());
    EXPECT_EQ(4, spinner->GetEditType());
    ReleaseISpinner(spinner);
    for (int id : {IDC_INLINE_URL, IDC_INLINE_SIZE_EDIT, IDC_INLINE_SIZE_SPIN, IDC_INLINE_BOOKMARKS})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), id))) << id;
    first->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_FALSE(Page());
    // Holds only if the page gave back its spinner and the test released the ones it fetched
    // itself.
    EXPECT_EQ(outstanding, CustomControlsOutstanding());
}

TEST_F(InlineRollup, TheOpenPageIsAPanelWindowInTheHostsFontAndHandsOnTheMouse) {
    // Asks the host for its list at each call, so the same check serves before and after the page
    // is removed.
    auto registered = [this](HWND page) {
        const std::vector<HWND>& windows = standin::PanelWindows(ip);
        return std::find(windows.begin(), windows.end(), page) != windows.end();
    };
    first = Make("Inline", "", 1.0f);
    first->BeginEditParams(ip, 0, nullptr);
    HWND page = Page();
    ASSERT_TRUE(page);
    EXPECT_TRUE(registered(page));
    for (int id : {IDC_INLINE_URL, IDC_INLINE_BOOKMARKS})
        EXPECT_EQ(ip->AppFont(), reinterpret_cast<HFONT>(SendDlgItemMessage(page, id, WM_GETFONT, 0, 0))) << id;
    SendMessage(page, WM_MOUSEACTIVATE, 0, 0);
    ASSERT_EQ(1u, ForwardedPanelMouseMessages().size());
    EXPECT_EQ(static_cast<UINT>(WM_MOUSEACTIVATE), ForwardedPanelMouseMessages()[0].msg);
    EXPECT_EQ(page, ForwardedPanelMouseMessages()[0].page);
    // No removal flag: the page stays registered but loses its object, so the next message must
    // leave the count at 1.
    first->EndEditParams(ip, 0, nullptr);
    EXPECT_TRUE(registered(page));
    SendMessage(page, WM_MOUSEACTIVATE, 0, 0);
    EXPECT_EQ(1u, ForwardedPanelMouseMessages().size()) << "an unbound page leaves the mouse alone";
    first->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_FALSE(registered(page));
}

TEST_F(InlineRollup, TypingSetsTheUrlAtEveryKeyWithTheAcceleratorsOffMeanwhile) {
    first = Make("Inline", "", 1.0f);
    first->BeginEditParams(ip, 0, nullptr);
    HWND edit = GetDlgItem(Page(), IDC_INLINE_URL);
    // Sends the notification an edit control gives its parent on focus: control id in the low
    // word, code in the high word. Accelerators must be off while typing, or letters could fire
    // host shortcuts.
    SendMessage(Page(), WM_COMMAND, MAKEWPARAM(IDC_INLINE_URL, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_FALSE(ip->AcceleratorsEnabled());
    Type("a");
    // Checked after a single key and before the focus leaves, so a URL stored only on leaving the
    // field would fail.
    EXPECT_EQ("a", first->Url());
    Type("b#c");
    EXPECT_EQ("ab#c", first->Url());
    SendMessage(Page(), WM_COMMAND, MAKEWPARAM(IDC_INLINE_URL, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_TRUE(ip->AcceleratorsEnabled());
}

TEST_F(InlineRollup, TheSpinnerSetsTheSizeAndRedraws) {
    first = Make("Inline", "", 1.0f);
    first->BeginEditParams(ip, 0, nullptr);
    const int redraws = standin::RedrawCount(ip);
    SimulateSpinnerChange(GetDlgItem(Page(), IDC_INLINE_SIZE_SPIN), 12.0f);
    EXPECT_FLOAT_EQ(12.0f, first->IconSize());
    EXPECT_EQ(redraws + 1, standin::RedrawCount(ip));
    EXPECT_EQ(2u, standin::LastRedrawFlags(ip));
    // Releasing the button redraws again, with flags other than those of the change itself.
    SendMessage(Page(), CC_SPINNER_BUTTONUP, IDC_INLINE_SIZE_SPIN, 0);
    EXPECT_EQ(4u, standin::LastRedrawFlags(ip));
    SendMessage(Page(), WM_LBUTTONDOWN, 1, MAKELPARAM(5, 6));
    ASSERT_EQ(1u, ForwardedPanelMouseMessages().size());
    EXPECT_EQ(static_cast<UINT>(WM_LBUTTONDOWN), ForwardedPanelMouseMessages()[0].msg);
    EXPECT_EQ(MAKELPARAM(5, 6), ForwardedPanelMouseMessages()[0].lParam);
}

TEST_F(InlineRollup, TheCreationDragShowsTheSizeOnThePageAlone) {
    first = Make("Inline", "", 0.0f);
    second = Make("Other", "", 7.0f);
    first->BeginEditParams(ip, BEGIN_EDIT_CREATE, nullptr);
    ViewExp view(640, 480);
    // At this zoom a pixel is half a unit: the 20-pixel drag gives 10, the later 10-pixel drag 5.
    view.SetOrthographic(0.5f);
    Matrix3 mat;
    const int redraws = standin::RedrawCount(ip);
    CreateMouseCallBack* create = first->GetCreateMouseCallBack();
    create->proc(&view, MOUSE_POINT, 0, 0, IPoint2(320, 240), mat);
    create->proc(&view, MOUSE_MOVE, 1, 0, IPoint2(340, 240), mat);
    EXPECT_FLOAT_EQ(10.0f, first->IconSize());
    EXPECT_FLOAT_EQ(10.0f, SizeShown());
    EXPECT_EQ(redraws, standin::RedrawCount(ip));
    // The page still belongs to `first`, so dragging `second` changes its own size but not the
    // number shown.
    second->GetCreateMouseCallBack()->proc(&view, MOUSE_POINT, 0, 0, IPoint2(320, 240), mat);
    second->GetCreateMouseCallBack()->proc(&view, MOUSE_MOVE, 1, 0, IPoint2(330, 240), mat);
    EXPECT_FLOAT_EQ(5.0f, second->IconSize());
    EXPECT_FLOAT_EQ(10.0f, SizeShown());
}

TEST_F(InlineRollup, AKeptPageServesTheNextObjectAndIgnoresTheUserMeanwhile) {
    first = Make("Inline", "first.wrl", 2.0f);
    second = Make("Other", "second.wrl", 5.0f);
    first->BeginEditParams(ip, 0, nullptr);
    HWND page = Page();
    first->EndEditParams(ip, 0, nullptr);
    ASSERT_EQ(page, Page());
    // The controls of the kept page still accept input, but with no object bound to it nothing is
    // stored.
    Type("x");
    SimulateSpinnerChange(GetDlgItem(Page(), IDC_INLINE_SIZE_SPIN), 9.0f);
    EXPECT_EQ("first.wrl", first->Url());
    EXPECT_FLOAT_EQ(2.0f, first->IconSize());
    second->BeginEditParams(ip, 0, nullptr);
    EXPECT_EQ(page, Page());
    // Opening refills the page from the new object, replacing the "x" and the 9 left in its
    // controls.
    EXPECT_EQ("second.wrl", UrlShown());
    EXPECT_FLOAT_EQ(5.0f, SizeShown());
    Type("z");
    EXPECT_EQ("second.wrlz", second->Url());
    EXPECT_EQ("first.wrl", first->Url());
}

TEST_F(InlineRollup, TheBookmarkButtonPutsTheChosenUrlWholeIntoTheObject) {
    // The process id keeps test runs side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("inlinerollup_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    standin::SetAppFolder(APP_PLUGCFG_DIR, folder.string().c_str());
    BookmarkList list;
    list.Append({"http://a/w.wrl#Entry", "A"});
    ASSERT_TRUE(list.Save((folder / "virivo.ini").string()));
    first = Make("Inline", "old.wrl", 1.0f);
    first->BeginEditParams(ip, 0, nullptr);
    struct Case {
        const char* name;
        int button;
        std::string url;
    };
    // Cancel comes first because it leaves "old.wrl" in place, so both cases can expect the dialog
    // to open with it.
    for (const Case& c : {Case{"cancel", IDCANCEL, "old.wrl"}, Case{"ok", IDOK, "http://a/w.wrl#Entry"}}) {
        SCOPED_TRACE(c.name);
        std::string preset;
        // Installed before the click, since the dialog runs and closes within it. The lambda holds
        // references to this pass's locals, so it is taken out again before they go.
        headless::SetDialogDriver([&](HWND dialog) {
            char text[256] = {};
            GetDlgItemText(dialog, IDC_BOOKMARK_URL, text, sizeof text);
            preset = text;
            // The row is chosen in both cases, which shows that selecting alone changes nothing
            // until OK. The preset is read first, while the field still holds what the dialog
            // opened with.
            headless::ClickListViewRow(GetDlgItem(dialog, IDC_BOOKMARK_LIST), 0);
            SendMessage(GetDlgItem(dialog, c.button), BM_CLICK, 0, 0);
        });
        SendMessage(GetDlgItem(Page(), IDC_INLINE_BOOKMARKS), BM_CLICK, 0, 0);
        headless::SetDialogDriver(nullptr);
        EXPECT_EQ("old.wrl", preset);
        // The "#Entry" part must survive: the URL is taken whole, not cut at the fragment.
        EXPECT_EQ(c.url, first->Url());
        EXPECT_EQ(c.url, UrlShown());
    }
}

}  // namespace
