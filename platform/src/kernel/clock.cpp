// The one clock of sleeps, waits and the tick counts: the real time since the platform started,
// plus whatever tests moved it forward.
#include <atomic>
#include <chrono>
#include <thread>

#include "headless.h"
#include "waitable.h"

namespace headless {

namespace {

using RealClock = std::chrono::steady_clock;

const RealClock::time_point started = RealClock::now();
std::atomic<uint64_t> advanced{0};

}  // namespace

std::mutex& syncMutex()
{
    // The mutex is never freed, so threads still waiting while the process exits find it intact.
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::condition_variable& syncChanged()
{
    static auto* changed = new std::condition_variable;
    return *changed;
}

uint64_t clockNow()
{
    const auto real =
        std::chrono::duration_cast<std::chrono::milliseconds>(RealClock::now() - started);
    return static_cast<uint64_t>(real.count()) + advanced.load();
}

uint64_t deadlineAfter(DWORD milliseconds)
{
    // INFINITE becomes the clockForever mark instead of being added: at clock 5000, 200 gives the
    // deadline 5200.
    return milliseconds == INFINITE ? clockForever : clockNow() + milliseconds;
}

// The caller holds lock, and ready runs under it. Readiness is tested before the deadline, so a
// condition that already holds succeeds even when the time has run out.
bool waitUntil(std::unique_lock<std::mutex>& lock, uint64_t deadline,
               const std::function<bool()>& ready)
{
    for (;;) {
        if (ready())
            return true;
        const uint64_t now = clockNow();
        if (now >= deadline)
            return false;
        if (deadline == clockForever)
            syncChanged().wait(lock);
        else
            syncChanged().wait_for(lock, std::chrono::milliseconds(deadline - now));
    }
}

void AdvanceClock(DWORD milliseconds)
{
    // Holding the mutex keeps this change from falling between a waiter's reading of the clock and
    // its wait, where the notification would be lost.
    std::lock_guard<std::mutex> lock(syncMutex());
    advanced += milliseconds;
    syncChanged().notify_all();
}

}  // namespace headless

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::unique_lock<std::mutex> lock(headless::syncMutex());
    headless::waitUntil(lock, headless::deadlineAfter(milliseconds), [] { return false; });
}

DWORD timeGetTime()
{
    // The count wraps to 0 after 2^32 milliseconds, about 49.7 days.
    return static_cast<DWORD>(headless::clockNow());
}

DWORD GetTickCount()
{
    return timeGetTime();
}
