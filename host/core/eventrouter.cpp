/*
 * Sends each event only to the most recently registered user.
 */
#include "eventrouter.h"

#include <algorithm>

EventRouter backspaceRouter;

void EventRouter::Register(EventUser* user) {
    if (!user) return;
    // Registering again moves the user to the top without a duplicate.
    UnRegister(user);
    users.push_back(user);
}

void EventRouter::UnRegister(EventUser* user) {
    users.erase(std::remove(users.begin(), users.end(), user), users.end());
}

bool EventRouter::Process() {
    if (users.empty()) return false;
    users.back()->Notify();
    return true;
}
