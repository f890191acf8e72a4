// Each thread's message queue: posted messages, and messages sent from other threads that wait
// for the thread to take them.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "windows.h"

namespace headless {

struct ThreadQueue;

struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;
};

struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    unsigned long long changes = 0;
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> currentQueue();
// The queue of a thread, or null once the thread has ended.
std::shared_ptr<ThreadQueue> queueOf(std::thread::id thread);

// Calls the window's procedure on the calling thread.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the messages other threads sent to the calling thread; returns how many.
int deliverSentMessages();
// Delivers sent messages and dispatches posted ones until none is left; WM_QUIT stays queued.
// Posted messages for a dialog go through IsDialogMessage.
int pumpPending();

}  // namespace headless
