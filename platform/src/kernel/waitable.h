// The kernel objects that can be waited on (threads, events, semaphores) and the clock that times
// the waits. Every such object's state changes under syncMutex() and each change wakes
// syncChanged(): one lock for all of them lets a wait take several objects at once, or none.
// Waits for any one object are served first come, first served, as the system serves them: a
// thread that releases a semaphore and waits again queues behind the threads already waiting.
#pragma once

#include <condition_variable>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "kernelobjects.h"

namespace headless {

struct Waitable : KernelObject {
    // Both under syncMutex(): whether a wait would end now, and what the ending wait takes.
    virtual bool signalled() const = 0;
    virtual void acquire() {}
    // How many of the queued waits could end now (a semaphore's count; unlimited for an object
    // whose waits take nothing).
    virtual long takers() const { return signalled() ? LONG_MAX : 0; }

    std::deque<uint64_t> waiters;  // the tickets of the waits for any, in the order they came
};

std::mutex& syncMutex();
std::condition_variable& syncChanged();

// The clock in milliseconds, never wrapping; timeGetTime is its low 32 bits.
uint64_t clockNow();
constexpr uint64_t clockForever = UINT64_MAX;
uint64_t deadlineAfter(DWORD milliseconds);

// With syncMutex() held through `lock`: waits until ready() or the clock reaches the deadline;
// ready()'s last answer.
bool waitUntil(std::unique_lock<std::mutex>& lock, uint64_t deadline,
               const std::function<bool()>& ready);

}  // namespace headless
