/*
 * Exercises windows, message queues, activation, popup menus and system colours through the Win32
 * calls. Most tests use a fixture whose window class has a procedure that logs what it receives in
 * file-level vectors; a helper makes a top-level window with one child, and the tests compare the
 * logs and return values with the expected ones. Sent messages run on the thread that owns the
 * window, so the tests with a second thread keep a PeekMessage or GetMessage loop going on the
 * main thread when an answer is due. The logs are cleared before each test, and windows are
 * destroyed before their class is unregistered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "headless.h"
#include "windows.h"

namespace {

// Records the messages a test window receives, and the arguments of a few.
std::vector<std::pair<HWND, UINT>> received;
// The defaulted comparison covers all four fields, so whole logs can be compared as vectors.
struct Arguments {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Arguments&) const = default;
};
std::vector<Arguments> argued;

// Logs first and acts afterwards, so a message is on record before its handling can send further
// ones. Only the three kinds whose arguments are tested go into the second log.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back({window, message});
    if (message == WM_ACTIVATE || message == WM_COMMAND || message == WM_INITMENUPOPUP)
        argued.push_back({window, message, wParam, lParam});
    // The sum lets a sender check both arguments and the way back of the result at once: 20 and 22
    // must come back as 42.
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + lParam);
    if (message == WM_CREATE) {
        // The structure is there only while WM_CREATE is handled, so the creation parameter is
        // copied into the window's user data.
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = recordingProcedure;
        // Room for two pointer-sized values, at offsets 0 and sizeof(LONG_PTR); an offset of twice
        // that size is the first invalid one.
        windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
        windowClass.lpszClassName = "RecordingWindow";
        atom_ = RegisterClass(&windowClass);
        received.clear();
        argued.clear();
    }
    void TearDown() override
    {
        SetActiveWindow(nullptr);
        // A driver may refer to locals of the test that set it, so it is dropped here even when
        // the test stopped early.
        headless::SetPopupMenuDriver(nullptr);
        headless::ClearPopupMenus();
        // The child goes first. Tests may have destroyed either window already, and destroying the
        // top one takes the child with it, hence the IsWindow check. Unregistering comes after,
        // since it fails while the class still has windows.
        for (HWND window : {child_, top_})
            if (IsWindow(window))
                DestroyWindow(window);
        UnregisterClass("RecordingWindow", nullptr);
        headless::PumpMessages();
    }
    void makeWindows()
    {
        // The last argument reaches the procedure in WM_CREATE and ends up as the window's user
        // data.
        top_ = CreateWindowEx(0, "RecordingWindow", "Top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200,
                              nullptr, nullptr, nullptr, reinterpret_cast<LPVOID>(0x1234));
        // The class name is in lower case on purpose, to show that names match without regard to
        // case. The 77 is the child's control id.
        child_ = CreateWindowEx(0, "recordingwindow", "Child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40,
                                top_, reinterpret_cast<HMENU>(77), nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        ASSERT_NE(child_, nullptr);
    }
    ATOM atom_ = 0;
    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(Windows, CreationSendsItsMessagesAndKeepsTheWindowsFields)
{
    makeWindows();
    std::vector<UINT> topMessages;
    // The log also holds the child's messages, so it is filtered by window before the order is
    // checked.
    for (const auto& [window, message] : received)
        if (window == top_)
            topMessages.push_back(message);
    ASSERT_GE(topMessages.size(), 2u);
    EXPECT_EQ(topMessages[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(topMessages[1], static_cast<UINT>(WM_CREATE));

    EXPECT_EQ(GetWindowLongPtr(top_, GWLP_USERDATA), 0x1234);
    EXPECT_EQ(GetDlgCtrlID(child_), 77);
    EXPECT_EQ(GetDlgItem(top_, 77), child_);
    EXPECT_EQ(GetDlgItem(top_, 78), nullptr);
    EXPECT_EQ(GetParent(child_), top_);
    EXPECT_EQ(GetParent(top_), nullptr);
    EXPECT_TRUE(IsChild(top_, child_));

    char text[16];
    EXPECT_EQ(GetWindowText(top_, text, sizeof(text)), 3);
    EXPECT_STREQ(text, "Top");
    // A size of 3 leaves room for two characters and the terminator, and the result counts the
    // two.
    EXPECT_EQ(GetWindowText(top_, text, 3), 2);
    EXPECT_STREQ(text, "To");
    EXPECT_TRUE(SetWindowText(child_, "Renamed"));
    EXPECT_EQ(GetWindowTextLength(child_), 7);

    RECT rect;
    EXPECT_TRUE(GetWindowRect(child_, &rect));
    // Screen position is the parent's plus the child's: 10 + 5 = 15 and 20 + 6 = 26; the right
    // edge is 15 + 50 = 65.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right, 65);
    EXPECT_TRUE(GetClientRect(top_, &rect));
    // The client area equals the full 300 by 200, so the caption and borders of the overlapped
    // style take no space here.
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_TRUE(MoveWindow(child_, 1, 2, 3, 4, TRUE));
    EXPECT_TRUE(GetClientRect(child_, &rect));
    EXPECT_EQ(rect.right, 3);
    POINT point{0, 0};
    EXPECT_TRUE(ClientToScreen(child_, &point));
    // The move put the child at 1, 2 in its parent, so its origin is 10 + 1 and 20 + 2 on the
    // screen.
    EXPECT_EQ(point.x, 11);
    EXPECT_EQ(point.y, 22);

    // The child has WS_VISIBLE, but it counts as visible only when its parent is shown too.
    EXPECT_FALSE(IsWindowVisible(child_));
    ShowWindow(top_, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child_));
    // The result tells whether the window was disabled before the call: false now, true when it is
    // enabled again below.
    EXPECT_FALSE(EnableWindow(child_, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child_));
    EXPECT_TRUE(EnableWindow(child_, TRUE));

    char className[32];
    EXPECT_EQ(GetClassName(child_, className, sizeof(className)), 15);
    EXPECT_STREQ(className, "RecordingWindow");
    EXPECT_EQ(FindWindow("RECORDINGWINDOW", "top"), top_);
    // The atom from RegisterClass can stand in for the class name, and a null title matches
    // whatever the window is called.
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(atom_), nullptr), top_);
    EXPECT_EQ(FindWindowEx(top_, nullptr, nullptr, "Renamed"), child_);
}

TEST_F(Windows, WindowWordsAndBadHandles)
{
    makeWindows();
    SetLastError(0);
    // Returns the previous value, and extra window memory starts at zero.
    EXPECT_EQ(SetWindowLongPtr(top_, sizeof(LONG_PTR), 42), 0);
    EXPECT_EQ(GetWindowLongPtr(top_, sizeof(LONG_PTR)), 42);
    // A result of 0 could also be a stored value, so the error code is what shows the failure.
    EXPECT_EQ(GetWindowLongPtr(top_, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtr(child_, GWL_STYLE) & WS_CHILD, WS_CHILD);

    // A value that belongs to no window; each call must notice this and fail without following the
    // pointer.
    HWND bad = reinterpret_cast<HWND>(0x4);
    EXPECT_EQ(SendMessage(bad, WM_USER, 1, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(SetWindowText(bad, "x"));
    EXPECT_EQ(GetWindowLongPtr(bad, GWLP_USERDATA), 0);
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(
        CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    WNDCLASS again{};
    again.lpfnWndProc = recordingProcedure;
    again.lpszClassName = "RecordingWindow";
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // The windows made above still use the class, so it cannot be removed yet.
    EXPECT_FALSE(UnregisterClass("RecordingWindow", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
}

TEST_F(Windows, DestroyingAParentDestroysItsChildrenInOrder)
{
    makeWindows();
    received.clear();
    EXPECT_TRUE(DestroyWindow(top_));
    // WM_DESTROY goes from the parent down, while the children still exist; WM_NCDESTROY comes
    // back up, so the parent's is last.
    std::vector<std::pair<HWND, UINT>> expected = {
        {top_, WM_DESTROY}, {child_, WM_DESTROY}, {child_, WM_NCDESTROY}, {top_, WM_NCDESTROY}};
    std::vector<std::pair<HWND, UINT>> lifecycle;
    for (const auto& entry : received)
        if (entry.second == WM_DESTROY || entry.second == WM_NCDESTROY)
            lifecycle.push_back(entry);
    EXPECT_EQ(lifecycle, expected);
    EXPECT_FALSE(IsWindow(top_));
    EXPECT_FALSE(IsWindow(child_));
}

// An answer of -1 to WM_CREATE makes CreateWindowEx destroy the new window and return null.
LRESULT CALLBACK refusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return -1;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(Windows, TopLevelWindowsGetTheirClassMenuAndDestroyIt)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "WithMenu";
    windowClass.lpszMenuName = MAKEINTRESOURCE(300);  // IDR_MAIN of the fixture
    ASSERT_NE(RegisterClass(&windowClass), 0);
    HWND window = CreateWindowEx(0, "WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    // No menu was passed at creation, so this one was loaded from the class's menu name.
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(GetMenuItemCount(menu), -1) << "destroyed with its window";
    EXPECT_TRUE(UnregisterClass("WithMenu", nullptr));
}

TEST_F(Windows, CreateRefusedByTheProcedure)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = refusingProcedure;
    windowClass.lpszClassName = "Refusing";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    EXPECT_EQ(CreateWindowEx(0, "Refusing", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // Succeeds only if the refused creation left no window behind, as a class in use cannot be
    // unregistered.
    EXPECT_TRUE(UnregisterClass("Refusing", nullptr));
}

WNDPROC originalProcedure = nullptr;
int subclassCalls = 0;

// Multiplies the original answer by 10, which proves that both procedures ran: 10 * (2 + 3) = 50.
// Other messages pass through unchanged.
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        ++subclassCalls;
        return 10 * CallWindowProc(originalProcedure, window, message, wParam, lParam);
    }
    return CallWindowProc(originalProcedure, window, message, wParam, lParam);
}

TEST_F(Windows, SubclassingThroughTheWindowProcedureWord)
{
    makeWindows();
    subclassCalls = 0;
    // The call returns the procedure it replaces, which must be kept because the new one forwards
    // to it.
    originalProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(child_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure)));
    EXPECT_EQ(originalProcedure, recordingProcedure);
    EXPECT_EQ(SendMessage(child_, WM_USER, 2, 3), 50);
    EXPECT_EQ(subclassCalls, 1);
    // Only the child's procedure was replaced; a window of the same class still answers 2 + 3.
    EXPECT_EQ(SendMessage(top_, WM_USER, 2, 3), 5);
}

TEST_F(Windows, PostedMessagesArriveInOrder)
{
    makeWindows();
    // Even numbers go to the top window and odd ones to the child, so a filter by window can be
    // told from plain order.
    for (UINT i = 0; i < 5; ++i)
        EXPECT_TRUE(PostMessage(i % 2 ? child_ : top_, WM_APP + i, i, 0));
    // Without a window the message goes to the calling thread's own queue.
    PostMessage(nullptr, WM_APP + 9, 0, 0);
    MSG message;
    EXPECT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
    // The filter takes the child's first message, WM_APP + 1, past the earlier one for the top
    // window. The others keep their order, as the loop below shows.
    EXPECT_TRUE(PeekMessage(&message, child_, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 1));
    std::vector<UINT> order;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        DispatchMessage(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_APP + 2, WM_APP + 3, WM_APP + 4, WM_APP + 9}));

    PostMessage(top_, WM_APP, 0, 0);
    // Posted messages come before the quit, so WM_APP is fetched first. GetMessage then returns 0
    // with the exit code 3 in wParam, and the quit is used up.
    PostQuitMessage(3);
    EXPECT_TRUE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
    EXPECT_FALSE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Windows, SendFromAnotherThreadWaitsForTheOwnersLoop)
{
    makeWindows();
    std::atomic<bool> started{false};
    std::atomic<bool> returned{false};
    LRESULT result = 0;
    std::thread worker([&] {
        started = true;
        result = SendMessage(child_, WM_USER, 20, 22);
        returned = true;
    });
    while (!started)
        std::this_thread::yield();
    // Gives the worker time to get into its send. As this thread does not look at its queue
    // meanwhile, the message must stay unanswered.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned) << "the message ran before the owner took it";
    EXPECT_TRUE(received.empty() || received.back().second != WM_USER);

    MSG message;
    while (!returned) {
        // Looking at the queue is what runs messages sent from other threads, even when no posted
        // message is found, so the result is not needed.
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    // The result is a plain variable, so it is read only after the join.
    worker.join();
    EXPECT_EQ(result, 42);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), std::make_pair(child_, static_cast<UINT>(WM_USER)));
}

TEST_F(Windows, ASendWithATimeOutIsTakenBackWhenTheOwnerDoesNotAnswer)
{
    makeWindows();
    DWORD_PTR answer = 0;
    // Starts at 1 so that the 0 of a timed-out send can be seen.
    LRESULT sent = 1;
    DWORD error = 0;
    std::thread worker([&] {
        // This thread sits in join without serving its queue, so the 30 milliseconds must run out.
        sent = SendMessageTimeout(child_, WM_USER, 20, 22, SMTO_ABORTIFHUNG, 30, &answer);
        // The last error is kept per thread and has to be read on the worker.
        error = GetLastError();
    });
    worker.join();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_TIMEOUT));
    // Taken back: the owner's loop never sees it.
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(received.empty() || received.back().second != WM_USER);

    std::atomic<bool> returned{false};
    std::thread answered([&] {
        // The limit is far longer than the loop below needs, so this send is answered. The return
        // value reports success, and the procedure's result, 20 + 22, arrives in answer.
        sent = SendMessageTimeout(child_, WM_USER, 20, 22, SMTO_NORMAL, 60000, &answer);
        returned = true;
    });
    while (!returned) {
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    answered.join();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(answer, 42u);
}

// Set by the worker before it sends WM_USER + 1, and read on the main thread while that message is
// handled.
HWND workerWindow = nullptr;

// Sends back to the thread that is waiting for this very answer. The worker's window returns 40 +
// 2, and the added 1 makes 43, which shows that both sends finished.
LRESULT CALLBACK askBackProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1)
        return SendMessage(workerWindow, WM_USER, 40, 2) + 1;
    return recordingProcedure(window, message, wParam, lParam);
}

TEST_F(Windows, ThreadsSendingToEachOtherDoNotLockUp)
{
    makeWindows();
    SetWindowLongPtr(top_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(askBackProcedure));
    std::atomic<bool> returned{false};
    LRESULT result = 0;
    std::thread worker([&] {
        // Created on the worker, so the worker owns it, must answer its messages and must be the
        // one to destroy it.
        workerWindow = CreateWindowEx(0, "RecordingWindow", "Worker", WS_POPUP, 0, 0, 1, 1, nullptr,
                                      nullptr, nullptr, nullptr);
        // While it waits for the main thread, the worker answers the main thread's own send.
        result = SendMessage(top_, WM_USER + 1, 0, 0);
        DestroyWindow(workerWindow);
        returned = true;
    });
    MSG message;
    while (!returned) {
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(result, 43);
}

TEST_F(Windows, PostsFromAnotherThreadWakeGetMessage)
{
    makeWindows();
    std::thread worker([this] {
        for (int i = 0; i < 3; ++i)
            PostMessage(top_, WM_APP + i, 0, 0);
        // A sent message is handled inside GetMessage and never returned by it, which is why
        // WM_USER is missing from the list checked at the end.
        EXPECT_EQ(SendMessage(top_, WM_USER, 1, 1), 2);
        PostMessage(top_, WM_CLOSE, 0, 0);
    });
    MSG message;
    std::vector<UINT> seen;
    // WM_CLOSE ends in DefWindowProc, which destroys the window but posts no quit. Without the
    // IsWindow test the next GetMessage would wait for ever.
    while (IsWindow(top_) && GetMessage(&message, nullptr, 0, 0) > 0) {
        seen.push_back(message.message);
        DispatchMessage(&message);
    }
    worker.join();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP, WM_APP + 1, WM_APP + 2, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(top_));
}

// The parameter carries the address of the caller's vector; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK collect(HWND window, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

TEST_F(Windows, ChildrenEnumerateInZOrder)
{
    makeWindows();
    HWND second = CreateWindowEx(0, "RecordingWindow", "Second", WS_CHILD, 0, 0, 1, 1, top_,
                                 reinterpret_cast<HMENU>(78), nullptr, nullptr);
    HWND grandchild = CreateWindowEx(0, "RecordingWindow", "Inner", WS_CHILD, 0, 0, 1, 1, child_,
                                     nullptr, nullptr, nullptr);
    std::vector<HWND> found;
    EnumChildWindows(top_, collect, reinterpret_cast<LPARAM>(&found));
    // Enumeration goes down into each child before its next sibling, so the grandchild comes ahead
    // of the second child. New children join at the bottom of the order.
    EXPECT_EQ(found, (std::vector<HWND>{child_, grandchild, second}));
    EXPECT_EQ(GetWindow(top_, GW_CHILD), child_);
    EXPECT_EQ(GetWindow(child_, GW_HWNDNEXT), second);
    // The two flags make the zero position and size be ignored, so only the order changes.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top_, GW_CHILD), second);
}

TEST_F(Windows, ActivationTellsTheWindowThatLosesItAndTheOneThatGainsIt)
{
    makeWindows();
    HWND other = CreateWindowEx(0, "RecordingWindow", "Other", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, nullptr, nullptr);
    auto lp = [](HWND window) { return reinterpret_cast<LPARAM>(window); };
    argued.clear();
    // The result is the window that was active before, here none.
    EXPECT_EQ(SetActiveWindow(child_), nullptr) << "a child activates its top-level window";
    EXPECT_EQ(GetActiveWindow(), top_);
    EXPECT_EQ(SetActiveWindow(other), top_);
    EXPECT_EQ(SetActiveWindow(other), other) << "no messages for the active window";
    // Destroying the active window deactivates it first and leaves no window active; the top
    // window does not get its place back.
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // In each entry lParam names the window at the other side of the change, or 0 when there is
    // none. Setting the already active window again adds no entry.
    EXPECT_EQ(argued, (std::vector<Arguments>{
                          {top_, WM_ACTIVATE, WA_ACTIVE, 0},
                          {top_, WM_ACTIVATE, WA_INACTIVE, lp(other)},
                          {other, WM_ACTIVATE, WA_ACTIVE, lp(top_)},
                          {other, WM_ACTIVATE, WA_INACTIVE, 0},
                      }));
    const size_t destroyed =
        std::find(received.begin(), received.end(), std::pair<HWND, UINT>{other, WM_DESTROY}) -
        received.begin();
    const size_t deactivated =
        std::find(received.begin(), received.end(), std::pair<HWND, UINT>{other, WM_ACTIVATE}) -
        received.begin();
    EXPECT_LT(deactivated, destroyed);
}

TEST_F(Windows, PopupMenusAskTheDriverAndTellTheOwner)
{
    makeWindows();
    HMENU menu = CreatePopupMenu();
    for (UINT id : {11u, 12u, 13u})
        AppendMenu(menu, MF_STRING, id, "item");
    UINT checkedWhenAsked = 0;
    UINT answer = 12;
    // Stands in for the user's choice: the id returned counts as the picked item. The lambda
    // captures by reference, so each row sets its pick before the menu opens, and the check mark
    // is read while it is open.
    headless::SetPopupMenuDriver([&](const headless::PopupMenuRecord& popup) {
        checkedWhenAsked = GetMenuState(popup.menu, 13, MF_BYCOMMAND) & MF_CHECKED;
        return answer;
    });
    // WM_COMMAND is expected only for a real pick with neither TPM_RETURNCMD nor TPM_NONOTIFY.
    // With TPM_RETURNCMD the result is the id itself, 13, and otherwise TRUE; a pick of 0 means
    // nothing was chosen.
    struct Case {
        UINT flags;
        UINT pick;
        BOOL result;
        bool command;
    };
    for (const Case& row :
         {Case{TPM_RIGHTBUTTON, 12, TRUE, true}, Case{TPM_RETURNCMD, 13, 13, false},
          Case{TPM_NONOTIFY, 11, TRUE, false}, Case{0, 0, FALSE, false}}) {
        argued.clear();
        answer = row.pick;
        CheckMenuItem(menu, 13, MF_CHECKED);
        EXPECT_EQ(TrackPopupMenu(menu, row.flags, 5, 6, 0, top_, nullptr), row.result) << row.flags;
        EXPECT_EQ(checkedWhenAsked, static_cast<UINT>(MF_CHECKED));
        // The owner hears WM_INITMENUPOPUP in each row, even when nothing is picked.
        std::vector<Arguments> expected{
            {top_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0}};
        if (row.command)
            expected.push_back({top_, WM_COMMAND, row.pick, 0});
        EXPECT_EQ(argued, expected) << row.flags;
    }
    auto popups = headless::PopupMenus();
    // One record per row, in order; the calls further down come after this copy was taken.
    ASSERT_EQ(popups.size(), 4u);
    EXPECT_EQ(popups[0].x, 5);
    EXPECT_EQ(popups[1].pick, 13u);
    EXPECT_EQ(popups[0].flags, static_cast<UINT>(TPM_RIGHTBUTTON));
    headless::SetPopupMenuDriver(nullptr);
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, top_, nullptr)) << "dismissed";
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, top_, nullptr));

    // A radio group: the mark moves, items outside the range keep theirs.
    AppendMenu(menu, MF_STRING | MF_CHECKED, 14, "outside");
    // Marks 12 and clears the mark that 13 still had from the loop.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 11, 13, 12, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(menu, 13, MF_BYCOMMAND), 0u);
    // The same range by position: 0 to 2 are the items 11 to 13, so the mark moves from 12 to 11.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 0, 2, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(menu, 14, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // An item to mark that does not exist, or lies outside the given range as 14 does, makes the
    // call fail.
    EXPECT_FALSE(CheckMenuRadioItem(menu, 11, 13, 99, MF_BYCOMMAND));
    EXPECT_FALSE(CheckMenuRadioItem(menu, 11, 13, 14, MF_BYCOMMAND)) << "outside the range";
    // The menu was not attached to a window, so no window destroys it.
    DestroyMenu(menu);
}

TEST(SystemColours, TheWindowColourAndItsBrushThatIsNeverDeleted)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // An unknown index gives 0, which is also the value of black, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(GetSysColor(99), 0u);
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), brush);
    EXPECT_NE(GetSysColorBrush(COLOR_MENU), brush);
    // Deleting a system brush reports success but leaves it in place: the next request returns the
    // same handle, and a second delete succeeds again.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), brush);
    EXPECT_TRUE(DeleteObject(brush)) << "still there";
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

}  // namespace
