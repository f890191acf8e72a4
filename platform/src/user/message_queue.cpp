// Messages. A message sent from another thread waits in the owner's queue until the owner takes
// it in a message call; meanwhile the sender delivers the messages sent to itself, so that two
// threads sending to each other do not lock up.
#include "message_queue.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "window.h"

namespace headless {
namespace {

// Guards the map alone; the contents of each queue have a mutex of their own.
std::mutex queuesMutex;
// The weak pointers leave a queue's life to its thread and to whoever is using it. The map is
// never freed, so a thread that ends late can still take itself out.
std::unordered_map<std::thread::id, std::weak_ptr<ThreadQueue>>& queues()
{
    static auto* map = new std::unordered_map<std::thread::id, std::weak_ptr<ThreadQueue>>;
    return *map;
}

// Counts the deliveries this thread is in the middle of, which may nest; only deliverSentMessages
// raises it.
thread_local int sendDepth = 0;

// Ends a thread's queue when the thread ends: its pending senders get 0, its windows go.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
    QueueHolder()
    {
        std::lock_guard<std::mutex> lock(queuesMutex);
        queues()[std::this_thread::get_id()] = queue;
    }
    ~QueueHolder()
    {
        std::thread::id self = std::this_thread::get_id();
        {
            // Leaving the map first stops new lookups; a sender that already holds the queue is
            // caught by the alive flag below.
            std::lock_guard<std::mutex> lock(queuesMutex);
            queues().erase(self);
        }
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            // The flag and the swap share one lock, so a message still waiting is in pending and
            // gets its answer, while a later sender sees alive as false and does not queue.
            std::lock_guard<std::mutex> lock(queue->mutex);
            queue->alive = false;
            pending.swap(queue->sent);
        }
        for (auto& message : pending) {
            // The sender waits under its own queue's mutex, so done must change under that one, or
            // the wake-up could be missed.
            std::lock_guard<std::mutex> lock(message->sender->mutex);
            message->done = true;
            message->sender->wake.notify_all();
        }
        forgetThreadWindows(self);
    }
};

QueueHolder& holder()
{
    // Built at the thread's first use; until then queueOf finds nothing for it, and messages from
    // other threads cannot reach it.
    thread_local QueueHolder queueHolder;
    return queueHolder;
}

bool filterMatches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    // A window of -1 picks only messages that belong to no window, and null picks them all. Any
    // other value must match exactly, so a parent does not cover its children.
    if (window == reinterpret_cast<HWND>(-1)) {
        if (message.hwnd)
            return false;
    } else if (window && message.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// The caller must hold the queue's mutex.
bool queueChanged(ThreadQueue& queue, unsigned long long seen)
{
    return queue.changes != seen || !queue.sent.empty();
}

DWORD tickCount()
{
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps about every 49.7 days, so times should be compared by
    // unsigned subtraction.
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool post(const std::shared_ptr<ThreadQueue>& queue, HWND window, UINT message, WPARAM wParam,
          LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (!queue->alive)
            return false;
        queue->posted.push_back({window, message, wParam, lParam, tickCount(), {0, 0}});
        ++queue->changes;
    }
    queue->wake.notify_all();
    return true;
}

}  // namespace

std::shared_ptr<ThreadQueue> currentQueue()
{
    return holder().queue;
}

std::shared_ptr<ThreadQueue> queueOf(std::thread::id thread)
{
    // The calling thread gets its queue created if need be; for another thread, a queue not yet
    // made or already gone gives null.
    if (thread == std::this_thread::get_id())
        return currentQueue();
    std::lock_guard<std::mutex> lock(queuesMutex);
    auto found = queues().find(thread);
    return found == queues().end() ? nullptr : found->second.lock();
}

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        // The lock covers the lookup alone. The procedure runs without it, since it may look up
        // windows or send messages itself.
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* object = windowAt(window);
        if (!object)
            return 0;
        procedure = object->procedure;
    }
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

int deliverSentMessages()
{
    auto queue = currentQueue();
    int count = 0;
    for (;;) {
        std::shared_ptr<SentMessage> message;
        {
            // Messages are taken one at a time and the lock is dropped before each is handled,
            // because the procedure may post to this queue or come back here for the rest of it.
            std::lock_guard<std::mutex> lock(queue->mutex);
            if (queue->sent.empty())
                return count;
            message = queue->sent.front();
            queue->sent.pop_front();
        }
        ++sendDepth;
        LRESULT result =
            callProcedure(message->window, message->message, message->wParam, message->lParam);
        --sendDepth;
        {
            // Result and done are set under the sender's mutex, so a sender that sees done also
            // sees the result.
            std::lock_guard<std::mutex> lock(message->sender->mutex);
            message->result = result;
            message->done = true;
        }
        message->sender->wake.notify_all();
        ++count;
    }
}

