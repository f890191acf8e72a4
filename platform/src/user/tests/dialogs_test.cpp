/*
 * Runs dialogs from resource and in-memory templates and checks what their procedures, controls
 * and callers see, then does the same for message boxes and beeps. A test passes a Settings object
 * as the creation parameter; settingsProcedure keeps its address in the dialog, fills the controls
 * from it and copies them back on IDOK. A dialog driver, a callback run while the modal dialog is
 * open, plays the user. Drivers and records are process-wide, so the Dialogs fixture resets them
 * after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "fixture/resource.h"
#include "commctrl.h"
#include "headless.h"
#include "windows.h"

namespace {

// What the settings dialog's procedure saw and did.
struct Settings {
    // Goes into the name edit at WM_INITDIALOG and is read back on IDOK.
    std::string name = "initial";
    bool enabled = false;
    int count = 0;
    // Every WM_COMMAND as control id and notification code, including those the edits send when
    // their text is set.
    std::vector<std::pair<int, int>> commands;
    // The control that WM_INITDIALOG offers for the focus, in wParam.
    HWND focusOnInit = nullptr;
    int applied = 0;
};

// The Settings pointer lives in DWLP_USER from WM_INITDIALOG on, so the object must outlive the
// dialog. WM_COMMAND is logged first and then acted on: IDOK and IDCANCEL end the dialog, and
// others, IDC_APPLY among them, leave it open.
INT_PTR CALLBACK settingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* settings = reinterpret_cast<Settings*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        settings = reinterpret_cast<Settings*>(lParam);
        // Stored before any control is filled: setting the edit's text sends WM_COMMAND back to
        // this procedure, which needs the pointer by then.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        SetDlgItemText(dialog, IDC_NAME, settings->name.c_str());
        CheckDlgButton(dialog, IDC_ENABLE, settings->enabled ? BST_CHECKED : BST_UNCHECKED);
        // Checks IDC_FAST and clears the other buttons in the id range up to IDC_SLOW.
        CheckRadioButton(dialog, IDC_FAST, IDC_SLOW, IDC_FAST);
        settings->focusOnInit = reinterpret_cast<HWND>(wParam);
        // TRUE lets the dialog manager set the focus to the control in wParam.
        return TRUE;
    case WM_COMMAND:
        settings->commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        if (LOWORD(wParam) == IDC_APPLY)
            ++settings->applied;
        if (LOWORD(wParam) == IDOK) {
            char name[64];
            GetDlgItemText(dialog, IDC_NAME, name, sizeof(name));
            settings->name = name;
            settings->enabled = IsDlgButtonChecked(dialog, IDC_ENABLE) == BST_CHECKED;
            BOOL translated = FALSE;
            // The last argument allows a minus sign, which the test that enters -12 relies on.
            settings->count = static_cast<int>(GetDlgItemInt(dialog, IDC_COUNT, &translated, TRUE));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

class Dialogs : public ::testing::Test {
protected:
    // Other tests type past edit limits and beep without clearing.
    void SetUp() override { headless::ClearBeeps(); }
    // A null driver brings back the default answers, so a test that sets none isn't affected by an
    // earlier one.
    void TearDown() override
    {
        headless::SetDialogDriver(nullptr);
        headless::SetMessageBoxDriver(nullptr);
        headless::ClearMessageBoxes();
        headless::ClearBeeps();
    }
};

// The driver first checks what WM_INITDIALOG set up, then changes the controls as a user would and
// presses OK. The values must come back in settings, and the dialog must be gone once
// DialogBoxParam returns.
TEST_F(Dialogs, ADriverSetsControlsAndPressesOk)
{
    Settings settings;
    HWND seen = nullptr;
    headless::SetDialogDriver([&seen](HWND dialog) {
        seen = dialog;
        EXPECT_EQ(headless::GetDialogTemplateId(dialog), IDD_SETTINGS);
        char caption[32];
        GetWindowText(dialog, caption, sizeof(caption));
        EXPECT_STREQ(caption, "Settings");
        char name[32];
        GetDlgItemText(dialog, IDC_NAME, name, sizeof(name));
        EXPECT_STREQ(name, "initial");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FAST), static_cast<UINT>(BST_CHECKED));

        SetDlgItemText(dialog, IDC_NAME, "Spiral");
        SendDlgItemMessage(dialog, IDC_ENABLE, BM_CLICK, 0, 0);
        // The signed flag makes the cast value appear as "-12" in the edit rather than as a large
        // unsigned number.
        SetDlgItemInt(dialog, IDC_COUNT, static_cast<UINT>(-12), TRUE);
        SendDlgItemMessage(dialog, IDC_SLOW, BM_CLICK, 0, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FAST), static_cast<UINT>(BST_UNCHECKED));
        // Apply is only counted and leaves the dialog open, so OK can still be pressed after it.
        SendDlgItemMessage(dialog, IDC_APPLY, BM_CLICK, 0, 0);
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    });
    INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr,
                                    settingsProcedure, reinterpret_cast<LPARAM>(&settings));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.name, "Spiral");
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.count, -12);
    EXPECT_EQ(settings.applied, 1);
    EXPECT_FALSE(IsWindow(seen));
    // The first tab stop is the name edit; LTEXT has none.
    EXPECT_NE(settings.focusOnInit, nullptr);
}

// Setting the text from the worker sends a message that the dialog's thread has to take, and the
// worker blocks until it does.
TEST_F(Dialogs, AnotherThreadWritesControlsWhileTheDriverPumps)
{
    Settings settings;
    headless::SetDialogDriver([](HWND dialog) {
        std::atomic<bool> done{false};
        std::thread worker([dialog, &done] {
            // Waits for the dialog's thread, as a render thread's progress does.
            SetDlgItemText(dialog, IDC_NAME, "from the worker");
            done = true;
        });
        // The pump must come before join: joining first would leave each thread waiting for the
        // other. done becomes true only after the worker's call has returned.
        while (!done)
            headless::PumpMessages();
        worker.join();
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, settingsProcedure,
                             reinterpret_cast<LPARAM>(&settings)),
              IDOK);
    EXPECT_EQ(settings.name, "from the worker");
}

TEST_F(Dialogs, WithoutADriverTheDefaultButtonIsPressed)
{
    Settings settings;
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, settingsProcedure,
                             reinterpret_cast<LPARAM>(&settings)),
              IDOK);
    ASSERT_FALSE(settings.commands.empty());
    // Looks at the last command, since setting the name edit has already logged notifications of
    // its own.
    EXPECT_EQ(settings.commands.back(), std::make_pair(IDOK, static_cast<int>(BN_CLICKED)));
    EXPECT_EQ(settings.name, "initial");
}

// Accepts the default focus and handles nothing else, so button presses are left to the default
// dialog procedure.
INT_PTR CALLBACK passiveProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

TEST_F(Dialogs, ADialogThatIgnoresItsButtonsEndsWithCancel)
{
    // "NAMEDBOX" has only a Cancel button and its procedure handles nothing: the default button
    // (IDOK) does nothing, WM_CLOSE becomes IDCANCEL, which the default procedure ignores too.
    // Its combo box, list box and progress bar exist once the common controls are initialised.
    InitCommonControls();
    EXPECT_EQ(DialogBoxParam(nullptr, "namedbox", nullptr, passiveProcedure, 0), IDCANCEL);
    // With no template to be found, no dialog is made: the result is -1 and the last error gives
    // the reason.
    EXPECT_EQ(DialogBoxParam(nullptr, "missing", nullptr, passiveProcedure, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// The owner's state is sampled inside the driver, while the dialog is open, and again after it has
// closed.
TEST_F(Dialogs, TheOwnerIsDisabledWhileAModalDialogRuns)
{
    HWND owner = CreateWindowEx(0, "STATIC", "Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    InitCommonControls();
    // Starts as true, so the test also fails if the driver never runs.
    bool ownerEnabled = true;
    HWND dialogOwner = nullptr;
    headless::SetDialogDriver([&](HWND dialog) {
        ownerEnabled = IsWindowEnabled(owner);
        dialogOwner = GetParent(dialog);
        // Any value may end a dialog: DialogBoxParam returns this 7 as it is.
        EndDialog(dialog, 7);
    });
    EXPECT_EQ(DialogBoxParam(nullptr, "namedbox", owner, passiveProcedure, 0), 7);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(dialogOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(Dialogs, ControlsComeFromTheTemplate)
{
    Settings settings;
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr,
                                    settingsProcedure, reinterpret_cast<LPARAM>(&settings));
    ASSERT_NE(dialog, nullptr);
    // Expected controls in pixels. Four horizontal dialog units make one base width and eight
    // vertical ones a base height: 100 units across give 100 * 6 / 4 = 150 pixels, and 14 down
    // give 14 * 13 / 8 = 22.75, rounded to 23.
    struct Control {
        int id;
        const char* className;
        DWORD type;
        RECT rect;  // in pixels, base units 6 x 13
    } controls[] = {
        {IDC_NAME, "EDIT", 0, {60, 8, 210, 31}},
        {IDC_ENABLE, "BUTTON", BS_AUTOCHECKBOX, {11, 41, 101, 57}},
        {IDC_FAST, "BUTTON", BS_AUTORADIOBUTTON, {11, 65, 71, 81}},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON, {135, 130, 210, 153}},
    };
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        char className[16];
        GetClassName(control, className, sizeof(className));
        EXPECT_STREQ(className, c.className);
        // A type of 0 marks the edit, which has no button type to compare.
        if (c.type) {
            EXPECT_EQ(GetWindowLongPtr(control, GWL_STYLE) & BS_TYPEMASK,
                      static_cast<LONG_PTR>(c.type));
        }
        // A client rectangle starts at (0, 0), so widths and heights are compared: for IDC_NAME
        // 210 - 60 = 150 and 31 - 8 = 23.
        RECT rect;
        GetClientRect(control, &rect);
        EXPECT_EQ(rect.right, c.rect.right - c.rect.left) << c.id;
        EXPECT_EQ(rect.bottom, c.rect.bottom - c.rect.top) << c.id;
    }
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(dialog, IDC_NAME), GWL_STYLE) & WS_BORDER, 0);
    // The low word is the default button's id and the high word says that there is one.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
    EXPECT_EQ(settings.focusOnInit, GetDlgItem(dialog, IDC_NAME));
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(DestroyWindow(dialog));
    // Destroying the dialog takes the focused edit with it, so no window has the focus.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Dialogs, ModelessDialogsAndTheDialogManagersKeys)
{
    Settings settings;
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr,
                                    settingsProcedure, reinterpret_cast<LPARAM>(&settings));
    ASSERT_NE(dialog, nullptr);
    // The key is posted to the edit, not the dialog. Pumping passes it through IsDialogMessage,
    // which turns Escape into an IDCANCEL command for the dialog.
    PostMessage(GetDlgItem(dialog, IDC_NAME), WM_KEYDOWN, VK_ESCAPE, 0);
    headless::PumpMessages();
    ASSERT_FALSE(settings.commands.empty());
    EXPECT_EQ(settings.commands.back().first, IDCANCEL);
    EXPECT_TRUE(IsWindow(dialog)) << "EndDialog hides a modeless dialog, it does not destroy it";
    EXPECT_TRUE(DestroyWindow(dialog));
}

// Widens plain ASCII to 16-bit characters and adds the terminating zero, as template strings need.
std::vector<WORD> wide(const char* text)
{
    std::vector<WORD> out(text, text + std::strlen(text));
    out.push_back(0);
    return out;
}

// Builds the template word by word, in the order the dialog manager reads it, then opens it once
// as a modal and once as a modeless dialog.
TEST_F(Dialogs, InMemoryTemplates)
{
    // DLGTEMPLATE, no menu, default class, caption "Mem", one BUTTON item (atom 0x80) "Go", id 1.
    std::vector<WORD> words;
    auto put32 = [&words](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    // The header: style, extended style, item count, then x, y, width and height in dialog units.
    put32(WS_POPUP | WS_CAPTION);
    put32(0);
    words.push_back(1);
    for (short v : {0, 0, 40, 20})
        words.push_back(static_cast<WORD>(v));
    // Two zero words: no menu, then the default dialog class.
    words.push_back(0);
    words.push_back(0);
    for (WORD c : wide("Mem"))
        words.push_back(c);
    // Each item must start on a DWORD boundary. The header takes 4 + 1 + 4 + 2 + 4 = 15 words
    // here, so one word of padding brings it to 16.
    if (words.size() % 2)
        words.push_back(0);
    put32(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
    put32(0);
    for (short v : {2, 2, 20, 10})
        words.push_back(static_cast<WORD>(v));
    words.push_back(IDOK);
    // 0xFFFF says that a class atom follows instead of a class name.
    words.push_back(0xFFFF);
    words.push_back(0x0080);
    for (WORD c : wide("Go"))
        words.push_back(c);
    // The item has no creation data.
    words.push_back(0);

    Settings settings;
    // No driver is set, so the default button, IDOK, is pressed. The template has none of the
    // controls settingsProcedure fills, and the dialog still ends with IDOK.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(words.data()),
                                     nullptr, settingsProcedure,
                                     reinterpret_cast<LPARAM>(&settings)),
              IDOK);
    // A modeless copy stays open, so the texts read from the template can be inspected.
    HWND dialog = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(words.data()),
                                            nullptr, passiveProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    char text[8];
    GetDlgItemText(dialog, IDOK, text, sizeof(text));
    EXPECT_STREQ(text, "Go");
    GetWindowText(dialog, text, sizeof(text));
    EXPECT_STREQ(text, "Mem");
    DestroyWindow(dialog);
}

// Without a driver the answer is the default button's. MB_DEFBUTTON2 on MB_YESNO gives IDNO, while
// MB_DEFBUTTON3 there names a button the box doesn't have, and the first one, IDYES, is taken.
TEST_F(Dialogs, MessageBoxesAreRecordedAndAnswered)
{
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer) << c.type;
    auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    // Records keep the order of the calls, so index 3 is the fourth case.
    EXPECT_EQ(boxes[3].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[3].caption, "caption");
    EXPECT_EQ(boxes[3].text, "text");
    EXPECT_EQ(boxes[3].answer, IDYES);

    headless::ClearMessageBoxes();
    // A driver that returns 0 leaves the answer to the default button: the second box below gets
    // IDOK that way.
    headless::SetMessageBoxDriver(
        [](const headless::MessageBoxRecord& box) { return box.text == "Weld Point?" ? IDNO : 0; });
    EXPECT_EQ(MessageBox(nullptr, "Weld Point?", "Wall", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OKCANCEL), IDOK);
    boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Wall");
    // A null caption is recorded as "Error".
    EXPECT_EQ(boxes[1].caption, "Error");
    // The handle names no window, so the call fails with 0 instead of a button id.
    EXPECT_EQ(MessageBox(reinterpret_cast<HWND>(0x4), "x", "y", MB_OK), 0);
}

// Both calls share one log. messageBeep tells them apart: Beep fills in frequency and duration,
// MessageBeep the type.
TEST_F(Dialogs, BeepsAreRecorded)
{
    EXPECT_TRUE(Beep(800, 100));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    auto beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_FALSE(beeps[0].messageBeep);
    EXPECT_EQ(beeps[0].frequency, 800u);
    EXPECT_EQ(beeps[0].duration, 100u);
    EXPECT_TRUE(beeps[1].messageBeep);
    EXPECT_EQ(beeps[1].type, static_cast<UINT>(MB_ICONEXCLAMATION));
}

}  // namespace
