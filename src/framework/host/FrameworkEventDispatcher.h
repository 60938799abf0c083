// Named events without bubbling for the framework's objects (facade, depositaries, modules).
// Dispatch is synchronous, in registration order, over a snapshot of the listeners.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "signal/Signal.h"

namespace framework {

struct FrameworkEvent {
    std::string type;
    std::any data;
};

class FrameworkEventDispatcher {
public:
    using Listener = std::function<void(const FrameworkEvent&)>;
    using Token = signals::Token;

    FrameworkEventDispatcher() = default;
    FrameworkEventDispatcher(const FrameworkEventDispatcher&) = delete;
    FrameworkEventDispatcher& operator=(const FrameworkEventDispatcher&) = delete;
    virtual ~FrameworkEventDispatcher() = default;

    Token addEventListener(const std::string& type, Listener fn, const void* owner = nullptr);
    void removeEventListener(const std::string& type, const Token& token);
    // Every listener of the type, or of every type when `type` is empty.
    void removeEventListeners(const std::string& type = "");
    void removeEventListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;
    void dispatchEventWith(const std::string& type, std::any data = {});

private:
    std::map<std::string, signals::Signal<const FrameworkEvent&>> _listeners;
};

}  // namespace framework