int pumpPending()
{
    int count = 0;
    MSG message;
    for (;;) {
        count += deliverSentMessages();
        if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            return count;
        if (message.message == WM_QUIT) {
            // The quit is raised again so that the caller's own message loop still receives it and
            // can end.
            PostQuitMessage(static_cast<int>(message.wParam));
            return count;
        }
        ++count;
        HWND dialog = message.hwnd;
        // Climbs to the nearest popup window or, failing that, the topmost parent. It stops at
        // WS_POPUP because GetParent of a popup gives its owner, which is a different window tree.
        while (dialog && !(GetWindowLongPtr(dialog, GWL_STYLE) & WS_POPUP) && GetParent(dialog))
            dialog = GetParent(dialog);
        if (dialog && IsDialogMessage(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

int PumpMessages()
{
    return pumpPending();
}

}  // namespace headless

using namespace headless;

namespace {

// Sends and waits for the answer; with a time-out, a message the owner has not taken by then is
// taken back (false, ERROR_TIMEOUT), and one it is handling is waited for, since its arguments may
// point into the sender's memory.
bool sendAndWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const std::chrono::milliseconds* timeout,
                 LRESULT& result)
{
    std::thread::id owner;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* object = windowAt(window);
        if (!object) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        owner = object->thread;
    }
    if (owner == std::this_thread::get_id()) {
        // Within one thread this is a plain call: nothing is queued, no time limit applies and
        // sendDepth does not rise.
        result = callProcedure(window, message, wParam, lParam);
        return true;
    }

    auto target = queueOf(owner);
    auto self = currentQueue();
    if (!target)
        return false;
    auto sent = std::make_shared<SentMessage>();
    *sent = {window, message, wParam, lParam, 0, false, self};
    {
        std::lock_guard<std::mutex> lock(target->mutex);
        if (!target->alive)
            return false;
        target->sent.push_back(sent);
        ++target->changes;
    }
    target->wake.notify_all();
    // Fixed once, so time spent serving other threads' messages in the loop counts against the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + (timeout ? *timeout : std::chrono::milliseconds(0));
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(self->mutex);
            // Both parts are read under self->mutex, the same one the receiver locks to set done.
            const auto answered = [&] { return sent->done || !self->sent.empty(); };
            if (timeout && !self->wake.wait_until(lock, deadline, answered)) {
                // The thread's own lock is released before the target's is taken, so two threads
                // timing out on each other do not each hold the lock the other wants.
                lock.unlock();
                std::lock_guard<std::mutex> targetLock(target->mutex);
                auto queued = std::find(target->sent.begin(), target->sent.end(), sent);
                if (queued != target->sent.end()) {
                    target->sent.erase(queued);
                    SetLastError(ERROR_TIMEOUT);
                    return false;
                }
                // The message has left the queue, so the next round waits with no deadline.
                timeout = nullptr;
                continue;
            }
            if (!timeout)
                self->wake.wait(lock, answered);
            if (sent->done) {
                result = sent->result;
                return true;
            }
        }
        // Runs with the lock released, because delivering locks this same queue.
        deliverSentMessages();
    }
}

}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message that could not be delivered also gives 0, so the result alone does not tell the
    // two apart.
    return sendAndWait(window, message, wParam, lParam, nullptr, result) ? result : 0;
}

LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           DWORD_PTR* result)
{
    const std::chrono::milliseconds limit(timeout);
    LRESULT answer = 0;
    if (!sendAndWait(window, message, wParam, lParam, &limit, answer))
        return 0;
    // The caller's variable is written only on success and keeps its old value after a time-out.
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    return 1;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message goes to the calling thread itself.
    if (!window)
        return post(currentQueue(), nullptr, message, wParam, lParam);
    std::thread::id owner;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* object = windowAt(window);
        if (!object) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        owner = object->thread;
    }
    auto queue = queueOf(owner);
    return queue && post(queue, window, message, wParam, lParam);
}

BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message)
        return FALSE;
    // Must come before the lock: the procedures it runs may post to this very queue.
    deliverSentMessages();
    auto queue = currentQueue();
    std::lock_guard<std::mutex> lock(queue->mutex);
    for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it)
        if (filterMatches(*it, window, filterMin, filterMax)) {
            *message = *it;
            if (removeFlags & PM_REMOVE)
                queue->posted.erase(it);
            return TRUE;
        }
    // The quit flag is looked at only after the posted messages, so matching ones come out first.
    // Its number must pass the message filter, but the window filter does not hold it back.
    if (queue->quit &&
        ((filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax))) {
        *message = {nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0, tickCount(), {0, 0}};
        if (removeFlags & PM_REMOVE)
            queue->quit = false;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message || (window && window != reinterpret_cast<HWND>(-1) && !IsWindow(window))) {
        SetLastError(message ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto queue = currentQueue();
    for (;;) {
        unsigned long long seen;
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            // Read before the look at the queue. If a message arrives between the look and the
            // wait, changes has gone from, say, 5 to 6, and the wait returns at once instead of
            // sleeping through it.
            seen = queue->changes;
        }
        if (PeekMessage(message, window, filterMin, filterMax, PM_REMOVE))
            return message->message != WM_QUIT;
        std::unique_lock<std::mutex> lock(queue->mutex);
        queue->wake.wait(lock, [&] { return queueChanged(*queue, seen) || queue->quit; });
    }
}

BOOL WaitMessage()
{
    auto queue = currentQueue();
    // Delivered messages count as something having happened, so the call returns without waiting.
    if (deliverSentMessages() > 0)
        return TRUE;
    std::unique_lock<std::mutex> lock(queue->mutex);
    queue->wake.wait(lock,
                     [&] { return !queue->posted.empty() || !queue->sent.empty() || queue->quit; });
    return TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    return message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN ||
                       message->message == WM_KEYUP || message->message == WM_SYSKEYUP);
}

LRESULT DispatchMessage(const MSG* message)
{
    if (!message || !message->hwnd)
        return 0;
    // A procedure runs only in the thread that owns its window, so a message for another thread's
    // window is refused.
    if (!ownedByCallingThread(message->hwnd)) {
        SetLastError(IsWindow(message->hwnd) ? ERROR_WINDOW_OF_OTHER_THREAD
                                             : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode)
{
    auto queue = currentQueue();
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        // A flag and not a queue entry, so a second call before it is taken only replaces the exit
        // code.
        queue->quit = true;
        queue->quitCode = exitCode;
        ++queue->changes;
    }
    queue->wake.notify_all();
}

BOOL InSendMessage()
{
    return sendDepth > 0;
}
