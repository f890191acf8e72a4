// Events, semaphores and the waits on every waitable object.
#include <algorithm>
#include <memory>
#include <vector>

#include "headless.h"
#include "waitable.h"

using namespace headless;

namespace {

// A manual-reset event stays set when a wait takes it, until ResetEvent; any other is cleared by
// the first wait that takes it.
struct Event : Waitable {
    Event(bool manual, bool initial) : manualReset(manual), set(initial) {}
    bool signalled() const override { return set; }
    void acquire() override { set = manualReset && set; }
    // How many waits from the front of the queue may go ahead now: none while unset, all of them
    // for a manual-reset event, otherwise the first one.
    long takers() const override { return !set ? 0 : manualReset ? LONG_MAX : 1; }

    const bool manualReset;
    bool set;  // under syncMutex()
};

// The count stays between 0 and maximum. acquire() does not check it, so it must follow a
// successful test under the same hold of the lock.
struct Semaphore : Waitable {
    Semaphore(LONG initial, LONG maximumCount) : count(initial), maximum(maximumCount) {}
    bool signalled() const override { return count > 0; }
    void acquire() override { --count; }
    long takers() const override { return count; }

    LONG count;  // under syncMutex()
    const LONG maximum;
};

// An unknown handle and one of another kind of object both end as null with ERROR_INVALID_HANDLE.
// The shared pointer keeps the object alive for the caller even if the handle is closed during a
// wait.
template <class Object>
std::shared_ptr<Object> find(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<Object>(kernelObjects().get(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Whether the ticket's place in the object's queue lets its wait take the object now.
bool servedNow(const Waitable& object, uint64_t ticket)
{
    // With a semaphore count of 2, places 0 and 1 are served and place 2 waits on. The ticket must
    // already be in the queue.
    const auto place = std::find(object.waiters.begin(), object.waiters.end(), ticket);
    return place - object.waiters.begin() < object.takers();
}

uint64_t nextTicket = 0;  // under syncMutex()

BOOL setEvent(HANDLE handle, bool state)
{
    auto event = find<Event>(handle);
    if (!event)
        return FALSE;
    std::lock_guard<std::mutex> lock(syncMutex());
    event->set = state;
    // Clearing an event cannot end a wait, so nobody is woken for it.
    if (state)
        syncChanged().notify_all();
    return TRUE;
}

}  // namespace

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR)
{
    return kernelObjects().add(
        std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    return setEvent(event, true);
}

BOOL ResetEvent(HANDLE event)
{
    return setEvent(event, false);
}

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR)
{
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return kernelObjects().add(std::make_shared<Semaphore>(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount)
{
    auto semaphore = find<Semaphore>(handle);
    if (!semaphore)
        return FALSE;
    std::lock_guard<std::mutex> lock(syncMutex());
    // Subtracting avoids the overflow that count + releaseCount could have. With maximum 10 and
    // count 8, a release of 2 passes and one of 3 fails, leaving the count as it was.
    if (releaseCount < 1 || releaseCount > semaphore->maximum - semaphore->count) {
        SetLastError(releaseCount < 1 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previousCount)
        *previousCount = semaphore->count;
    semaphore->count += releaseCount;
    syncChanged().notify_all();
    return TRUE;
}

// A wait for any object queues a ticket on each of them and is served in order of arrival; a wait
// for all stays out of the queues. Both test and take under one hold of syncMutex().
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count < 1 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = find<Waitable>(handles[i]);
        if (!object)
            return WAIT_FAILED;
        // A repeated object would pass the test once for each mention and then be taken as often,
        // driving a semaphore count of 1 to -1. A wait for any takes just one object, so repeats
        // do no harm there.
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    // Fixed once before locking, so time spent on the lock or on wake-ups that lead nowhere counts
    // towards the timeout.
    const uint64_t deadline = deadlineAfter(milliseconds);
    std::unique_lock<std::mutex> lock(syncMutex());
    if (waitAll) {
        // Takes all at once when all are signalled: it keeps no place in the queues, so that a
        // part of its objects never holds back the waits for any one of them.
        const bool ended = waitUntil(lock, deadline, [&] {
            return std::all_of(objects.begin(), objects.end(),
                               [](const auto& object) { return object->signalled(); });
        });
        if (!ended)
            return WAIT_TIMEOUT;
        // The lock has been held since the test succeeded, so the objects are still signalled.
        for (auto& object : objects)
            object->acquire();
        return WAIT_OBJECT_0;
    }
    const uint64_t ticket = nextTicket++;
    for (auto& object : objects)
        object->waiters.push_back(ticket);
    std::size_t index = 0;
    const bool ended = waitUntil(lock, deadline, [&] {
        // When several objects could serve this wait, the one with the lowest index is taken.
        auto first = std::find_if(objects.begin(), objects.end(),
                                  [&](const auto& object) { return servedNow(*object, ticket); });
        index = static_cast<std::size_t>(first - objects.begin());
        return first != objects.end();
    });
    bool behind = false;
    // The ticket leaves the queues after a timeout too; left at the front, it would hold up later
    // waits on an auto-reset event for good. Each round erases one entry, so an object listed
    // twice loses both.
    for (auto& object : objects) {
        object->waiters.erase(std::find(object->waiters.begin(), object->waiters.end(), ticket));
        behind = behind || !object->waiters.empty();
    }
    if (ended)
        objects[index]->acquire();
    // The waits behind this one move up.
    if (behind)
        syncChanged().notify_all();
    return ended ? WAIT_OBJECT_0 + static_cast<DWORD>(index) : WAIT_TIMEOUT;
}

// Gives -1 for a bad handle. Waits for all objects are not counted, since they never enter the
// queues.
int headless::WaitersOn(HANDLE handle)
{
    auto object = find<Waitable>(handle);
    if (!object)
        return -1;
    std::lock_guard<std::mutex> lock(syncMutex());
    return static_cast<int>(object->waiters.size());
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}
