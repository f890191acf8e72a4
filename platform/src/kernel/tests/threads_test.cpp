/*
 * Starts threads that wait on an event, so a test can inspect them while they are certain to be
 * alive and then let them finish. The parameterized tests run once with CreateThread and once with
 * _beginthreadex, which must behave alike. A Job lives on the test's stack and is shared with its
 * thread, so each test waits for the thread before the Job goes away. Live thread counts are
 * compared with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "headless.h"
#include "process.h"
#include "windows.h"

namespace {

// A start routine that waits for its event and then answers the number it was given.
struct Job {
    // Manual reset and initially unset: once set, the event stays set, so a test may set it before
    // the thread even starts.
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> ran{0};
    DWORD answer = 0;
    // Starts as the error value, so a routine that did not record its priority would be noticed.
    int priorityInside = THREAD_PRIORITY_ERROR_RETURN;
    ~Job() { CloseHandle(go); }
};

DWORD WINAPI runJob(LPVOID parameter)
{
    auto* job = static_cast<Job*>(parameter);
    WaitForSingleObject(job->go, INFINITE);
    job->priorityInside = GetThreadPriority(GetCurrentThread());
    ++job->ran;
    return job->answer;
}

// _beginthreadex expects an unsigned result, so this wrapper adapts the signature and shares the
// body.
unsigned WINAPI runJobFromRuntime(void* parameter)
{
    return runJob(parameter);
}

using Starter = HANDLE (*)(Job& job, DWORD flags);

HANDLE startWithCreateThread(Job& job, DWORD flags)
{
    return CreateThread(nullptr, 0, runJob, &job, flags, nullptr);
}

HANDLE startWithRuntime(Job& job, DWORD flags)
{
    // The runtime returns the handle as an integer, hence the cast.
    return reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, runJobFromRuntime, &job, flags, nullptr));
}

class Threads : public ::testing::TestWithParam<Starter> {};

TEST_P(Threads, TheHandleIsSignalledWithTheExitCodeWhenTheRoutineReturns)
{
    const int liveBefore = headless::LiveThreadCount();
    Job job;
    job.answer = 42;
    HANDLE thread = GetParam()(job, 0);
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    // The thread is still blocked on go, so these checks cannot race with its end.
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(headless::LiveThreadCount(), liveBefore + 1);
    SetEvent(job.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // The count must already have dropped when the wait returns, so the thread has to leave it
    // before its handle is signalled.
    EXPECT_EQ(headless::LiveThreadCount(), liveBefore);
    // Signalled for good: every later wait ends at once.
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
}

TEST_P(Threads, ASuspendedThreadRunsOnlyOnceResumed)
{
    Job job;
    // With the event set in advance, the suspension alone holds the thread back.
    SetEvent(job.go);
    HANDLE thread = GetParam()(job, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(job.ran, 0);
    // ResumeThread returns the earlier suspend count: 1 here, and 0 below once the thread is no
    // longer suspended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(job.ran, 1);
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

TEST_P(Threads, PrioritiesAreRecordedAndSeenFromInside)
{
    Job job;
    HANDLE thread = GetParam()(job, 0);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    struct Row {
        int priority;
        bool taken;
    };
    // The values 3 and -3 are not among the defined levels. They are refused and leave the last
    // accepted priority in place, which the expected variable tracks.
    const Row rows[] = {{THREAD_PRIORITY_IDLE, true},
                        {THREAD_PRIORITY_LOWEST, true},
                        {THREAD_PRIORITY_TIME_CRITICAL, true},
                        {3, false},
                        {-3, false},
                        {THREAD_PRIORITY_BELOW_NORMAL, true}};
    int expected = THREAD_PRIORITY_NORMAL;
    for (const Row& row : rows) {
        EXPECT_EQ(SetThreadPriority(thread, row.priority) != FALSE, row.taken) << row.priority;
        if (row.taken)
            expected = row.priority;
        EXPECT_EQ(GetThreadPriority(thread), expected);
    }
    // Released only after the last change, so the routine sees BELOW_NORMAL.
    SetEvent(job.go);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(job.priorityInside, THREAD_PRIORITY_BELOW_NORMAL);
    CloseHandle(thread);
}

TEST_P(Threads, ClosingTheHandleLeavesTheThreadRunning)
{
    const int liveBefore = headless::LiveThreadCount();
    Job job;
    HANDLE thread = GetParam()(job, 0);
    CloseHandle(thread);
    EXPECT_EQ(headless::LiveThreadCount(), liveBefore + 1);
    SetEvent(job.go);
    // With the handle closed there is nothing to wait on, so the live count is polled instead.
    // Leaving earlier would destroy job while the thread still uses it.
    while (headless::LiveThreadCount() != liveBefore)
        Sleep(1);
    EXPECT_EQ(job.ran, 1);
}

INSTANTIATE_TEST_SUITE_P(Starters, Threads,
                         ::testing::Values(startWithCreateThread, startWithRuntime));

TEST(CurrentThread, ThePseudoHandleStandsForTheCallingThread)
{
    const int before = GetThreadPriority(GetCurrentThread());
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    // Restores the priority, since later tests may run on this same thread.
    SetThreadPriority(GetCurrentThread(), before);
    // The pseudo handle serves for priorities but cannot be waited on here.
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), static_cast<DWORD>(WAIT_FAILED));

    Job job;
    SetEvent(job.go);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, runJob, &job, 0, &id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // A null start routine is refused with a null handle.
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

}  // namespace
