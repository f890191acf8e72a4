/*
 * Checks how notification codes are broadcast to registered callbacks, above all when a listener
 * changes the registrations or broadcasts again while it is being called. The listeners share one
 * static callback, Called, and each passes itself as the parameter; Called appends the listener's
 * name to heard and then runs its action. The tests compare heard with the expected order of
 * calls.
 */
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "notify.h"

namespace {

constexpr int kCode = 0x7001;
constexpr int kOtherCode = 0x7002;

// A registered listener: records its name when called, then does what the case asks of it.
struct Listener {
    std::string name;
    int code = kCode;
    std::function<void()> action;
};

class Notifications : public ::testing::Test {
public:
    // Must run while the listeners still exist, since their addresses are what was registered. It
    // also tries those that a test has already unregistered, so removing an absent one must do no
    // harm.
    void TearDown() override {
        for (Listener& l : listeners) UnRegisterNotification(&Notifications::Called, &l, l.code);
        heard.clear();
    }

    static void Called(void* param, int code, void* callParam) {
        auto* l = static_cast<Listener*>(param);
        EXPECT_EQ(code, l->code) << l->name;
        // The plus sign records that a call parameter came through.
        heard.push_back(l->name + (callParam ? "+" : ""));
        if (l->action) l->action();
    }
    Listener& Add(std::string name, int code = kCode) {
        listeners.push_back(Listener{std::move(name), code, {}});
        return listeners.back();
    }
    // A fatal assertion needs a function that returns void, so the check sits here and not in Add,
    // which returns a reference.
    void Register(Listener& l) { ASSERT_EQ(RegisterNotification(&Notifications::Called, &l, l.code), 1); }
    void Unregister(Listener& l) { UnRegisterNotification(&Notifications::Called, &l, l.code); }

protected:
    // Static because Called has no fixture pointer; TearDown empties it so that names do not carry
    // over to the next test.
    static std::vector<std::string> heard;
    std::deque<Listener> listeners;  // stable addresses: each is its own callback's parameter
};
std::vector<std::string> Notifications::heard;

TEST_F(Notifications, ListenersOfTheCodeAreCalledInTheOrderTheyRegistered) {
    const std::pair<const char*, int> each[] = {{"a", kCode}, {"x", kOtherCode}, {"b", kCode}};
    for (auto [name, code] : each) Register(Add(name, code));
    int node = 0;
    BroadcastNotification(kCode, &node);
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b+"}));
    // The first listener is registered under kCode, so removing it under the other code finds
    // nothing and returns 0.
    EXPECT_EQ(UnRegisterNotification(&Notifications::Called, &listeners[0], kOtherCode), 0);
    EXPECT_EQ(RegisterNotification(nullptr, nullptr, kCode), 0);
}

// What listener "a" does while it is called, and who is heard in that broadcast and the next.
struct ChangeCase {
    const char* what;
    std::function<void(Listener& a, Listener& b, Listener& c, Notifications* self)> during;
    std::vector<std::string> first, second;
};

class ChangesDuringABroadcast : public Notifications {
public:
    void Run(const ChangeCase& c) {
        Listener& a = Add("a");
        Listener& b = Add("b");
        Listener& cl = Add("c");
        for (Listener* l : {&a, &b, &cl}) Register(*l);
        bool once = true;
        // Captures locals of Run by reference, so it must not be called after Run returns; the
        // TearDown that follows each case unregisters it.
        a.action = [&] {
            if (!once) return;
            // Cleared before the change is made: when the case broadcasts kCode again, this
            // listener is called inside its own action and would otherwise recurse without end.
            once = false;
            c.during(a, b, cl, this);
        };
        BroadcastNotification(kCode);
        EXPECT_EQ(heard, c.first) << c.what;
        heard.clear();
        BroadcastNotification(kCode);
        EXPECT_EQ(heard, c.second) << c.what;
    }
};

TEST_F(ChangesDuringABroadcast, ListenersSeeOnlyTheLiveRegistrations) {
    const std::vector<std::string> abc{"a", "b", "c"};
    // Each case lists who is heard in the broadcast with the change and in the one after it. When
    // a broadcasts the same code, the first a is the outer call, then a, b, c are heard inside,
    // and b, c follow as the outer walk goes on.
    const ChangeCase cases[] = {
        {"removes itself", [](Listener& a, Listener&, Listener&, auto* t) { t->Unregister(a); }, abc, {"b", "c"}},
        {"removes the next",
         [](Listener&, Listener& b, Listener&, auto* t) { t->Unregister(b); },
         {"a", "c"},
         {"a", "c"}},
        {"adds one: heard from the next broadcast on",
         [](Listener&, Listener&, Listener&, auto* t) { t->Register(t->Add("d")); },
         abc,
         {"a", "b", "c", "d"}},
        {"broadcasts another code: its listeners run first, then this broadcast goes on",
         [](Listener&, Listener&, Listener&, auto* t) {
             // x and y stay registered for the second broadcast, but under the other code, so that
             // one is heard by a, b and c alone.
             t->Register(t->Add("x", kOtherCode));
             t->Register(t->Add("y", kOtherCode));
             BroadcastNotification(kOtherCode);
         },
         {"a", "x", "y", "b", "c"},
         abc},
        {"broadcasts the same code again: everyone is heard inside, then the rest outside",
         [](Listener&, Listener&, Listener&, auto*) { BroadcastNotification(kCode); },
         {"a", "a", "b", "c", "b", "c"},
         abc},
    };
    for (const ChangeCase& c : cases) {
        Run(c);
        // Comes before the clear below, which destroys the listeners whose addresses are
        // registered. It also empties heard for the next case.
        TearDown();
        listeners.clear();
    }
}

}  // namespace
