/*
 * Drives the common controls through window messages and the image list functions, checking
 * answers and the state read back afterwards. The two fixtures create a parent window for each
 * test and destroy it at the end, and their make helpers put controls inside it. What a parent
 * hears is written by its window procedure to namespace-level variables, which must be cleared
 * before use since they outlive a single test. The headless click and drag functions stand in for
 * the user.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commctrl.h"
#include "fixture/resource.h"
#include "headless.h"
#include "windows.h"

namespace {

// Gives each test a 200 x 200 popup parent at the origin, so that expected edges can be written as
// plain numbers.
class CommonControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    // Destroying the parent takes its child windows along, so tests need not destroy the controls
    // they make.
    void TearDown() override { DestroyWindow(parent_); }
    HWND make(const char* className, int id)
    {
        // A child window takes its control id through the menu argument.
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, parent_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    HWND parent_ = nullptr;
};

TEST_F(CommonControls, InitCountsAndTheProgressBar)
{
    // The count outlives a single call, so it is reset first to leave out calls made by earlier
    // tests.
    headless::ResetCommonControlsInitCount();
    InitCommonControls();
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    // A wrong structure size makes the call fail, and the failed call is not counted: the total of
    // 2 comes from InitCommonControls and the first InitCommonControlsEx.
    init.dwSize = 0;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_EQ(headless::CommonControlsInitCount(), 2);

    HWND bar = make(PROGRESS_CLASS, 31);
    ASSERT_NE(bar, nullptr);
    // The answer is the range before the change, here the default 0 to 100.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 60, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 50) << "kept inside the range";
    // The negative distance travels in an unsigned WPARAM and is turned back into a signed int by
    // the bar. The position goes from 50 to 30, while the answer is the old 50.
    EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, static_cast<WPARAM>(-20), 0), 50);
    SendMessage(bar, PBM_SETSTEP, 15, 0);
    EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 30);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 45);
    // 45 plus 15 is 60, which is past 50, and 60 % 50 leaves 10.
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10) << "past the end starts again";
    PBRANGE range{};
    // TRUE asks for the low end as the answer; the structure receives both ends.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 50);
}

TEST_F(CommonControls, TheStatusBarKeepsToItsParentsEdgeAndHoldsItsParts)
{
    InitCommonControls();
    HWND bar = CreateStatusWindow(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "ready", parent_, 0);
    ASSERT_NE(bar, nullptr);
    RECT rect{};
    GetWindowRect(bar, &rect);
    // The parent is 200 high and the bar 20, so its top is at 180.
    EXPECT_EQ(rect.top, 180);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_EQ(rect.right, 200);
    MoveWindow(parent_, 0, 0, 300, 100, TRUE);
    // The bar moves when it handles WM_SIZE, so the test sends that message itself after resizing
    // the parent. The new top is 100 - 20 = 80.
    SendMessage(bar, WM_SIZE, SIZE_RESTORED, 0);
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.top, 80) << "a size message follows the parent";
    EXPECT_EQ(rect.right, 300);

    char text[32] = {};
    // The type of part 0 is still 0, so the answer equals the length of "ready".
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "ready");
    const int edges[] = {100, -1};
    EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    // The low byte of wParam picks part 1 and the bits above it carry the type. Index 2 in the
    // next check is refused because there are two parts.
    EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("pan 30")));
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("none")));
    EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 1, 0), MAKELRESULT(6, SBT_POPOUT));
    int read[3] = {};
    // There is room for three edges but two parts exist, so two are written and 2 is the answer.
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(read)), 2);
    EXPECT_EQ(read[0], 100);
    // Part 1 starts at the right edge of part 0, which is 100. Its own edge is -1, so it ends at
    // the client width of 300.
    EXPECT_TRUE(SendMessage(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 300) << "the last part runs to the end";
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    // The window text and part 0 are the same text, so this replaces "ready" with "done", four
    // characters long.
    SetWindowText(bar, "done");
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 4);
}

TEST(ImageLists, CountImagesFromBitmapsAndIcons)
{
    // Images are 1 wide and 2 high, so the 2 x 2 swatch is cut into two images per add. Each add
    // answers the index of its first new image: 0, then 2, then 4 for the single icon, five in
    // total.
    HIMAGELIST list = ImageList_Create(1, 2, ILC_COLOR24 | ILC_MASK, 4, 4);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_SWATCH));  // 2 x 2 pixels
    EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 2);
    EXPECT_EQ(
        ImageList_AddIcon(list, LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDI_MARK))), 4);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    // Failed adds answer -1, since 0 is a valid index.
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    // Index -1 removes all images at once, and the list itself stays usable until it is destroyed.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A handle that was already destroyed is refused.
    EXPECT_FALSE(ImageList_Destroy(list));
}

// The parent of the list views below: keeps the notifications it gets.
std::vector<std::pair<UINT_PTR, UINT>> notifications;
LRESULT CALLBACK notifiedParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The id and code are copied out because the header belongs to the sender and need not
        // outlive the message.
        notifications.emplace_back(header->idFrom, header->code);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a parent that records notifications, with helpers that wrap the list view
// messages. Rows are addressed by their current index, which shifts when rows are inserted before
// them or deleted.
class ListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        notifications.clear();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = notifiedParent;
        windowClass.lpszClassName = "ListViewParent";
        // This runs again for each test with the same class name; the result is not checked, so a
        // repeated registration does not stop the setup.
        RegisterClass(&windowClass);
        parent_ = CreateWindowEx(0, "ListViewParent", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(parent_); }
    HWND make(DWORD style)
    {
        HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | LVS_REPORT | style, 0, 0, 100, 50, parent_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(1120)), nullptr, nullptr);
        for (const char* name : {"URL", "Description"}) {
            LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, LVCFMT_LEFT, 260, const_cast<char*>(name), 0, 0};
            // Position 9 is beyond both columns, so the inserts count on being placed at the end,
            // in the order of the loop.
            SendMessage(list, LVM_INSERTCOLUMN, 9, reinterpret_cast<LPARAM>(&column));
        }
        return list;
    }
    // Returns the row the control answered, which can differ from the one asked for: 99 in a list
    // of two rows gives 2. The second text is set in a separate message, and it must use that
    // answered row.
    static int insert(HWND list, int at, const char* first, const char* second, LPARAM data)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = at;
        item.pszText = const_cast<char*>(first);
        item.lParam = data;
        int row = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(second);
        SendMessage(list, LVM_SETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
        return row;
    }
    static std::string text(HWND list, int row, int column)
    {
        // Eight bytes leave room for seven characters and the null, small enough for a test to see
        // a long text being cut.
        char buffer[8] = "";
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        SendMessage(list, LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // Answers -1 when the row does not exist, so the rows in these tests carry data that is not
    // negative.
    static LPARAM data(HWND list, int row)
    {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        return SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : -1;
    }
    static UINT state(HWND list, int row)
    {
        return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED));
    }
    HWND parent_ = nullptr;
};

TEST_F(ListView, RowsKeepTheirTextsAndDataInOrder)
{
    HWND list = make(0);
    EXPECT_EQ(insert(list, 0, "b", "second", 20), 0);
    // Inserting at 0 again pushes "b" down to row 1.
    EXPECT_EQ(insert(list, 0, "a", "first", 10), 0);
    EXPECT_EQ(insert(list, 99, "c", "third, cut", 30), 2) << "past the end is appended";
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(text(list, 0, 0), "a");
    EXPECT_EQ(text(list, 1, 1), "second");
    EXPECT_EQ(text(list, 2, 1), "third, ");
    // A column that does not exist reads as an empty text.
    EXPECT_EQ(text(list, 2, 5), "");
    EXPECT_EQ(data(list, 2), 30);
    EXPECT_EQ(data(list, 3), -1);
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 5, 0));
    // Deleting row 0 moves "b", with its data 20, up to the top.
    EXPECT_EQ(data(list, 0), 20);
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 1, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 0) << "already below the top";
    EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListView, ClicksSelectFocusAndNotify)
{
    struct Case {
        DWORD style;
        bool add;
        int selectedAfterTwoClicks;
    };
    // A plain second click replaces the selection, giving 1; an adding click extends it to 2; with
    // LVS_SINGLESEL even an adding click leaves 1.
    for (const Case& c : {Case{0, false, 1}, Case{0, true, 2}, Case{LVS_SINGLESEL, true, 1}}) {
        SCOPED_TRACE(c.style + c.add);
        // The record is shared by the rounds of the loop, so it is emptied for each case before
        // the clicks are counted.
        notifications.clear();
        HWND list = make(c.style);
        for (int i = 0; i < 3; ++i) insert(list, i, "u", "d", i);
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
        EXPECT_TRUE(headless::ClickListViewRow(list, 0, c.add));
        EXPECT_TRUE(headless::ClickListViewRow(list, 2, c.add));
        // The list has rows 0 to 2, so this click is refused and sends nothing. The two
        // notifications expected below come from the first two clicks.
        EXPECT_FALSE(headless::ClickListViewRow(list, 3, c.add));
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), c.selectedAfterTwoClicks);
        EXPECT_EQ(state(list, 2), UINT(LVIS_SELECTED | LVIS_FOCUSED));
        EXPECT_EQ(state(list, 0) & LVIS_FOCUSED, 0u) << "one row has the focus";
        ASSERT_EQ(notifications.size(), 2u);
        EXPECT_EQ(notifications[0], (std::pair<UINT_PTR, UINT>(1120, NM_CLICK)));
        DestroyWindow(list);
    }
}

}  // namespace

TEST(ImageLists, LoadImageCutsABitmapResourceIntoImages)
{
    // The swatch is 2 x 2 pixels: two images of 1 x 2, or one of 2 x 2.
    struct Row {
        int cx;
        int count;
    };
    for (Row row : {Row{1, 2}, Row{2, 1}}) {
        // The height is not passed but comes from the bitmap, which is why 2 is expected in both
        // rounds. The 32 is room to grow and does not show in the image count.
        HIMAGELIST list = ImageList_LoadImage(nullptr, MAKEINTRESOURCE(IDB_SWATCH), row.cx, 32, CLR_DEFAULT,
                                              IMAGE_BITMAP, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT | LR_SHARED);
        ASSERT_NE(list, nullptr) << row.cx;
        EXPECT_EQ(ImageList_GetImageCount(list), row.count);
        int cx = 0, cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, row.cx);
        EXPECT_EQ(cy, 2);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
    EXPECT_EQ(ImageList_LoadImage(nullptr, MAKEINTRESOURCE(IDB_SWATCH), 3, 0, CLR_NONE, IMAGE_BITMAP, 0), nullptr)
        << "images wider than the bitmap";
    EXPECT_EQ(ImageList_LoadImage(nullptr, MAKEINTRESOURCE(9999), 1, 0, CLR_NONE, IMAGE_BITMAP, 0), nullptr);
    // An existing icon resource is still refused, because no list is made from IMAGE_ICON.
    EXPECT_EQ(ImageList_LoadImage(nullptr, MAKEINTRESOURCE(IDI_MARK), 1, 0, CLR_NONE, IMAGE_ICON, 0), nullptr);
}

TEST_F(CommonControls, TheTrackBarKeepsItsPositionInsideItsRange)
{
    InitCommonControls();
    HWND bar = make(TRACKBAR_CLASS, 40);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 100);
    SendMessage(bar, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
    SendMessage(bar, TBM_SETTICFREQ, 10, 0);
    // The span from 1 to 100 is 99, which takes ten steps of 10, the last one shorter, and the
    // starting tick makes 11.
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 11);
    struct Row {
        int asked;
        int kept;
    };
    // Values on both sides of the range: 0 and -5 stop at 1, 101 stops at 100, and 75 is kept.
    for (Row row : {Row{75, 75}, Row{0, 1}, Row{101, 100}, Row{-5, 1}}) {
        SendMessage(bar, TBM_SETPOS, TRUE, row.asked);
        EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), row.kept) << row.asked;
    }
    SendMessage(bar, TBM_SETPOS, TRUE, 60);
    SendMessage(bar, TBM_SETRANGEMAX, TRUE, 50);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 50) << "a smaller range moves the thumb";
    SendMessage(bar, TBM_SETRANGEMIN, TRUE, 20);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 20);
    // The answer is the previous page size, here the default of 20.
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 5), 20);
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 5);
}

namespace {

struct ScrollRecord {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// Holds the latest scroll message, so a test clears it before the drag it wants to observe.
ScrollRecord lastScroll;

LRESULT CALLBACK RecordScrolls(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        lastScroll = {message, wParam, lParam};
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

TEST_F(CommonControls, ADraggedTrackBarTellsItsParent)
{
    InitCommonControls();
    lastScroll = {};
    // The parent is a STATIC window, so its procedure is swapped for one that records the scroll
    // messages. The old one is put back at the end, before the fixture destroys the window.
    LONG_PTR previous = SetWindowLongPtr(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordScrolls));
    HWND across = make(TRACKBAR_CLASS, 41);
    HWND upright = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | TBS_VERT, 0, 0, 10, 50, parent_, nullptr,
                                  nullptr, nullptr);
    SendMessage(across, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
    // A drag to 150 is clamped to the range's end, and the parent must hear the 100 that was kept.
    ASSERT_TRUE(headless::DragTrackBar(across, 150));
    EXPECT_EQ(lastScroll.message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(LOWORD(lastScroll.wParam), TB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(lastScroll.wParam), 100) << "the position the bar kept";
    EXPECT_EQ(reinterpret_cast<HWND>(lastScroll.lParam), across);
    // This bar still has its default range, so 30 is inside it; what matters is that TBS_VERT
    // changes the message to WM_VSCROLL.
    ASSERT_TRUE(headless::DragTrackBar(upright, 30));
    EXPECT_EQ(lastScroll.message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_FALSE(headless::DragTrackBar(parent_, 3)) << "not a track bar";
    SetWindowLongPtr(parent_, GWLP_WNDPROC, previous);
}
