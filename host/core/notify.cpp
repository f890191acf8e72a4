#include "notify.h"

#include <algorithm>
#include <iterator>
#include <vector>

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
    e.erase(it);
    return 1;
}

void BroadcastNotification(int code, void* callParam) {
    // Only the entries for the code, copied only when there are any.
    const auto& all = Entries();
    if (std::none_of(all.begin(), all.end(), [code](const Entry& e) { return e.code == code; })) return;
    std::vector<Entry> snapshot;
    std::copy_if(all.begin(), all.end(), std::back_inserter(snapshot),
                 [code](const Entry& e) { return e.code == code; });
    for (const Entry& entry : snapshot) {
        auto& live = Entries();
        if (entry.code != code || std::find(live.begin(), live.end(), entry) == live.end()) continue;
        entry.fn(entry.param, code, callParam);
    }
}
