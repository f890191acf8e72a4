/*
 * Checks the waiting functions against kernel objects made through the public calls. The semaphore
 * and event tests use a zero timeout, so each wait answers at once and reveals whether the object
 * could be taken. The threaded tests start their result at WAIT_FAILED and read it as the outcome
 * only after joining the thread. The clock tests move the platform's clock instead of letting
 * hours pass, and that clock is shared, so a test must measure from a fresh reading and not from
 * an assumed start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "headless.h"
#include "windows.h"

namespace {

// Each row is a pair of initial and maximum counts. A pair is accepted only when the maximum is
// above zero and the initial count lies between zero and the maximum. An accepted semaphore is
// then drained, filled, overfilled and closed.
TEST(Semaphores, CountsStayWithinTheirMaximum)
{
    struct Row {
        LONG initial, maximum;
        bool made;
    };
    const Row rows[] = {{0, 1, true},   {1, 1, true},  {2, 1, false},
                        {-1, 1, false}, {0, 0, false}, {3, 5, true}};
    for (const Row& row : rows) {
        HANDLE semaphore = CreateSemaphore(nullptr, row.initial, row.maximum, nullptr);
        EXPECT_EQ(semaphore != nullptr, row.made) << row.initial << " of " << row.maximum;
        if (!semaphore)
            continue;
        // Draining leaves a known count of zero. For the row {3, 5} three waits succeed and the
        // fourth, just below, times out.
        for (LONG taken = 0; taken < row.initial; ++taken)
            EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        LONG previous = -1;
        // Releasing the whole maximum in one call is allowed from zero. For {3, 5} the count goes
        // from 0 to 5 and the previous count reported is 0.
        EXPECT_TRUE(ReleaseSemaphore(semaphore, row.maximum, &previous));
        EXPECT_EQ(previous, 0);
        // Past the maximum nothing changes.
        EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
        // Still 0 from the successful release. Had the refused call stored the present count, this
        // would be the maximum.
        EXPECT_EQ(previous, 0);
        // A release of zero is refused too, so it cannot serve as a way to read the count.
        EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
        CloseHandle(semaphore);
        EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    }
}

TEST(Events, AnAutoResetEventWakesOneWaitAManualOneStaysSet)
{
    struct Row {
        BOOL manual;
        DWORD secondWait;
    };
    // The first wait on the auto-reset event takes the signal, so the second times out. The manual
    // event lets both through.
    const Row rows[] = {{FALSE, WAIT_TIMEOUT}, {TRUE, WAIT_OBJECT_0}};
    for (const Row& row : rows) {
        HANDLE event = CreateEvent(nullptr, row.manual, FALSE, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        SetEvent(event);
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(event, 0), row.secondWait);
        // This matters for the manual row, whose event is still set here. The auto-reset event is
        // already clear, and resetting it again is harmless.
        ResetEvent(event);
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        CloseHandle(event);
    }
}

TEST(Waits, WaitingForAnyTakesTheFirstSignalledForAllTakesAllOrNone)
{
    // At the start a is empty, b has one to take and c is a manual event that stays set. The two
    // waits for any therefore answer 1 and then 2: the first uses up b, and the second has to pass
    // on to c.
    HANDLE a = CreateSemaphore(nullptr, 0, 1, nullptr);
    HANDLE b = CreateSemaphore(nullptr, 1, 1, nullptr);
    HANDLE c = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    const HANDLE objects[] = {a, b, c};
    EXPECT_EQ(WaitForMultipleObjects(3, objects, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(WaitForMultipleObjects(3, objects, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 2));
    ReleaseSemaphore(b, 1, nullptr);
    // a is not signalled: b stays taken by nobody.
    EXPECT_EQ(WaitForMultipleObjects(3, objects, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Taking b here proves that the failed wait for all left it alone. It also empties b, without
    // which the release of b below would exceed its maximum of 1.
    EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ReleaseSemaphore(a, 1, nullptr);
    ReleaseSemaphore(b, 1, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(3, objects, TRUE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    // The successful wait for all took both semaphores, so neither has anything left.
    EXPECT_EQ(WaitForSingleObject(a, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE object : objects)
        CloseHandle(object);
}

TEST(Waits, RefusedRequests)
{
    // The event is manual and set, so a valid wait on it would succeed at once. WAIT_FAILED can
    // then come only from the request itself.
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    int notAHandle = 0;
    const HANDLE twice[] = {event, event};
    const HANDLE unknown[] = {event, &notAHandle};
    std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, event);
    struct Row {
        DWORD count;
        const HANDLE* objects;
        BOOL all;
    };
    // In order: no objects, the same object twice in a wait for all, a pointer that is no handle,
    // no array, and one object more than the limit.
    const Row rows[] = {{0, twice, FALSE},
                        {2, twice, TRUE},
                        {2, unknown, FALSE},
                        {2, nullptr, FALSE},
                        {MAXIMUM_WAIT_OBJECTS + 1, tooMany.data(), FALSE}};
    for (const Row& row : rows)
        EXPECT_EQ(WaitForMultipleObjects(row.count, row.objects, row.all, 0),
                  static_cast<DWORD>(WAIT_FAILED));
    // The same object twice is refused only in a wait for all. A wait for any accepts it and
    // answers with the first index.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_FAILED));
}

TEST(Waits, AWaiterWakesWhenAnotherThreadReleases)
{
    HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
    std::atomic<DWORD> result{WAIT_FAILED};
    // The release may come before or after this wait begins. Both orders must pass, because the
    // semaphore keeps its count until someone takes it.
    std::thread waiter([&] { result = WaitForSingleObject(semaphore, INFINITE); });
    ReleaseSemaphore(semaphore, 1, nullptr);
    waiter.join();
    EXPECT_EQ(result, static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(semaphore);
}

// A thread that releases and at once waits again must not starve the one already waiting.
TEST(Waits, AReleasedObjectGoesToTheWaiterThatCameFirst)
{
    struct Row {
        const char* what;
        HANDLE object;
        std::function<void()> release;
    };
    HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const Row rows[] = {
        {"semaphore", semaphore, [&] { ReleaseSemaphore(semaphore, 1, nullptr); }},
        {"auto-reset event", event, [&] { SetEvent(event); }},
    };
    for (const Row& row : rows) {
        std::atomic<DWORD> result{WAIT_FAILED};
        std::thread waiter([&] { result = WaitForSingleObject(row.object, INFINITE); });
        // The waiter must be queued before the release. Otherwise this thread could rightly take
        // the object first and the test would prove nothing.
        while (headless::WaitersOn(row.object) == 0)
            std::this_thread::yield();
        row.release();
        // The object is released but promised to the queued waiter, so this later wait has to time
        // out even if the waiter has not woken yet.
        const DWORD jumped = WaitForSingleObject(row.object, 0);
        EXPECT_EQ(jumped, static_cast<DWORD>(WAIT_TIMEOUT)) << row.what;
        if (jumped == WAIT_OBJECT_0)
            row.release();  // so that the waiter still ends
        waiter.join();
        EXPECT_EQ(result, static_cast<DWORD>(WAIT_OBJECT_0)) << row.what;
        // A finished wait must leave the queue, or its old ticket would hold up later waits.
        EXPECT_EQ(headless::WaitersOn(row.object), 0) << row.what;
    }
    CloseHandle(semaphore);
    CloseHandle(event);
    // A closed handle answers -1, which tells it apart from a live object with no waiters.
    EXPECT_EQ(headless::WaitersOn(event), -1);
}

TEST(Clock, MovingTheClockEndsSleepsAndTimesOutWaits)
{
    HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
    std::atomic<DWORD> result{WAIT_FAILED};
    std::atomic<bool> slept{false};
    std::thread waiter([&] { result = WaitForSingleObject(semaphore, 10000); });
    std::thread sleeper([&] {
        Sleep(3600 * 1000);
        slept = true;
    });
    // Moved past both ends, at whatever point the two threads have reached.
    while (!slept) {
        // An advance made before the sleeper has begun its sleep does not shorten that sleep, so
        // the loop repeats until the sleep has ended. Each step is an hour, far beyond the
        // waiter's ten seconds.
        headless::AdvanceClock(3600 * 1000);
        Sleep(1);
    }
    waiter.join();
    sleeper.join();
    EXPECT_EQ(result, static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(semaphore);
}

TEST(Clock, TheTickCountsReadTheOneClockAndWrap)
{
    // Leaves the clock 500 ms short of the largest DWORD. From a reading of 1000 the step is
    // 4294965795, which gives 4294966795. Adding 2000 then wraps to 1499.
    headless::AdvanceClock(0xFFFFFFFFu - timeGetTime() - 500);
    const DWORD beforeWrap = timeGetTime();
    headless::AdvanceClock(2000);
    const DWORD after = GetTickCount();
    EXPECT_LT(after, beforeWrap);
    // Unsigned subtraction gives the true distance across the wrap: 1499 - 4294966795 is 2000. The
    // bound is a minimum because time may pass between the readings.
    EXPECT_GE(static_cast<int32_t>(after - beforeWrap), 2000);
    EXPECT_LE(static_cast<int32_t>(timeGetTime() - after), 1000);
}

}  // namespace
