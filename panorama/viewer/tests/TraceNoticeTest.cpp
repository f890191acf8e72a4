/*
 * Checks that trace notices reach a viewer window as WM_COPYDATA messages and are dropped when no
 * window matches. Each test creates a TraceViewer, sends through SendTrace or SendTraceLine, and
 * compares what the window procedure stored in the shared list. That procedure runs on the thread
 * that created the window, so the list needs no lock even when a worker sends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <copydata.h>
#include <windows.h>

#include "JpegCodec.h"
#include "TraceNotice.h"

namespace {

std::vector<std::string> received;

LRESULT CALLBACK TraceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        EXPECT_EQ(data->dwData, 0u);
        const char* text = static_cast<const char*>(data->lpData);
        EXPECT_EQ(text[data->cbData - 1], 0) << "the terminating zero travels with the text";
        // The block is valid only while the message is being handled, so the text is copied here;
        // cbData counts the zero, hence the minus one.
        received.emplace_back(text, data->cbData - 1);
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A stand-in trace viewer: a window of the viewer's class with the given title.
class TraceViewer {
public:
    explicit TraceViewer(const char* title)
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = TraceWindowProc;
        windowClass.lpszClassName = TraceWindowClass;
        RegisterClass(&windowClass);
        window = CreateWindowEx(0, TraceWindowClass, title, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The list outlives each viewer, so it is emptied here to keep an earlier test's notices
        // out of the next comparison.
        received.clear();
    }
    ~TraceViewer()
    {
        // The window goes first, because a class cannot be unregistered while one of its windows
        // exists.
        DestroyWindow(window);
        UnregisterClass(TraceWindowClass, nullptr);
    }
    HWND window;
};

TEST(SendTrace, SendsTheTextWithItsZeroToTheViewerWindow)
{
    TraceViewer viewer(TraceWindowTitle);
    ASSERT_NE(viewer.window, nullptr);
    SendTrace(LockAlarm, nullptr);
    SendTraceLine("Premature end of JPEG file");
    EXPECT_EQ(received, (std::vector<std::string>{"\a*", "Premature end of JPEG file\n"}));
}

TEST(SendTrace, JpegNoticesNeedTheViewersTitle)
{
    TraceViewer viewer("Some other title");
    // A null title matches a window by class alone, so this notice arrives; SendTraceLine also
    // asks for the title and finds no window.
    SendTrace("by class alone", nullptr);
    SendTraceLine("by class and title");
    EXPECT_EQ(received, (std::vector<std::string>{"by class alone"}));
}

TEST(SendTrace, LibraryErrorsOfAFailedDecodeReachTheViewer)
{
    TraceViewer viewer(TraceWindowTitle);
    const char* error = nullptr;
    EXPECT_EQ(DecodeJpegToNewDib(nullptr, 0, 24, 0, &error), nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].back(), '\n');
    EXPECT_NE(received[0].find("mpty"), std::string::npos) << received[0];
}

// A render or media thread's notice waits until the viewer's own thread takes it.
TEST(SendTrace, FromAnotherThreadReachesTheViewersThread)
{
    TraceViewer viewer(TraceWindowTitle);
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        SendTraceLine("from the render thread");
        sent = true;
    });
    MSG message;
    // A message sent from another thread is delivered only when this thread looks at its queue.
    // Joining the worker without this loop would block both threads: the worker in its send, this
    // one in join.
    while (!sent) {
        PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(received, (std::vector<std::string>{"from the render thread\n"}));
}

// A viewer program lying in the current folder, as one could in a panorama's folder, is never
// started: a missing viewer only drops the notice.
TEST(SendTrace, WithoutAViewerNothingIsRun)
{
    auto folder = std::filesystem::path(testing::TempDir()) / "panorama-folder";
    std::filesystem::create_directories(folder);
    auto marker = folder / "ran";
    // A marker left by an earlier run would make the test fail for no reason.
    std::filesystem::remove(marker);
    for (const char* name : {"TRV.EXE", "trv.exe", "TRV"}) {
        std::ofstream program(folder / name);
        program << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
        // Closing writes the script out and releases the file; a program still open for writing
        // might not start, and the test would then pass without proving anything.
        program.close();
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    }
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    SendTrace("nobody listens", nullptr);
    SendTraceLine("nobody listens");
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
