/*
 * Drives buttons, edits and statics through window messages, and checks the scripted keyboard,
 * cursor, capture and help calls. The Controls fixture makes a plain parent window whose procedure
 * logs each WM_COMMAND, so a test can send a message to a child and then compare both the child's
 * state and what the parent was told. The logs are globals shared by the tests, and so is the
 * platform's input state, which is why tests clear or reset them before they count anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "windows.h"

namespace {

// Pairs of control id and notification code, in order of arrival.
std::vector<std::pair<int, int>> notifications;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        notifications.push_back({LOWORD(wParam), HIWORD(wParam)});
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a fresh parent window and an empty notification log.
class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = parentProcedure;
        windowClass.lpszClassName = "ControlParent";
        RegisterClass(&windowClass);
        parent_ = CreateWindowEx(0, "ControlParent", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        notifications.clear();
    }
    // The window goes first, since a class can't be unregistered while a window of it exists.
    void TearDown() override
    {
        DestroyWindow(parent_);
        UnregisterClass("ControlParent", nullptr);
    }
    // For a child window the menu argument of CreateWindowEx is the control id, hence the cast
    // through INT_PTR to HMENU.
    HWND make(const char* className, DWORD style, int id, const char* text = "")
    {
        return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 10,
                              parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                              nullptr);
    }
    HWND parent_ = nullptr;
};

// Clicks each kind of button several times and compares the check state after every click. Push
// buttons and plain check boxes only notify and stay 0, an automatic check box goes 1, 0, 1, the
// three-state one 1, 2, 0, and an automatic radio button stays at 1 once it is checked.
TEST_F(Controls, ButtonKindsAndClicks)
{
    struct Case {
        DWORD style;
        std::vector<UINT> checksAfterClicks;
    } cases[] = {
        {BS_PUSHBUTTON, {0, 0}},    {BS_CHECKBOX, {0, 0}},        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}}, {BS_AUTORADIOBUTTON, {1, 1}},
    };
    int id = 100;
    for (const auto& c : cases) {
        // "Button" here and "BUTTON" below name the same class: class names ignore case.
        HWND button = make("Button", c.style, ++id);
        notifications.clear();
        for (UINT expected : c.checksAfterClicks) {
            SendMessage(button, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected))
                << c.style;
        }
        // One BN_CLICKED per click, even for the kinds whose check state doesn't change.
        EXPECT_EQ(notifications.size(), c.checksAfterClicks.size());
        EXPECT_EQ(notifications.front(), std::make_pair(id, static_cast<int>(BN_CLICKED)));
    }

    // A two-state box has no third state, so BST_INDETERMINATE is stored as BST_CHECKED. BS_3STATE
    // keeps it.
    HWND check = make("BUTTON", BS_CHECKBOX, 200);
    SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND three = make("BUTTON", BS_3STATE, 201);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);

    EnableWindow(check, FALSE);
    notifications.clear();
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_TRUE(notifications.empty()) << "a disabled button ignores clicks";
}

// WS_GROUP on a starts a group that runs through b and c; WS_GROUP on other starts the next one.
// Clicking c must therefore clear a but not reach other, which is checked beforehand so that a
// clear going too far would show.
TEST_F(Controls, AutoRadioButtonsClearTheirGroup)
{
    HWND a = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 1);
    HWND b = make("BUTTON", BS_AUTORADIOBUTTON, 2);
    HWND c = make("BUTTON", BS_AUTORADIOBUTTON, 3);
    HWND other = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 4);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(a, BM_CLICK, 0, 0);
    SendMessage(c, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
}

TEST_F(Controls, EditTextSelectionAndLimit)
{
    HWND edit = make("EDIT", ES_AUTOHSCROLL, 10, "start");
    // Drops whatever creating the control with its first text may have sent.
    notifications.clear();
    SetWindowText(edit, "hello world");
    // One change of text gives both notifications, EN_UPDATE before EN_CHANGE.
    EXPECT_EQ(notifications, (std::vector<std::pair<int, int>>{{10, EN_UPDATE}, {10, EN_CHANGE}}));

    // An end of -1 selects up to the end of the text. "hello world" has 11 characters, so the
    // selection is 6 to 11, the word "world", which EM_REPLACESEL then swaps for "there".
    SendMessage(edit, EM_SETSEL, 6, -1);
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 11u);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("there"));
    char text[32];
    GetWindowText(edit, text, sizeof(text));
    EXPECT_STREQ(text, "hello there");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    // The text has 11 characters and the limit is 12, so "!" still fits and "?" is refused.
    SendMessage(edit, EM_LIMITTEXT, 12, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 12);
    SendMessage(edit, EM_SETSEL, 11, 11);
    for (char c : std::string("!?"))
        SendMessage(edit, WM_CHAR, c, 0);
    GetWindowText(edit, text, sizeof(text));
    EXPECT_STREQ(text, "hello there!") << "typing stops at the limit";
    // EM_LIMITTEXT binds typing only: these 33 characters go in although the limit is still 12.
    SetWindowText(edit, "text set from code is not limited");
    EXPECT_EQ(GetWindowTextLength(edit), 33);

    HWND number = make("EDIT", ES_NUMBER, 11);
    // Typing past the limit above may have beeped, so the count starts afresh. Of "4a2" only the
    // letter is refused, with one beep.
    headless::ClearBeeps();
    for (char c : std::string("4a2"))
        SendMessage(number, WM_CHAR, c, 0);
    GetWindowText(number, text, sizeof(text));
    EXPECT_STREQ(text, "42");
    EXPECT_EQ(headless::Beeps().size(), 1u);

    // A multiline edit sends no EN_UPDATE or EN_CHANGE for SetWindowText, unlike the single-line
    // edit above.
    HWND multi = make("EDIT", ES_MULTILINE, 12);
    notifications.clear();
    SetWindowText(multi, "no notification");
    EXPECT_TRUE(notifications.empty());
}

TEST_F(Controls, DialogItemIntegers)
{
    // The dialog item functions find children by id, so an ordinary parent window serves as well
    // as a dialog.
    HWND dialogLike = parent_;
    make("EDIT", 0, 20);
    // The edges of the conversion: leading blanks are skipped, digits end at the first other
    // character ("12abc" gives 12), and a minus sign fails when unsigned. 4294967296 is one more
    // than a UINT holds, and 2147483648 one more than a signed int. Each failure gives 0 with
    // translated FALSE.
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {
        {"42", FALSE, 42, TRUE},         {"  -17", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},        {"12abc", FALSE, 12, TRUE},
        {"", FALSE, 0, FALSE},           {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
    };
    for (const auto& c : cases) {
        SetDlgItemText(dialogLike, 20, c.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves it unwritten fails the
        // comparison.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialogLike, 20, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    // No control has id 99. The flag starts as TRUE to show that the failing call clears it.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialogLike, 99, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_FALSE(SetDlgItemText(dialogLike, 99, "x"));
}

TEST_F(Controls, Statics)
{
    HWND text = make("STATIC", SS_LEFT, 30, "Label");
    char buffer[8];
    GetWindowText(text, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Label");
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    // Returns the previous image, 0 because none was set. The static takes the icon although its
    // style is SS_LEFT.
    EXPECT_EQ(SendMessage(text, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessage(text, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
}

}  // namespace

namespace {

std::vector<LPARAM> captureChanges;

LRESULT CALLBACK captureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is the window that gains the capture, or 0 when it is released.
    if (message == WM_CAPTURECHANGED)
        captureChanges.push_back(lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// Runs through the input state in turn: keys, cursor position and clip, mouse capture, then the
// log of help calls.
TEST(Input, KeysCursorCaptureAndHelpAreScriptedOrRecorded)
{
    captureChanges.clear();
    headless::ResetKeyStates();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    headless::SetKeyState(VK_SHIFT, true);
    // The last argument sets the toggle: the key is up but its lock is on, which GetKeyState
    // reports in the low bit and GetAsyncKeyState doesn't.
    headless::SetKeyState(VK_CAPITAL, false, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "down is the high bit";
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    EXPECT_EQ(keys[VK_SHIFT], 0x80);
    EXPECT_EQ(keys[VK_CAPITAL], 1);
    // 0x7E has both bit 7 and bit 0 clear, so Shift reads as up and not toggled.
    keys[VK_SHIFT] = 0x7E;  // only the high and low bits count
    keys[VK_CONTROL] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // Still on because the array came from GetKeyboardState and its entry was not changed.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    EXPECT_FALSE(SetKeyboardState(nullptr));
    headless::ResetKeyStates();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);

    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    HCURSOR before = SetCursor(cross);
    EXPECT_EQ(GetCursor(), cross);
    SetCursor(before);
    POINT point{};
    SetCursorPos(12, 34);
    EXPECT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 34);

    // The clip keeps the cursor inside its rectangle (right and bottom edges outside), from the
    // moment it is set; released, it is the whole screen.
    RECT clip{20, 30, 60, 70};
    // The cursor was at (12, 34): x moves to the left edge, 20, while y already lies between 30
    // and 70 and stays.
    EXPECT_TRUE(ClipCursor(&clip));
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 20);
    EXPECT_EQ(point.y, 34);
    // (100, 0) is pulled to (59, 30): the right edge, 60, is exclusive and the top edge, 30, is
    // inclusive.
    SetCursorPos(100, 0);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 59);
    EXPECT_EQ(point.y, 30);
    RECT reported{};
    EXPECT_TRUE(GetClipCursor(&reported));
    EXPECT_EQ(reported.right, 60);
    EXPECT_TRUE(ClipCursor(nullptr));
    SetCursorPos(100, 0);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 100);
    GetClipCursor(&reported);
    EXPECT_EQ(reported.right, headless::GetScreenFormat().width);
    EXPECT_FALSE(GetClipCursor(nullptr));

    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = captureProcedure;
    windowClass.lpszClassName = "Capturing";
    RegisterClass(&windowClass);
    HWND a = CreateWindowEx(0, "Capturing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr);
    HWND b = CreateWindowEx(0, "Capturing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr);
    // SetCapture returns the window that held the capture before, null the first time.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Two losses are logged: a loses the capture to b, then b loses it to no window.
    EXPECT_EQ(captureChanges, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(b), 0}));
    DestroyWindow(a);
    DestroyWindow(b);
    UnregisterClass("Capturing", nullptr);

    headless::ClearHelpCalls();
    EXPECT_TRUE(WinHelp(nullptr, "virivo.hlp", HELP_CONTEXT, 42));
    auto calls = headless::HelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "virivo.hlp");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(calls[0].data, 42u);
    EXPECT_FALSE(WinHelp(nullptr, "", HELP_FINDER, 0)) << "no file to open";
    EXPECT_FALSE(WinHelp(nullptr, nullptr, HELP_CONTENTS, 0));
    // HELP_QUIT opens nothing, so it succeeds without a file name.
    EXPECT_TRUE(WinHelp(nullptr, nullptr, HELP_QUIT, 0));
    EXPECT_EQ(headless::HelpCalls().size(), 4u) << "failures are recorded too";
}

}  // namespace
