// Dispatch order, dedupe, once-only and removal during a dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "signal/Signal.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void onValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};

TEST(Signal, CallsListenersInRegistrationOrderAndDedupes) {
    std::vector<std::string> log;
    auto a = std::make_shared<Listener>(Listener{&log, "a"});
    auto b = std::make_shared<Listener>(Listener{&log, "b"});
    signals::Signal<int> s;
    s.add(a, &Listener::onValue);
    s.add(b, &Listener::onValue);
    s.add(a, &Listener::onValue);  // the same listener again stays one registration
    s.add(a, &Listener::other);    // another handler of the same owner is a listener of its own
    s.dispatch(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "a-other:7"}));
    s.remove(a, &Listener::onValue);
    s.remove(a, &Listener::onValue);  // removing twice does nothing
    log.clear();
    s.dispatch(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a-other:1"}));
}

TEST(Signal, OnceListenersRunOnce) {
    int calls = 0;
    signals::Signal<> s;
    s.addOnce([&] { ++calls; });
    s.dispatch();
    s.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.numListeners(), 0u);
}

TEST(Signal, DispatchRunsOverASnapshot) {
    signals::Signal<> s;
    std::vector<std::string> log;
    signals::Token second;
    s.add([&] {
        log.push_back("first");
        s.remove(second);                            // removed during dispatch: not called after
        s.add([&] { log.push_back("late"); });       // added during dispatch: not called by it
    });
    second = s.add([&] { log.push_back("second"); });
    s.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    s.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, ListenerMayRemoveItselfAndOwnersDropTogether) {
    signals::Signal<int> s;
    int owner = 0, seen = 0;
    signals::Token self;
    self = s.add([&](int) { ++seen; s.remove(self); });
    s.add([&](int) { ++seen; }, &owner);
    s.add([&](int) { ++seen; }, &owner);
    s.dispatch(0);
    EXPECT_EQ(seen, 3);
    s.removeOwner(&owner);
    s.dispatch(0);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(s.numListeners(), 0u);
}

}  // namespace
