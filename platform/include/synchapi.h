// Threads, events, semaphores, waits and the clock.
//
// Every wait, time-out and sleep runs on the platform's one clock, which timeGetTime and
// GetTickCount read in milliseconds (wrapping at 2^32): it follows the real time, and a test may
// move it forward (headless::AdvanceClock), which ends the sleeps and times out the waits that
// the new time has passed. Objects have no names: a name given to CreateEvent or CreateSemaphore
// is ignored and a new object is made. A thread's handle is signalled when its start routine has
// returned; the platform counts the threads it started whose routine has not returned yet
// (headless::LiveThreadCount). Priorities are recorded, not applied. CloseHandle of a thread's
// handle does not stop the thread.
#pragma once

#include "fileapi.h"
#include "wintypes.h"

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
#define MAXIMUM_WAIT_OBJECTS 64
#define STILL_ACTIVE 0x00000103L

#define CREATE_SUSPENDED 0x00000004

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// GetCurrentThread gives a pseudo handle that stands for the calling thread wherever it is used.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                   LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Fails (ERROR_INVALID_PARAMETER) for an initial count outside 0..maximum or a maximum below 1.
HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                       LPCSTR name);
// Fails (ERROR_TOO_MANY_POSTS) and changes nothing when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// WAIT_OBJECT_0 (+ index), WAIT_TIMEOUT, or WAIT_FAILED for a handle that cannot be waited on.
// Waiting for all takes them all at once, or none.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

void Sleep(DWORD milliseconds);
DWORD GetTickCount();
DWORD timeGetTime();
