// Threads: each runs its start routine on a thread of its own; its handle is signalled, and its
// exit code set, when the routine returns.
#include <atomic>
#include <memory>
#include <thread>

#include "headless.h"
#include "process.h"
#include "waitable.h"

using namespace headless;

namespace {

// One counter serves both started threads and threads that ask for their id later, so the two
// kinds do not share ids.
std::atomic<DWORD> nextThreadId{1000};
// Raised before the thread is launched and lowered when its routine has returned, so suspended
// threads count as live.
std::atomic<int> liveThreads{0};

// The record shared by the handle table and the running thread. The exit code, the finished flag
// and the suspension count need syncMutex(). The priority is atomic and is read and set without
// it, and the id is fixed before the record is shared.
struct Thread : Waitable {
    bool signalled() const override { return finished; }

    // Under syncMutex():
    bool finished = false;
    // Reads as STILL_ACTIVE until the routine returns.
    DWORD exitCode = STILL_ACTIVE;
    DWORD suspensions = 0;

    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    DWORD id = 0;
};

// Stands for whichever thread uses it. It is not in the handle table, so the priority calls
// compare against it before any lookup.
HANDLE const currentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// The calling thread's record when the platform started it; other threads keep their priority here.
thread_local std::shared_ptr<Thread> currentThread;
thread_local int otherThreadPriority = THREAD_PRIORITY_NORMAL;
// Zero means no id has been given out yet.
thread_local DWORD otherThreadId = 0;

// Null for an unknown handle and also for a handle to another kind of object, since the cast
// fails.
std::shared_ptr<Thread> findThread(HANDLE handle)
{
    return std::dynamic_pointer_cast<Thread>(kernelObjects().get(handle));
}

// Registers the record before launching, so the handle and the id are valid even if the routine
// finishes before this returns.
HANDLE startThread(std::function<DWORD()> routine, DWORD creationFlags, DWORD* threadId)
{
    auto thread = std::make_shared<Thread>();
    thread->id = nextThreadId++;
    thread->suspensions = (creationFlags & CREATE_SUSPENDED) ? 1 : 0;
    HANDLE handle = kernelObjects().add(thread);
    if (threadId)
        *threadId = thread->id;
    ++liveThreads;
    // The lambda holds its own share of the record, which therefore lasts until the thread ends
    // whatever becomes of the handle. Being detached, the thread is never joined; waiting on its
    // handle takes that place.
    std::thread([thread, routine = std::move(routine)] {
        {
            std::unique_lock<std::mutex> lock(syncMutex());
            // A thread created suspended stops here with no deadline until ResumeThread brings the
            // count to zero.
            waitUntil(lock, clockForever, [&] { return thread->suspensions == 0; });
        }
        // Set before the routine runs, so that GetCurrentThreadId inside it gives the id the
        // creator received.
        currentThread = thread;
        const DWORD code = routine();
        // Locked only after the routine has returned, because the routine may itself wait on
        // objects under this mutex. Code and flag change together, so nobody sees a finished
        // thread that is still STILL_ACTIVE.
        std::lock_guard<std::mutex> lock(syncMutex());
        thread->exitCode = code;
        thread->finished = true;
        --liveThreads;
        syncChanged().notify_all();
    }).detach();
    return handle;
}

}  // namespace

namespace headless {

int LiveThreadCount()
{
    return liveThreads;
}

}  // namespace headless

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return startThread([start, parameter] { return start(parameter); }, creationFlags, threadId);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned(WINAPI* start)(void*), void* argument,
                         unsigned initFlag, unsigned* threadId)
{
    if (!start)
        return 0;
    DWORD id = 0;
    HANDLE handle = startThread([start, argument] { return static_cast<DWORD>(start(argument)); },
                                initFlag, &id);
    if (threadId)
        *threadId = id;
    return reinterpret_cast<uintptr_t>(handle);
}

DWORD ResumeThread(HANDLE handle)
{
    auto thread = findThread(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    std::lock_guard<std::mutex> lock(syncMutex());
    const DWORD previous = thread->suspensions;
    // Only the step from 1 to 0 wakes the thread. A running thread has a count of 0, which stays 0
    // and is returned.
    if (previous > 0 && --thread->suspensions == 0)
        syncChanged().notify_all();
    return previous;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    auto thread = findThread(handle);
    if (!thread || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(syncMutex());
    *exitCode = thread->exitCode;
    return TRUE;
}

HANDLE GetCurrentThread()
{
    return currentThreadPseudoHandle;
}

DWORD GetCurrentThreadId()
{
    // Started threads have a record. Any other thread gets an id on its first call and keeps it.
    if (currentThread)
        return currentThread->id;
    if (!otherThreadId)
        otherThreadId = nextThreadId++;
    return otherThreadId;
}

BOOL SetThreadPriority(HANDLE handle, int priority)
{
    // Accepts the range from lowest to highest and the two extremes outside it; values in between
    // are refused.
    const bool known =
        (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
        priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A thread the platform did not start has no record, so its priority lives in its own
    // thread-local value and no handle reaches it.
    if (handle == currentThreadPseudoHandle && !currentThread) {
        otherThreadPriority = priority;
        return TRUE;
    }
    auto thread = handle == currentThreadPseudoHandle ? currentThread : findThread(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle)
{
    if (handle == currentThreadPseudoHandle)
        return currentThread ? currentThread->priority.load() : otherThreadPriority;
    auto thread = findThread(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->priority;
}
