// What every service module shares: its one lazily made instance, the guarded look-up of its
// native extension's classes by full name, the road of its backend's answers into the frame,
// the requests it waits on with their give-up, and its one busy overlay.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/host/FrameworkHost.h"
#include "util/GameState.h"

class HalcyardBusySprite;
namespace gyrfal {
class DisplayObjectContainer;
}

namespace framework {

// A game singleton (GameState.h) whose instance T::create() makes, which only T's own source
// file can call with T's file-private token; it joins the one reset on first use.
template <class T>
class ModuleInstance {
public:
    static T& instance() {
        if (!slot()) {
            slot() = T::create();
            GameState::join(typeid(T), &ModuleInstance::reset);
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> s;
        return s;
    }
};

// True when every class is registered; otherwise `error` names the first missing one.
bool lookUpExtensionClasses(const std::vector<std::string>& classNames, std::string& error);

// The backend registered under the first name, once every name is there; none with `error`
// set otherwise.
template <class T>
std::shared_ptr<T> makeExtension(const std::vector<std::string>& classNames, std::string& error);

// Hands a backend's answers to its module on the main thread and never inside the module's own
// call into the backend: one that comes during a call waits for the next runtime frame. Calls
// into the backend go through `call`.
class AnswerGate {
public:
    AnswerGate();
    template <class F>
    void call(F&& f) {
        ++_depth;
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{_depth};
        f();
    }
    void deliver(std::function<void()> answer);

private:
    int _depth = 0;
    std::shared_ptr<bool> _alive;
};

// Requests that wait for their backend's answer, by kind, oldest first. A request not answered
// within its time is given up as if the backend had answered it with a failure; an answer that
// finds nothing of its kind waiting (its request was given up) is late and is dropped.
class PendingRequests {
public:
    PendingRequests();
    // `giveUp` runs after `ms` of the runtime clock unless an answer came first.
    void wait(const std::string& kind, double ms, std::function<void()> giveUp);
    // Takes the oldest waiting request of the kind; false when none waits (a late answer).
    bool answered(const std::string& kind);
    bool waiting(const std::string& kind) const;

private:
    struct State {
        std::map<std::string, std::deque<int>> waiting;
        int next = 1;
    };
    std::shared_ptr<State> _state;
};

// A module's one busy overlay: made only when none is up, disposed and forgotten on demand.
class BusyForm {
public:
    ~BusyForm();
    void ini(std::shared_ptr<gyrfal::DisplayObjectContainer> target = nullptr);
    void dispose();
    bool up() const { return _form != nullptr; }
    const std::shared_ptr<HalcyardBusySprite>& form() const { return _form; }

private:
    std::shared_ptr<HalcyardBusySprite> _form;
};

// How long a login or a native view may keep the game waiting: then it counts as failed (or
// closed) and the overlay goes.
inline constexpr double kAnswerTimeoutMs = 30000;

FrameworkHost& moduleHost();

template <class T>
std::shared_ptr<T> makeExtension(const std::vector<std::string>& classNames, std::string& error) {
    if (!lookUpExtensionClasses(classNames, error)) return nullptr;
    auto made = moduleHost().classes().create<T>(classNames.front());
    if (!made) error = "Error: class " + classNames.front() + " made no service";
    return made;
}

}  // namespace framework
