/*
 * Holds one process-wide list of callbacks and calls those registered for a broadcast code.
 * Registration appends and a broadcast works from a snapshot, so callbacks may register or
 * unregister while one is running.
 */
#include "notify.h"

#include <algorithm>
#include <vector>

#include "snapshotstack.h"

namespace {
struct Entry {
    NotifyFunction fn;
    void* param;
    int code;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

int RegisterNotification(NotifyFunction fn, void* param, int code) {
    if (!fn) return 0;
    Entries().push_back(Entry{fn, param, code});
    return 1;
}

int UnRegisterNotification(NotifyFunction fn, void* param, int code) {
    auto& e = Entries();
    auto it = std::find(e.begin(), e.end(), Entry{fn, param, code});
    if (it == e.end()) return 0;
    // Removes a single match, so a callback registered twice needs two calls.
    e.erase(it);
    return 1;
}

void BroadcastNotification(int code, void* callParam) {
    Snapshot<Entry> snapshot;
    for (const Entry& e : Entries())
        if (e.code == code) snapshot.Add(e);
    for (std::size_t i = 0; i < snapshot.Size(); ++i) {
        const Entry entry = snapshot.At(i);
        const auto& live = Entries();
        // An earlier callback may have unregistered this entry since the snapshot was taken.
        if (std::find(live.begin(), live.end(), entry) == live.end()) continue;
        entry.fn(entry.param, code, callParam);
    }
}
