// Keys the host hands to plug-ins: an EventUser registered with a router hears the router's key
// (backspaceRouter: Backspace while a creation or a command mode draws points; the interface's
// Delete-key users: Delete).
//
// Stand-in choices: only the user registered last hears a key, as a key goes to the tool in use;
// registering a user again moves it to the end, and UnRegister of a user that is not registered
// does nothing.
#pragma once

#include <vector>

#include "hostapi.h"

class HOST_API EventUser {
public:
    virtual ~EventUser() = default;
    virtual void Notify() = 0;
};

class HOST_API EventRouter {
public:
    void Register(EventUser* user);
    void UnRegister(EventUser* user);
    // Tells the user registered last; false when none is.
    bool Process();
    int Count() const { return static_cast<int>(users.size()); }

private:
    std::vector<EventUser*> users;
};

HOST_API extern EventRouter backspaceRouter;
